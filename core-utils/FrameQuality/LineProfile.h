#pragma once

#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

#include "core-utils/MVToolset/PixelConverter.h"

namespace scandor {

// The samples along one image row or column, in walking order.
struct LineProfile {
    std::vector<int32_t> values;   // sampled 8-bit values
    std::vector<cv::Point> points; // pixel of each value
    float position = 0.0f;         // the line's relative place across the image, 0..1

    void clear();
    void append(int32_t value, cv::Point point);
};

// Samples column `column` from row 0 down (or row `row` from column 0 to the
// right) into `profile`, which is cleared first. With 1.0 samples per pixel
// every pixel is sampled once; other values repeat or skip pixels evenly
// (clamped to 0..64). A grey image gives its bytes, a BGR or BGRA image the
// converter's value of each pixel, or with halfWidth > 0 the mean with the
// pixels halfWidth away on either side across the line (clamped to the
// image). A line outside the image, another channel count or a colour image
// without converter gives no samples.
void sampleColumnProfile(const cv::Mat& image, int column, float samplesPerPixel, LineProfile& profile,
                         const PixelConverter* converter, int halfWidth);
void sampleRowProfile(const cv::Mat& image, int row, float samplesPerPixel, LineProfile& profile,
                      const PixelConverter* converter, int halfWidth);

// floor((count - 1) * position + 0.5) in single precision: the line a relative
// position picks out of `count` lines (-1 for an image without lines).
int lineAtPosition(int count, float position);

// Mean (integer division by 3) of the converted values of three pixels of a
// 3- or 4-channel image. The points must lie inside the image.
int32_t averageConvertedBgr(const PixelConverter& converter, const cv::Mat& image, cv::Point a, cv::Point b,
                            cv::Point c);
int32_t averageConvertedBgra(const PixelConverter& converter, const cv::Mat& image, cv::Point a, cv::Point b,
                             cv::Point c);

} // namespace scandor
