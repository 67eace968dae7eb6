#pragma once

#include <utility>
#include <vector>

#include <opencv2/core.hpp>

#include "core-recognizer/BarDecoder/DecoderCallback.h"

namespace scandor {
namespace test {

// Hears nothing and lets every detection be decoded. With a debug image set,
// the readers draw their marks into it.
class QuietCallback : public DecoderCallback {
public:
    QuietCallback() = default;
    explicit QuietCallback(cv::Mat debugImage) : debugImage_(std::move(debugImage)) {}

    void onDetectionStarted() override {}
    bool onDetection(const std::vector<cv::Point>&, const cv::Size&, bool) override { return true; }
    void onModuleSize(float) override {}
    void onRecognitionStarted() override {}
    void onBarcodeDecoded(const BarcodeResult&) override {}
    cv::Mat* getDebugImage() override { return debugImage_.empty() ? nullptr : &debugImage_; }
    void onDebugImageReady() override {}

private:
    cv::Mat debugImage_;
};

} // namespace test
} // namespace scandor
