#pragma once

#include <cstdint>

namespace scandor {

// Per-channel white-balance factors, blue, green, red: as floats and as 8.8
// fixed point (256 = 1.0). Neutral until computed.
struct WhiteBalanceFactors {
    float floatFactors[3] = {1.0f, 1.0f, 1.0f};
    int32_t fixedFactors[3] = {256, 256, 256};
};

} // namespace scandor
