/*
 * Tests the native recognizer delegate that forwards detection, recognition, timing and
 * debug-image events to a Java callback's metadata listener. The fixture builds a recording Java
 * listener and a callback object around it. It makes delegates through the JNI constructor from
 * eleven booleans and a mode, and reads back each event the listener recorded as a code plus a
 * metadata object. A fake clock replaces FrameClock's source, so timings are exact. At tear down
 * the clock source is reset, then the delegates are destroyed before the listener is cleared and
 * the callback closed.
 */
#include "LibRecognizer/Delegate/NativeRecognizerDelegate.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include "LibCameraUtils/CameraFrame/AndroidFrame.h"
#include "LibCameraUtils/CameraFrame/FrameClock.h"
#include "LibRecognizer/Image/NativeImage.h"
#include "com_vorzent_image_Image.h"
#include "com_vorzent_recognition_callback_RecognitionProcessCallback.h"
#include "core-recognizer/Recognizer/Recognizers/Data/RecognitionData.h"
#include "core-recognizer/Recognizer/Recognizers/Data/RecognitionDataType.h"
#include "core-recognizer/Recognizer/Recognizers/Detection/PointsDetectorResult.h"
#include "core-recognizer/Recognizer/Recognizers/Detection/QuadDetectorResult.h"
#include "core-utils/MVToolset/Quadrangle.h"
#include "support/CameraPlanes.h"
#include "support/JniCameraFrames.h"
#include "support/Jvm.h"
#include "support/LogCapture.h"

namespace scandor {
namespace {

using test::callJava;
using test::javaText;

// Argument positions of nativeConstruct's eleven booleans.
enum Flag {
    SEND_DETECTION_METADATA,
    COLLECT_TIMING,
    // The third and fourth booleans are accepted but set no flag; the first test checks this.
    NO_EFFECT_3,
    NO_EFFECT_4,
    SHOW_ORIGINAL,
    SHOW_DEWARPED,
    SHOW_SUCCESSFUL_SCAN,
    SHOW_OCR_INPUT,
    SHOW_DETECTION,
    SHOW_DEWARPED_DEBUG,
    SHOW_MARKED_DEWARPED,
    // The count of booleans, eleven, which sizes Booleans.
    FLAG_COUNT
};
using Booleans = std::array<jboolean, FLAG_COUNT>;

constexpr int kDetectionFailed = -1; // RecordingListener's code for onDetectionFailed

// All booleans false except one. The value can be other than 1, to show that only 1 counts as
// true.
Booleans only(Flag flag, jboolean value = JNI_TRUE) {
    Booleans booleans{};
    booleans[flag] = value;
    return booleans;
}

Booleans all() {
    Booleans booleans;
    booleans.fill(JNI_TRUE);
    return booleans;
}

// A clock the test moves by hand.
int64_t fakeNow = 0;
// Returns whatever the test last stored in fakeNow. The timing texts read it as nanoseconds:
// 12'500'000 shows as 12.5 ms.
int64_t fakeClock() {
    return fakeNow;
}

// Applies a 3x3 homogeneous transform to a point and divides by the third coordinate, as for a
// perspective map.
cv::Point2d apply(const cv::Mat& m, double x, double y) {
    const double w = m.at<double>(2, 0) * x + m.at<double>(2, 1) * y + m.at<double>(2, 2);
    return {(m.at<double>(0, 0) * x + m.at<double>(0, 1) * y + m.at<double>(0, 2)) / w,
            (m.at<double>(1, 0) * x + m.at<double>(1, 1) * y + m.at<double>(1, 2)) / w};
}

class NativeRecognizerDelegateTest : public test::JniTest {
protected:
    void SetUp() override {
        JniTest::SetUp();
        listener_ = test::newJavaObject(env_, "com/vorzent/testing/RecordingListener", "()V");
        // The Java object the delegates under test call; its own delegate stays unused.
        callback_ = test::newJavaObject(env_, "com/vorzent/recognition/callback/RecognitionProcessCallback",
                                        "(Lcom/vorzent/recognition/callback/MetadataListener;ZZZZZZZZZZZI)V",
                                        listener_, false, false, false, false, false, false, false, false, false,
                                        false, false, 0);
        // fakeNow is a global, so every test starts it again from zero.
        fakeNow = 0;
        // From here on, every time the delegates read comes from fakeClock until TearDown resets
        // the source.
        FrameClock::setSource(&fakeClock);
    }

    void TearDown() override {
        // The clock source is reset first, so no later test or destructor reads the fake clock.
        FrameClock::setSource(nullptr);
        for (NativeRecognizerDelegate* delegate : made_) destroy(delegate);
        callJava(env_, listener_, "clear", "()V");
        callJava(env_, callback_, "close", "()V");
        JniTest::TearDown();
    }

    // callback_ is passed as the Java object, so the delegate reports to listener_. Each delegate
    // is kept in made_ so that TearDown destroys it.
    NativeRecognizerDelegate* make(const Booleans& b, jint mode = 0) {
        const jlong handle = Java_com_vorzent_recognition_callback_RecognitionProcessCallback_nativeConstruct(
            env_, callback_, b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], mode);
        made_.push_back(delegateFromHandle(handle));
        return made_.back();
    }

    void destroy(NativeRecognizerDelegate* delegate) {
        Java_com_vorzent_recognition_callback_RecognitionProcessCallback_nativeDestruct(env_, nullptr,
                                                                                     toDelegateHandle(delegate));
    }

    int eventCount() { return callJava(env_, listener_, "eventCount", "()I").i; }
    int codeAt(int i) { return callJava(env_, listener_, "codeAt", "(I)I", i).i; }
    jobject metadataAt(int i) { return callJava(env_, listener_, "metadataAt", "(I)Ljava/lang/Object;", i).l; }
    // All recorded event codes in order; each one is a call into the Java listener.
    std::vector<int> codes() {
        std::vector<int> all;
        for (int i = 0, n = eventCount(); i < n; ++i) all.push_back(codeAt(i));
        return all;
    }
    std::string textAt(int i) { return javaText(env_, static_cast<jstring>(metadataAt(i))); }

    // Type, format and name of the image sent as event i.
    struct SentImage {
        int type;
        int format;
        std::string name;
        jlong handle;
    };
    // Reads the image's native handle from the Java object, then asks the Image natives for its
    // type, format and name. The handle is also returned, so later checks can query more.
    SentImage imageAt(int i) {
        jobject image = metadataAt(i);
        const jlong handle = callJava(env_, image, "getNativeContext", "()J").j;
        return {Java_com_vorzent_image_Image_nativeGetImageType(env_, image, handle),
                Java_com_vorzent_image_Image_nativeGetImageFormat(env_, image, handle),
                javaText(env_, Java_com_vorzent_image_Image_nativeGetImageName(env_, image, handle)), handle};
    }

    void setRegion(NativeRecognizerDelegate* delegate, float x, float y, float w, float h) {
        Java_com_vorzent_recognition_callback_RecognitionProcessCallback_nativeSetScanningRegion(
            env_, nullptr, toDelegateHandle(delegate), x, y, w, h);
    }

    void setMirror(NativeRecognizerDelegate* delegate, jint type) {
        Java_com_vorzent_recognition_callback_RecognitionProcessCallback_nativeSetMirrorType(
            env_, nullptr, toDelegateHandle(delegate), type);
    }

    jobject listener_ = nullptr;
    jobject callback_ = nullptr;
    std::vector<NativeRecognizerDelegate*> made_;
};

// Each boolean is tried with the value 1 and with 2. Only 1 sets the matching flag; every other
// flag stays clear in both runs.
TEST_F(NativeRecognizerDelegateTest, EachBooleanSetsItsFlagInArgumentOrderAndOnlyTheValueOneCounts) {
    using F = NativeRecognizerDelegate::Flags;
    const struct {
        Flag flag;
        bool F::*member; // null: the boolean has no effect
        bool image;
    } cases[] = {
        {SEND_DETECTION_METADATA, &F::sendDetectionMetadata, false},
        {COLLECT_TIMING, &F::collectTiming, false},
        {NO_EFFECT_3, nullptr, false},
        {NO_EFFECT_4, nullptr, false},
        {SHOW_ORIGINAL, &F::showOriginal, true},
        {SHOW_DEWARPED, &F::showDewarped, true},
        {SHOW_SUCCESSFUL_SCAN, &F::showSuccessfulScan, true},
        {SHOW_OCR_INPUT, &F::showOcrInput, true},
        {SHOW_DETECTION, &F::showDetection, true},
        {SHOW_DEWARPED_DEBUG, &F::showDewarpedDebug, true},
        {SHOW_MARKED_DEWARPED, &F::showMarkedDewarped, true},
    };
    // The nine real flags. For every case each of them is checked, so setting a boolean can't also
    // set a neighbour.
    const bool F::*members[] = {&F::sendDetectionMetadata, &F::collectTiming, &F::showOriginal,
                                &F::showDewarped, &F::showSuccessfulScan, &F::showOcrInput,
                                &F::showDetection, &F::showDewarpedDebug, &F::showMarkedDewarped};
    for (const auto& c : cases) {
        for (jboolean value : {jboolean(1), jboolean(2)}) {
            // c.flag + 1 gives the boolean's one-based argument position.
            SCOPED_TRACE(testing::Message() << "boolean " << c.flag + 1 << " = " << int(value));
            const NativeRecognizerDelegate* delegate = make(only(c.flag, value));
            const bool set = value == 1;
            for (const bool F::*member : members) EXPECT_EQ(delegate->flags().*member, set && member == c.member);
            // Any of the seven image flags makes the delegate want images; only the detection flag
            // makes it want the detection image.
            EXPECT_EQ(delegate->wantsImages_, set && c.image);
            EXPECT_EQ(delegate->wantsDetectionImage_, set && c.flag == SHOW_DETECTION);
            EXPECT_EQ(delegate->timing() != nullptr, set && c.flag == COLLECT_TIMING);
            // A new delegate starts paused and treats detection as failed, whatever the booleans.
            EXPECT_TRUE(delegate->paused_);
            EXPECT_TRUE(delegate->detectionFailed_);
        }
    }
}

TEST_F(NativeRecognizerDelegateTest, TimingTextCountsDetectionsAndRecognitions) {
    NativeRecognizerDelegate* delegate = make(only(COLLECT_TIMING));
    const QuadDetectorResult found(DETECTION_CODE_FOUND, DETECTION_STATUS_FOUND, 100, 100,
                                   Quadrangle({{0, 0}, {10, 0}, {0, 10}, {10, 10}}));
    const PointsDetectorResult missed(DETECTION_CODE_NOT_FOUND, DETECTION_STATUS_NOT_FOUND, 100, 100, {});
    // The first two detections finish with the clock still at 0. They count as attempts but take
    // no time; only the last detection's time is reported.
    delegate->onDetectionStarted();
    delegate->onDetectionFinished(missed);
    delegate->onDetectionStarted();
    delegate->onDetectionFinished(missed);
    fakeNow = 1'000'000'000;
    delegate->onDetectionStarted();
    fakeNow += 12'500'000;
    // Started at 1'000'000'000 and finished 12'500'000 later, so 12.500000 ms. It counts as the
    // one success among three attempts.
    EXPECT_TRUE(delegate->onDetectionFinished(found));
    EXPECT_EQ(eventCount(), 0); // only mode 2 sends on detection

    // Sends the current timing text as a single METADATA_TIMING_TEXT event.
    delegate->sendTimingText();
    ASSERT_EQ(eventCount(), 1);
    EXPECT_EQ(codeAt(0), METADATA_TIMING_TEXT);
    EXPECT_EQ(textAt(0), "Last detection time: 12.500000 ms\nDetections: successful 1 of 3 attempts.");

    delegate->onRecognitionStarted();
    fakeNow += 4'250'000;
    RecognitionData valid(DATA_TYPE_PDF417, "PDF417");
    valid.valid_ = true;
    // 4'250'000 ns gives 4.250000 ms. Finishing a recognition sends the timing text by itself, now
    // with the recognition lines added after the detection lines.
    delegate->onRecognitionFinished(valid);
    ASSERT_EQ(eventCount(), 2);
    EXPECT_EQ(textAt(1), "Last detection time: 12.500000 ms\n"
                         "Detections: successful 1 of 3 attempts.\n"
                         "Last recognition time: 4.250000 ms\n"
                         "Recognitions: successful 1 of 1 attempts.");
}

TEST_F(NativeRecognizerDelegateTest, DetectionOnlyModeStopsDecodingAndSendsDetectionTimesAlone) {
    for (jint mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        NativeRecognizerDelegate* delegate = make(only(COLLECT_TIMING), mode);
        const PointsDetectorResult found(DETECTION_CODE_FOUND, DETECTION_STATUS_FOUND, 100, 100, {{1, 2}});
        const int before = eventCount();
        delegate->onDetectionStarted();
        // Mode 2 returns false here so decoding stops, and it sends the timing right away. Modes 0
        // and 1 return true and send only after recognition.
        EXPECT_EQ(delegate->onDetectionFinished(found), mode != 2);
        RecognitionData valid(DATA_TYPE_PDF417, "PDF417");
        valid.valid_ = true;
        delegate->onRecognitionStarted();
        delegate->onRecognitionFinished(valid);
        ASSERT_EQ(eventCount(), before + 1); // mode 2 on detection, the others on recognition
        const std::string text = textAt(before);
        // In mode 2 the text has no recognition line, because it was sent before any recognition
        // ran.
        EXPECT_EQ(text.find("Last recognition time") != std::string::npos, mode != 2) << text;
    }
}

TEST_F(NativeRecognizerDelegateTest, ImagesGoOutOnlyWhenTheirFlagIsSetAndOcrInputOnlyThroughItsOwnCall) {
    const cv::Mat image(8, 16, CV_8UC4, cv::Scalar(1, 2, 3, 255));
    const ShowImageType types[] = {ShowImageType::ORIGINAL,        ShowImageType::SUCCESSFUL_SCAN,
                                   ShowImageType::DEWARPED,        ShowImageType::DEBUG_DETECTION,
                                   ShowImageType::DEBUG_OCR_INPUT, ShowImageType::DEBUG_DEWARPED,
                                   ShowImageType::DEBUG_MARKED_DEWARPED};

    NativeRecognizerDelegate* none = make(Booleans{});
    // With no flags set, no image type is sent, the OCR input image included.
    for (ShowImageType type : types) none->onImage(image, type, 1, "image");
    none->onOcrInputImage(image);
    EXPECT_EQ(eventCount(), 0);

    NativeRecognizerDelegate* every = make(all());
    for (ShowImageType type : types) every->onImage(image, type, 1, "image");
    // Six of the seven types go out through onImage; DEBUG_OCR_INPUT never does.
    ASSERT_EQ(eventCount(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(codeAt(i), METADATA_IMAGE);
        EXPECT_NE(imageAt(i).type, static_cast<int>(ShowImageType::DEBUG_OCR_INPUT));
        // A four-channel input goes out in BGRA format.
        EXPECT_EQ(imageAt(i).format, IMAGE_FORMAT_BGRA_8888);
    }
    every->onOcrInputImage(image);
    ASSERT_EQ(eventCount(), 7);
    EXPECT_EQ(imageAt(6).type, static_cast<int>(ShowImageType::DEBUG_OCR_INPUT));
    // The OCR input image goes out only through onOcrInputImage, always under the name "OCRInput".
    EXPECT_EQ(imageAt(6).name, "OCRInput");
}

TEST_F(NativeRecognizerDelegateTest, AFrameImageIsTheWholeNv21FrameWithItsRegionAndOutlivesTheFrame) {
    cv::Mat grey(120, 160, CV_8UC1);
    cv::randu(grey, 0, 256);
    test::FrameOptions options;
    options.region[0] = options.region[1] = 0.25f;
    options.region[2] = options.region[3] = 0.5f;
    options.orientation = 3;
    // The frame is 160 x 120, with a region starting at a quarter of each side and half as wide
    // and high.
    const jlong handle = test::newCamera1Frame(env_, test::nv21FromGrey(grey), options);
    ASSERT_NE(handle, 0);
    const AndroidFrame* frame = frameFromHandle(handle);

    NativeRecognizerDelegate* delegate = make(all());
    delegate->beginFrame(env_, frame);
    for (ShowImageType type : {ShowImageType::DEWARPED, ShowImageType::DEBUG_DETECTION, ShowImageType::ORIGINAL,
                               ShowImageType::SUCCESSFUL_SCAN}) {
        // Four types are offered, but only ORIGINAL and SUCCESSFUL_SCAN become events, in the
        // order they were offered.
        delegate->onFrameImage(*frame, type, 0.0, type == ShowImageType::ORIGINAL ? "focusedFrame" : "Success");
    }
    delegate->endFrame();
    // The region is read before the frame is terminated, because the frame pointer is invalid
    // after that.
    const cv::Rect roi = frame->getRoi();
    test::terminateCamera1Frame(env_, handle);

    ASSERT_EQ(eventCount(), 2);
    const SentImage original = imageAt(0);
    EXPECT_EQ(original.type, static_cast<int>(ShowImageType::ORIGINAL));
    EXPECT_EQ(original.name, "focusedFrame");
    EXPECT_EQ(imageAt(1).type, static_cast<int>(ShowImageType::SUCCESSFUL_SCAN));
    EXPECT_EQ(imageAt(1).name, "Success");
    EXPECT_EQ(original.format, IMAGE_FORMAT_YUV_NV21);

    jobject image = metadataAt(0);
    // The whole frame is sent, 160 x 120, not its region; the region travels with it.
    EXPECT_EQ(Java_com_vorzent_image_Image_nativeGetWidth(env_, image, original.handle), 160);
    EXPECT_EQ(Java_com_vorzent_image_Image_nativeGetHeight(env_, image, original.handle), 120);
    EXPECT_EQ(Java_com_vorzent_image_Image_nativeGetImageOrientation(env_, image, original.handle), 3);
    jintArray javaRoi = env_->NewIntArray(4);
    Java_com_vorzent_image_Image_nativeGetRoi(env_, image, original.handle, javaRoi);
    jint values[4];
    env_->GetIntArrayRegion(javaRoi, 0, 4, values);
    // nativeGetRoi fills left, top, right and bottom edges, so the width and height are
    // differences.
    EXPECT_EQ(cv::Rect(values[0], values[1], values[2] - values[0], values[3] - values[1]), roi);
    // The frame and its preview array are gone; the image's Y plane is still the picture.
    jobject buffer = Java_com_vorzent_image_Image_nativeGetPixelBuffer(env_, image, original.handle);
    // The pixel buffer is a direct buffer whose first 120 rows of 160 bytes are the Y plane.
    const cv::Mat luma(120, 160, CV_8UC1, env_->GetDirectBufferAddress(buffer));
    EXPECT_EQ(cv::norm(luma, grey, cv::NORM_INF), 0);
}

TEST_F(NativeRecognizerDelegateTest, AFrameWithoutNv21IsSentAsItsBgraImage) {
    cv::Mat bgr(60, 80, CV_8UC3);
    cv::randu(bgr, 0, 256);
    const jlong handle = test::newBitmapFrame(env_, bgr);
    ASSERT_NE(handle, 0);
    const AndroidFrame* frame = frameFromHandle(handle);
    NativeRecognizerDelegate* delegate = make(only(SHOW_ORIGINAL));
    delegate->beginFrame(env_, frame);
    // A bitmap frame has no NV21 data, so the image goes out as its BGRA picture at the full 80 x
    // 60.
    delegate->onFrameImage(*frame, ShowImageType::ORIGINAL, -1.0, "focusedFrame");
    delegate->endFrame();
    test::terminateBitmapFrame(env_, handle);
    ASSERT_EQ(eventCount(), 1);
    const SentImage sent = imageAt(0);
    EXPECT_EQ(sent.format, IMAGE_FORMAT_BGRA_8888);
    EXPECT_EQ(Java_com_vorzent_image_Image_nativeGetWidth(env_, metadataAt(0), sent.handle), 80);
    EXPECT_EQ(Java_com_vorzent_image_Image_nativeGetHeight(env_, metadataAt(0), sent.handle), 60);
}

TEST_F(NativeRecognizerDelegateTest, TheDetectionImageGoesOutAsBgraAndAnEmptyImageNotAtAll) {
    NativeRecognizerDelegate* delegate = make(only(SHOW_DETECTION));
    test::LogCapture log;
    // frameImage_ is still empty, so the call only logs.
    delegate->onDetectionImage(1); // nothing drawn yet
    EXPECT_EQ(eventCount(), 0);
    EXPECT_TRUE(log.contains("Got NULL image. Will not dispatch call to Java"));

    // A three-channel image set directly; it goes out converted to BGRA.
    delegate->frameImage_ = cv::Mat(30, 40, CV_8UC3, cv::Scalar(10, 20, 30));
    delegate->onDetectionImage(1);
    ASSERT_EQ(eventCount(), 1);
    EXPECT_EQ(imageAt(0).type, static_cast<int>(ShowImageType::DEBUG_DETECTION));
    EXPECT_EQ(imageAt(0).format, IMAGE_FORMAT_BGRA_8888);
    EXPECT_EQ(imageAt(0).name, "DetectionImage");
}

TEST_F(NativeRecognizerDelegateTest, DetectionsAndFailuresReachJavaOnlyWhenDetectionMetadataIsWanted) {
    const QuadDetectorResult found(DETECTION_CODE_FOUND, DETECTION_STATUS_FOUND, 100, 100,
                                   Quadrangle({{0, 0}, {10, 0}, {0, 10}, {10, 10}}));
    const PointsDetectorResult missed(DETECTION_CODE_NOT_FOUND, DETECTION_STATUS_NOT_FOUND, 100, 100, {});

    NativeRecognizerDelegate* quiet = make(Booleans{});
    // Without the detection metadata flag, none of the three calls sends anything.
    quiet->onDetectionFinished(missed);
    quiet->onDetectionResult(found);
    quiet->onDetectionFailed();
    EXPECT_EQ(eventCount(), 0);

    NativeRecognizerDelegate* delegate = make(only(SEND_DETECTION_METADATA));
    delegate->onDetectionFinished(missed); // no points: no Java object, nothing sent
    EXPECT_TRUE(delegate->detectionFailed_);
    // Nothing has been found yet, so this sends the failure code.
    delegate->onDetectionFailed();
    // Both the result and the finished detection send a detection result, and the found detection
    // clears detectionFailed_.
    delegate->onDetectionResult(found);
    delegate->onDetectionFinished(found);
    EXPECT_FALSE(delegate->detectionFailed_);
    delegate->onDetectionFailed(); // something was found: no call
    EXPECT_EQ(codes(), (std::vector<int>{kDetectionFailed, METADATA_DETECTION_RESULT, METADATA_DETECTION_RESULT}));
    // A quadrangle result reaches Java as a QuadDetectorResult object.
    EXPECT_EQ(test::javaClassName(env_, metadataAt(1)), "com.vorzent.detectors.quad.QuadDetectorResult");
}

TEST_F(NativeRecognizerDelegateTest, RecognitionResultsAreSentWhateverTheFlags) {
    NativeRecognizerDelegate* delegate = make(Booleans{});
    RecognitionData data(DATA_TYPE_PDF417, "PDF417");
    // Sent with every flag clear, as a Java scan result object of the matching recognizer type.
    delegate->onRecognitionResult(data);
    ASSERT_EQ(eventCount(), 1);
    EXPECT_EQ(codeAt(0), METADATA_RECOGNITION_RESULT);
    EXPECT_EQ(test::javaClassName(env_, metadataAt(0)), "com.vorzent.recognizers.tavrix.pdf417.Pdf417ScanResult");
}

// The region (x, y, w, h) is (0.25, 0.1, 0.5, 0.8) of the frame and the
// detection image 400 x 300 pixels: sx = w / 400, sy = h / 300.
TEST_F(NativeRecognizerDelegateTest, TheTransformMapsRegionPixelsIntoTheMirroredFrame) {
    const double sx = 0.5 / 400, sy = 0.8 / 300;
    // The delegate receives the region as floats, so the expected edges are computed from the same
    // float values.
    const double x = 0.25, y = static_cast<double>(0.1f);
    const double right = static_cast<double>(0.25f + 0.5f), bottom = static_cast<double>(0.1f + 0.8f);
    const struct {
        jint mirror;
        double expected[3][3];
    } cases[] = {
        {0, {{sx, 0, x}, {0, sy, y}, {0, 0, 1}}},
        {1, {{-sx, 0, 1 - right + 0.5}, {0, sy, y}, {0, 0, 1}}},
        {2, {{sx, 0, x}, {0, -sy, 1 - bottom + 0.8}, {0, 0, 1}}},
        {3, {{-sx, 0, 1 - right + 0.5}, {0, -sy, 1 - bottom + 0.8}, {0, 0, 1}}},
        {7, {{sx, 0, x}, {0, sy, y}, {0, 0, 1}}}, // not a mirror type: none
    };
    NativeRecognizerDelegate* delegate = make(Booleans{});
    setRegion(delegate, 0.25f, 0.1f, 0.5f, 0.8f);
    const Quadrangle none;
    const Quadrangle square({{10, 20}, {110, 20}, {10, 220}, {110, 220}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mirror);
        setMirror(delegate, c.mirror);
        // With empty quadrangles the transform is only a scale plus an offset.
        const cv::Mat m = delegate->getCoordinateTransform(400, 300, none, none, false);
        ASSERT_EQ(m.size(), cv::Size(3, 3));
        ASSERT_EQ(m.type(), CV_64F);
        for (int r = 0; r < 3; ++r) {
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(m.at<double>(r, k), c.expected[r][k], 1e-7) << r << "," << k;
        }
        // Two equal, proper quadrangles map the same way.
        const cv::Mat same = delegate->getCoordinateTransform(400, 300, square, square, false);
        EXPECT_LT(cv::norm(same, m, cv::NORM_INF), 1e-9);
    }

    setMirror(delegate, 1);
    const cv::Mat m = delegate->getCoordinateTransform(400, 300, none, none, false);
    // Under mirror 1 the image's upper left lands on the region's right edge and its lower right
    // on the left edge.
    const cv::Point2d upperLeft = apply(m, 0, 0), lowerRight = apply(m, 400, 300);
    EXPECT_NEAR(upperLeft.x, 0.75, 1e-7);
    EXPECT_NEAR(upperLeft.y, 0.1, 1e-7);
    EXPECT_NEAR(lowerRight.x, 0.25, 1e-7);
    EXPECT_NEAR(lowerRight.y, 0.9, 1e-7);

    // Off centre, mirroring moves the region itself: (x, y, w, h) =
    // (0.1, 0.2, 0.3, 0.4) mirrored in x covers 0.6 to 0.9 of the frame.
    setRegion(delegate, 0.1f, 0.2f, 0.3f, 0.4f);
    const struct {
        jint mirror;
        cv::Point2d upperLeft;  // where the image's (0, 0) lands
        cv::Point2d lowerRight; // and its (400, 300)
    } offCentre[] = {
        {0, {0.1, 0.2}, {0.4, 0.6}},
        {1, {0.9, 0.2}, {0.6, 0.6}},
        {2, {0.1, 0.8}, {0.4, 0.4}},
        {3, {0.9, 0.8}, {0.6, 0.4}},
    };
    // In y, the region from 0.2 with height 0.4 mirrors to 0.4 to 0.8, so the image's top row
    // lands at 0.8.
    for (const auto& c : offCentre) {
        SCOPED_TRACE(testing::Message() << "off centre, mirror " << c.mirror);
        setMirror(delegate, c.mirror);
        const cv::Mat t = delegate->getCoordinateTransform(400, 300, none, none, false);
        for (const auto& [point, expected] : {std::pair(apply(t, 0, 0), c.upperLeft),
                                              std::pair(apply(t, 400, 300), c.lowerRight)}) {
            EXPECT_NEAR(point.x, expected.x, 1e-7);
            EXPECT_NEAR(point.y, expected.y, 1e-7);
        }
    }
    // The first region is restored for the rotation check.
    setRegion(delegate, 0.25f, 0.1f, 0.5f, 0.8f);

    // Turned half round, the quadrangle's upper left lands on its lower right.
    setMirror(delegate, 0);
    const cv::Mat rotated = delegate->getCoordinateTransform(400, 300, square, square, true);
    // With the turn, the square's (10, 20) maps as its (110, 220) would: x = 0.25 + 110 * sx and y
    // = 0.1 + 220 * sy.
    const cv::Point2d turned = apply(rotated, 10, 20);
    EXPECT_NEAR(turned.x, 0.25 + 110 * sx, 1e-7);
    EXPECT_NEAR(turned.y, y + 220 * sy, 1e-7);
}

TEST_F(NativeRecognizerDelegateTest, WithoutARegionEveryPointMapsToTheOrigin) {
    NativeRecognizerDelegate* delegate = make(Booleans{});
    // No region was set, so the region's size is zero and every point, here (320, 200), maps to
    // (0, 0).
    const cv::Mat m = delegate->getCoordinateTransform(640, 480, Quadrangle(), Quadrangle(), false);
    const cv::Point2d p = apply(m, 320, 200);
    EXPECT_EQ(p, cv::Point2d(0, 0));
    // A detection image of zero width gives an empty matrix instead of a transform.
    EXPECT_TRUE(delegate->getCoordinateTransform(0, 480, Quadrangle(), Quadrangle(), false).empty());
}

TEST_F(NativeRecognizerDelegateTest, NativesGivenAHandleOf0DoNothing) {
    // Every native given handle 0 must return without touching anything.
    Java_com_vorzent_recognition_callback_RecognitionProcessCallback_nativeSetScanningRegion(env_, nullptr, 0, 0, 0,
                                                                                          1, 1);
    Java_com_vorzent_recognition_callback_RecognitionProcessCallback_nativeSetMirrorType(env_, nullptr, 0, 1);
    Java_com_vorzent_recognition_callback_RecognitionProcessCallback_nativeSetPaused(env_, nullptr, 0, JNI_FALSE);
    Java_com_vorzent_recognition_callback_RecognitionProcessCallback_nativeDestruct(env_, nullptr, 0);
}

TEST_F(NativeRecognizerDelegateTest, PauseTakesOnlyTheValueOne) {
    NativeRecognizerDelegate* delegate = make(Booleans{});
    const jlong handle = toDelegateHandle(delegate);
    Java_com_vorzent_recognition_callback_RecognitionProcessCallback_nativeSetPaused(env_, nullptr, handle, JNI_FALSE);
    EXPECT_FALSE(delegate->paused_);
    // Any value other than 1, 2 included, counts as not paused.
    Java_com_vorzent_recognition_callback_RecognitionProcessCallback_nativeSetPaused(env_, nullptr, handle, 2);
    EXPECT_FALSE(delegate->paused_);
    Java_com_vorzent_recognition_callback_RecognitionProcessCallback_nativeSetPaused(env_, nullptr, handle, JNI_TRUE);
    EXPECT_TRUE(delegate->paused_);
}

TEST_F(NativeRecognizerDelegateTest, AnExceptionFromTheListenerEndsTheProcess) {
    // The listener now throws on metadata, and a Java exception left pending by it ends the
    // process with this message.
    callJava(env_, listener_, "throwOnMetadata", "()V");
    NativeRecognizerDelegate* delegate = make(only(COLLECT_TIMING));
    EXPECT_DEATH(delegate->sendTimingText(), "Unhandled exception in MetadataListener");
}

TEST_F(NativeRecognizerDelegateTest, AnExceptionFromOnDetectionFailedEndsTheProcessToo) {
    // onDetectionFailed is a separate listener call and is checked for the same fatal handling.
    callJava(env_, listener_, "throwOnDetectionFailed", "()V");
    NativeRecognizerDelegate* delegate = make(only(SEND_DETECTION_METADATA));
    EXPECT_DEATH(delegate->onDetectionFailed(), "Unhandled exception in MetadataListener");
}

TEST_F(NativeRecognizerDelegateTest, DestroyingADelegateThatStillHoldsItsCallbackIsFatal) {
    // Made directly, so the delegate still holds the callback until releaseJavaResources runs.
    auto* delegate = new NativeRecognizerDelegate(env_, callback_, NativeRecognizerDelegate::Flags(), 0);
    // Deleting before releasing exits with code 255. The death test runs the delete in a child
    // process, so the parent still owns the delegate.
    EXPECT_EXIT(delete delegate, testing::ExitedWithCode(255),
                "Fatal error: native recognizer delegate not disposed before destruction");
    // The resources are released first; only then is the delete allowed.
    delegate->releaseJavaResources(env_);
    delete delegate;
}

} // namespace
} // namespace scandor
