/*
 * Builds test frames that are copies of one image, each with one band of a clipped rectangle
 * filled with a single value. The count-based overload only turns a frame count into a cycling
 * band order and hands it to the order-based overload, which does all the painting.
 */
#include "support/BandedFrames.h"

namespace scandor::test {

std::vector<cv::Mat> bandedFrames(const cv::Mat& image, cv::Rect area, int bands, int frames, bool acrossRows,
                                  uint8_t value) {
    std::vector<int> order;
    // With zero or fewer bands no order is built, so no frames come out; frames 5 with bands 2
    // gives the order 0, 1, 0, 1, 0.
    for (int k = 0; k < frames && bands > 0; ++k) order.push_back(k % bands);
    return bandedFrames(image, area, bands, order, acrossRows, value);
}

std::vector<cv::Mat> bandedFrames(const cv::Mat& image, cv::Rect area, int bands, const std::vector<int>& order,
                                  bool acrossRows, uint8_t value) {
    std::vector<cv::Mat> out;
    // An area wholly outside the image clips to empty and yields no frames.
    area &= cv::Rect(0, 0, image.cols, image.rows);
    if (bands < 1 || area.empty()) return out;
    const int length = acrossRows ? area.height : area.width;
    for (const int band : order) {
        // Integer division makes the bands tile the area with no gap or overlap even when the
        // length is not a multiple of the count: length 10, bands 3 gives 0-3, 3-6 and 6-10.
        const int from = band * length / bands, to = (band + 1) * length / bands;
        const cv::Rect painted = acrossRows ? cv::Rect(area.x, area.y + from, area.width, to - from)
                                            : cv::Rect(area.x + from, area.y, to - from, area.height);
        cv::Mat frame = image.clone();
        frame(painted).setTo(cv::Scalar::all(value));
        out.push_back(frame);
    }
    return out;
}

} // namespace scandor::test
