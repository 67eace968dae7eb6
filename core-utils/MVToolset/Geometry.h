#pragma once
// Point distances and relative coordinates, shared by the image code.

#include <cmath>

#include <opencv2/core/types.hpp>

namespace scandor {

// Distance between two points, worked out in double precision and rounded
// once to float: the same value a float computation gives for any image size
// (exact sums, correctly rounded root), without its rounding on huge inputs.
inline float distance(double ax, double ay, double bx, double by) {
    const double dx = ax - bx;
    const double dy = ay - by;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

inline float distance(const cv::Point& a, const cv::Point& b) {
    return distance(a.x, a.y, b.x, b.y);
}

inline float distance(const cv::Point2f& a, const cv::Point2f& b) {
    return distance(a.x, a.y, b.x, b.y);
}

// A relative coordinate clamped to [0, 1]; not a number counts as 0.
inline float clampUnit(float v) {
    if (!(v > 0.0f)) return 0.0f;
    return v > 1.0f ? 1.0f : v;
}

} // namespace scandor
