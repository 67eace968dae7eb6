/*
 * Implements a line stored as an integer start point plus integer direction components, which the
 * float paths scale by kFixedToFloat. It offers distance tests for fitting (inlier selection and
 * scoring), clipping to a rectangle, and drawing through the clipped segment. intersectLines is
 * the shared primitive: clip intersects the line with the rectangle's four borders and keeps the
 * two hits furthest apart, and draw and intersectsRect build on clip. Most sums are done in 64-bit
 * integers or doubles so that large coordinates do not overflow.
 */
#include "core-utils/MVToolset/Line.h"

#include <cfloat>
#include <cmath>
#include <exception>

#include <opencv2/imgproc.hpp>

#include "core-utils/CoreUtils/Log.h"
#include "core-utils/MVToolset/LineArithmetic.h"
#include "core-utils/MVToolset/LineSegment.h"

namespace scandor {

using namespace line_arithmetic;

namespace {

// The scale for a product of two direction components in the intersection determinant.
constexpr float kTwoPowMinus32 = 1.0f / 4294967296.0f;

// a - b on 64 bits; wraps (defined) only for directions no UnitVector makes.
int64_t wrappingDifference(int64_t a, int64_t b) {
    // Subtracting as unsigned keeps a wrap-around defined where signed subtraction would overflow.
    return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}

Line border(const cv::Point& start, const cv::Point& towards) {
    Line line;
    line.startPoint_ = start;
    // A border's direction is derived from its two corners, just like any other line's.
    line.direction_ = UnitVector::between(start, towards);
    return line;
}

// Squared distance, exact for any int coordinates a rectangle can have
// (distances compare like their squares, without a root).
double squaredBetween(const cv::Point& a, const cv::Point& b) {
    const double dx = static_cast<double>(a.x) - b.x;
    const double dy = static_cast<double>(a.y) - b.y;
    return dx * dx + dy * dy;
}

} // namespace

Line::Line(const cv::Point& p, const cv::Point& q) : startPoint_(p), direction_(UnitVector::between(p, q)) {}

double Line::distanceTo(const cv::Point& p) const {
    // This forwards squaredDistance unchanged, so selectInliers thresholds are on the same scale
    // as score's 81.
    return static_cast<double>(squaredDistance(p));
}

void Line::selectInliers(const std::vector<cv::Point>& points, std::vector<cv::Point>& inliers,
                         double threshold) const {
    for (const cv::Point& p : points) {
        // The comparison is strict, and points are appended without clearing inliers first.
        if (distanceTo(p) < threshold) inliers.push_back(p);
    }
}

void Line::drawWithPoints(cv::Mat& image, const std::vector<cv::Point>& small, const std::vector<cv::Point>& large,
                          const cv::Scalar& colour) const {
    try {
        // Small points are drawn as radius-3 circles and large points as radius-8 circles, both
        // with thickness 2.
        for (const cv::Point& p : small) cv::circle(image, p, 3, colour, 2);
        for (const cv::Point& p : large) cv::circle(image, p, 8, colour, 2);
    } catch (const std::exception& e) {
        // A drawing failure is logged and the line itself is then skipped.
        SCANDOR_LOG(LOG_ERROR, "Cannot draw points: %s", e.what());
        return;
    }
    ErrorStatus status = STATUS_SUCCESS;
    // draw's status is dropped, so a line that misses the image draws nothing and reports nothing.
    draw(image, colour, status);
}

double Line::score(const std::vector<cv::Point>& points) const {
    double result = 0.0;
    for (const cv::Point& p : points) {
        // Each point within 81 lowers the score by 1, so more support means a more negative score;
        // five near points give -5.
        if (squaredDistance(p) <= 81) result -= 1.0;
    }
    return result;
}

uint32_t Line::squaredDistance(const cv::Point& p) const {
    const int64_t dx = direction_.x_;
    const int64_t dy = direction_.y_;
    // A zero direction returns the maximum, so no point counts as near or as an inlier.
    if (dx == 0 && dy == 0) return 0xFFFFFFFFu;
    // 64-bit products: in 32 bits the cross product overflows once a
    // coordinate passes 32767.
    const int64_t a = wrappingDifference(startPoint_.x * dy, startPoint_.y * dx) >> 16;
    const int64_t b = wrappingDifference(dx * p.y, dy * p.x) >> 16;
    return squaredLength(static_cast<double>(a + b), 0.0);
}

void Line::draw(cv::Mat& image, const cv::Scalar& colour, ErrorStatus& status) const {
    LineSegment chord;
    // Only the chord inside the image is drawn; a line that misses the image leaves an error
    // status.
    clip(cv::Rect(0, 0, image.cols, image.rows), chord, status);
    if (status == STATUS_SUCCESS) chord.draw(image, colour, status);
}

void Line::clip(const cv::Rect& rect, LineSegment& out, ErrorStatus& status) const {
    const int64_t left = rect.x;
    const int64_t top = rect.y;
    // 64-bit ends keep x + width from overflowing; right and bottom are the last column and row.
    const int64_t endX = left + rect.width; // one past the right column
    const int64_t endY = top + rect.height;
    const int right = clampToInt(endX - 1);
    const int bottom = clampToInt(endY - 1);

    // Zero directions where the rectangle is one pixel wide or high.
    const Line borders[4] = {
        border(cv::Point(rect.x, rect.y), cv::Point(right, rect.y)),
        border(cv::Point(right, rect.y), cv::Point(right, bottom)),
        border(cv::Point(right, bottom), cv::Point(rect.x, bottom)),
        border(cv::Point(rect.x, bottom), cv::Point(rect.x, rect.y)),
    };

    cv::Point a(0, 0);
    cv::Point b(0, 0);
    int hits = 0;
    for (const Line& side : borders) {
        const cv::Point h = intersectLines(*this, side, status);
        // Parallel borders (including zero-direction borders) are skipped; status is overwritten
        // after the loop.
        if (status != STATUS_SUCCESS) continue;
        // Hits outside the half-open rectangle are discarded.
        if (h.x < left || h.x >= endX || h.y < top || h.y >= endY) continue;
        // A line through corners can hit three or four borders; a later hit replaces b only when
        // it is further from a. For the diagonal of a 10x10 square, the hits (0,0), (9,9), (9,9),
        // (0,0) keep a = (0,0) and b = (9,9).
        if (hits == 0) {
            a = h;
        } else if (hits == 1) {
            b = h;
        } else if (squaredBetween(a, b) < squaredBetween(a, h)) {
            b = h;
        }
        ++hits;
    }

    // With fewer than two hits the status is a failure, yet out is still filled from whatever a
    // and b hold.
    status = hits < 2 ? ERROR_STATUS_FAIL : STATUS_SUCCESS;
    out.startPoint_ = a;
    out.endPoint_ = b;
    // The segment's direction is rebuilt from the clipped endpoints.
    out.direction_ = UnitVector::between(a, b);
}

bool Line::intersectsRect(const cv::Rect& rect) const {
    LineSegment chord;
    ErrorStatus status = STATUS_SUCCESS;
    clip(rect, chord, status);
    return status == STATUS_SUCCESS;
}

void Line::clipToSize(const cv::Mat& image, LineSegment& out, ErrorStatus& status) const {
    clip(cv::Rect(0, 0, image.cols, image.rows), out, status);
}

void Line::reverse() {
    // Negating through unsigned makes INT_MIN wrap to itself rather than overflow.
    direction_.x_ = static_cast<int32_t>(0u - static_cast<uint32_t>(direction_.x_));
    direction_.y_ = static_cast<int32_t>(0u - static_cast<uint32_t>(direction_.y_));
}

void Line::print(int verbosity) const {
    // Output appears only at verbosity 0 or below.
    if (verbosity > 0) return;
    logMessage(LOG_DEBUG, 0, "Line.h", 339, "StartPoint: (%d, %d)", startPoint_.x, startPoint_.y);
    logMessage(LOG_DEBUG, 0, "Line.h", 341, "Direction: (%lf, %lf)",
               static_cast<double>(static_cast<float>(direction_.x_) * kFixedToFloat),
               static_cast<double>(static_cast<float>(direction_.y_) * kFixedToFloat));
}

double Line::squaredDistanceTo(cv::Point2f p) const {
    const float ex = static_cast<float>(direction_.x_) * kFixedToFloat;
    const float ey = static_cast<float>(direction_.y_) * kFixedToFloat;
    // A near-zero direction gives DBL_MAX, so such a line is never near any point.
    if (std::fabs(ey) < 0.001f && std::fabs(ex) < 0.001f) return DBL_MAX;
    const double a = -static_cast<double>(ey);
    const double b = static_cast<double>(ex);
    const double sx = startPoint_.x;
    const double sy = startPoint_.y;
    // c makes a * x + b * y + c vanish both at the start point and one direction step beyond it,
    // so v is a signed distance times the direction's length.
    const double c = sx * static_cast<double>(static_cast<float>(startPoint_.y) + ey) -
                     sy * static_cast<double>(static_cast<float>(startPoint_.x) + ex);
    const double v = static_cast<double>(p.x) * a + c + static_cast<double>(p.y) * b;
    // Dividing by a² + b² removes that length, leaving the squared perpendicular distance.
    return v * v / (b * b + a * a);
}

cv::Point intersectLines(const Line& a, const Line& b, ErrorStatus& status) {
    const float dx1 = static_cast<float>(a.direction_.x_);
    const float dy1 = static_cast<float>(a.direction_.y_);
    const float dx2 = static_cast<float>(b.direction_.x_);
    const float dy2 = static_cast<float>(b.direction_.y_);
    // det is the directions' cross product scaled by 2^-32; below 1e-8 the lines are treated as
    // parallel and (-1, -1) is returned.
    const float det = (kTwoPowMinus32 * dy1) * dx2 - (kTwoPowMinus32 * dx1) * dy2;
    if (static_cast<double>(std::fabs(det)) < 1e-8) {
        status = ERROR_STATUS_LINES_ARE_PARALLEL;
        return cv::Point(-1, -1);
    }
    const float fromX = static_cast<float>(static_cast<int64_t>(a.startPoint_.x) - b.startPoint_.x);
    const float fromY = static_cast<float>(static_cast<int64_t>(b.startPoint_.y) - a.startPoint_.y);
    // t is how far along a's scaled direction the crossing lies; x and y then step from a's start
    // by t.
    const float t = (fromX * (dy2 * kFixedToFloat) + fromY * (dx2 * kFixedToFloat)) / det;
    const float x = (dx1 * kFixedToFloat) * t + static_cast<float>(a.startPoint_.x);
    const float y = (dy1 * kFixedToFloat) * t + static_cast<float>(a.startPoint_.y);
    // Almost parallel lines can cross further away than an int reaches.
    if (!(std::fabs(x) < 2147483648.0f) || !(std::fabs(y) < 2147483648.0f)) {
        status = ERROR_STATUS_LINES_ARE_PARALLEL;
        return cv::Point(-1, -1);
    }
    status = STATUS_SUCCESS;
    // The crossing is truncated towards zero to whole pixels.
    return cv::Point(static_cast<int>(x), static_cast<int>(y));
}

} // namespace scandor
