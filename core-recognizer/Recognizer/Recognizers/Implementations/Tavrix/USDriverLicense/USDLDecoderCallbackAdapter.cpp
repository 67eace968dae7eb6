/*
 * Forwards the reader's events to the bound callback, or to the default one, through a temporary
 * DecoderCallbackAdapter, and records what the recognizer checks between frames: the last points,
 * whether any location was seen, and whether the barcode counts as read.
 */
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/USDLDecoderCallbackAdapter.h"

#include "core-recognizer/Recognizer/RecognitionContext.h"
#include "core-recognizer/Recognizer/Recognizers/Callback/DecoderCallbackAdapter.h"

namespace scandor {

void USDLDecoderCallbackAdapter::onDetectionStarted() {
    DecoderCallbackAdapter(callbackOrDefault(callback_)).onDetectionStarted();
}

bool USDLDecoderCallbackAdapter::onDetection(const std::vector<cv::Point>& points, const cv::Size& imageSize,
                                             bool found) {
    if (points.size() >= 5) {
        // The outline of a longer trace: its two ends and their neighbours.
        points_ = {points.front(), points[points.size() - 2], points.back(), points[1]};
    } else {
        points_ = points;
    }
    const bool answer = DecoderCallbackAdapter(callbackOrDefault(callback_)).onDetection(points, imageSize, found);
    // A report of fewer than two points does not count as a location, so updateFlags does not hold
    // a 1D barcode as pending because of it.
    if (points.size() >= 2) pointsSeen_ = true;
    // The callback still sees each detection, but once the barcode is read the answer is false
    // even if the callback said true.
    return answer && !barcodeDecoded_;
}

void USDLDecoderCallbackAdapter::onRecognitionStarted() {
    // Unlike the other events, this one is dropped when no callback is bound.
    if (callback_ != nullptr) callback_->onRecognitionStarted();
}

cv::Mat* USDLDecoderCallbackAdapter::getDebugImage() {
    return DecoderCallbackAdapter(callbackOrDefault(callback_)).getDebugImage();
}

void USDLDecoderCallbackAdapter::onDebugImageReady() {
    DecoderCallbackAdapter(callbackOrDefault(callback_)).onDebugImageReady();
}

void USDLDecoderCallbackAdapter::takeLocation(const std::vector<cv::Point>& location) {
    // The shared location replaces any earlier trace rather than adding to it.
    points_ = location;
    pointsSeen_ = true;
}

// The decoded flag is cleared too, so the reader decodes again after a reset.
void USDLDecoderCallbackAdapter::reset() {
    points_.clear();
    pointsSeen_ = false;
    barcodeDecoded_ = false;
}

} // namespace scandor
