#pragma once

#include <jni.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>

#include <opencv2/core.hpp>

#include "LibCameraUtils/JniUtils/JniArguments.h"
#include "LibRecognizer/Delegate/MetadataType.h"
#include "LibRecognizer/Delegate/MirrorType.h"
#include "LibRecognizer/Delegate/TimingStatistics.h"
#include "LibRecognizer/Detection/JNIDetectorResultBuilder.h"
#include "core-recognizer/Recognizer/Recognizers/Callback/RecognitionCallback.h"

namespace scandor {

class AndroidFrame;

// The native side of a Java RecognitionProcessCallback: turns a frame's
// progress into onMetadataAvailable and onDetectionFailed calls on that
// object, as its flags ask, and maps detection coordinates into the frame
// with the scanning region and mirror type Java set. Starts paused. The
// handle is a NativeRecognizerDelegate*.
//
// Java calls run on the thread that runs the frame (beginFrame stores its
// environment). A Java exception from the listener ends the process through
// FatalError. The pause, region and mirror setters may come from any thread.
class NativeRecognizerDelegate final : public RecognitionCallback {
public:
    // What Java asked to receive.
    struct Flags {
        bool sendDetectionMetadata = false; // detection results and onDetectionFailed
        bool collectTiming = false;
        bool showOriginal = false;
        bool showDewarped = false;
        bool showSuccessfulScan = false;
        bool showOcrInput = false;
        bool showDetection = false;
        bool showDewarpedDebug = false;
        bool showMarkedDewarped = false;
    };

    // mode 2 detects only: no decoding and no recognition timing.
    // Holds a global reference to callback until releaseJavaResources. A
    // missing Java class or method ends the process inside JNICache.
    NativeRecognizerDelegate(JNIEnv* env, jobject callback, const Flags& flags, int32_t mode);
    // Destroying a delegate that still holds its Java reference is a fatal
    // error (exit -1): releaseJavaResources comes first.
    ~NativeRecognizerDelegate() override;

    void releaseJavaResources(JNIEnv* env);

    // The wrapper brackets every frame. beginFrame takes the delegate for the
    // frame (whose NV21 image and region images may use) and stores the
    // calling thread's environment in one step; it refuses, changing nothing,
    // while another frame has the delegate (one callback shared by sessions on
    // two threads). endFrame gives it back and answers whether Java closed the
    // callback meanwhile: the caller then destroys the delegate.
    bool beginFrame(JNIEnv* env, const AndroidFrame* frame);
    bool endFrame();

    // Java closes the callback: true when the delegate may go now. During a
    // frame it pauses instead, so that the frame stops, and goes when the
    // frame ends.
    bool closeUnlessInFrame();

    void setScanningRegion(float x, float y, float width, float height);
    // Types outside 0 to 3 mirror nothing.
    void setMirrorType(int32_t type);

    void onOcrInputImage(const cv::Mat& image) override;
    void onDetectionStarted() override;
    void onDetectionResult(const DetectorResult& result) override;
    bool onDetectionFinished(const DetectorResult& result) override;
    void onRecognitionStarted() override;
    void onRecognitionResult(const RecognitionData& data) override;
    void onRecognitionFinished(const RecognitionData& data) override;
    void onFrameProcessed(const RecognitionContext& context) override;
    // From pixels of a width x height scanning-region image to coordinates
    // relative to the whole frame (0 to 1), mirrored as Java set.
    cv::Mat getCoordinateTransform(int32_t width, int32_t height, const Quadrangle& a, const Quadrangle& b,
                                   bool rotated) override;
    // Never sends OCR input images (onOcrInputImage does).
    void onImage(const cv::Mat& image, ShowImageType type, int32_t orientation, std::string_view name) override;
    // Only ORIGINAL and SUCCESSFUL_SCAN; the frame's NV21 image when it has
    // one, else its BGRA image.
    void onFrameImage(const ImageFrameBase& frame, ShowImageType type, double quality,
                      std::string_view name) override;
    void onDetectionImage(int32_t orientation) override;
    void onDewarpedDebugImage(const cv::Mat& image, int32_t unused, std::string_view name) override;
    void onDetectionFailed() override;

    // Sends the image (whole) as a Java Image. Names are string literals.
    void dispatchImage(const cv::Mat& image, ShowImageType type, int32_t orientation, std::string_view name);
    void sendTimingText();

    const Flags& flags() const { return flags_; }
    int32_t mode() const { return mode_; }
    const TimingStatistics* timing() const { return timing_.get(); }

private:
    // Calls onMetadataAvailable(code, object) and drops the local reference.
    void sendObject(MetadataType code, jobject object, int line);
    void sendDetection(const DetectorResult& result, int line);
    // The log lines name the send (sendLine) or the image that could not be made (nullLine).
    void sendImage(const cv::Mat& image, const cv::Rect& roi, ShowImageType type, int32_t orientation,
                   std::string_view name, bool nv21, int sendLine, int nullLine);
    // After a call of the Java listener: a pending exception ends the process.
    void failOnListenerException(int line);

    JNIEnv* env_;
    jobject callback_ = nullptr;
    const Flags flags_;
    const int32_t mode_;
    jmethodID onDetectionFailedMethod_ = nullptr;
    jmethodID onMetadataAvailableMethod_ = nullptr;

    // Guards the region and the mirror, which Java may set while a frame runs.
    mutable std::mutex geometryMutex_;
    float scanningRegion_[4] = {0, 0, 0, 0};
    int32_t mirrorType_ = MIRROR_NONE;
    cv::Mat mirrorTransform_;

    std::unique_ptr<TimingStatistics> timing_;
    JNIDetectorResultBuilder detectorResultBuilder_;

    // Guards the frame's take and give-back, and the close that waits for it.
    std::mutex frameMutex_;
    const AndroidFrame* currentFrame_ = nullptr; // written only by the frame's own thread
    bool closedInFrame_ = false;
};

inline jlong toDelegateHandle(NativeRecognizerDelegate* delegate) {
    return toHandle<NativeRecognizerDelegate>(delegate);
}

inline NativeRecognizerDelegate* delegateFromHandle(jlong handle) {
    return fromHandle<NativeRecognizerDelegate>(handle);
}

} // namespace scandor
