#pragma once

#include <array>

#include <opencv2/core/types.hpp>

#include "core-recognizer/ZXingBarcode/BitMatrix.h"
#include "core-recognizer/ZXingBarcode/PerspectiveTransform.h"

namespace scandor {

// Samples a module grid out of a black matrix through a perspective mapping.
class GridSampler {
public:
    // Module (x, y) of the result is the pixel nearest the mapped point
    // (x + 0.5, y + 0.5), image points being pixel positions (pixel i at i).
    // A point within one pixel outside the matrix is moved onto its edge; any
    // point farther out (or not a number) fails the sampling: false and an
    // empty `out`.
    static bool sampleGrid(const BitMatrix& image, int dimensionX, int dimensionY,
                           const PerspectiveTransform& transform, BitMatrix& out);

    // The same with the mapping that takes each of the four grid points to the
    // image point of the same index.
    static bool sampleGrid(const BitMatrix& image, int dimensionX, int dimensionY,
                           const std::array<cv::Point2f, 4>& gridPoints,
                           const std::array<cv::Point2f, 4>& imagePoints, BitMatrix& out);
};

} // namespace scandor
