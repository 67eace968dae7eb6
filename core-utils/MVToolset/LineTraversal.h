#pragma once

#include <opencv2/core/types.hpp>

#include "core-utils/MVToolset/LineVisitor.h"

namespace scandor {

// The Bresenham line from `from` to `to`, both ends included: reserve(major + 1),
// then major + 1 visits. Ties between the axes go to x. The reverse walk may
// pass through different pixels.
void traverseLine(const cv::Point& from, const cv::Point& to, LineVisitor& visitor);

// Walks through `through` perpendicular to the direction p1 -> p2, forwards
// along (dy, -dx): first back up to `before` steps (staying inside the image),
// then up to before + after points forwards until the image border. Only
// points inside imageSize are visited.
void traverseLineInImage(const cv::Point& p1, const cv::Point& through, const cv::Point& p2,
                         const cv::Size& imageSize, LineVisitor& visitor, unsigned after, unsigned before);

} // namespace scandor
