#pragma once

#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

#include "core-utils/MVToolset/LineVisitor.h"
#include "core-utils/MVToolset/PixelConverter.h"

namespace scandor {

// Keeps both the points and the pixel values of the last walk (see
// LinePixelSampler for how a pixel becomes a value).
class LinePointPixelSampler : public LineVisitor {
public:
    // Shares the image's pixels; an empty converter means the default grey one.
    LinePointPixelSampler(const cv::Mat& image, const PixelConverterPtr& converter);
    ~LinePointPixelSampler() override = default;

    void visit(int x, int y) override;
    void reserve(int n) override;

    cv::Mat image_;
    uint8_t channels_;
    PixelConverterPtr converter_;
    std::vector<cv::Point> points_;
    std::vector<uint8_t> values_;
};

} // namespace scandor
