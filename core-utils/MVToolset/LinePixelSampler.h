#pragma once

#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

#include "core-utils/MVToolset/LineVisitor.h"
#include "core-utils/MVToolset/PixelConverter.h"

namespace scandor {

// Keeps the pixel values of the last walk, in walk order: grey images as
// they are, BGR and BGRA through the converter, other channel counts as 0.
class LinePixelSampler : public LineVisitor {
public:
    // Shares the image's pixels; an empty converter means the default grey one.
    LinePixelSampler(const cv::Mat& image, const PixelConverterPtr& converter);
    ~LinePixelSampler() override = default;

    void visit(int x, int y) override;
    void reserve(int n) override;

    // One pixel as a byte; 0 for a point outside the image.
    static uint8_t sample(const cv::Mat& image, uint8_t channels, const PixelConverter& converter, int x, int y);

    cv::Mat image_;
    uint8_t channels_;
    PixelConverterPtr converter_;
    std::vector<uint8_t> values_;
};

} // namespace scandor
