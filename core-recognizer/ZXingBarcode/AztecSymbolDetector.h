#pragma once

#include <array>
#include <vector>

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

    using Point = cv::Point;

    // False with a GENERAL failure when no symbol is found.
    bool detect(AztecDetectionResult& result, ReaderFailure& failure) const {
        return detectAt(centreEstimate(), result, failure);
    }
    // The same from a given bullseye centre.
    bool detectAt(Point centre, AztecDetectionResult& result, ReaderFailure& failure) const;
    // Where the bullseye's centre should be: the middle of a white
    // rectangle around the symbol, then again of one around the bullseye.
    Point centreEstimate() const;
    // Where else near the estimate the centre may be: at one or two pixels
    // per module the second rectangle starts around the whole bullseye and
    // can end several modules off. These are the middles of dark runs that
    // have, along the row and along the column, three runs of about their
    // width on either side (the inner rings), nearest the estimate first.
    std::vector<Point> centreCandidates(Point estimate) const;

    // Modules per side of a symbol.
    static int dimension(bool compact, int layers);
    // Modules from the mode message ring's corner to the symbol's outermost
    // module centre, along one axis: the layers' modules plus reference grid lines.
    static int cornerModules(bool compact, int layers);

    // The detector's procedures, public for tests. Every image read is
    // bounds-checked: a read outside the matrix sets `outside` (the
    // detection then fails).
    bool isInside(int x, int y) const { return image_.contains(x, y); }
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
    // The middle of the dark run through p along x (or y) when the three
    // runs on either side of it are about as wide as it is.
    bool ringRunsAround(Point p, bool alongX, int& middle) const;
    // The centres of the mode message ring's corner modules, in sub-pixel positions.
    bool bullseyeCorners(Point centre, std::array<cv::Point2f, 4>& corners, int& rings,
                         ReaderFailure& failure) const;
    bool modeMessage(const std::array<cv::Point2f, 4>& bullseye, int rings, AztecDetectionResult& result,
                     ReaderFailure& failure) const;

    const BitMatrix& image_;
};

} // namespace scandor
