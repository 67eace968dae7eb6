#pragma once

#include <cstdint>
#include <string>

namespace scandor {

// Durations and counts of the detections and recognitions of a delegate.
struct TimingStatistics {
    explicit TimingStatistics(int64_t now) : startTime(now) {}

    // Milliseconds from startTime to now: the nanoseconds in single
    // precision, times 1e-6 in single precision.
    double millisecondsSince(int64_t now) const;

    // "Last detection time: ..." with the recognition lines only once a
    // recognition has been timed.
    std::string text() const;

    int64_t startTime;            // FrameClock nanoseconds
    double lastDetectionTime = 0; // ms
    double lastRecognitionTime = -1; // ms; -1: none
    int32_t detectionAttempts = 0;
    int32_t successfulDetections = 0;
    int32_t successfulRecognitions = 0;
};

} // namespace scandor
