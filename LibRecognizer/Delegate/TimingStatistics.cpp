/*
 * Measures time since a statistics object's start stamp and formats its counters as a report.
 * text() always prints the detection figures, and appends the recognition figures only once
 * lastRecognitionTime has left its -1 default; each duration is written through snprintf's %f.
 */
#include "LibRecognizer/Delegate/TimingStatistics.h"

#include <cstdio>

namespace scandor {

namespace {

void appendMilliseconds(std::string& text, double milliseconds) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", milliseconds);
    text += buffer;
}

} // namespace

double TimingStatistics::millisecondsSince(int64_t now) const {
    // The difference is cast to float first. For example, 1,500,000 ns gives 1.5 ms, but above
    // 2^24 ns (about 16.8 ms) not every nanosecond can be represented.
    const float nanoseconds = static_cast<float>(now - startTime);
    return static_cast<double>(nanoseconds * 1e-6f);
}

std::string TimingStatistics::text() const {
    std::string text = "Last detection time: ";
    appendMilliseconds(text, lastDetectionTime);
    text += " ms\nDetections: successful " + std::to_string(successfulDetections) + " of " +
            std::to_string(detectionAttempts) + " attempts.";
    if (lastRecognitionTime > -1) {
        text += "\nLast recognition time: ";
        appendMilliseconds(text, lastRecognitionTime);
        text += " ms\nRecognitions: successful " + std::to_string(successfulRecognitions) + " of " +
                std::to_string(successfulDetections) + " attempts.";
    }
    return text;
}

} // namespace scandor
