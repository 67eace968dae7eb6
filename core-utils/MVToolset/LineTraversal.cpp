#include "core-utils/MVToolset/LineTraversal.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace scandor {

namespace {

int64_t magnitude(int64_t v) {
    return v < 0 ? -v : v;
}

} // namespace

void traverseLine(const cv::Point& from, const cv::Point& to, LineVisitor& visitor) {
    const int64_t adx = magnitude(static_cast<int64_t>(from.x) - to.x);
    const int64_t ady = magnitude(static_cast<int64_t>(from.y) - to.y);
    visitor.reserve(static_cast<int>(std::min<int64_t>(std::max(adx, ady) + 1, std::numeric_limits<int>::max())));
    walkLine(from, to, [&visitor](int x, int y) { visitor.visit(x, y); });
}

void traverseLineInImage(const cv::Point& p1, const cv::Point& through, const cv::Point& p2,
                         const cv::Size& imageSize, LineVisitor& visitor, unsigned after, unsigned before) {
    const int64_t width = imageSize.width;
    const int64_t height = imageSize.height;
    visitor.reserve(static_cast<int>(static_cast<double>(std::min(imageSize.width, imageSize.height)) * 0.25));

    const int64_t adx = magnitude(static_cast<int64_t>(p1.x) - p2.x);
    const int64_t ady = magnitude(static_cast<int64_t>(p1.y) - p2.y);
    const int sx = p1.x < p2.x ? 1 : -1;
    const int sy = p1.y < p2.y ? 1 : -1;
    // One forward step: the regular move along the walk's major axis, plus
    // the overflow move across it when the error term overflows.
    int stepX, stepY, overflowX, overflowY;
    if (adx >= ady) {
        stepX = 0;
        stepY = -sx;
        overflowX = sy;
        overflowY = 0;
    } else {
        stepX = sy;
        stepY = 0;
        overflowX = 0;
        overflowY = -sx;
    }
    const int64_t major = std::max(adx, ady);
    const int64_t minor = std::min(adx, ady);
    // Shared by both phases, so the forward walk retraces the backward one.
    int64_t err = major / 2;

    int x = through.x;
    int y = through.y;
    // Each step moves at most one pixel per axis, and every check below keeps
    // the point inside the image, so no coordinate can leave the int range and
    // every loop ends within an image side.
    if (through.x > 0 && before != 0) {
        for (unsigned i = 0; i < before; ++i) {
            if (x >= width - 1 || y <= 0 || y >= height - 1) break;
            err += minor;
            if (err >= major) {
                err -= major;
                x -= overflowX;
                y -= overflowY;
            }
            x -= stepX;
            y -= stepY;
            if (x <= 0) break;
        }
    }

    const uint64_t total = static_cast<uint64_t>(before) + after;
    if (x >= 0 && total != 0) {
        for (uint64_t i = 0; i < total; ++i) {
            if (x < 0 || x >= width || y < 0 || y >= height) break;
            visitor.visit(x, y);
            err += minor;
            if (err >= major) {
                err -= major;
                x += overflowX;
                y += overflowY;
            }
            x += stepX;
            y += stepY;
        }
    }
}

} // namespace scandor
