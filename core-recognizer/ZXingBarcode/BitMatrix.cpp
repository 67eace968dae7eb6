/*
 * Sizes a matrix with every pixel light; a zero or negative dimension leaves it empty.
 */
#include "core-recognizer/ZXingBarcode/BitMatrix.h"

namespace scandor {

BitMatrix::BitMatrix(int width, int height) {
    if (width <= 0 || height <= 0) return;
    width_ = width;
    height_ = height;
    bits_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
}

} // namespace scandor
