/*
 * Adds a second end to Line and gives the segment a point-to-segment distance in two forms: float
 * projection and 1/1024 fixed point. It also provides drawing, reversal and a parameter-to-point
 * helper that extend builds on. As a clustering Sample, distance compares start points only. add
 * sums both ends into this segment and divide scales them back, so adding a cluster's members and
 * dividing by its size gives their mean segment. add and divide rebuild direction_ from the new
 * ends; extend leaves direction_ untouched.
 */
#include "core-utils/MVToolset/LineSegment.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <exception>

#include <opencv2/imgproc.hpp>

#include "core-utils/CoreUtils/Log.h"
#include "core-utils/MVToolset/LineArithmetic.h"

namespace scandor {

using namespace line_arithmetic;

namespace {

// base + offset rounded half to even (as lrint); a NaN offset counts as 0.
int offsetCoordinate(int base, double offset) {
    // Example: base 10 with offset 2.5 gives 12, and with offset 3.5 gives 14.
    if (std::isnan(offset)) return base;
    return truncToInt(static_cast<double>(base) + std::nearbyint(offset));
}

int64_t magnitude(int64_t v) {
    return v < 0 ? -v : v;
}

} // namespace

LineSegment::LineSegment(const cv::Point& p1, const cv::Point& p2) : Line(p1, p2), endPoint_(p2) {}

uint32_t LineSegment::squaredDistance(const cv::Point& p) const {
    // Doubles hold every integer here exactly within image sizes, so this is
    // the 32-bit arithmetic without its overflow on long segments.
    const double sx = startPoint_.x;
    const double sy = startPoint_.y;
    const double ex = static_cast<double>(endPoint_.x) - sx;
    const double ey = static_cast<double>(endPoint_.y) - sy;
    const double px = static_cast<double>(p.x) - sx;
    const double py = static_cast<double>(p.y) - sy;
    const double length = ex * ex + ey * ey;
    // A zero-length segment is a single point, so the distance is to the start.
    if (length == 0.0) return squaredLength(px, py);
    const double dot = px * ex + py * ey;
    // t is p's projection as a fraction of the segment, computed in float. Example: start (0,0),
    // end (10,0), p (4,3) gives dot 40, length 100, t 0.4, foot (4,0), result 9.
    const float t = static_cast<float>(dot) / static_cast<float>(length);
    if (t < 0.0f) return squaredLength(px, py);
    if (t > 1.0f) return squaredLength(static_cast<double>(p.x) - endPoint_.x, static_cast<double>(p.y) - endPoint_.y);
    // The foot is truncated toward zero, not rounded.
    const int qx = truncToInt(static_cast<float>(ex) * t + static_cast<float>(startPoint_.x));
    const int qy = truncToInt(static_cast<float>(ey) * t + static_cast<float>(startPoint_.y));
    return squaredLength(static_cast<double>(p.x) - qx, static_cast<double>(p.y) - qy);
}

uint32_t LineSegment::squaredDistanceFixed(const cv::Point& p) const {
    const int64_t ex = static_cast<int64_t>(endPoint_.x) - startPoint_.x;
    const int64_t ey = static_cast<int64_t>(endPoint_.y) - startPoint_.y;
    const int64_t px = static_cast<int64_t>(p.x) - startPoint_.x;
    const int64_t py = static_cast<int64_t>(p.y) - startPoint_.y;
    // 64-bit intermediates: dot * 1024 leaves 32 bits once a segment is
    // about 1500 pixels long. Differences beyond 2^24 (no image is that
    // large) would overflow even these; they take the floating-point form.
    constexpr int64_t kLimit = int64_t(1) << 24;
    // Keeping each difference below 2^24 keeps the squares below 2^48 and dot * 1024 below 2^59,
    // inside int64.
    if (magnitude(ex) >= kLimit || magnitude(ey) >= kLimit || magnitude(px) >= kLimit || magnitude(py) >= kLimit) {
        return LineSegment::squaredDistance(p);
    }
    const int64_t length = ex * ex + ey * ey;
    // A sum of 2^32 or more saturates to the uint32 maximum instead of wrapping.
    const auto squared = [](int64_t dx, int64_t dy) { return saturateSquared(static_cast<double>(dx * dx + dy * dy)); };
    if (length == 0) return squared(px, py);
    const int64_t dot = px * ex + py * ey;
    // Integer division truncates q toward zero. Example: start (0,0), end (10,0), p (4,3) gives q
    // = 40*1024/100 = 409 and foot x = 10*409/1024 = 3. The result is (4-3)^2 + 9 = 10, not the
    // float form's 9.
    const int64_t q = dot * 1024 / length;
    if (q < 0) return squared(px, py);
    if (q > 1024) return squared(px - ex, py - ey);
    const int64_t ox = ex * q / 1024;
    const int64_t oy = ey * q / 1024;
    return squared(px - ox, py - oy);
}

void LineSegment::draw(cv::Mat& image, const cv::Scalar& colour, ErrorStatus& status) const {
    try {
        // Thickness 2. OpenCV errors are caught and reported through status, which is left as it
        // was on success.
        cv::line(image, startPoint_, endPoint_, colour, 2);
    } catch (const std::exception& e) {
        SCANDOR_LOG(LOG_ERROR, "Cannot draw line segment: %s", e.what());
        status = ERROR_STATUS_FAIL;
    }
}

void LineSegment::reverse() {
    Line::reverse();
    // Line::reverse runs first for the inherited state; the ends then swap so the old end becomes
    // the start.
    std::swap(startPoint_, endPoint_);
}

void LineSegment::print(int verbosity) const {
    // Only verbosity 0 or below prints anything; a positive verbosity suppresses the base line's
    // output too.
    if (verbosity > 0) return;
    Line::print(verbosity);
    logMessage(LOG_DEBUG, 0, "Line.h", 495, "EndPoint: (%d, %d)", endPoint_.x, endPoint_.y);
}

double LineSegment::distance(const Sample& other) const {
    const auto* segment = dynamic_cast<const LineSegment*>(&other);
    // Only segments are clustered with segments; anything else is infinitely far.
    if (segment == nullptr) return DBL_MAX;
    // This is the squared distance between starts; the ends play no part.
    return startDistance(*segment);
}

double LineSegment::startDistance(const LineSegment& other) const {
    // Subtracting in int64 first keeps far-apart coordinates from overflowing int.
    const double dx = static_cast<double>(static_cast<int64_t>(startPoint_.x) - other.startPoint_.x);
    const double dy = static_cast<double>(static_cast<int64_t>(startPoint_.y) - other.startPoint_.y);
    return dx * dx + dy * dy;
}

SamplePtr LineSegment::clone() const {
    return SamplePtr(new LineSegment(*this));
}

void LineSegment::add(const SamplePtr& other) {
    const auto* segment = dynamic_cast<const LineSegment*>(other.get());
    if (segment == nullptr) {
        SCANDOR_LOG(LOG_ERROR, "Only a line segment can be added to a line segment");
        return;
    }
    const cv::Point start = segment->startPoint_;
    const cv::Point end = segment->endPoint_;
    // Each sum is clamped to the int range. Example: starts (10,20) and (30,40) sum to (40,60),
    // and divide(2) then gives (20,30).
    startPoint_.x = clampToInt(static_cast<int64_t>(startPoint_.x) + start.x);
    startPoint_.y = clampToInt(static_cast<int64_t>(startPoint_.y) + start.y);
    endPoint_.x = clampToInt(static_cast<int64_t>(endPoint_.x) + end.x);
    endPoint_.y = clampToInt(static_cast<int64_t>(endPoint_.y) + end.y);
    // The direction is rebuilt from the summed ends rather than summed itself.
    direction_ = UnitVector::between(startPoint_, endPoint_);
}

void LineSegment::divide(double n) {
    const double k = 1.0 / n;
    // n of 0 makes k infinite and a NaN n makes k NaN; both leave the segment unchanged.
    if (!std::isfinite(k)) {
        SCANDOR_LOG(LOG_ERROR, "Cannot divide a line segment by %f", n);
        return;
    }
    // Scaling truncates toward zero: 25 divided by 2 gives 12, and -25 gives -12.
    startPoint_.x = truncToInt(static_cast<double>(startPoint_.x) * k);
    startPoint_.y = truncToInt(static_cast<double>(startPoint_.y) * k);
    endPoint_.x = truncToInt(static_cast<double>(endPoint_.x) * k);
    endPoint_.y = truncToInt(static_cast<double>(endPoint_.y) * k);
    direction_ = UnitVector::between(startPoint_, endPoint_);
}

void LineSegment::extend(uint8_t before, uint8_t after) {
    // n is the larger axis span, the step count of a Bresenham walk between the ends, so k is one
    // walk step in parameter units. Example: (0,0) to (10,4) gives n 10, and extend(2,3) gives
    // ends pointAt(-0.2) = (-2,-1) and pointAt(1.3) = (13,5).
    const int64_t n = std::max(magnitude(static_cast<int64_t>(startPoint_.x) - endPoint_.x),
                               magnitude(static_cast<int64_t>(startPoint_.y) - endPoint_.y));
    // A point has no direction to grow along.
    if (n == 0) return;
    const double k = 1.0 / static_cast<double>(n);
    const cv::Point p = pointAt(-static_cast<double>(before) * k);
    const cv::Point q = pointAt(1.0 + static_cast<double>(after) * k);
    // Both new ends are computed from the old ones before either is assigned; writing p first
    // would shift q.
    startPoint_ = p;
    endPoint_ = q;
}

cv::Point LineSegment::pointAt(double t) const {
    const double dx = static_cast<double>(static_cast<int64_t>(endPoint_.x) - startPoint_.x);
    const double dy = static_cast<double>(static_cast<int64_t>(endPoint_.y) - startPoint_.y);
    return cv::Point(offsetCoordinate(startPoint_.x, dx * t), offsetCoordinate(startPoint_.y, dy * t));
}

} // namespace scandor
