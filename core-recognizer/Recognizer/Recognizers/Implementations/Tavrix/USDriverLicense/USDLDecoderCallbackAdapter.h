#pragma once
// The driver's licence recognizer's adapter, one per reader: it forwards the
// reader's progress as DecoderCallbackAdapter does and keeps, from frame to
// frame until reset, the last points the reader reported, whether it ever
// located a barcode and whether that barcode counts as read. Once it does, the
// reader still reports its detections but is told not to decode again.

#include <vector>

#include <opencv2/core.hpp>

#include "core-recognizer/BarDecoder/DecoderCallback.h"
#include "core-recognizer/Recognizer/Recognizers/Callback/RecognitionCallback.h"

namespace scandor {

class USDLDecoderCallbackAdapter : public DecoderCallback {
public:
    USDLDecoderCallbackAdapter() = default;
    ~USDLDecoderCallbackAdapter() override = default;

    // Where the events go; until bound, to the default callback.
    void bind(RecognitionCallback& callback) { callback_ = &callback; }

    void onDetectionStarted() override;
    // Keeps the points (of five or more: first, second-to-last, last,
    // second), reports the detection and answers the callback's answer, or
    // false once the barcode counts as read.
    bool onDetection(const std::vector<cv::Point>& points, const cv::Size& imageSize, bool found) override;
    void onModuleSize(float) override {}
    void onRecognitionStarted() override;
    // The recognizer decides what counts as read (markDecoded).
    void onBarcodeDecoded(const BarcodeResult&) override {}
    cv::Mat* getDebugImage() override;
    void onDebugImageReady() override;

    // A barcode another recognizer read for this frame: its location stands
    // for this reader's detection.
    void takeLocation(const std::vector<cv::Point>& location);
    // The barcode counts as read: later detections are not decoded.
    void markDecoded() { barcodeDecoded_ = true; }
    // Forgets points and flags.
    void reset();

    const std::vector<cv::Point>& points() const { return points_; }
    bool pointsSeen() const { return pointsSeen_; }
    bool barcodeDecoded() const { return barcodeDecoded_; }

private:
    RecognitionCallback* callback_ = nullptr;
    std::vector<cv::Point> points_;
    bool pointsSeen_ = false;
    bool barcodeDecoded_ = false;
};

} // namespace scandor
