#pragma once

#include <algorithm>
#include <cstdint>

#include <opencv2/core/types.hpp>

#include "core-utils/MVToolset/LineVisitor.h"

namespace scandor {

// The Bresenham line from `from` to `to`, both ends included: reserve(major + 1),
// then major + 1 visits. Ties between the axes go to x. The reverse walk may
// pass through different pixels.
void traverseLine(const cv::Point& from, const cv::Point& to, LineVisitor& visitor);

// The walk of traverseLine, handing each point to visit(x, y): for callers
// that read millions of pixels a frame without a call through a visitor each.
template <class Visit>
void walkLine(const cv::Point& from, const cv::Point& to, Visit&& visit) {
    // 64 bits: the span between two ints does not fit in one.
    const int64_t dx = static_cast<int64_t>(from.x) - to.x;
    const int64_t dy = static_cast<int64_t>(from.y) - to.y;
    const int64_t adx = dx < 0 ? -dx : dx;
    const int64_t ady = dy < 0 ? -dy : dy;
    const int64_t major = std::max(adx, ady);
    const int64_t minor = std::min(adx, ady);
    const int sx = from.x < to.x ? 1 : -1;
    const int sy = from.y < to.y ? 1 : -1;
    const bool xMajor = adx >= ady;
    int64_t err = major / 2;
    int x = from.x;
    int y = from.y;
    for (int64_t i = 0; i <= major; ++i) {
        visit(x, y);
        if (i == major) break; // the step after the last point could leave the int range
        err += minor;
        if (err >= major) {
            err -= major;
            if (xMajor) {
                y += sy;
            } else {
                x += sx;
            }
        }
        if (xMajor) {
            x += sx;
        } else {
            y += sy;
        }
    }
}

// Walks through `through` perpendicular to the direction p1 -> p2, forwards
// along (dy, -dx): first back up to `before` steps (staying inside the image),
// then up to before + after points forwards until the image border. Only
// points inside imageSize are visited.
void traverseLineInImage(const cv::Point& p1, const cv::Point& through, const cv::Point& p2,
                         const cv::Size& imageSize, LineVisitor& visitor, unsigned after, unsigned before);

} // namespace scandor
