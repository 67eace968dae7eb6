#pragma once

#include <array>

#include <opencv2/core/types.hpp>

#include "core-recognizer/ZXingBarcode/BitMatrix.h"

namespace scandor {

// Grows a window from a starting square until each of its four sides has
// crossed dark pixels and then lies on light pixels only, and reports the
// outermost dark points near the four corners of that white frame. Finds the
// extent of a symbol that sits in a quiet zone (or of a bullseye ring when
// started inside one). A side with no dark pixel at all between the starting
// window and the matrix edge stays on its starting line, so a window that
// overhangs a small or off-centre symbol still frames it.
class WhiteRectangleDetector {
public:
    static constexpr int DEFAULT_WINDOW = 30;

    enum Outcome {
        FOUND,
        NOT_FOUND,
        INVALID_DIMENSIONS, // the starting window does not fit inside the matrix
    };

    // Starting window of DEFAULT_WINDOW pixels centred on the matrix.
    explicit WhiteRectangleDetector(const BitMatrix& image);
    // Starting window from (x - window/2, y - window/2) to (x + window/2, y + window/2).
    WhiteRectangleDetector(const BitMatrix& image, int window, int x, int y);

    // On FOUND, `points` are the dark points near the frame's corners, each
    // moved one pixel towards the inside of the frame.
    Outcome detect(std::array<cv::Point2f, 4>& points) const;

private:
    bool containsBlackPoint(int a, int b, int fixed, bool horizontal) const;
    bool blackPointOnSegment(float ax, float ay, float bx, float by, cv::Point2f& found) const;
    std::array<cv::Point2f, 4> centerEdges(cv::Point2f y, cv::Point2f z, cv::Point2f x, cv::Point2f t) const;

    const BitMatrix& image_;
    int left_ = 0;
    int right_ = 0;
    int up_ = 0;
    int down_ = 0;
    bool valid_ = false;
};

} // namespace scandor
