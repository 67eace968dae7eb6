#pragma once

#include <vector>

#include <opencv2/core/types.hpp>

#include "core-utils/CoreUtils/RefCounted.h"

namespace scandor {

// Receives the points the barcode library finds while it detects. The
// recognition framework derives its reporter from it. Counted: a caller keeps
// it on the heap and holds a reference while decodeWithZXing runs.
class DetectionPointCollector : public RefCounted<DetectionPointCollector> {
public:
    DetectionPointCollector() = default;
    DetectionPointCollector(const DetectionPointCollector&) = delete;
    DetectionPointCollector& operator=(const DetectionPointCollector&) = delete;
    virtual ~DetectionPointCollector();

    // One possible result point.
    virtual void addPoint(float x, float y);
    // Hands the collected points to onPointsDetected (none when more than 20
    // were collected) and forgets them.
    virtual void reportPoints();

    virtual void onDetectionStarted() = 0;
    virtual void onPointsDetected(const std::vector<cv::Point2f>& points) = 0;

    const std::vector<cv::Point2f>& points() const { return points_; }

protected:
    std::vector<cv::Point2f> points_;
};

using DetectionPointCollectorPtr = Ref<DetectionPointCollector>;

} // namespace scandor
