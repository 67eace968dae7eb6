#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LibCameraUtils/JniUtils/JniArguments.h"
#include "LibRecognizer/Delegate/NativeRecognizerDelegate.h"
#include "LibRecognizer/NativeRecognizer/LogFolder.h"
#include "LibRecognizer/NativeRecognizer/NativeRecognizerContext.h"
#include "com_vorzent_recognition_NativeRecognizerWrapper.h"
#include "com_vorzent_settings_NativeLibraryInfo.h"
#include "core-utils/CoreUtils/ThreadPool.h"
#include "support/JniCameraFrames.h"
#include "support/Jvm.h"
#include "support/LogCapture.h"
#include "support/Symbols.h"

namespace scandor {
namespace {

using test::callJava;
using test::javaText;

constexpr const char* kPdf417Settings = "com/vorzent/recognizers/tavrix/pdf417/Pdf417RecognizerSettings";
constexpr const char* kZXingSettings = "com/vorzent/recognizers/tavrix/zxing/ZXingRecognizerSettings";
constexpr const char* kPdf417Text = "Wrapper test 0123456789";
constexpr const char* kQrText = "QR beside the PDF417";

class NativeRecognizerWrapperTest : public test::JniTest {
protected:
    void SetUp() override {
        JniTest::SetUp();
        device_ = test::newJavaObject(env_, "com/vorzent/hardware/NativeDeviceManager",
                                      "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;IIZZ)V",
                                      env_->NewStringUTF("13"), env_->NewStringUTF("maker"), env_->NewStringUTF("model"),
                                      env_->NewStringUTF("device"), 2, 2000, false, false);
        jobject assets = test::newJavaObject(env_, "android/content/res/AssetManager", "(Ljava/lang/String;)V",
                                             env_->NewStringUTF(test::tempDirectory().c_str()));
        provider_ = test::newJavaObject(env_, "com/vorzent/recognition/ResourceProvider",
                                        "(Landroid/content/res/AssetManager;)V", assets);
        listener_ = test::newJavaObject(env_, "com/vorzent/testing/RecordingListener", "()V");
        callback_ = test::newJavaObject(env_, "com/vorzent/recognition/callback/RecognitionProcessCallback",
                                        "(Lcom/vorzent/recognition/callback/MetadataListener;ZZZZZZZZZZZI)V",
                                        listener_, false, false, false, false, false, false, false, false, false,
                                        false, false, 0);
        callJava(env_, callback_, "setPaused", "(Z)V", false);
        context_ = Java_com_vorzent_recognition_NativeRecognizerWrapper_nativeConstruct(env_, nullptr);
    }

    void TearDown() override {
        Java_com_vorzent_recognition_NativeRecognizerWrapper_terminateNativeRecognizers(env_, nullptr, context_);
        for (jlong frame : frames_) test::terminateBitmapFrame(env_, frame);
        for (jobject settings : settings_) callJava(env_, settings, "close", "()V");
        callJava(env_, listener_, "clear", "()V");
        callJava(env_, callback_, "close", "()V");
        callJava(env_, provider_, "close", "()V");
        callJava(env_, device_, "close", "()V");
        JniTest::TearDown();
    }

    static jlong handleOf(JNIEnv* env, jobject object) { return callJava(env, object, "getNativeContext", "()J").j; }

    jlong newSettings(const char* className) {
        settings_.push_back(test::newJavaObject(env_, className, "()V"));
        return handleOf(env_, settings_.back());
    }

    jlong qrSettings() {
        const jlong handle = newSettings(kZXingSettings);
        callJava(env_, settings_.back(), "setScanQRCode", "(Z)V", true);
        return handle;
    }

    jlongArray handles(const std::vector<jlong>& values) {
        jlongArray array = env_->NewLongArray(static_cast<jsize>(values.size()));
        env_->SetLongArrayRegion(array, 0, static_cast<jsize>(values.size()), values.data());
        return array;
    }

    // initNativeRecognizers; the outcome as (initialised, error text).
    std::pair<bool, std::string> init(const std::vector<jlong>& settings, jboolean allowMultipleResults = JNI_FALSE,
                                      jlong context = -1) {
        const jlong info = Java_com_vorzent_recognition_NativeRecognizerWrapper_initNativeRecognizers(
            env_, nullptr, context == -1 ? context_ : context, handles(settings), allowMultipleResults,
            handleOf(env_, provider_), handleOf(env_, device_));
        const bool ok = Java_com_vorzent_settings_NativeLibraryInfo_nativeIsLibrarySuccessfullyInitialized(
                            env_, nullptr, info) == JNI_TRUE;
        const std::string text = javaText(env_, Java_com_vorzent_settings_NativeLibraryInfo_nativeGetErrorList(
                                                    env_, nullptr, info));
        Java_com_vorzent_settings_NativeLibraryInfo_nativeDestruct(env_, nullptr, info);
        return {ok, text};
    }

    jobjectArray recognize(jlong frame) {
        return Java_com_vorzent_recognition_NativeRecognizerWrapper_recognize(env_, nullptr, context_, frame,
                                                                             handleOf(env_, callback_));
    }

    jobject updateResult(const std::vector<jlong>& settings, jlong context = -1) {
        return Java_com_vorzent_recognition_NativeRecognizerWrapper_updateRecognizers(
            env_, nullptr, context == -1 ? context_ : context, handles(settings), JNI_FALSE);
    }

    jlong frameOf(const cv::Mat& picture) {
        frames_.push_back(test::newBitmapFrame(env_, picture));
        return frames_.back();
    }

    // A PDF417 and, with qr, a QR Code beside it on a light 640 x 480 picture.
    static cv::Mat symbols(bool qr) {
        const cv::Size canvas(640, 480);
        cv::Mat picture = test::placeOnCanvas(test::drawSymbol(test::ZINT_PDF417, kPdf417Text, {"--cols=4"}, 2.0),
                                              canvas, 0, cv::Point2f(200, 240));
        if (qr) {
            picture = cv::min(picture, test::placeOnCanvas(test::drawSymbol(test::ZINT_QR, kQrText, {}, 4.0), canvas,
                                                           0, cv::Point2f(520, 240)));
        }
        return picture;
    }

    std::vector<std::string> classesOf(jobjectArray results) {
        std::vector<std::string> names;
        for (jsize i = 0, n = results ? env_->GetArrayLength(results) : 0; i < n; ++i) {
            jobject result = env_->GetObjectArrayElement(results, i);
            names.push_back(test::javaClassName(env_, result));
            callJava(env_, result, "close", "()V");
            env_->DeleteLocalRef(result);
        }
        return names;
    }

    NativeRecognizerContext* context() const { return contextFromHandle(context_); }

    jobject device_ = nullptr;
    jobject provider_ = nullptr;
    jobject listener_ = nullptr;
    jobject callback_ = nullptr;
    jlong context_ = 0;
    std::vector<jobject> settings_;
    std::vector<jlong> frames_;
};

TEST_F(NativeRecognizerWrapperTest, InitialisationLogsTheBannerAndHoldsOnePoolUserUntilTerminated) {
    test::LogCapture log;
    const int32_t users = ThreadPool::userCount();
    EXPECT_EQ(init({newSettings(kPdf417Settings)}), std::make_pair(true, std::string()));
    EXPECT_TRUE(log.contains("This is Vorzent's Scandor native library version 6.3.0"));
    EXPECT_TRUE(log.contains("Built at 2017-04-18T12:21:19"));
    EXPECT_EQ(ThreadPool::userCount(), users + 1);
    ASSERT_NE(context()->masterRecognizer_, nullptr);
    EXPECT_EQ(context()->deviceInfo_->numberOfProcessors, 2);
    EXPECT_EQ(context()->deviceInfo_->refCount(), 1);

    Java_com_vorzent_recognition_NativeRecognizerWrapper_terminateNativeRecognizers(env_, nullptr, context_);
    context_ = 0;
    EXPECT_EQ(ThreadPool::userCount(), users);
}

TEST_F(NativeRecognizerWrapperTest, TwoSettingsOfOneTypeFailWithTheStatusTextAfterALineFeed) {
    test::LogCapture log;
    EXPECT_EQ(init({newSettings(kPdf417Settings), newSettings(kPdf417Settings)}),
              std::make_pair(false, std::string("\nERROR_STATUS_DUPLICATE_ENTRY: duplicate entry found where disallowed")));
    EXPECT_TRUE(log.contains("Failed to initialize Scandor"));
    // The engine stays, empty: recognition finds nothing until an update works.
    ASSERT_NE(context()->masterRecognizer_, nullptr);
    EXPECT_EQ(updateResult({newSettings(kPdf417Settings)}), nullptr);
}

TEST_F(NativeRecognizerWrapperTest, ASecondInitialisationReplacesTheEngine) {
    init({newSettings(kPdf417Settings)});
    test::LogCapture log;
    const int32_t users = ThreadPool::userCount();
    EXPECT_TRUE(init({newSettings(kPdf417Settings), qrSettings()}).first);
    EXPECT_TRUE(log.contains("Recognizer was already initialized. This is wrong!"));
    EXPECT_EQ(context()->masterRecognizer_->recognizerPositions().size(), 3u);
    EXPECT_EQ(ThreadPool::userCount(), users); // still the one user its end gives back
}

// Ending a context gives back the pool user it holds, once, whichever way it
// ends; a context never initialised, or a handle of 0 (what a Java wrapper
// passes once ended), gives back nothing. One release too many would delete
// the pool under another session that is reading with it.
TEST_F(NativeRecognizerWrapperTest, AContextGivesBackOnlyThePoolUserItHolds) {
    using End = void(JNICALL*)(JNIEnv*, jobject, jlong);
    const End terminate = &Java_com_vorzent_recognition_NativeRecognizerWrapper_terminateNativeRecognizers;
    const End destruct = &Java_com_vorzent_recognition_NativeRecognizerWrapper_nativeDestruct;
    const struct {
        const char* name;
        int initialisations;
        End end;
    } cases[] = {
        {"terminate", 1, terminate},
        {"destruct", 1, destruct},
        {"terminate after two initialisations", 2, terminate},
        {"destruct after two initialisations", 2, destruct},
        {"terminate without initialisation", 0, terminate},
        {"destruct without initialisation", 0, destruct},
    };
    init({newSettings(kPdf417Settings)}); // another session, holding the pool (two processors)
    const ThreadPool* pool = ThreadPool::instance();
    ASSERT_NE(pool, nullptr);
    const int32_t users = ThreadPool::userCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const jlong context = Java_com_vorzent_recognition_NativeRecognizerWrapper_nativeConstruct(env_, nullptr);
        for (int i = 0; i < c.initialisations; ++i) init({newSettings(kPdf417Settings)}, JNI_FALSE, context);
        EXPECT_EQ(ThreadPool::userCount(), users + (c.initialisations > 0 ? 1 : 0));
        c.end(env_, nullptr, context);
        EXPECT_EQ(ThreadPool::userCount(), users);
        c.end(env_, nullptr, 0);
        EXPECT_EQ(ThreadPool::userCount(), users);
        EXPECT_EQ(ThreadPool::instance(), pool);
    }
}

TEST_F(NativeRecognizerWrapperTest, RecognizeRefusesWhatItCannotRun) {
    test::LogCapture log;
    const jlong frame = frameOf(symbols(false));
    EXPECT_EQ(recognize(frame), nullptr);
    EXPECT_TRUE(log.contains("Recognizer is NULL. Did the initialization fail?"));

    init({newSettings(kPdf417Settings)});
    EXPECT_EQ(recognize(0), nullptr);
    EXPECT_TRUE(log.contains("Cannot process NULL frame!"));
    EXPECT_EQ(Java_com_vorzent_recognition_NativeRecognizerWrapper_recognize(env_, nullptr, context_, frame, 0),
              nullptr);
    EXPECT_EQ(Java_com_vorzent_recognition_NativeRecognizerWrapper_recognize(env_, nullptr, 0, frame,
                                                                            handleOf(env_, callback_)),
              nullptr);
}

TEST_F(NativeRecognizerWrapperTest, AFrameWithoutResultsGivesNullAndAReadOneAnArrayOfResultObjects) {
    init({newSettings(kPdf417Settings)});
    EXPECT_EQ(recognize(frameOf(cv::Mat(480, 640, CV_8UC1, cv::Scalar(200)))), nullptr);
    EXPECT_EQ(classesOf(recognize(frameOf(symbols(false)))),
              std::vector<std::string>{"com.vorzent.recognizers.tavrix.pdf417.Pdf417ScanResult"});
}

TEST_F(NativeRecognizerWrapperTest, SeveralResultsComeOnlyWhenAllowedWithTheValueOne) {
    const struct {
        jboolean allow;
        size_t results;
    } cases[] = {{JNI_TRUE, 2}, {2, 1}, {JNI_FALSE, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.allow));
        Java_com_vorzent_recognition_NativeRecognizerWrapper_terminateNativeRecognizers(env_, nullptr, context_);
        context_ = Java_com_vorzent_recognition_NativeRecognizerWrapper_nativeConstruct(env_, nullptr);
        init({newSettings(kPdf417Settings), qrSettings()}, c.allow);
        EXPECT_EQ(classesOf(recognize(frameOf(symbols(true)))).size(), c.results);
    }
}

TEST_F(NativeRecognizerWrapperTest, APausedCallbackGetsNull) {
    init({newSettings(kPdf417Settings)});
    callJava(env_, callback_, "setPaused", "(Z)V", true);
    EXPECT_EQ(recognize(frameOf(symbols(false))), nullptr);
    EXPECT_EQ(callJava(env_, listener_, "eventCount", "()I").i, 0);
}

TEST_F(NativeRecognizerWrapperTest, UpdateAnswersNullOnSuccessAndAnEmptyTextOnFailure) {
    EXPECT_EQ(javaText(env_, static_cast<jstring>(updateResult({newSettings(kPdf417Settings)}))),
              "Recognizer not initialized!");
    EXPECT_EQ(javaText(env_, static_cast<jstring>(updateResult({}, 0))), "Recognizer not initialized!");
    init({newSettings(kPdf417Settings)});
    EXPECT_EQ(updateResult({newSettings(kPdf417Settings), qrSettings()}), nullptr);
    EXPECT_EQ(context()->masterRecognizer_->recognizerPositions().size(), 3u);
    jobject failed = updateResult({newSettings(kPdf417Settings), newSettings(kPdf417Settings)});
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(javaText(env_, static_cast<jstring>(failed)), "");
    EXPECT_EQ(context()->masterRecognizer_->recognizerPositions().size(), 3u); // the old chain stays
}

TEST_F(NativeRecognizerWrapperTest, CallsOnABusyContextAreRefusedAndItsEndWaitsForIt) {
    init({newSettings(kPdf417Settings)});
    test::LogCapture log;
    context()->busy_ = true; // as during a frame
    EXPECT_EQ(javaText(env_, static_cast<jstring>(updateResult({newSettings(kPdf417Settings), qrSettings()}))), "");
    EXPECT_EQ(context()->masterRecognizer_->recognizerPositions().size(), 2u);
    EXPECT_EQ(recognize(frameOf(symbols(false))), nullptr);
    EXPECT_FALSE(init({newSettings(kPdf417Settings)}).first);
    EXPECT_EQ(log.count("refused"), 3u);

    const int32_t users = ThreadPool::userCount();
    Java_com_vorzent_recognition_NativeRecognizerWrapper_terminateNativeRecognizers(env_, nullptr, context_);
    EXPECT_EQ(ThreadPool::userCount(), users); // not yet
    EXPECT_TRUE(context()->destroyWhenFree_);
    context()->busy_ = false;
    context()->destroyWhenFree_ = false;
}

TEST_F(NativeRecognizerWrapperTest, HandlesOf0AreAcceptedWhereJavaMayHoldThem) {
    Java_com_vorzent_recognition_NativeRecognizerWrapper_resetRecognizers(env_, nullptr, 0, JNI_TRUE);
    Java_com_vorzent_recognition_NativeRecognizerWrapper_nativeDestruct(env_, nullptr, 0);
    const int32_t users = ThreadPool::userCount();
    Java_com_vorzent_recognition_NativeRecognizerWrapper_terminateNativeRecognizers(env_, nullptr, 0);
    EXPECT_EQ(ThreadPool::userCount(), users); // it holds no pool user to give back
    EXPECT_FALSE(init({newSettings(kPdf417Settings)}, JNI_FALSE, 0).first);
}

TEST_F(NativeRecognizerWrapperTest, TheLogFolderIsKeptUpTo255BytesAndANullOneAsEmpty) {
    jclass logClass = env_->FindClass("com/vorzent/util/Log");
    jmethodID set = env_->GetStaticMethodID(logClass, "setLogFolder", "(Ljava/lang/String;)V");
    const std::string longFolder = "/data/" + std::string(300, 'f');
    const struct {
        const char* folder;
        std::string kept;
    } cases[] = {{"/data/logs", "/data/logs"}, {nullptr, ""}, {longFolder.c_str(), longFolder.substr(0, 255)}};
    for (const auto& c : cases) {
        env_->CallStaticVoidMethod(logClass, set, c.folder ? env_->NewStringUTF(c.folder) : nullptr);
        ASSERT_FALSE(env_->ExceptionCheck());
        init({});
        EXPECT_EQ(logFolder(), c.kept);
        Java_com_vorzent_recognition_NativeRecognizerWrapper_terminateNativeRecognizers(env_, nullptr, context_);
        context_ = Java_com_vorzent_recognition_NativeRecognizerWrapper_nativeConstruct(env_, nullptr);
    }
    env_->CallStaticVoidMethod(logClass, set, nullptr);
    EXPECT_FALSE(env_->ExceptionCheck());
}

} // namespace
} // namespace scandor
