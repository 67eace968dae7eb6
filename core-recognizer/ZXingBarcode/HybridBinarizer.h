#pragma once

#include <cstdint>

#include "core-recognizer/ZXingBarcode/BitMatrix.h"

namespace scandor {

// Grey image to black matrix with a threshold per 8x8 block, taken from the
// average black points of the 5x5 blocks around it; flat blocks borrow their
// neighbours' black point so a uniform area is not turned into noise.
// Images narrower or lower than 40 pixels get one global threshold from the
// luminance histogram instead.
class HybridBinarizer {
public:
    static constexpr int BLOCK_SIZE = 8;
    static constexpr int MINIMUM_DIMENSION = 40;
    static constexpr int MIN_DYNAMIC_RANGE = 24;

    // `pixels` holds `height` rows of `rowStride` bytes, `width` of them used.
    // False (and an empty matrix) when the image is empty, the row length is
    // shorter than the width, or a small image has no usable histogram valley.
    static bool blackMatrix(const uint8_t* pixels, int width, int height, int rowStride, BitMatrix& out);

private:
    static void localThresholds(const uint8_t* pixels, int width, int height, int rowStride, BitMatrix& out);
    static bool globalThreshold(const uint8_t* pixels, int width, int height, int rowStride, BitMatrix& out);
};

} // namespace scandor
