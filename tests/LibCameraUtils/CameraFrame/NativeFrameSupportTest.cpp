/*
 * Tests the JNI natives that create, update and terminate a native frame support, and the
 * needsWorkerPool rule that decides whether a support gets a quality estimator backed by the
 * shared thread pool. The fixture makes two recognizer settings holders that differ only in
 * whether they require frame quality. It records the pool's user count before each test and checks
 * at tear down that the count is back to that value. Each test calls the natives through small
 * wrappers and then inspects the support object that its handle points to.
 */
#include "LibCameraUtils/CameraFrame/NativeFrameSupport.h"

#include <vector>

#include <gtest/gtest.h>

#include "LibCameraUtils/JniUtils/JniArguments.h"
#include "LibRecognizer/Settings/RecognizerSettingsHolder.h"
#include "com_vorzent_recognizers_settings_RecognizerSettings.h"
#include "com_vorzent_view_recognition_RecognizerView.h"
#include "core-utils/CoreUtils/ThreadPool.h"
#include "support/Jvm.h"

namespace scandor {
namespace {

class NativeFrameSupportTest : public test::JniTest {
protected:
    void SetUp() override {
        JniTest::SetUp();
        // Recorded before any support exists, so tear down can check that every support a test
        // made gave its pool use back.
        usersBefore_ = ThreadPool::userCount();
        plain_ = newSettingsHolder<Pdf417RecognizerSettings>();
        sharp_ = newSettingsHolder<USDLRecognizerSettings>();
        // This flag is the only difference between the two holders; the cases use it to tell
        // "quality wanted" from "no quality wanted".
        settingsOf<USDLRecognizerSettings>(sharp_)->requiresFrameQuality_ = true;
    }

    void TearDown() override {
        // Both holders are destroyed through the Java-side native destructor, the same way Java
        // releases them.
        for (jlong handle : {plain_, sharp_}) {
            Java_com_vorzent_recognizers_settings_RecognizerSettings_nativeDestruct(env_, nullptr, handle);
        }
        // Every support of a test is terminated: the pool has its users back.
        EXPECT_EQ(ThreadPool::userCount(), usersBefore_);
        JniTest::TearDown();
    }

    // Builds a Java long array (a local reference) from the handles. An empty vector gives a
    // zero-length array, which is not the same as passing null; the cases use nullSettings for the
    // null case.
    jlongArray array(const std::vector<jlong>& handles) {
        jlongArray result = env_->NewLongArray(static_cast<jsize>(handles.size()));
        env_->SetLongArrayRegion(result, 0, static_cast<jsize>(handles.size()), handles.data());
        return result;
    }

    jlong initialize(jlongArray settings, jint mode, jint processors, jdouble scale = 1.0) {
        return Java_com_vorzent_view_recognition_RecognizerView_initializeNativeFrameSupport(env_, nullptr, settings,
                                                                                             mode, processors, scale);
    }

    void update(jlong handle, jlongArray settings, jint mode, jint processors) {
        Java_com_vorzent_view_recognition_RecognizerView_updateNativeFrameSupport(env_, nullptr, handle, settings, mode,
                                                                                  processors);
    }

    void terminate(jlong handle) {
        Java_com_vorzent_view_recognition_RecognizerView_terminateNativeFrameSupport(env_, nullptr, handle);
    }

    // Turns a jlong handle back into the support pointer, so tests can read its members directly.
    static NativeFrameSupport* support(jlong handle) { return fromHandle<NativeFrameSupport>(handle); }

    int32_t usersBefore_ = 0;
    jlong plain_ = 0;
    jlong sharp_ = 0;
};

TEST_F(NativeFrameSupportTest, TheModeProcessorsAndSettingsDecideThePoolUse) {
    // Each row gives the settings array (or null), mode, processor count and whether a pool is
    // expected. Modes 1 and 5 take the pool, and so does mode 0 with two processors. Mode 2 takes
    // none even when quality is wanted. Mode 0 on one processor takes it only when some settings
    // want quality. Zero entries in an array are passed over: {plain_, 0} behaves like {plain_}.
    const struct {
        const char* name;
        std::vector<jlong> settings;
        bool nullSettings;
        jint mode;
        jint processors;
        bool pool;
    } cases[] = {
        {"mode 2, many processors, quality wanted", {sharp_}, false, 2, 8, false},
        {"mode 1, one processor", {plain_}, false, 1, 1, true},
        {"mode 5", {}, true, 5, 1, true},
        {"mode 0, two processors", {plain_}, false, 0, 2, true},
        {"mode 0, one processor, no quality wanted", {plain_, 0}, false, 0, 1, false},
        {"mode 0, one processor, quality wanted", {0, plain_, sharp_}, false, 0, 1, true},
        {"mode 0, one processor, no settings", {}, true, 0, 1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(needsWorkerPool(env_, c.nullSettings ? nullptr : array(c.settings), c.mode, c.processors), c.pool)
            << c.name;
        // A scale of 1.25 rather than the default 1.0 shows that the value is stored unchanged in
        // qualityScale_.
        const jlong handle = initialize(c.nullSettings ? nullptr : array(c.settings), c.mode, c.processors, 1.25);
        EXPECT_EQ(support(handle)->qualityEstimator_ != nullptr, c.pool) << c.name;
        // Each support that takes the pool adds exactly one user.
        EXPECT_EQ(ThreadPool::userCount(), usersBefore_ + (c.pool ? 1 : 0)) << c.name;
        EXPECT_NE(support(handle)->analyzer_, nullptr) << c.name;
        // Every support gets an analyzer with the same 0.01 percentile, whether or not it uses the
        // pool.
        EXPECT_FLOAT_EQ(support(handle)->analyzer_->percentile(), 0.01f) << c.name;
        EXPECT_DOUBLE_EQ(support(handle)->qualityScale_, 1.25) << c.name;
        terminate(handle);
        EXPECT_EQ(ThreadPool::userCount(), usersBefore_) << c.name;
    }
}

TEST_F(NativeFrameSupportTest, OnOneProcessorTheUserIsCountedWithoutAPool) {
    // The test relies on an empty pool at the start, so that a null instance() below means no pool
    // was ever built.
    ASSERT_EQ(usersBefore_, 0);
    const jlong handle = initialize(nullptr, 1, 1);
    EXPECT_EQ(ThreadPool::userCount(), 1);
    EXPECT_EQ(ThreadPool::instance(), nullptr);
    terminate(handle);
}

TEST_F(NativeFrameSupportTest, AnUpdateOnlyEverStartsThePoolUse) {
    // Mode 0 on one processor with settings that don't want quality: no estimator to begin with.
    const jlong handle = initialize(array({plain_}), 0, 1);
    EXPECT_EQ(support(handle)->qualityEstimator_, nullptr);
    const int64_t lastFocus = support(handle)->lastFocusTime_;
    GreyWorldContrastStretchAnalyzer* analyzer = support(handle)->analyzer_.get();

    // Mode 2 with eight processors still needs no pool.
    update(handle, array({plain_}), 2, 8);
    EXPECT_EQ(support(handle)->qualityEstimator_, nullptr);
    // The quality-wanting holder in mode 0 on one processor now needs the pool, so the update
    // creates the estimator.
    update(handle, array({sharp_}), 0, 1);
    BrennerQualityEstimator* estimator = support(handle)->qualityEstimator_.get();
    ASSERT_NE(estimator, nullptr);
    EXPECT_TRUE(estimator->usesThreadPool());
    EXPECT_EQ(ThreadPool::userCount(), usersBefore_ + 1);

    update(handle, array({sharp_}), 1, 4);
    update(handle, nullptr, 2, 1); // no longer needed: the pool use stays
    EXPECT_EQ(support(handle)->qualityEstimator_.get(), estimator);
    EXPECT_EQ(ThreadPool::userCount(), usersBefore_ + 1);
    // Updates don't rebuild the analyzer or reset the focus time; only the estimator can be added.
    EXPECT_EQ(support(handle)->analyzer_.get(), analyzer);
    EXPECT_EQ(support(handle)->lastFocusTime_, lastFocus);
    terminate(handle);
}

TEST_F(NativeFrameSupportTest, AHandleOfZeroIsPassedOver) {
    // Both natives must return quietly when given a zero handle.
    update(0, nullptr, 1, 4);
    terminate(0);
}

} // namespace
} // namespace scandor
