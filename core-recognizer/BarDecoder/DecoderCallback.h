#pragma once
// The progress interface every reader of the engine calls while it works.
// The engine only defines and calls it; the recognizers implement it. It is
// required: a caller that wants no reports passes one that does nothing and
// answers true.

#include <vector>

#include <opencv2/core.hpp>

#include "core-recognizer/ZXingBarcode/BarcodeResult.h"

namespace scandor {

class DecoderCallback {
public:
    virtual ~DecoderCallback() = default;

    // First thing in every call.
    virtual void onDetectionStarted() = 0;
    // Once per call, after detection. points are in the coordinates of the
    // image given to the reader, imageSize is that image's size. The answer
    // decides whether decoding runs; it is ignored when nothing was found.
    virtual bool onDetection(const std::vector<cv::Point>& points, const cv::Size& imageSize, bool found) = 0;
    // After a successful detection, before onDetection.
    virtual void onModuleSize(float moduleSize) = 0;
    // Right after onDetection, found or not.
    virtual void onRecognitionStarted() = 0;
    // Last thing in every call, whatever the outcome.
    virtual void onBarcodeDecoded(const BarcodeResult& result) = 0;
    // An image the reader draws detection marks into, or null.
    virtual cv::Mat* getDebugImage() = 0;
    // After detection, and again before a second decoding pass.
    virtual void onDebugImageReady() = 0;

protected:
    DecoderCallback() = default;
    DecoderCallback(const DecoderCallback&) = default;
    DecoderCallback& operator=(const DecoderCallback&) = default;
};

} // namespace scandor
