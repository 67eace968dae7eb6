/*
 * Reports the barcode library's detection points to a RecognitionCallback. The float points are
 * rounded to pixels and wrapped, with the stored grey-image size, into a counted points result.
 * That result is given the callback's coordinate transform before the callback sees it. The points
 * collected for an earlier decode are dropped when a new detection starts.
 */
#include "core-recognizer/Recognizer/Recognizers/Callback/ZXingDetectionReporter.h"

#include <cmath>
#include <limits>

#include "core-recognizer/Recognizer/Recognizers/Detection/PointsDetectorResult.h"
#include "core-utils/MVToolset/Quadrangle.h"

namespace scandor {

int32_t roundHalfAwayFromZero(float value) {
    // NaN compares false against both limits below, so it must be caught here or it would reach
    // the cast.
    if (std::isnan(value)) return 0;
    // Clamped before converting: a float beyond the int range has no int.
    constexpr float kLimit = 2147483520.0f; // the largest float below 2^31
    // Converting an out-of-range float to int is undefined, hence the clamp: for example 3e9f
    // returns INT32_MAX before any cast.
    if (value >= kLimit) return std::numeric_limits<int32_t>::max();
    if (value <= -kLimit) return std::numeric_limits<int32_t>::min();
    // std::round already rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return static_cast<int32_t>(std::round(value));
}

void ZXingDetectionReporter::onDetectionStarted() {
    points_.clear();
    recognitionCallback_->onDetectionStarted();
}

void ZXingDetectionReporter::onPointsDetected(const std::vector<cv::Point2f>& points) {
    std::vector<cv::Point> rounded;
    rounded.reserve(points.size());
    for (const cv::Point2f& p : points) rounded.emplace_back(roundHalfAwayFromZero(p.x), roundHalfAwayFromZero(p.y));
    // An empty list still yields a result, marked not found with no points, so the callback hears
    // about every detection attempt; for example (10.5, -3.5) becomes (11, -4).
    const bool found = !rounded.empty();
    DetectorResultPtr result(new PointsDetectorResult(found ? DETECTION_CODE_FOUND : DETECTION_CODE_NOT_FOUND,
                                                      found ? DETECTION_STATUS_FOUND : DETECTION_STATUS_NOT_FOUND,
                                                      imageWidth_, imageHeight_, rounded));
    result->setTransform(
        recognitionCallback_->getCoordinateTransform(imageWidth_, imageHeight_, Quadrangle(), Quadrangle(), false));
    recognitionCallback_->onDetectionFinished(*result);
}

} // namespace scandor
