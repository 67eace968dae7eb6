#pragma once

#include "core-recognizer/Recognizer/Recognizers/Detection/DetectorResult.h"
#include "core-utils/MVToolset/Quadrangle.h"

namespace scandor {

// A detection reported as the located symbol's corners. Both quadrangles hold
// the corners given at construction.
class QuadDetectorResult : public DetectorResult {
public:
    QuadDetectorResult(int32_t detectionCode, int32_t detectionStatus, int32_t imageWidth, int32_t imageHeight,
                       const Quadrangle& corners);

    Ref<DetectorResult> clone() const override;

    Quadrangle firstQuadrangle_;
    Quadrangle secondQuadrangle_;

private:
    QuadDetectorResult(const QuadDetectorResult&) = default;
};

} // namespace scandor
