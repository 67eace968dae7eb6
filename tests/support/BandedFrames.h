#pragma once
// Frames of one image with a different band of it painted over in each, as a
// thumb or a glare moves over a symbol held before the camera.

#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

namespace scandor::test {

// `frames` copies of the image; `area` is split into `bands` equal bands
// across its width (side by side) or, with acrossRows, across its height
// (one above the other), and frame k has band k % bands filled with `value`.
std::vector<cv::Mat> bandedFrames(const cv::Mat& image, cv::Rect area, int bands, int frames, bool acrossRows,
                                  uint8_t value);
// The same with the bands in a given order: frame k has band order[k] filled.
std::vector<cv::Mat> bandedFrames(const cv::Mat& image, cv::Rect area, int bands, const std::vector<int>& order,
                                  bool acrossRows, uint8_t value);

} // namespace scandor::test
