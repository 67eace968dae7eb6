#pragma once
// Small tests and joins on column lines, the traced boundaries between the
// codeword columns of a PDF417 symbol.

#include <vector>

#include <opencv2/core/types.hpp>

namespace scandor {

// A found symbol: its column lines in the order they were found, each a list
// of points from the symbol's top to its bottom. A line of one point stands
// for a boundary that could not be traced.
using ColumnLines = std::vector<std::vector<cv::Point>>;

// a's first point equals b's first point, or a's last point equals b's last
// point. Empty lines share nothing.
bool sharesEndPoint(const std::vector<cv::Point>& a, const std::vector<cv::Point>& b);

// The line has at least two points and both its ends lie in the relative
// region (x, y, width, height as fractions of the image's width and height).
bool endsInsideRegion(int width, int height, const std::vector<cv::Point>& line, const float region[4]);

// Appends connector without its first and last point, then all of tail.
void appendInteriorPoints(std::vector<cv::Point>& target, const std::vector<cv::Point>& connector,
                          const std::vector<cv::Point>& tail);

} // namespace scandor
