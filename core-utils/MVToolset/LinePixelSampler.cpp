/*
 * Turns each point of a line walk into one byte read from a shared image and appends it to
 * values_, in walk order. reserve empties the vector first, so values_ only ever holds the latest
 * walk. The static sample is also what LinePointPixelSampler uses, so both visitors turn a pixel
 * into a value the same way.
 */
#include "core-utils/MVToolset/LinePixelSampler.h"

namespace scandor {

LinePixelSampler::LinePixelSampler(const cv::Mat& image, const PixelConverterPtr& converter)
    : image_(image), channels_(static_cast<uint8_t>(image.channels())),
      converter_(converter ? converter : PixelConverterPtr(new PixelConverter())) {}

uint8_t LinePixelSampler::sample(const cv::Mat& image, uint8_t channels, const PixelConverter& converter, int x,
                                 int y) {
    // Walks may be handed segments that leave the image; such points read as 0
    // rather than outside the pixel buffer.
    if (x < 0 || y < 0 || x >= image.cols || y >= image.rows) return 0;
    const uint8_t* pixel = image.ptr<uint8_t>(y) + static_cast<size_t>(x) * channels;
    switch (channels) {
    case 1:
        return *pixel;
    case 3:
        return converter.convertBgr(pixel);
    case 4:
        return converter.convertBgra(pixel);
    default:
        return 0;
    }
}

void LinePixelSampler::visit(int x, int y) {
    values_.push_back(sample(image_, channels_, *converter_, x, y));
}

void LinePixelSampler::reserve(int n) {
    values_.clear();
    // reservation caps the hint, so a zero, negative or huge n never allocates more than a few
    // image sides' worth.
    values_.reserve(reservation(n));
}

} // namespace scandor
