#pragma once

#include <vector>

#include "core-recognizer/Recognizer/Recognizers/Detection/DetectorResult.h"

namespace scandor {

// A detection reported as the points the engine found, in its order; a
// failed detection has none.
class PointsDetectorResult : public DetectorResult {
public:
    PointsDetectorResult(int32_t detectionCode, int32_t detectionStatus, int32_t imageWidth, int32_t imageHeight,
                         const std::vector<cv::Point>& points);

    Ref<DetectorResult> clone() const override;

    std::vector<cv::Point> points_;

private:
    PointsDetectorResult(const PointsDetectorResult&) = default;
};

} // namespace scandor
