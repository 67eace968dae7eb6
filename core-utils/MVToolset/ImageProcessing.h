#pragma once

#include <opencv2/core.hpp>

#include "core-utils/CoreUtils/ErrorStatus.h"

namespace scandor {

// Grey from an 8-bit BGR or BGRA image: (28*B + 151*G + 77*R) >> 8 per pixel.
// `dst` is reused when it already is an 8-bit one-channel 2-D image of the
// source's size (each row written at its own step), otherwise reallocated.
// Another channel count logs, sets ERROR_STATUS_INVALID_IMAGE_FORMAT and
// leaves `dst` alone.
void convertToGrayscale(const cv::Mat& src, cv::Mat& dst, ErrorStatus& status);

// Turns a scanning region relative to the frame (x, y, width, height in 0..1)
// into a pixel rectangle with even x, y and height and a width that is a
// multiple of 8 (the whole frame for the region (0, 0, 1, 1)). `height` is
// the buffer's rows; with `nv21Rows` the buffer holds NV21 and the frame is
// (2 * height) / 3 rows high. The rectangle always lies inside the frame and
// is at least 8 pixels wide when the frame is.
cv::Rect computeAlignedRoi(int width, int height, const float region[4], bool nv21Rows);

} // namespace scandor
