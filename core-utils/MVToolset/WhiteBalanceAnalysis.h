#pragma once

#include <cstdint>

namespace scandor {

// Channel statistics of one white-balance analysis. Note the orders: means
// are red, green, blue; gains are blue, green, red.
struct WhiteBalanceAnalysis {
    double means[4] = {0, 0, 0, 0}; // red, green, blue (truncated to integers), 0
    double gains[4] = {0, 0, 0, 0}; // blue, green, red, 0
    float greyMean = 0;             // mean of (28*B + 151*G + 77*R) >> 8
    uint32_t pixelCount = 0;        // sampled pixels
    float contrastScale = 0;        // 255 / (high - low)
    int32_t contrastOffset = 0;     // low * scale, rounded
};

} // namespace scandor
