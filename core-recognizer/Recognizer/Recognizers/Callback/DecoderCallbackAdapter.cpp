/*
 * Adapts the decoder engine's callback interface to a RecognitionCallback. Start events are
 * forwarded unchanged. Each detection becomes a counted detector result that carries the
 * callback's coordinate transform, and the callback's answer goes back to the engine. The engine
 * may also draw into the callback's frame copy. Module-size and decoded-barcode events are
 * dropped.
 */
#include "core-recognizer/Recognizer/Recognizers/Callback/DecoderCallbackAdapter.h"

#include "core-recognizer/Recognizer/Recognizers/Detection/PointsDetectorResult.h"
#include "core-recognizer/Recognizer/Recognizers/Detection/QuadDetectorResult.h"
#include "core-utils/MVToolset/Quadrangle.h"

namespace scandor {

void DecoderCallbackAdapter::onDetectionStarted() {
    recognitionCallback_->onDetectionStarted();
}

bool DecoderCallbackAdapter::onDetection(const std::vector<cv::Point>& points, const cv::Size& imageSize,
                                         bool found) {
    // Code and status follow only the found flag, not the point count, so four points with found
    // false still give a quadrangle result marked not found.
    const int32_t code = found ? DETECTION_CODE_FOUND : DETECTION_CODE_NOT_FOUND;
    const int32_t status = found ? DETECTION_STATUS_FOUND : DETECTION_STATUS_NOT_FOUND;
    // Counted and on the heap: the callback may keep a reference.
    DetectorResultPtr result;
    if (points.size() == 4) {
        result = new QuadDetectorResult(code, status, imageSize.width, imageSize.height, Quadrangle(points));
    } else {
        result = new PointsDetectorResult(code, status, imageSize.width, imageSize.height, points);
    }
    // The transform is requested with empty quadrangles and no rotation, so only the image size
    // distinguishes one request from another.
    result->setTransform(recognitionCallback_->getCoordinateTransform(imageSize.width, imageSize.height,
                                                                      Quadrangle(), Quadrangle(), false));
    return recognitionCallback_->onDetectionFinished(*result);
}

void DecoderCallbackAdapter::onRecognitionStarted() {
    recognitionCallback_->onRecognitionStarted();
}

cv::Mat* DecoderCallbackAdapter::getDebugImage() {
    // Points into the callback object itself, so whatever the engine draws lands directly in
    // frameImage_ without a copy back.
    return recognitionCallback_->wantsDetectionImage_ ? &recognitionCallback_->frameImage_ : nullptr;
}

void DecoderCallbackAdapter::onDebugImageReady() {
    if (recognitionCallback_->wantsDetectionImage_) recognitionCallback_->onDetectionImage(1);
}

} // namespace scandor
