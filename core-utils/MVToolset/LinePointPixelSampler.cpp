/*
 * Records each walked point together with its pixel byte, so points_[i] and values_[i] always
 * describe the same pixel. Both vectors are cleared and sized together in reserve.
 */
#include "core-utils/MVToolset/LinePointPixelSampler.h"

#include "core-utils/MVToolset/LinePixelSampler.h"

namespace scandor {

LinePointPixelSampler::LinePointPixelSampler(const cv::Mat& image, const PixelConverterPtr& converter)
    : image_(image), channels_(static_cast<uint8_t>(image.channels())),
      converter_(converter ? converter : PixelConverterPtr(new PixelConverter())) {}

void LinePointPixelSampler::visit(int x, int y) {
    points_.emplace_back(x, y);
    // Same rule as LinePixelSampler: a point outside the image gives 0.
    values_.push_back(LinePixelSampler::sample(image_, channels_, *converter_, x, y));
}

void LinePointPixelSampler::reserve(int n) {
    points_.clear();
    values_.clear();
    const size_t count = reservation(n);
    points_.reserve(count);
    values_.reserve(count);
}

} // namespace scandor
