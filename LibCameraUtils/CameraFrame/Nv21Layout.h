#pragma once
// NV21 frames as Java describes them: checks made before any pixel is read
// or any conversion is asked for (OpenCV ends the process on odd sizes).

#include <cstdint>

#include <opencv2/core.hpp>

namespace scandor {

// Width and height of a picture that can be held and converted as NV21:
// positive, even, and small enough for one matrix. Logs a refusal.
bool checkNv21Size(int width, int height);

// Bytes of an NV21 picture: width x (height + height / 2).
inline int64_t nv21ByteCount(int width, int height) {
    return static_cast<int64_t>(width) * (height + height / 2);
}

// One 8-bit channel of height + height / 2 rows over data, rows width apart.
inline cv::Mat nv21Header(void* data, int width, int height) {
    return cv::Mat(height + height / 2, width, CV_8UC1, data, static_cast<size_t>(width));
}

// The Y plane of an NV21 matrix (two thirds of its rows), sharing its pixels.
inline cv::Mat nv21LumaView(const cv::Mat& nv21) {
    return cv::Mat(nv21.rows * 2 / 3, nv21.cols, CV_8UC1, nv21.data, nv21.step[0]);
}

// The scanning region (relative x, y, width, height) of a width x height
// picture as aligned pixels, checked to lie inside it with a positive area
// whatever Java passed (NaN included). Logs a refusal.
bool nv21Roi(int width, int height, const float region[4], cv::Rect& roi);

} // namespace scandor
