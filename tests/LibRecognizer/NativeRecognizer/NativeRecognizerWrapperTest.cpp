/*
 * Drives the recognizer wrapper's JNI functions from C++ against a test JVM, covering init,
 * recognize, update, terminate and destruct. The fixture builds the Java objects a session needs
 * in SetUp (device, resource provider, recording listener, unpaused callback) plus one native
 * context, and releases everything in TearDown. HookSettings wraps an arbitrary function into a
 * recognizer, so a test can act from inside a frame. DuringResultCopy intercepts the JNI store of
 * result objects to run code while results are being copied. StartingLine lines two threads up for
 * races. The tests check pool-user accounting, refusals on busy contexts or callbacks, result
 * order, pausing, and callbacks closed in mid-frame.
 */
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "LibCameraUtils/JniUtils/JniArguments.h"
#include "LibRecognizer/Delegate/NativeRecognizerDelegate.h"
#include "LibRecognizer/NativeRecognizer/LogFolder.h"
#include "LibRecognizer/NativeRecognizer/NativeRecognizerContext.h"
#include "LibRecognizer/Settings/RecognizerSettingsHolder.h"
#include "com_vorzent_recognition_NativeRecognizerWrapper.h"
#include "com_vorzent_settings_NativeLibraryInfo.h"
#include "core-recognizer/Recognizer/RecognitionContext.h"
#include "core-utils/CoreUtils/ThreadPool.h"
#include "support/FakeRecognizerSettings.h"
#include "support/JniCallCounter.h"
#include "support/JniCameraFrames.h"
#include "support/Jvm.h"
#include "support/LogCapture.h"
#include "support/Symbols.h"

namespace scandor {
namespace {

using test::callJava;
using test::javaText;
using Outcome = test::FakeRecognizerSettings::Outcome;

// Settings of a recognizer that runs the test's hook inside the frame and
// then reads one value, valid: the seam through which a test acts from
// inside a frame, as a listener or another thread would.
class HookSettings final : public RecognizerSettings {
public:
    using Hook = std::function<void(RecognitionContext&)>;

    explicit HookSettings(Hook hook) : RecognizerSettings(RECOGNIZER_PDF417), hook_(std::move(hook)) {}
    // Each created recognizer holds a Ref back to these settings, keeping the hook alive as long
    // as the recognizer.
    Ref<Recognizer> createRecognizer(RecognizerCreationContext&) override { return new HookRecognizer(this); }

private:
    class HookRecognizer final : public Recognizer {
    public:
        explicit HookRecognizer(Ref<HookSettings> settings)
            : Recognizer(new RecognitionData(DATA_TYPE_PDF417, "Hook")), settings_(std::move(settings)) {}
        // Every frame that reaches this recognizer gives one valid, non-empty result unless the
        // hook throws, because the hook runs before the result is filled.
        bool recognize(RecognitionContext& context) override {
            settings_->hook_(context);
            RecognitionData& data = *result();
            // One value, 1, under the key "value": enough for the result to count as read.
            data.valueForOwnedKey("value").setInt(1);
            data.valid_ = true;
            data.empty_ = false;
            return finishAndContinue(context, result());
        }

    private:
        const Ref<HookSettings> settings_;
    };

    // Shared by every recognizer these settings create; the tests capture state by reference, so a
    // hook must not outlive its test.
    const Hook hook_;
};

// The Java settings handle of any native settings.
class AnySettingsHolder final : public RecognizerSettingsHolder {
public:
    explicit AnySettingsHolder(RecognizerSettingsPtr settings) : settings_(std::move(settings)) {}
    // Returns the same pointer on every call, so each init or update using this holder sees one
    // settings object.
    RecognizerSettingsPtr getSettings() const override { return settings_; }

private:
    RecognizerSettingsPtr settings_;
};

// Runs an action once, on the calling thread, when the wrapper stores the
// first result into Java's array: while it copies a frame's results.
class DuringResultCopy {
public:
    // Copies the whole function table, swaps in store for SetObjectArrayElement, and points env at
    // the copy; all other JNI calls go on unchanged.
    DuringResultCopy(JNIEnv* env, std::function<void()> action)
        : env_(env), original_(env->functions), table_(*env->functions) {
        action_ = std::move(action);
        activeOriginal_ = original_;
        table_.SetObjectArrayElement = &store;
        env_->functions = &table_;
    }
    // Restores the original table and drops any action not yet run, so later tests see plain JNI.
    ~DuringResultCopy() {
        env_->functions = original_;
        action_ = nullptr;
    }
    DuringResultCopy(const DuringResultCopy&) = delete;
    DuringResultCopy& operator=(const DuringResultCopy&) = delete;

private:
    // A plain function pointer carries no per-object data, so the action and the original table
    // live in statics: only one instance may exist at a time.
    static void JNICALL store(JNIEnv* env, jobjectArray array, jsize index, jobject value) {
        if (action_) {
            // The action is moved out and cleared before it runs, so a store made by the action
            // itself on this thread forwards directly instead of running it again.
            const std::function<void()> once = std::move(action_);
            action_ = nullptr;
            once();
        }
        // The real store still happens, so the caller's array is complete whether or not the
        // action ran.
        activeOriginal_->SetObjectArrayElement(env, array, index, value);
    }

    static inline std::function<void()> action_;
    static inline const JNINativeInterface_* activeOriginal_ = nullptr;
    JNIEnv* env_;
    const JNINativeInterface_* original_;
    JNINativeInterface_ table_;
};

// Lets two threads go on together, round after round, the one a little
// behind the other by a lead that changes from round to round, so that their
// steps meet at every offset within a few hundred nanoseconds.
class StartingLine {
public:
    // A two-thread barrier: the second to arrive (fetch_add returned 1) resets the count and
    // advances round_, while the first spins until round_ changes.
    void wait(bool first) {
        // Read before arriving, so both threads use the same round number even though one of them
        // advances it.
        const int round = round_.load();
        if (waiting_.fetch_add(1) == 1) {
            waiting_ = 0;
            ++round_;
        } else {
            while (round_.load() == round) {
            }
        }
        // lead runs from -32 to 31. For example, round 40 gives lead 8: the first thread spins 64
        // iterations and the other 0 (its count, -64, fails at once); round 10 gives -22, so the
        // other spins 176.
        const int lead = round % 64 - 32;
        // volatile keeps the empty loop from being optimised away, so the delay actually takes
        // place.
        for (volatile int i = 0, n = 8 * (first ? lead : -lead); i < n; i = i + 1) {
        }
    }

private:
    std::atomic<int> waiting_{0};
    std::atomic<int> round_{0};
};

// Java class names whose no-argument constructors create native settings; their handles come from
// getNativeContext.
constexpr const char* kPdf417Settings = "com/vorzent/recognizers/tavrix/pdf417/Pdf417RecognizerSettings";
constexpr const char* kZXingSettings = "com/vorzent/recognizers/tavrix/zxing/ZXingRecognizerSettings";
// Texts encoded into the drawn symbols, so a read can be told apart from a false match.
constexpr const char* kPdf417Text = "Wrapper test 0123456789";
constexpr const char* kQrText = "QR beside the PDF417";

class NativeRecognizerWrapperTest : public test::JniTest {
protected:
    // The device is given 2 processors, a value the first test reads back; the assets point to a
    // temporary directory.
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
        // Unpaused before any frame, since a paused callback makes recognize answer null.
        callJava(env_, callback_, "setPaused", "(Z)V", false);
        // Only a context is created here; each test calls init itself.
        context_ = Java_com_vorzent_recognition_NativeRecognizerWrapper_nativeConstruct(env_, nullptr);
    }

    void TearDown() override {
        // Contexts end first, before the callbacks, frames, settings, device and provider they
        // were given handles to. A context already ended, with its handle set to 0, is ignored.
        Java_com_vorzent_recognition_NativeRecognizerWrapper_terminateNativeRecognizers(env_, nullptr, context_);
        for (jlong context : contexts_)
            Java_com_vorzent_recognition_NativeRecognizerWrapper_terminateNativeRecognizers(env_, nullptr, context);
        for (jobject callback : callbacks_) callJava(env_, callback, "close", "()V");
        for (jlong frame : frames_) test::terminateBitmapFrame(env_, frame);
        for (jobject settings : settings_) callJava(env_, settings, "close", "()V");
        callJava(env_, listener_, "clear", "()V");
        callJava(env_, callback_, "close", "()V");
        callJava(env_, provider_, "close", "()V");
        callJava(env_, device_, "close", "()V");
        JniTest::TearDown();
    }

    // Every native-backed Java object here exposes its handle through getNativeContext.
    static jlong handleOf(JNIEnv* env, jobject object) { return callJava(env, object, "getNativeContext", "()J").j; }

    // The Java object is kept so TearDown can close it, which keeps the handle valid for the whole
    // test.
    jlong newSettings(const char* className) {
        settings_.push_back(test::newJavaObject(env_, className, "()V"));
        return handleOf(env_, settings_.back());
    }

    jlong qrSettings() {
        const jlong handle = newSettings(kZXingSettings);
        // ZXing settings read nothing until QR scanning is switched on.
        callJava(env_, settings_.back(), "setScanQRCode", "(Z)V", true);
        return handle;
    }

    // Copies native handles into a fresh Java long array, the form the wrapper's JNI functions
    // take.
    jlongArray handles(const std::vector<jlong>& values) {
        jlongArray array = env_->NewLongArray(static_cast<jsize>(values.size()));
        env_->SetLongArrayRegion(array, 0, static_cast<jsize>(values.size()), values.data());
        return array;
    }

    // initNativeRecognizers; the outcome as (initialised, error text).
    std::pair<bool, std::string> init(const std::vector<jlong>& settings, jboolean allowMultipleResults = JNI_FALSE,
                                      jlong context = -1) {
        // A context of -1 selects the fixture's context, so tests can still pass a real 0.
        const jlong info = Java_com_vorzent_recognition_NativeRecognizerWrapper_initNativeRecognizers(
            env_, nullptr, context == -1 ? context_ : context, handles(settings), allowMultipleResults,
            handleOf(env_, provider_), handleOf(env_, device_));
        const bool ok = Java_com_vorzent_settings_NativeLibraryInfo_nativeIsLibrarySuccessfullyInitialized(
                            env_, nullptr, info) == JNI_TRUE;
        const std::string text = javaText(env_, Java_com_vorzent_settings_NativeLibraryInfo_nativeGetErrorList(
                                                    env_, nullptr, info));
        // The info object is destroyed here, so callers get plain values and nothing to free.
        Java_com_vorzent_settings_NativeLibraryInfo_nativeDestruct(env_, nullptr, info);
        return {ok, text};
    }

    jobjectArray recognize(jlong frame) {
        return Java_com_vorzent_recognition_NativeRecognizerWrapper_recognize(env_, nullptr, context_, frame,
                                                                             handleOf(env_, callback_));
    }

    jobject updateResult(const std::vector<jlong>& settings, jlong context = -1) {
        // The answer is null on success and a Java string on failure, as
        // UpdateAnswersNullOnSuccessAndAnEmptyTextOnFailure checks.
        return Java_com_vorzent_recognition_NativeRecognizerWrapper_updateRecognizers(
            env_, nullptr, context == -1 ? context_ : context, handles(settings), JNI_FALSE);
    }

    jlong frameOf(const cv::Mat& picture) {
        // Frames are kept for TearDown to terminate, so a test can reuse the returned handle
        // across calls.
        frames_.push_back(test::newBitmapFrame(env_, picture));
        return frames_.back();
    }

    // A PDF417 and, with qr, a QR Code beside it on a light 640 x 480 picture.
    static cv::Mat symbols(bool qr) {
        const cv::Size canvas(640, 480);
        cv::Mat picture = test::placeOnCanvas(test::drawSymbol(test::ZINT_PDF417, kPdf417Text, {"--cols=4"}, 2.0),
                                              canvas, 0, cv::Point2f(200, 240));
        if (qr) {
            // cv::min of two light pictures keeps the dark modules of both, so the QR code sits
            // beside the PDF417 on one canvas.
            picture = cv::min(picture, test::placeOnCanvas(test::drawSymbol(test::ZINT_QR, kQrText, {}, 4.0), canvas,
                                                           0, cv::Point2f(520, 240)));
        }
        return picture;
    }

    std::vector<std::string> classesOf(jobjectArray results) {
        std::vector<std::string> names;
        // A null array, which is how recognize reports no results, gives an empty list.
        for (jsize i = 0, n = results ? env_->GetArrayLength(results) : 0; i < n; ++i) {
            jobject result = env_->GetObjectArrayElement(results, i);
            names.push_back(test::javaClassName(env_, result));
            // Each result is closed and its local ref deleted, so long loops do not fill the local
            // reference table.
            callJava(env_, result, "close", "()V");
            env_->DeleteLocalRef(result);
        }
        return names;
    }

    // Turns the fixture's jlong back into the context, so tests can inspect and set its members
    // directly.
    NativeRecognizerContext* context() const { return contextFromHandle(context_); }

    jlong settingsHandle(RecognizerSettingsPtr settings) {
        // holders_ keeps each holder alive until the fixture is destroyed, since the handle is
        // only a pointer to it.
        holders_.push_back(std::make_unique<AnySettingsHolder>(std::move(settings)));
        // The handle is made from the base-class pointer, the type the wrapper expects settings
        // handles to be.
        return toHandle<RecognizerSettingsHolder>(holders_.back().get());
    }

    jlong hookSettings(HookSettings::Hook hook) {
        return settingsHandle(RecognizerSettingsPtr(new HookSettings(std::move(hook)), false));
    }

    // A second callback, not paused.
    jobject newCallback() {
        // Same listener as the fixture's callback, so events from either are counted together.
        jobject callback = test::newJavaObject(env_, "com/vorzent/recognition/callback/RecognitionProcessCallback",
                                               "(Lcom/vorzent/recognition/callback/MetadataListener;ZZZZZZZZZZZI)V",
                                               listener_, false, false, false, false, false, false, false, false,
                                               false, false, false, 0);
        callJava(env_, callback, "setPaused", "(Z)V", false);
        callbacks_.push_back(callback);
        return callback;
    }

    // A context of its own (ended at TearDown).
    jlong newContext() {
        contexts_.push_back(Java_com_vorzent_recognition_NativeRecognizerWrapper_nativeConstruct(env_, nullptr));
        return contexts_.back();
    }

    // recognize on another thread, attached to the JVM; the call's answer.
    static bool recognizeOnAnotherThread(jlong context, jlong frame, jlong callback) {
        bool answered = false;
        // The thread attaches to the JVM for its own JNIEnv; join is what makes answered safe to
        // read afterwards.
        std::thread([&] {
            test::AttachedThread attached;
            answered = ran(attached.env(), Java_com_vorzent_recognition_NativeRecognizerWrapper_recognize(
                                               attached.env(), nullptr, context, frame, callback)) == 1;
        }).join();
        return answered;
    }

    static cv::Mat blank() { return cv::Mat(48, 64, CV_8UC1, cv::Scalar(200)); }

    // 1 when recognize answered with results, which are closed; 0 for null.
    static int ran(JNIEnv* env, jobjectArray results) {
        // Results are closed and the array's local ref deleted, so a thread can call this
        // thousands of times.
        if (!results) return 0;
        for (jsize i = 0, n = env->GetArrayLength(results); i < n; ++i) {
            jobject result = env->GetObjectArrayElement(results, i);
            callJava(env, result, "close", "()V");
            env->DeleteLocalRef(result);
        }
        env->DeleteLocalRef(results);
        return 1;
    }

    jobject device_ = nullptr;
    jobject provider_ = nullptr;
    jobject listener_ = nullptr;
    jobject callback_ = nullptr;
    // 0 after a test ends the context itself, so TearDown's terminate becomes a no-op.
    jlong context_ = 0;
    std::vector<jobject> settings_;
    std::vector<jlong> frames_;
    std::vector<jlong> contexts_;
    std::vector<jobject> callbacks_;
    // Owns the holders behind the handles made by settingsHandle.
    std::vector<std::unique_ptr<AnySettingsHolder>> holders_;
};

TEST_F(NativeRecognizerWrapperTest, InitialisationLogsTheBannerAndHoldsOnePoolUserUntilTerminated) {
    test::LogCapture log;
    // The count is read first because other sessions in the process may already hold the pool.
    const int32_t users = ThreadPool::userCount();
    EXPECT_EQ(init({newSettings(kPdf417Settings)}), std::make_pair(true, std::string()));
    EXPECT_TRUE(log.contains("This is Vorzent's Scandor native library version 6.3.0"));
    EXPECT_TRUE(log.contains("Built at 2017-04-18T12:21:19"));
    EXPECT_EQ(ThreadPool::userCount(), users + 1);
    ASSERT_NE(context()->masterRecognizer_, nullptr);
    EXPECT_EQ(context()->deviceInfo_->numberOfProcessors, 2);
    // The context holds one reference to the device description it was given.
    EXPECT_EQ(context()->deviceInfo_->refCount(), 1);

    Java_com_vorzent_recognition_NativeRecognizerWrapper_terminateNativeRecognizers(env_, nullptr, context_);
    // Cleared so TearDown does not end this context a second time.
    context_ = 0;
    EXPECT_EQ(ThreadPool::userCount(), users);
}

TEST_F(NativeRecognizerWrapperTest, TwoSettingsOfOneTypeFailWithTheStatusTextAfterALineFeed) {
    test::LogCapture log;
    // Two settings of one type fail, and the status text comes back after a line feed.
    EXPECT_EQ(init({newSettings(kPdf417Settings), newSettings(kPdf417Settings)}),
              std::make_pair(false, std::string("\nERROR_STATUS_DUPLICATE_ENTRY: duplicate entry found where disallowed")));
    EXPECT_TRUE(log.contains("Failed to initialize Scandor"));
    // The engine stays, empty: recognition finds nothing until an update works.
    ASSERT_NE(context()->masterRecognizer_, nullptr);
    // The empty engine accepts an update, which answers null for success.
    EXPECT_EQ(updateResult({newSettings(kPdf417Settings)}), nullptr);
}

TEST_F(NativeRecognizerWrapperTest, ASecondInitialisationReplacesTheEngine) {
    init({newSettings(kPdf417Settings)});
    test::LogCapture log;
    const int32_t users = ThreadPool::userCount();
    // The second init replaces the chain on the same context; three positions are expected for the
    // two settings.
    EXPECT_TRUE(init({newSettings(kPdf417Settings), qrSettings()}).first);
    EXPECT_TRUE(log.contains("Recognizer was already initialized. This is wrong!"));
    EXPECT_EQ(context()->masterRecognizer_->recognizerPositions().size(), 3u);
    // The replaced engine gives its pool user back and the new one takes one, so the count does
    // not change.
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
    // The fixture's context keeps the pool alive and in use across all cases, so any extra release
    // would show up in the pool's identity or count.
    init({newSettings(kPdf417Settings)}); // another session, holding the pool (two processors)
    const ThreadPool* pool = ThreadPool::instance();
    ASSERT_NE(pool, nullptr);
    const int32_t users = ThreadPool::userCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const jlong context = Java_com_vorzent_recognition_NativeRecognizerWrapper_nativeConstruct(env_, nullptr);
        // Two inits on one context must still count as one pool user.
        for (int i = 0; i < c.initialisations; ++i) init({newSettings(kPdf417Settings)}, JNI_FALSE, context);
        EXPECT_EQ(ThreadPool::userCount(), users + (c.initialisations > 0 ? 1 : 0));
        c.end(env_, nullptr, context);
        EXPECT_EQ(ThreadPool::userCount(), users);
        // A second end with handle 0, as a Java wrapper passes once ended, must change nothing.
        c.end(env_, nullptr, 0);
        EXPECT_EQ(ThreadPool::userCount(), users);
        // The same pool object proves it was never deleted and rebuilt between cases.
        EXPECT_EQ(ThreadPool::instance(), pool);
    }
}

TEST_F(NativeRecognizerWrapperTest, RecognizeRefusesWhatItCannotRun) {
    test::LogCapture log;
    const jlong frame = frameOf(symbols(false));
    // Before init there is no recognizer, so the refusal is logged and null returned.
    EXPECT_EQ(recognize(frame), nullptr);
    EXPECT_TRUE(log.contains("Recognizer is NULL. Did the initialization fail?"));

    init({newSettings(kPdf417Settings)});
    EXPECT_EQ(recognize(0), nullptr);
    EXPECT_TRUE(log.contains("Cannot process NULL frame!"));
    // A callback handle of 0 and a context handle of 0 are each refused with null.
    EXPECT_EQ(Java_com_vorzent_recognition_NativeRecognizerWrapper_recognize(env_, nullptr, context_, frame, 0),
              nullptr);
    EXPECT_EQ(Java_com_vorzent_recognition_NativeRecognizerWrapper_recognize(env_, nullptr, 0, frame,
                                                                            handleOf(env_, callback_)),
              nullptr);
}

TEST_F(NativeRecognizerWrapperTest, AFrameWithoutResultsGivesNullAndAReadOneAnArrayOfResultObjects) {
    init({newSettings(kPdf417Settings)});
    // A plain light frame finds nothing and gives null, not an empty array.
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
        // Each case starts from a new context, so the previous case's engine and results cannot
        // carry over.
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

// The wrapper hands Java the engine's list as it is: the 1D result first,
// then the others by the values they hold, most first; neither the chain's
// order (types 14, 15, 16) nor its reverse.
TEST_F(NativeRecognizerWrapperTest, ResultsReachJavaInTheOrderOfTheEnginesList) {
    const struct {
        int32_t type;
        RecognitionDataType data;
        int values;
    } recognizers[] = {{RECOGNIZER_PDF417, DATA_TYPE_PDF417, 1},
                       {RECOGNIZER_BAR_DECODER, DATA_TYPE_BAR_DECODER, 1},
                       {RECOGNIZER_ZXING, DATA_TYPE_ZXING, 3}};
    std::vector<jlong> settings;
    for (const auto& r : recognizers) {
        Ref<test::FakeRecognizerSettings> fake = test::FakeRecognizerSettings::make(r.type, r.data);
        // Each fake gives a valid result on every frame, holding the given number of values.
        fake->outcomes = {Outcome::Valid};
        fake->values = r.values;
        settings.push_back(settingsHandle(fake));
    }
    // Several results must be allowed, or only one would reach Java.
    init(settings, JNI_TRUE);
    // Expected: the 1D result first, then ZXing (3 values), then PDF417 (1).
    EXPECT_EQ(classesOf(recognize(frameOf(blank()))),
              (std::vector<std::string>{"com.vorzent.recognizers.tavrix.bardecoder.BarDecoderScanResult",
                                        "com.vorzent.recognizers.tavrix.zxing.ZXingScanResult",
                                        "com.vorzent.recognizers.tavrix.pdf417.Pdf417ScanResult"}));
}

// A valid result stays in the engine from frame to frame; a callback paused
// before the frame, or by its listener during it, still gets null.
TEST_F(NativeRecognizerWrapperTest, APauseHoldsBackValidResultsTheEngineStillHas) {
    bool pauseInFrame = false;
    // The hook pauses the callback from inside the frame only when pauseInFrame is set.
    init({hookSettings([&](RecognitionContext&) {
        if (pauseInFrame) callJava(env_, callback_, "setPaused", "(Z)V", true);
    })});
    const jlong frame = frameOf(blank());
    const struct {
        const char* name;
        bool pauseBefore;
        bool pauseInFrame;
    } cases[] = {{"paused before the frame", true, false}, {"paused during the frame", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case first unpauses and reads one result, so the engine holds a valid result before
        // the paused frame.
        callJava(env_, callback_, "setPaused", "(Z)V", false);
        pauseInFrame = false;
        ASSERT_EQ(classesOf(recognize(frame)).size(), 1u);
        if (c.pauseBefore) callJava(env_, callback_, "setPaused", "(Z)V", true);
        pauseInFrame = c.pauseInFrame;
        EXPECT_EQ(recognize(frame), nullptr);
    }
}

// The results are the recognizers' own objects: another frame on the same
// wrapper would change them in place while the first call turns them into
// Java objects, so the context stays busy until the copy is done.
TEST_F(NativeRecognizerWrapperTest, ASecondCallIsRefusedWhileTheFirstCopiesItsResults) {
    Ref<test::FakeRecognizerSettings> fake = test::FakeRecognizerSettings::make(RECOGNIZER_PDF417);
    fake->outcomes = {Outcome::Valid};
    init({settingsHandle(fake)});
    // The second call uses its own frame and its own unpaused callback, so it can only be refused
    // because of the busy context.
    const jlong otherFrame = frameOf(blank());
    const jlong otherCallback = handleOf(env_, newCallback());
    test::LogCapture log;
    bool answered = true;
    jobjectArray results;
    {
        // The action runs on this thread while the first result is being stored into Java's array,
        // and makes the second call from another thread.
        DuringResultCopy copying(env_,
                                 [&] { answered = recognizeOnAnotherThread(context_, otherFrame, otherCallback); });
        results = recognize(frameOf(blank()));
    }
    // The other thread was refused: recognize answered null.
    EXPECT_FALSE(answered);
    EXPECT_TRUE(log.contains("Recognizer is busy with another call; recognize refused"));
    EXPECT_EQ(classesOf(results).size(), 1u);
    // After the copy the context is free, and the same second call gets results.
    EXPECT_TRUE(recognizeOnAnotherThread(context_, otherFrame, otherCallback)); // free again
}

// One callback shared by two sessions: a frame on one thread takes it, with
// its thread's environment, in one step; a frame of the other session meanwhile
// is refused and leaves the environment alone.
TEST_F(NativeRecognizerWrapperTest, ACallbackSharedByTwoSessionsServesOneFrameAtATime) {
    const jlong other = newContext();
    const jlong shared = handleOf(env_, callback_);
    const jlong otherFrame = frameOf(blank());
    std::atomic<int> inside{0};
    std::atomic<int> mostInside{0};
    std::function<void(RecognitionContext&)> duringFrame;
    const jlong settings = hookSettings([&](RecognitionContext& context) {
        // Tracks how many frames are inside the hook at once; the compare-exchange loop raises
        // mostInside to the highest count seen.
        const int now = ++inside;
        int most = mostInside.load();
        while (now > most && !mostInside.compare_exchange_weak(most, now)) {
        }
        if (duringFrame) duringFrame(context);
        --inside;
    });
    init({settings});
    // Both contexts share one settings object, so one hook counts frames from both sessions.
    init({settings}, JNI_FALSE, other);

    test::LogCapture log;
    bool answered = true;
    duringFrame = [&](RecognitionContext& context) {
        // Runs inside this frame: the other session's frame with the shared callback must be
        // refused.
        answered = recognizeOnAnotherThread(other, otherFrame, shared);
        // This frame's own thread calls Java again.
        context.callback_->onRecognitionResult(RecognitionData(DATA_TYPE_PDF417, "PDF417"));
    };
    // One result and exactly one listener event from the frame's own call show that the refused
    // frame left the callback and its environment intact.
    EXPECT_EQ(classesOf(recognize(frameOf(blank()))).size(), 1u);
    EXPECT_FALSE(answered);
    EXPECT_TRUE(log.contains("The callback is busy with another frame; recognize refused"));
    EXPECT_EQ(callJava(env_, listener_, "eventCount", "()I").i, 1);

    // Both sessions start frames together, round after round (each frame a
    // little while in the callback): never two frames in it at once.
    duringFrame = [](RecognitionContext&) {
        // Each frame stays about 5 microseconds in the hook, widening the window in which two
        // frames could overlap.
        const auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(5);
        while (std::chrono::steady_clock::now() < end) {
        }
    };
    constexpr int kRounds = 2000;
    StartingLine line;
    int otherRan = 0;
    std::thread second([&] {
        test::AttachedThread attached;
        for (int i = 0; i < kRounds; ++i) {
            // The other thread takes the role of the second starter, so the two threads' leads are
            // opposite.
            line.wait(false);
            otherRan += ran(attached.env(), Java_com_vorzent_recognition_NativeRecognizerWrapper_recognize(
                                                attached.env(), nullptr, other, otherFrame, shared));
        }
    });
    const jlong frame = frameOf(blank());
    int thisRan = 0;
    for (int i = 0; i < kRounds; ++i) {
        line.wait(true);
        thisRan += ran(env_, Java_com_vorzent_recognition_NativeRecognizerWrapper_recognize(env_, nullptr, context_,
                                                                                            frame, shared));
    }
    second.join();
    // Over all rounds at most one frame was ever inside the shared callback.
    EXPECT_EQ(mostInside.load(), 1);
    EXPECT_GE(thisRan + otherRan, kRounds); // the first to come always runs
}

// Java closes the callback from inside a frame, which then fails: the
// callback still goes when the frame is over, its global reference with it.
TEST_F(NativeRecognizerWrapperTest, ACallbackClosedDuringAFrameGoesWhicheverWayTheFrameEnds) {
    bool fail = false;
    jobject callback = nullptr;
    init({hookSettings([&](RecognitionContext&) {
        // Closes the callback through Java while its frame is still running; the second pass also
        // throws after closing.
        callJava(env_, callback, "close", "()V");
        if (fail) throw std::runtime_error("recognition failed");
    })});
    const jlong frame = frameOf(blank());
    for (bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "failing frame" : "frame");
        fail = failing;
        // A fresh callback each pass, since the previous one was closed.
        callback = newCallback();
        test::LogCapture log;
        test::JniCallCounter calls(env_);
        EXPECT_EQ(Java_com_vorzent_recognition_NativeRecognizerWrapper_recognize(env_, nullptr, context_, frame,
                                                                                handleOf(env_, callback)),
                  nullptr);
        // Java's handle reads 0 once closed.
        EXPECT_EQ(handleOf(env_, callback), 0);
        EXPECT_TRUE(log.contains("Recognition callback closed during its frame; destroyed when the frame ends"));
        EXPECT_EQ(log.contains("Recognition failed with an exception"), failing);
        // Whether or not the frame threw, the callback's global reference is deleted exactly once.
        EXPECT_EQ(calls.deleteGlobalRef, 1);
    }
}

TEST_F(NativeRecognizerWrapperTest, UpdateAnswersNullOnSuccessAndAnEmptyTextOnFailure) {
    // Before init, and with a context handle of 0, update answers with this text.
    EXPECT_EQ(javaText(env_, static_cast<jstring>(updateResult({newSettings(kPdf417Settings)}))),
              "Recognizer not initialized!");
    EXPECT_EQ(javaText(env_, static_cast<jstring>(updateResult({}, 0))), "Recognizer not initialized!");
    init({newSettings(kPdf417Settings)});
    EXPECT_EQ(updateResult({newSettings(kPdf417Settings), qrSettings()}), nullptr);
    EXPECT_EQ(context()->masterRecognizer_->recognizerPositions().size(), 3u);
    jobject failed = updateResult({newSettings(kPdf417Settings), newSettings(kPdf417Settings)});
    ASSERT_NE(failed, nullptr);
    // Failure answers an empty string, not null.
    EXPECT_EQ(javaText(env_, static_cast<jstring>(failed)), "");
    EXPECT_EQ(context()->masterRecognizer_->recognizerPositions().size(), 3u); // the old chain stays
}

TEST_F(NativeRecognizerWrapperTest, CallsOnABusyContextAreRefusedAndItsEndWaitsForIt) {
    init({newSettings(kPdf417Settings)});
    test::LogCapture log;
    // Setting busy_ by hand makes update, recognize and init each refuse, which logs "refused"
    // three times.
    context()->busy_ = true; // as during a frame
    EXPECT_EQ(javaText(env_, static_cast<jstring>(updateResult({newSettings(kPdf417Settings), qrSettings()}))), "");
    // The refused update left the two-position chain from init unchanged.
    EXPECT_EQ(context()->masterRecognizer_->recognizerPositions().size(), 2u);
    EXPECT_EQ(recognize(frameOf(symbols(false))), nullptr);
    EXPECT_FALSE(init({newSettings(kPdf417Settings)}).first);
    EXPECT_EQ(log.count("refused"), 3u);

    const int32_t users = ThreadPool::userCount();
    Java_com_vorzent_recognition_NativeRecognizerWrapper_terminateNativeRecognizers(env_, nullptr, context_);
    // Terminating a busy context only marks it; its pool user stays until the frame would end.
    EXPECT_EQ(ThreadPool::userCount(), users); // not yet
    EXPECT_TRUE(context()->destroyWhenFree_);
    // Both flags are cleared so TearDown's terminate really ends the context.
    context()->busy_ = false;
    context()->destroyWhenFree_ = false;
}

TEST_F(NativeRecognizerWrapperTest, HandlesOf0AreAcceptedWhereJavaMayHoldThem) {
    // Reset, destruct and terminate each accept handle 0 as a no-op.
    Java_com_vorzent_recognition_NativeRecognizerWrapper_resetRecognizers(env_, nullptr, 0, JNI_TRUE);
    Java_com_vorzent_recognition_NativeRecognizerWrapper_nativeDestruct(env_, nullptr, 0);
    const int32_t users = ThreadPool::userCount();
    Java_com_vorzent_recognition_NativeRecognizerWrapper_terminateNativeRecognizers(env_, nullptr, 0);
    EXPECT_EQ(ThreadPool::userCount(), users); // it holds no pool user to give back
    // Init on handle 0 reports failure rather than acting on a missing context.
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
        // The folder is set through Java's static setter; the next init copies it into
        // logFolder().
        env_->CallStaticVoidMethod(logClass, set, c.folder ? env_->NewStringUTF(c.folder) : nullptr);
        ASSERT_FALSE(env_->ExceptionCheck());
        // Init with no settings is enough to pick up the folder.
        init({});
        EXPECT_EQ(logFolder(), c.kept);
        Java_com_vorzent_recognition_NativeRecognizerWrapper_terminateNativeRecognizers(env_, nullptr, context_);
        context_ = Java_com_vorzent_recognition_NativeRecognizerWrapper_nativeConstruct(env_, nullptr);
    }
    // The folder is cleared again so later tests see an empty one.
    env_->CallStaticVoidMethod(logClass, set, nullptr);
    EXPECT_FALSE(env_->ExceptionCheck());
}

} // namespace
} // namespace scandor
