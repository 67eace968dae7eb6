#pragma once
// Pixel values along the segments that cross one PDF417 codeword column.

#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

#include "core-utils/MVToolset/LineVisitor.h"
#include "core-utils/MVToolset/PixelConverter.h"

namespace scandor {

// Walks the segment from `from` to `to`, lengthened at both ends by 3 pixels
// (fixedExtension) or by one module of a 17-module character plus 3 pixels.
// status ERROR_STATUS_FAIL, with nothing walked, when a lengthened end lies
// outside the image; else 0.
void sampleSegment(const cv::Size& imageSize, const cv::Point& from, const cv::Point& to, LineVisitor& visitor,
                   int& status, bool fixedExtension);

// Pairs the points of two boundary lines (thinning the longer list evenly)
// and samples every pair from A to B. Any failure leaves samples empty with
// status ERROR_STATUS_FAIL.
void sampleSegmentPairs(const cv::Mat& image, const std::vector<cv::Point>& pointsA,
                        const std::vector<cv::Point>& pointsB, const PixelConverterPtr& converter,
                        std::vector<std::vector<uint8_t>>& samples, int& status);

} // namespace scandor
