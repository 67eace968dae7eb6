/*
 * Serves as the core recognizer's callback and forwards what Java asked for to a Java
 * RecognitionProcessCallback. The constructor holds a global reference to that object and looks up
 * its two listener methods. The wrapper brackets each frame with beginFrame and endFrame, which
 * store the thread's JNIEnv that every later Java call uses. The hook methods filter by flags and
 * the mode, build Java images, strings and results, and pass them through sendObject. Setters for
 * the scanning region and mirror share geometryMutex_ with getCoordinateTransform. Java's close is
 * either carried out at once or deferred until endFrame.
 */
#include "LibRecognizer/Delegate/NativeRecognizerDelegate.h"

#include <cstdlib>

#include <opencv2/imgproc.hpp>

#include "LibCameraUtils/CameraFrame/AndroidFrame.h"
#include "LibCameraUtils/CameraFrame/FrameClock.h"
#include "LibCameraUtils/JniUtils/JNICache.h"
#include "LibCameraUtils/JniUtils/JavaConversion.h"
#include "LibCameraUtils/JniUtils/JavaExceptions.h"
#include "LibRecognizer/Image/NativeImage.h"
#include "LibRecognizer/Recognition/JavaRecognitionResult.h"
#include "core-recognizer/Recognizer/Recognizers/Data/RecognitionData.h"
#include "core-recognizer/Recognizer/Recognizers/Detection/DetectorResult.h"
#include "core-utils/CoreUtils/Log.h"
#include "core-utils/MVToolset/Quadrangle.h"

namespace scandor {

namespace {

constexpr const char* kSource = "NativeRecognizerDelegate.cpp";
constexpr const char* kCallbackClass = "com/vorzent/recognition/callback/RecognitionProcessCallback";

bool mirrorsX(int32_t type) {
    return type == MIRROR_X || type == MIRROR_BOTH;
}

bool mirrorsY(int32_t type) {
    return type == MIRROR_Y || type == MIRROR_BOTH;
}

// The unit square onto itself, mirrored.
cv::Mat mirrorMatrix(int32_t type) {
    cv::Mat m = cv::Mat::eye(3, 3, CV_64F);
    if (mirrorsX(type)) {
        // Mirrors x as x' = 1 - x inside the unit square; for example, 0.2 maps to 0.8. The y row
        // does the same when Y is mirrored.
        m.at<double>(0, 0) = -1;
        m.at<double>(0, 2) = 1;
    }
    if (mirrorsY(type)) {
        m.at<double>(1, 1) = -1;
        m.at<double>(1, 2) = 1;
    }
    return m;
}

cv::Mat diagonal(double a, double b) {
    cv::Mat m = cv::Mat::eye(3, 3, CV_64F);
    m.at<double>(0, 0) = a;
    m.at<double>(1, 1) = b;
    return m;
}

// Java may keep an image for as long as it likes; pixels the frame does not
// own (a pinned preview array, camera planes) are gone once the frame is
// closed, so such images travel as copies.
cv::Mat pixelsJavaMayKeep(const cv::Mat& image) {
    // A Mat that OpenCV allocated carries reference-counted allocation data in u, so sharing it
    // keeps the pixels alive; a Mat over foreign memory has none and is cloned.
    return image.u != nullptr ? image : image.clone();
}

} // namespace

NativeRecognizerDelegate::NativeRecognizerDelegate(JNIEnv* env, jobject callback, const Flags& flags, int32_t mode)
    : env_(env), flags_(flags), mode_(mode), mirrorTransform_(cv::Mat::eye(3, 3, CV_64F)), detectorResultBuilder_(env) {
    // If the class is not found, both method IDs remain null.
    CachedJavaClass* cls = JNICache::getInstance().findClass(env, kCallbackClass);
    if (cls) {
        onDetectionFailedMethod_ = cls->getMethodID(env, "onDetectionFailed", "()V", false);
        onMetadataAvailableMethod_ = cls->getMethodID(env, "onMetadataAvailable", "(ILjava/lang/Object;)V", false);
    }
    callback_ = env->NewGlobalRef(callback);
    // Timing statistics measure from the moment the delegate is built.
    if (flags_.collectTiming) timing_ = std::make_unique<TimingStatistics>(FrameClock::nowNanoseconds());
    wantsImages_ = flags_.showOriginal || flags_.showDewarped || flags_.showSuccessfulScan || flags_.showOcrInput ||
                   flags_.showDetection || flags_.showDewarpedDebug || flags_.showMarkedDewarped;
    wantsDetectionImage_ = flags_.showDetection;
    paused_ = true;
}

NativeRecognizerDelegate::~NativeRecognizerDelegate() {
    if (callback_) {
        logMessage(LOG_FATAL, 0, kSource, 110, "Fatal error: native recognizer delegate not disposed before destruction");
        std::exit(-1);
    }
}

void NativeRecognizerDelegate::releaseJavaResources(JNIEnv* env) {
    if (!callback_) return;
    env->DeleteGlobalRef(callback_);
    callback_ = nullptr;
}

bool NativeRecognizerDelegate::beginFrame(JNIEnv* env, const AndroidFrame* frame) {
    std::lock_guard<std::mutex> lock(frameMutex_);
    // The frame and environment are set only after this check, so a refused call leaves the other
    // thread's environment in place.
    if (currentFrame_) return false;
    currentFrame_ = frame;
    env_ = env;
    // The detector result builder makes Java objects too, so it must use the environment of the
    // frame's thread.
    detectorResultBuilder_.env_ = env;
    return true;
}

bool NativeRecognizerDelegate::endFrame() {
    std::lock_guard<std::mutex> lock(frameMutex_);
    currentFrame_ = nullptr;
    // closedInFrame_ is set by closeUnlessInFrame only while a frame holds the delegate.
    return closedInFrame_;
}

bool NativeRecognizerDelegate::closeUnlessInFrame() {
    std::lock_guard<std::mutex> lock(frameMutex_);
    if (!currentFrame_) return true;
    // Pausing makes the running frame stop early; the caller then leaves deletion to the wrapper.
    paused_ = true;
    closedInFrame_ = true;
    return false;
}

void NativeRecognizerDelegate::setScanningRegion(float x, float y, float width, float height) {
    std::lock_guard<std::mutex> lock(geometryMutex_);
    scanningRegion_[0] = x;
    scanningRegion_[1] = y;
    scanningRegion_[2] = width;
    scanningRegion_[3] = height;
}

void NativeRecognizerDelegate::setMirrorType(int32_t type) {
    // The matrix is built before locking, so the lock covers only the two assignments.
    cv::Mat transform = mirrorMatrix(type);
    std::lock_guard<std::mutex> lock(geometryMutex_);
    mirrorType_ = type;
    mirrorTransform_ = transform;
}

void NativeRecognizerDelegate::failOnListenerException(int line) {
    if (!env_->ExceptionCheck()) return;
    logMessage(LOG_FATAL, 0, kSource, line, "There was unhandled exception in MetadataListener");
    env_->ExceptionDescribe();
    // FatalError does not return, so a throwing listener ends the process here.
    env_->FatalError("Unhandled exception in MetadataListener");
}

void NativeRecognizerDelegate::sendObject(MetadataType code, jobject object, int line) {
    // A conversion that ran out of Java memory leaves its exception: drop the
    // message rather than call Java with it pending.
    if (!callback_ || clearJavaException(env_, "metadata for Java")) {
        // The local reference is dropped on every path, including a null object.
        if (object) env_->DeleteLocalRef(object);
        return;
    }
    env_->CallVoidMethod(callback_, onMetadataAvailableMethod_, static_cast<jint>(code), object);
    failOnListenerException(line);
    if (object) env_->DeleteLocalRef(object);
}

void NativeRecognizerDelegate::sendDetection(const DetectorResult& result, int line) {
    // A builder that returns null sends nothing.
    if (jobject object = detectorResultBuilder_.createJavaDetectorResult(result)) {
        sendObject(METADATA_DETECTION_RESULT, object, line);
    }
}

void NativeRecognizerDelegate::sendImage(const cv::Mat& image, const cv::Rect& roi, ShowImageType type,
                                         int32_t orientation, std::string_view name, bool nv21, int sendLine,
                                         int nullLine) {
    if (!callback_) return;
    jobject javaImage = nullptr;
    if (!image.empty()) {
        // Image names are string literals (the Java image keeps the pointer).
        javaImage = createJavaImage(env_, pixelsJavaMayKeep(image), roi, type, orientation, name.data(), nv21);
    }
    // Covers both an empty input image and a failed Java image creation.
    if (!javaImage) {
        logMessage(LOG_ERROR, 0, kSource, nullLine, "Got NULL image. Will not dispatch call to Java");
        return;
    }
    sendObject(METADATA_IMAGE, javaImage, sendLine);
}

void NativeRecognizerDelegate::dispatchImage(const cv::Mat& image, ShowImageType type, int32_t orientation,
                                             std::string_view name) {
    // The region given is the whole image, so Java shows it uncut.
    sendImage(image, cv::Rect(0, 0, image.cols, image.rows), type, orientation, name, false, 456, 461);
}

void NativeRecognizerDelegate::sendTimingText() {
    if (!timing_) return;
    sendObject(METADATA_TIMING_TEXT, toJavaString(env_, timing_->text()), 482);
}

void NativeRecognizerDelegate::onOcrInputImage(const cv::Mat& image) {
    if (flags_.showOcrInput) dispatchImage(image, ShowImageType::DEBUG_OCR_INPUT, 1, "OCRInput");
}

void NativeRecognizerDelegate::onDetectionStarted() {
    if (!timing_) return;
    // Each attempt is counted, and the start stamp is the base for lastDetectionTime.
    ++timing_->detectionAttempts;
    timing_->startTime = FrameClock::nowNanoseconds();
}

void NativeRecognizerDelegate::onDetectionResult(const DetectorResult& result) {
    if (flags_.sendDetectionMetadata) sendDetection(result, 168);
}

bool NativeRecognizerDelegate::onDetectionFinished(const DetectorResult& result) {
    const bool found = result.detectionStatus_ != DETECTION_STATUS_NOT_FOUND;
    // A successful detection clears detectionFailed_, which silences onDetectionFailed.
    if (found) detectionFailed_ = false;
    if (timing_) {
        timing_->lastDetectionTime = timing_->millisecondsSince(FrameClock::nowNanoseconds());
        if (found) ++timing_->successfulDetections;
        // In mode 2 no recognition follows, so the timing text goes out after each detection, with
        // recognition time marked -1.
        if (mode_ == 2) {
            timing_->lastRecognitionTime = -1;
            sendTimingText();
        }
    }
    if (flags_.sendDetectionMetadata) sendDetection(result, 226);
    // Answers false in mode 2, the detect-only mode.
    return mode_ != 2;
}

void NativeRecognizerDelegate::onRecognitionStarted() {
    // In mode 2 the detection start stamp is left in place.
    if (timing_ && mode_ != 2) timing_->startTime = FrameClock::nowNanoseconds();
}

void NativeRecognizerDelegate::onRecognitionResult(const RecognitionData& data) {
    // Recognition results go out whatever the flags say, as long as the callback is still held.
    if (callback_) sendObject(METADATA_RECOGNITION_RESULT, createJavaRecognitionResult(env_, data), 281);
}

void NativeRecognizerDelegate::onRecognitionFinished(const RecognitionData& data) {
    // In mode 2, recognition timing is neither counted nor sent.
    if (!timing_ || mode_ == 2) return;
    if (data.valid_) ++timing_->successfulRecognitions;
    timing_->lastRecognitionTime = timing_->millisecondsSince(FrameClock::nowNanoseconds());
    sendTimingText();
}

void NativeRecognizerDelegate::onFrameProcessed(const RecognitionContext&) {}

cv::Mat NativeRecognizerDelegate::getCoordinateTransform(int32_t width, int32_t height, const Quadrangle& a,
                                                         const Quadrangle& b, bool rotated) {
    if (width <= 0 || height <= 0) return cv::Mat(); // the detection keeps the identity
    float x, y, w, h;
    int32_t mirror;
    cv::Mat mirrorTransform;
    {
        std::lock_guard<std::mutex> lock(geometryMutex_);
        // The geometry is copied under the lock, so a concurrent setter cannot mix an old region
        // with a new mirror.
        x = scanningRegion_[0];
        y = scanningRegion_[1];
        w = scanningRegion_[2];
        h = scanningRegion_[3];
        mirror = mirrorType_;
        mirrorTransform = mirrorTransform_;
    }

    cv::Mat perspective;
    if (!a.isDegenerate() && !b.isDegenerate()) {
        // Corners are ordered as getPerspectiveTransform pairs them with from. When rotated,
        // upper-left swaps with lower-right and upper-right with lower-left, a half turn.
        cv::Point2f to[4] = {a.upperLeft, a.upperRight, a.lowerLeft, a.lowerRight};
        if (rotated) {
            std::swap(to[0], to[3]);
            std::swap(to[1], to[2]);
        }
        for (cv::Point2f& p : to) {
            // The mirror is applied in pixels here, so mirrorTransform is only used on the path
            // without a perspective.
            if (mirrorsX(mirror)) p.x = static_cast<float>(width) - p.x;
            if (mirrorsY(mirror)) p.y = static_cast<float>(height) - p.y;
        }
        const cv::Point2f from[4] = {b.upperLeft, b.upperRight, b.lowerLeft, b.lowerRight};
        try {
            perspective = cv::getPerspectiveTransform(from, to);
        } catch (const cv::Exception&) {
            perspective.release(); // corners in a line: fall back to the mirror alone
        }
    }

    const cv::Mat normalise = diagonal(1.0 / width, 1.0 / height);
    // Without quadrangles: for a 100x200 image, the point (50,100) normalises to (0.5,0.5). With X
    // mirrored, it becomes (0.5,0.5) again, since 1 - 0.5 = 0.5.
    cv::Mat m = perspective.empty() ? cv::Mat(mirrorTransform * normalise) : cv::Mat(normalise * perspective);
    // The region's size scales the unit square. With a region of x 0.1, y 0.2, w 0.5, h 0.4, the
    // point (0.5,0.5) becomes (0.25,0.2).
    m = diagonal(w, h) * m;
    cv::Mat translate = cv::Mat::eye(3, 3, CV_64F);
    const float right = x + w;
    const float bottom = y + h;
    // Translating by the region's origin gives (0.35,0.4). When mirrored, the offset is 1 - right
    // (1 - 0.6 = 0.4), so pixel x 0 lands at 0.9, the mirror image of the region's left edge.
    translate.at<double>(0, 2) = mirrorsX(mirror) ? 1.0 - right : x;
    translate.at<double>(1, 2) = mirrorsY(mirror) ? 1.0 - bottom : y;
    return translate * m;
}

void NativeRecognizerDelegate::onImage(const cv::Mat& image, ShowImageType type, int32_t orientation,
                                       std::string_view name) {
    bool wanted = false;
    switch (type) {
    // Each image type is gated by its own flag.
    case ShowImageType::ORIGINAL: wanted = flags_.showOriginal; break;
    case ShowImageType::SUCCESSFUL_SCAN: wanted = flags_.showSuccessfulScan; break;
    case ShowImageType::DEWARPED: wanted = flags_.showDewarped; break;
    case ShowImageType::DEBUG_DETECTION: wanted = flags_.showDetection; break;
    case ShowImageType::DEBUG_DEWARPED: wanted = flags_.showDewarpedDebug; break;
    case ShowImageType::DEBUG_MARKED_DEWARPED: wanted = flags_.showMarkedDewarped; break;
    default: break; // OCR input images only through onOcrInputImage
    }
    if (wanted) dispatchImage(image, type, orientation, name);
}

void NativeRecognizerDelegate::onFrameImage(const ImageFrameBase& frame, ShowImageType type, double,
                                            std::string_view name) {
    const bool wanted = (type == ShowImageType::ORIGINAL && flags_.showOriginal) ||
                        (type == ShowImageType::SUCCESSFUL_SCAN && flags_.showSuccessfulScan);
    if (!wanted) return;
    // Every frame the wrapper runs is an AndroidFrame; any other frame has no NV21 image.
    const AndroidFrame* android =
        currentFrame_ && static_cast<const ImageFrameBase*>(currentFrame_) == &frame ? currentFrame_ : nullptr;
    const cv::Mat* yuv = android ? android->getYuvImage() : nullptr;
    if (yuv && yuv->data && !yuv->empty()) {
        // NV21 travels whole with the frame's region, for Java to cut.
        sendImage(*yuv, android->getRoi(), type, frame.getOrientation(), name, true, 351, 356);
        return;
    }
    const cv::Size size = frame.getSize();
    sendImage(frame.getBgraImage(), cv::Rect(0, 0, size.width, size.height), type, frame.getOrientation(), name,
              false, 351, 356);
}

void NativeRecognizerDelegate::onDetectionImage(int32_t orientation) {
    if (!flags_.showDetection) return;
    cv::Mat image = frameImage_;
    // Three-channel images are widened to BGRA. If that conversion throws, the image is left
    // empty, and sendImage logs it and drops it.
    if (image.channels() == 3) {
        try {
            cv::cvtColor(frameImage_, image, cv::COLOR_BGR2BGRA);
        } catch (const cv::Exception&) {
            image.release();
        }
    }
    dispatchImage(image, ShowImageType::DEBUG_DETECTION, orientation, "DetectionImage");
}

void NativeRecognizerDelegate::onDewarpedDebugImage(const cv::Mat& image, int32_t, std::string_view name) {
    if (flags_.showDewarpedDebug) dispatchImage(image, ShowImageType::DEBUG_DEWARPED, 1, name);
}

void NativeRecognizerDelegate::onDetectionFailed() {
    // This needs detection metadata, a still-held callback and a detectionFailed_ that no
    // successful detection has cleared.
    if (!flags_.sendDetectionMetadata || !detectionFailed_ || !callback_) return;
    env_->CallVoidMethod(callback_, onDetectionFailedMethod_);
    failOnListenerException(__LINE__);
}

} // namespace scandor
