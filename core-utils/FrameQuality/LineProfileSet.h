#pragma once

#include <cstdint>
#include <vector>

#include "core-utils/MVToolset/PixelConverter.h"

namespace scandor {

// Where a quality estimate samples a frame: relative column and row
// positions, the half-width of averaging across a line and the converter for
// colour pixels (held for the set's lifetime).
class LineProfileSet {
public:
    LineProfileSet(std::vector<float> columnPositions, std::vector<float> rowPositions, int32_t halfWidth,
                   PixelConverterPtr converter);
    virtual ~LineProfileSet();

    std::vector<float> columnPositions;
    std::vector<float> rowPositions;
    int32_t halfWidth;
    PixelConverterPtr converter;
};

// For k = 1..n: 0.5 + 0.2 * tan(-pi/2 + k * pi/(n + 1)), kept when strictly
// inside (0, 1); densest around 0.5. Single precision with an accumulated angle.
std::vector<float> tangentSpacedPositions(int n);

} // namespace scandor
