/*
 * Blanks a convex area of an image in three steps. clockwiseHull turns the points into a clockwise
 * outline, convexOutline turns that outline into one edge line per side, and blankConvexPolygon
 * fills rows from the outline's top, bounding each row by where the edges cross it.
 * imageWithAreaBlanked chains these steps on a clone of the image.
 */
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/BarcodeAreaBlanking.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core-utils/MVToolset/ConvexPolygon.h"

namespace scandor {

namespace {

// The edge lines of a clockwise outline, after dropping vertices that turn
// it the other way: a*x + b*y + c >= 0 inside.
ConvexPolygon convexOutline(std::vector<cv::Point> vertices) {
    // For the edge from i to j, a*x + b*y + c is the cross product of (j - i) and (p - i), which
    // is positive inside a clockwise image outline. Square (0,0),(10,0),(10,10),(0,10): the top
    // edge gives a=0, b=10, c=0, so (5,5) yields 50.
    auto line = [&](size_t i, size_t j, float& a, float& b, float& c) {
        const float xi = static_cast<float>(vertices[i].x), yi = static_cast<float>(vertices[i].y);
        const float xj = static_cast<float>(vertices[j].x), yj = static_cast<float>(vertices[j].y);
        a = yi - yj;
        b = xj - xi;
        c = xi * yj - xj * yi;
    };
    size_t i = 0;
    while (vertices.size() >= 3 && i < vertices.size()) {
        const size_t n = vertices.size();
        const size_t j = (i + 1) % n, k = (i + 2) % n;
        float a, b, c;
        line(i, j, a, b, c);
        const float side = a * static_cast<float>(vertices[k].x) + b * static_cast<float>(vertices[k].y) + c;
        // k lies outside the edge from i to j, so j turns the wrong way and is erased; i stays and
        // is tested against its new neighbour. A k on the line (side 0) is kept. When i is last, j
        // wraps to 0, and erasing it shifts i down by one.
        if (side < 0) {
            vertices.erase(vertices.begin() + static_cast<std::ptrdiff_t>(j));
            if (j < i) --i;
            continue;
        }
        ++i;
    }

    ConvexPolygon polygon;
    polygon.vertexCount_ = static_cast<int32_t>(vertices.size());
    if (vertices.empty()) return polygon;
    polygon.minX_ = polygon.maxX_ = static_cast<float>(vertices[0].x);
    polygon.minY_ = polygon.maxY_ = static_cast<float>(vertices[0].y);
    for (size_t v = 0; v < vertices.size(); ++v) {
        float a, b, c;
        line(v, (v + 1) % vertices.size(), a, b, c);
        polygon.edgeA_.push_back(a);
        polygon.edgeB_.push_back(b);
        polygon.edgeC_.push_back(c);
        polygon.interiorPositive_.push_back(true);
        polygon.edgeBPositive_.push_back(b > 0);
        polygon.minX_ = std::min(polygon.minX_, static_cast<float>(vertices[v].x));
        polygon.maxX_ = std::max(polygon.maxX_, static_cast<float>(vertices[v].x));
        polygon.minY_ = std::min(polygon.minY_, static_cast<float>(vertices[v].y));
        polygon.maxY_ = std::max(polygon.maxY_, static_cast<float>(vertices[v].y));
    }
    return polygon;
}

// Truncated towards zero, after clamping to [lo, hi] (keeps the cast defined).
int clampedTrunc(float value, int lo, int hi) {
    // The negated tests also send NaN to lo. On [0, 640]: -3.7 gives 0, 12.9 gives 12, and 1e10
    // gives 640.
    if (!(value > static_cast<float>(lo))) return lo;
    if (!(value < static_cast<float>(hi))) return hi;
    return static_cast<int>(value);
}

template <typename Pixel>
void paintRow(cv::Mat& image, int y, int from, int to, const Pixel& value) {
    Pixel* row = image.ptr<Pixel>(y);
    // to is inclusive, hence to + 1. Callers keep 0 <= from <= to < cols and pass the pixel type
    // that matches the channel count.
    std::fill(row + from, row + to + 1, value);
}

} // namespace

std::vector<cv::Point> clockwiseHull(const std::vector<cv::Point>& points) {
    if (points.size() < 3) return points;
    // Andrew's monotone chain in 64-bit arithmetic: any int coordinates.
    std::vector<cv::Point> sorted = points;
    std::sort(sorted.begin(), sorted.end(),
              [](const cv::Point& p, const cv::Point& q) { return p.x < q.x || (p.x == q.x && p.y < q.y); });
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    if (sorted.size() < 3) return sorted;
    auto cross = [](const cv::Point& o, const cv::Point& a, const cv::Point& b) {
        return (static_cast<int64_t>(a.x) - o.x) * (static_cast<int64_t>(b.y) - o.y) -
               (static_cast<int64_t>(a.y) - o.y) * (static_cast<int64_t>(b.x) - o.x);
    };
    std::vector<cv::Point> hull(2 * sorted.size());
    size_t k = 0;
    for (size_t i = 0; i < sorted.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], sorted[i]) <= 0) --k;
        hull[k++] = sorted[i];
    }
    // lower keeps the upper chain from popping back into the finished lower chain.
    for (size_t i = sorted.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], sorted[i - 1]) <= 0) --k;
        hull[k++] = sorted[i - 1];
    }
    // The last point repeats the first, so it is cut.
    hull.resize(k - 1);
    // The chain turns counter-clockwise with y up, which is clockwise on
    // the image, where y grows downwards; a line keeps its two ends.
    return hull;
}

void blankConvexPolygon(cv::Mat& image, const std::vector<cv::Point>& vertices) {
    const int channels = image.channels();
    if (image.empty() || image.depth() != CV_8U || (channels != 1 && channels != 3 && channels != 4)) return;
    const ConvexPolygon polygon = convexOutline(vertices);
    if (polygon.vertexCount_ < 4) return;

    // Rows outside the image are skipped; the walk stays bounded by the image.
    const int firstRow = clampedTrunc(polygon.minY_, 0, image.rows);
    const int endRow = clampedTrunc(polygon.maxY_, 0, image.rows);
    for (int y = firstRow; y < endRow; ++y) {
        float left = polygon.minX_, right = polygon.maxX_;
        const float fy = static_cast<float>(y);
        for (int32_t e = 0; e < polygon.vertexCount_; ++e) {
            const float a = polygon.edgeA_[static_cast<size_t>(e)];
            // A horizontal edge crosses no row at a single x, so it leaves the row at the box
            // bounds.
            if (a == 0) continue;
            const float x = (-polygon.edgeB_[static_cast<size_t>(e)] * fy - polygon.edgeC_[static_cast<size_t>(e)]) / a;
            // With a > 0, inside lies to the right of the crossing, so x is a lower bound. For the
            // square above, rows 0 to 9 get left 0 and right 10, so columns 0 to 10 are painted.
            if (a > 0) {
                left = std::max(left, x);
            } else {
                right = std::min(right, x);
            }
        }
        const int from = clampedTrunc(left, 0, image.cols);
        // The lower bound of -1 lets a right edge left of the image give to < from, so the row is
        // skipped.
        const int to = clampedTrunc(right, -1, image.cols - 1);
        if (from > to) continue;
        if (channels == 1) {
            paintRow(image, y, from, to, uint8_t(0));
        } else if (channels == 3) {
            paintRow(image, y, from, to, cv::Vec3b(0, 0, 0));
        } else {
            // Alpha 255 keeps the blanked pixels opaque.
            paintRow(image, y, from, to, cv::Vec4b(0, 0, 0, 255));
        }
    }
}

cv::Mat imageWithAreaBlanked(const cv::Mat& image, const std::vector<cv::Point>& points) {
    const std::vector<cv::Point> outline = clockwiseHull(points);
    // Fewer than four hull corners, a triangle included, paint nothing; the returned Mat then
    // shares the caller's pixels.
    if (outline.size() < 4) return image;
    cv::Mat copy = image.clone();
    blankConvexPolygon(copy, outline);
    return copy;
}

} // namespace scandor
