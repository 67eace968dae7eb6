#pragma once

#include <array>

#include <opencv2/core/types.hpp>

#include "core-recognizer/ZXingBarcode/BitMatrix.h"
#include "core-recognizer/ZXingBarcode/ReaderFailure.h"

namespace scandor {

// A located Aztec symbol, its modules sampled.
struct AztecDetectionResult {
    BitMatrix bits;                       // dim x dim modules, symbol upright
    std::array<cv::Point2f, 4> corners{}; // outermost module centres, image pixels, detector order
    bool compact = false;
    int layers = 0;        // L: 1-4 compact, 1-32 full
    int dataCodewords = 0; // D
    int shift = 0;         // orientation: corners[shift] is the symbol's top-left corner
};

// Finds an Aztec symbol's bullseye near the middle of a black matrix, reads
// its mode message and samples the symbol's modules.
class AztecSymbolDetector {
public:
    explicit AztecSymbolDetector(const BitMatrix& image) : image_(image) {}

    // False with a GENERAL failure when no symbol is found.
    bool detect(AztecDetectionResult& result, ReaderFailure& failure) const;

    // Modules per side of a symbol.
    static int dimension(bool compact, int layers);
    // Modules from the mode message ring's corner to the symbol's outermost
    // module centre, along one axis: the layers' modules plus reference grid lines.
    static int cornerModules(bool compact, int layers);

    using Point = cv::Point;

    // The detector's procedures, public for tests. A point is inside when
    // 0 <= x < width and 0 < y < height. Every image read is bounds-checked:
    // a read outside the matrix sets `outside` (the detection then fails).
    bool isInside(int x, int y) const { return x >= 0 && x < image_.width() && y > 0 && y < image_.height(); }
    bool isInside(Point p) const { return isInside(p.x, p.y); }
    // The last point of colour `dark` walking from p diagonally, then along x, then along y.
    Point firstDifferent(Point p, bool dark, int sx, int sy) const;
    // +1 for a dark segment, -1 for a light one, 0 for a mixed one.
    int segmentColour(Point p1, Point p2, bool& outside) const;
    bool uniformRing(Point a, Point b, Point c, Point d, bool& outside) const;
    // `count` samples from p1 to p2; false when one falls outside the matrix.
    bool sampleLine(Point p1, Point p2, int count, bool* samples) const;

private:
    bool read(int x, int y, bool& outside) const;
    Point matrixCentre() const;
    // The centres of the mode message ring's corner modules, in sub-pixel positions.
    bool bullseyeCorners(Point centre, std::array<cv::Point2f, 4>& corners, int& rings,
                         ReaderFailure& failure) const;
    bool modeMessage(const std::array<cv::Point2f, 4>& bullseye, int rings, AztecDetectionResult& result,
                     ReaderFailure& failure) const;

    const BitMatrix& image_;
};

} // namespace scandor
