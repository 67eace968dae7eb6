/*
 * Gives every callback operation a default. Most do nothing. The detection-finished hook tracks
 * whether anything was located and always allows decoding. The frame-image hook forwards to
 * onImage, so a subclass that overrides only onImage still receives frame images.
 */
#include "core-recognizer/Recognizer/Recognizers/Callback/RecognitionCallback.h"

#include "core-recognizer/Recognizer/Recognizers/Detection/DetectorResult.h"
#include "core-utils/MVToolset/ImageFrameBase.h"

namespace scandor {

void RecognitionCallback::onOcrInputImage(const cv::Mat&) {}

void RecognitionCallback::onDetectionStarted() {}

void RecognitionCallback::onDetectionResult(const DetectorResult&) {}

bool RecognitionCallback::onDetectionFinished(const DetectorResult& result) {
    // Any status other than not found counts as located. This only ever clears the flag, never
    // sets it. Returning true always lets the engine decode whatever it located.
    if (result.detectionStatus_ != DETECTION_STATUS_NOT_FOUND) detectionFailed_ = false;
    return true;
}

void RecognitionCallback::onRecognitionStarted() {}

void RecognitionCallback::onRecognitionResult(const RecognitionData&) {}

void RecognitionCallback::onRecognitionFinished(const RecognitionData&) {}

void RecognitionCallback::onFrameProcessed(const RecognitionContext&) {}

cv::Mat RecognitionCallback::getCoordinateTransform(int32_t, int32_t, const Quadrangle&, const Quadrangle&, bool) {
    return cv::Mat();
}

void RecognitionCallback::onImage(const cv::Mat&, ShowImageType, int32_t, std::string_view) {}

void RecognitionCallback::onFrameImage(const ImageFrameBase& frame, ShowImageType type, double,
                                       std::string_view name) {
    // The receiver gets the frame's own orientation together with its colour image, while the
    // quality argument is dropped.
    onImage(frame.getColorImage(), type, frame.getOrientation(), name);
}

void RecognitionCallback::onDetectionImage(int32_t) {}

void RecognitionCallback::onDewarpedDebugImage(const cv::Mat&, int32_t, std::string_view) {}

void RecognitionCallback::onDetectionFailed() {}

} // namespace scandor
