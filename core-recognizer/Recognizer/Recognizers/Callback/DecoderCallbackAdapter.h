#pragma once
// Passes the engine readers' progress on to a RecognitionCallback: detections
// become detection results whose answer decides whether the reader decodes,
// and the reader may draw its marks into the callback's frame copy.
// A recognizer makes one per recognize call; it owns nothing.

#include <vector>

#include <opencv2/core.hpp>

#include "core-recognizer/BarDecoder/DecoderCallback.h"
#include "core-recognizer/Recognizer/Recognizers/Callback/RecognitionCallback.h"

namespace scandor {

class DecoderCallbackAdapter : public DecoderCallback {
public:
    explicit DecoderCallbackAdapter(RecognitionCallback& callback) : recognitionCallback_(&callback) {}
    ~DecoderCallbackAdapter() override = default;

    void onDetectionStarted() override;
    // Four points give a quadrangle result (upper-left, upper-right,
    // lower-left, lower-right), any other number a points result; the
    // callback's answer decides whether the reader decodes.
    bool onDetection(const std::vector<cv::Point>& points, const cv::Size& imageSize, bool found) override;
    void onModuleSize(float) override {}
    void onRecognitionStarted() override;
    void onBarcodeDecoded(const BarcodeResult&) override {}
    // The callback's frame copy when it wants detection images, else null.
    cv::Mat* getDebugImage() override;
    void onDebugImageReady() override;

private:
    RecognitionCallback* recognitionCallback_;
};

} // namespace scandor
