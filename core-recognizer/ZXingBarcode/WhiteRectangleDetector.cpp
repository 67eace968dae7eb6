/*
 * Frames a dark symbol in a binary matrix. The constructor sets a square starting box around a
 * point. detect then pushes the box's right, bottom, left and top sides outward in that order,
 * pass after pass, until a pass crosses no dark pixel. It then cuts ever deeper diagonals across
 * each corner of the final box to find the nearest dark pixel there, and centerEdges nudges those
 * four pixels by CORR. The matrix is held by reference and must outlive the detector.
 */
#include "core-recognizer/ZXingBarcode/WhiteRectangleDetector.h"

#include <cmath>

#include "core-utils/MVToolset/Geometry.h"

namespace scandor {

namespace {

constexpr float CORR = 1.0f;

// Rounds halves away from zero.
int roundAway(float value) {
    // Adds 0.5 with the value's sign, then truncates towards zero: 2.5 gives 3, -2.5 gives -3, 2.4
    // gives 2.
    return static_cast<int>(value + (value < 0.0f ? -0.5f : 0.5f));
}

} // namespace

WhiteRectangleDetector::WhiteRectangleDetector(const BitMatrix& image)
    : WhiteRectangleDetector(image, DEFAULT_WINDOW, image.width() / 2, image.height() / 2) {}

WhiteRectangleDetector::WhiteRectangleDetector(const BitMatrix& image, int window, int x, int y) : image_(image) {
    // Integer halving: the default window 30 at the centre of a 640 by 480 matrix gives left 305,
    // right 335, up 225, down 255.
    const int half = window / 2;
    left_ = x - half;
    right_ = x + half;
    up_ = y - half;
    down_ = y + half;
    // A box touching the matrix edge is still valid; one reaching past it, or a window of 0 or
    // less, makes detect return INVALID_DIMENSIONS.
    valid_ = window > 0 && up_ >= 0 && left_ >= 0 && down_ < image.height() && right_ < image.width();
}

WhiteRectangleDetector::Outcome WhiteRectangleDetector::detect(std::array<cv::Point2f, 4>& points) const {
    if (!valid_) return INVALID_DIMENSIONS;
    const int width = image_.width();
    const int height = image_.height();
    int left = left_;
    int right = right_;
    int up = up_;
    int down = down_;
    // True so that the first pass runs; each pass clears it, and any side that meets dark sets it
    // again.
    bool blackOnBorder = true;
    bool blackEverOnBorder = false;
    bool blackOnRight = false, blackOnBottom = false, blackOnLeft = false, blackOnTop = false;
    bool heldRight = false, heldBottom = false, heldLeft = false, heldTop = false;

    // Moves one side outward while its line holds dark pixels and, until it
    // has met dark once, while it is light. A side that meets no dark at all
    // before the matrix edge stays on its starting line (the window overhangs
    // the symbol there) and moves again only once that line holds dark.
    // False when a side that met dark runs off the matrix.
    auto grow = [&](int& line, int step, bool horizontal, bool& metDark, bool& held) {
        const int size = horizontal ? height : width;
        auto dark = [&]() {
            return horizontal ? containsBlackPoint(left, right, line, true) : containsBlackPoint(up, down, line, false);
        };
        if (held) {
            if (!dark()) return true;
            held = false;
        }
        const int start = line;
        bool notWhite = true;
        // Stops on the first light line after dark, or at the matrix edge.
        while ((notWhite || !metDark) && line >= 0 && line < size) {
            notWhite = dark();
            if (notWhite) {
                line += step;
                blackOnBorder = true;
                metDark = true;
            } else if (!metDark) {
                line += step;
            }
        }
        if (line >= 0 && line < size) return true;
        if (metDark) return false;
        // Undoes a walk over an all-light overhang, so the side neither widens the box nor fails.
        line = start;
        held = true;
        return true;
    };

    while (blackOnBorder) {
        blackOnBorder = false;
        // The || chain short-circuits: the first side that runs off the matrix ends the search,
        // and the remaining sides of that pass are not grown.
        if (!grow(right, 1, false, blackOnRight, heldRight) || !grow(down, 1, true, blackOnBottom, heldBottom) ||
            !grow(left, -1, false, blackOnLeft, heldLeft) || !grow(up, -1, true, blackOnTop, heldTop))
            return NOT_FOUND;
        if (blackOnBorder) blackEverOnBorder = true;
    }
    // A box that never crossed dark holds no symbol, even though all four sides are light.
    if (!blackEverOnBorder) return NOT_FOUND;

    const int maxSize = right - left;
    cv::Point2f z, t, x, y;
    bool found = false;
    // i = 1 tests the segment from (left, down - 1) to (left + 1, down); each larger i cuts deeper
    // into the bottom-left corner, limited by the box width.
    for (int i = 1; !found && i < maxSize; ++i)
        found = blackPointOnSegment(float(left), float(down - i), float(left + i), float(down), z);
    if (!found) return NOT_FOUND;
    found = false;
    for (int i = 1; !found && i < maxSize; ++i)
        found = blackPointOnSegment(float(left), float(up + i), float(left + i), float(up), t);
    if (!found) return NOT_FOUND;
    found = false;
    for (int i = 1; !found && i < maxSize; ++i)
        found = blackPointOnSegment(float(right), float(up + i), float(right - i), float(up), x);
    if (!found) return NOT_FOUND;
    found = false;
    for (int i = 1; !found && i < maxSize; ++i)
        found = blackPointOnSegment(float(right), float(down - i), float(right - i), float(down), y);
    if (!found) return NOT_FOUND;

    points = centerEdges(y, z, x, t);
    return FOUND;
}

bool WhiteRectangleDetector::containsBlackPoint(int a, int b, int fixed, bool horizontal) const {
    if (horizontal) {
        for (int x = a; x <= b; ++x)
            if (image_.get(x, fixed)) return true;
    } else {
        for (int y = a; y <= b; ++y)
            if (image_.get(fixed, y)) return true;
    }
    return false;
}

bool WhiteRectangleDetector::blackPointOnSegment(float ax, float ay, float bx, float by, cv::Point2f& found) const {
    // Reads dist pixels from the start, with the end point excluded. With dist = 4 from (10, 20)
    // to (13, 17), the steps are 0.75 and -0.75, and the pixels read are (10, 20), (11, 19), (12,
    // 19) and (12, 18).
    const int dist = roundAway(distance(ax, ay, bx, by));
    // Ends less than half a pixel apart: nothing is read, and the segment counts as light.
    if (dist <= 0) return false;
    const float xStep = (bx - ax) / float(dist);
    const float yStep = (by - ay) / float(dist);
    for (int i = 0; i < dist; ++i) {
        const int x = roundAway(ax + float(i) * xStep);
        const int y = roundAway(ay + float(i) * yStep);
        if (image_.get(x, y)) {
            found = cv::Point2f(float(x), float(y));
            return true;
        }
    }
    return false;
}

// y bottom-right, z bottom-left, x top-right, t top-left dark points (for an
// upright symbol); moved one pixel towards the frame's inside.
std::array<cv::Point2f, 4> WhiteRectangleDetector::centerEdges(cv::Point2f y, cv::Point2f z, cv::Point2f x,
                                                                cv::Point2f t) const {
    // When y lies in the right half, each point moves one pixel towards the box's inside;
    // otherwise t, z, x and y move by (-1, +1), (+1, +1), (-1, -1) and (+1, -1). Both branches
    // return t, z, x, y.
    if (y.x < float(image_.width()) / 2.0f) {
        return {cv::Point2f(t.x - CORR, t.y + CORR), cv::Point2f(z.x + CORR, z.y + CORR),
                cv::Point2f(x.x - CORR, x.y - CORR), cv::Point2f(y.x + CORR, y.y - CORR)};
    }
    return {cv::Point2f(t.x + CORR, t.y + CORR), cv::Point2f(z.x + CORR, z.y - CORR),
            cv::Point2f(x.x - CORR, x.y + CORR), cv::Point2f(y.x - CORR, y.y - CORR)};
}

} // namespace scandor
