/*
 * Builds a points detection, tagging it DETECTOR_RESULT_POINTS after the base constructor has run.
 * Cloning goes through the private copy constructor, which copies the point list and gives the
 * clone its own transform.
 */
#include "core-recognizer/Recognizer/Recognizers/Detection/PointsDetectorResult.h"

namespace scandor {

PointsDetectorResult::PointsDetectorResult(int32_t detectionCode, int32_t detectionStatus, int32_t imageWidth,
                                           int32_t imageHeight, const std::vector<cv::Point>& points)
    : DetectorResult(detectionCode, detectionStatus, imageWidth, imageHeight), points_(points) {
    type_ = DETECTOR_RESULT_POINTS;
}

Ref<DetectorResult> PointsDetectorResult::clone() const {
    return Ref<DetectorResult>(new PointsDetectorResult(*this));
}

} // namespace scandor
