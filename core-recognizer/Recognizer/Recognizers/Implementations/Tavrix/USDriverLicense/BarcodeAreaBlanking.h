#pragma once
// Paints a barcode's area black, so that the one-dimensional readers that run
// after the PDF417 reader do not find bars in the PDF417 symbol.

#include <vector>

#include <opencv2/core.hpp>

namespace scandor {

// The convex hull of the points, clockwise as seen on the image (y grows
// downwards). Fewer than three points, or all on one line, give the points'
// own hull (one or two points, or none).
std::vector<cv::Point> clockwiseHull(const std::vector<cv::Point>& points);

// Paints the polygon whose vertices are listed clockwise on the image. A
// vertex that turns the outline the other way is dropped (the walk keeps the
// polygon convex); with fewer than four vertices left nothing is painted.
// Rows run from the outline's top up to, but not including, its bottom row;
// columns from its left to its right edge, both included, at most the
// image. 1- and 3-channel pixels become 0; 4-channel pixels 0, 0, 0, 255;
// other images are left alone.
void blankConvexPolygon(cv::Mat& image, const std::vector<cv::Point>& vertices);

// The image with the area the points surround blanked: a blanked copy, or
// the image itself when the points surround no area. The image's own pixels
// are never changed (they may be the caller's camera buffer, and later
// recognizers of the frame read them).
cv::Mat imageWithAreaBlanked(const cv::Mat& image, const std::vector<cv::Point>& points);

} // namespace scandor
