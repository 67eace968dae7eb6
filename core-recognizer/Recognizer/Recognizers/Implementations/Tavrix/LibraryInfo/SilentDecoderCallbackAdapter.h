#pragma once

#include "core-recognizer/BarDecoder/DecoderCallback.h"

namespace scandor {

// Hears the engine and reports nothing: every detection is decoded and no
// marks are drawn.
class SilentDecoderCallbackAdapter : public DecoderCallback {
public:
    void onDetectionStarted() override {}
    bool onDetection(const std::vector<cv::Point>&, const cv::Size&, bool) override { return true; }
    void onModuleSize(float) override {}
    void onRecognitionStarted() override {}
    void onBarcodeDecoded(const BarcodeResult&) override {}
    cv::Mat* getDebugImage() override { return nullptr; }
    void onDebugImageReady() override {}
};

} // namespace scandor
