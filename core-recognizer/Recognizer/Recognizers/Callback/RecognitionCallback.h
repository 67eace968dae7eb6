#pragma once
// The observer through which a frame's progress is reported. Every operation
// has a default body, so an implementation overrides only what it needs.
//
// Order within one frame (callback not paused): the frame copy into
// frameImage_ and the "focusedFrame" image (when wanted); per recognizer the
// detection and recognition events of its engine, then onRecognitionFinished;
// at the end the "Success" image (when wanted and something was read),
// onDetectionFailed (focused frames) and onFrameProcessed.

#include <atomic>
#include <cstdint>
#include <string_view>

#include <opencv2/core.hpp>

#include "core-utils/MVToolset/ShowImageType.h"

namespace scandor {

class DetectorResult;
class ImageFrameBase;
class Quadrangle;
class RecognitionContext;
class RecognitionData;

class RecognitionCallback {
public:
    RecognitionCallback() = default;
    RecognitionCallback(const RecognitionCallback&) = delete;
    RecognitionCallback& operator=(const RecognitionCallback&) = delete;
    virtual ~RecognitionCallback() = default;

    virtual void onOcrInputImage(const cv::Mat& image);
    virtual void onDetectionStarted();
    virtual void onDetectionResult(const DetectorResult& result);
    // Clears detectionFailed_ unless nothing was found; true lets the engine
    // decode what it located. The result lives only for the call: clone it
    // to keep it.
    virtual bool onDetectionFinished(const DetectorResult& result);
    virtual void onRecognitionStarted();
    virtual void onRecognitionResult(const RecognitionData& data);
    virtual void onRecognitionFinished(const RecognitionData& data);
    virtual void onFrameProcessed(const RecognitionContext& context);
    // From pixels of a width x height detection image to the application's
    // coordinates; the default empty matrix keeps the identity.
    virtual cv::Mat getCoordinateTransform(int32_t width, int32_t height, const Quadrangle& a,
                                           const Quadrangle& b, bool rotated);
    virtual void onImage(const cv::Mat& image, ShowImageType type, int32_t orientation, std::string_view name);
    // Forwards the frame's colour image and orientation to onImage; the
    // quality is not used.
    virtual void onFrameImage(const ImageFrameBase& frame, ShowImageType type, double quality,
                              std::string_view name);
    // The engine has drawn its marks into frameImage_.
    virtual void onDetectionImage(int32_t orientation);
    virtual void onDewarpedDebugImage(const cv::Mat& image, int32_t unused, std::string_view name);
    // Called after every focused frame; detectionFailed_ tells whether
    // anything was located.
    virtual void onDetectionFailed();

    // A paused callback stops recognition: a frame is not started, and a
    // running chain stops before its next recognizer. Atomic so that another
    // thread may pause while a frame runs.
    std::atomic<bool> paused_{false};
    // True from the start of a frame until a detection finds something.
    std::atomic<bool> detectionFailed_{true};
    bool wantsDetectionImage_ = false;
    bool wantsImages_ = false;
    // A BGR copy of the frame that the engine draws detection marks into.
    cv::Mat frameImage_;
};

} // namespace scandor
