/*
 * Builds a quadrangle detection, tagged DETECTOR_RESULT_QUAD after the base constructor. Cloning
 * uses the private copy constructor, which copies both quadrangles and gives the clone its own
 * transform.
 */
#include "core-recognizer/Recognizer/Recognizers/Detection/QuadDetectorResult.h"

namespace scandor {

QuadDetectorResult::QuadDetectorResult(int32_t detectionCode, int32_t detectionStatus, int32_t imageWidth,
                                       int32_t imageHeight, const Quadrangle& corners)
    : DetectorResult(detectionCode, detectionStatus, imageWidth, imageHeight),
      firstQuadrangle_(corners),
      secondQuadrangle_(corners) {
    type_ = DETECTOR_RESULT_QUAD;
}

Ref<DetectorResult> QuadDetectorResult::clone() const {
    return Ref<DetectorResult>(new QuadDetectorResult(*this));
}

} // namespace scandor
