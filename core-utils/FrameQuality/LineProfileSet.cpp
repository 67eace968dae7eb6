/*
 * Holds where a quality estimate samples a frame, and makes relative sample positions that crowd
 * towards the middle of a line by passing evenly spaced angles through a tangent.
 */
#include "core-utils/FrameQuality/LineProfileSet.h"

#include <cmath>
#include <utility>

namespace scandor {

LineProfileSet::LineProfileSet(std::vector<float> columnPositions_, std::vector<float> rowPositions_,
                               int32_t halfWidth_, PixelConverterPtr converter_)
    : columnPositions(std::move(columnPositions_)), rowPositions(std::move(rowPositions_)), halfWidth(halfWidth_),
      converter(std::move(converter_)) {}

LineProfileSet::~LineProfileSet() = default;

std::vector<float> tangentSpacedPositions(int n) {
    std::vector<float> positions;
    if (n <= 0) return positions;
    // The n angles split (-pi/2, pi/2) into n + 1 equal gaps, so no angle lands on an asymptote; n
    // = 3 gives -pi/4, 0, pi/4 and positions of about 0.3, 0.5 and 0.7.
    const float step = static_cast<float>(M_PI / (n + 1));
    float angle = static_cast<float>(-M_PI / 2) + step;
    for (int k = 1; k <= n; ++k, angle += step) {
        const float p = std::tan(angle) * 0.2f + 0.5f;
        if (p > 0.0f && p < 1.0f) positions.push_back(p);
    }
    return positions;
}

} // namespace scandor
