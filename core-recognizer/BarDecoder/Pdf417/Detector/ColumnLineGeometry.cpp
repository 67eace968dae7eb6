/*
 * Tests and joins on column lines given as point lists: a shared first or last point, both ends
 * inside a relative region, and appending a connector's interior plus a tail.
 */
#include "core-recognizer/BarDecoder/Pdf417/Detector/ColumnLineGeometry.h"

namespace scandor {

namespace {

bool insideRegion(int width, int height, const cv::Point& p, const float region[4]) {
    const float u = static_cast<float>(p.x) / static_cast<float>(width);
    const float v = static_cast<float>(p.y) / static_cast<float>(height);
    // The region is half-open on both axes: with width 200 and region {0.25, 0, 0.5, 1}, x = 100
    // (u = 0.5) lies inside, but x = 150 (u = 0.75) does not.
    return u >= region[0] && u < region[0] + region[2] && v >= region[1] && v < region[1] + region[3];
}

} // namespace

bool sharesEndPoint(const std::vector<cv::Point>& a, const std::vector<cv::Point>& b) {
    if (a.empty() || b.empty()) return false;
    return a.front() == b.front() || a.back() == b.back();
}

bool endsInsideRegion(int width, int height, const std::vector<cv::Point>& line, const float region[4]) {
    if (line.size() < 2 || width <= 0 || height <= 0) return false;
    return insideRegion(width, height, line.front(), region) && insideRegion(width, height, line.back(), region);
}

void appendInteriorPoints(std::vector<cv::Point>& target, const std::vector<cv::Point>& connector,
                          const std::vector<cv::Point>& tail) {
    // A connector of two points or fewer holds only its ends, so none of it is appended.
    const size_t interior = connector.size() > 2 ? connector.size() - 2 : 0;
    target.reserve(target.size() + interior + tail.size());
    if (interior > 0) target.insert(target.end(), connector.begin() + 1, connector.end() - 1);
    target.insert(target.end(), tail.begin(), tail.end());
}

} // namespace scandor
