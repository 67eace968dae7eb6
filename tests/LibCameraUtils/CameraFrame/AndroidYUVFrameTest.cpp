/*
 * Tests the focus and orientation decisions of AndroidYUVFrame without real pixels: FocusFrame
 * stubs every image getter, and a FixedEstimator installed in a NativeFrameSupport supplies the
 * quality. Time comes from a fake clock that SetUp installs through FrameClock::setSource and
 * TearDown removes, so each test moves time by adding to fakeNow. A frame asks the support's
 * estimator at most once and scales the answer by the support's quality scale. It then weighs that
 * quality against the camera's own focus report and the time since the support last saw a sharp
 * frame.
 */
#include "LibCameraUtils/CameraFrame/AndroidYUVFrame.h"

#include <string>

#include <gtest/gtest.h>

#include "LibCameraUtils/CameraFrame/FrameClock.h"
#include "LibCameraUtils/CameraFrame/NativeFrameSupport.h"
#include "support/Jvm.h"
#include "support/LogCapture.h"

namespace scandor {
namespace {

// Clock values use one million units per millisecond, that is nanoseconds.
constexpr int64_t kMillisecond = 1'000'000;

// Shared by every test through fakeClock; SetUp resets it to 1000 ms, so no test depends on
// another's advances.
int64_t fakeNow = 0;
int64_t fakeClock() {
    return fakeNow;
}

// Answers a set quality and counts how often it was asked.
class FixedEstimator : public BrennerQualityEstimator {
public:
    explicit FixedEstimator(double quality) : quality_(quality) {}
    // calls is mutable because the override is const; it shows whether the frame cached the
    // estimate.
    double estimateQuality(const ImageFrameBase&, cv::Mat*) const override {
        ++calls;
        return quality_;
    }
    mutable int calls = 0;

private:
    double quality_;
};

// A camera frame without pixels: only the focus decision is under test.
class FocusFrame : public AndroidYUVFrame {
public:
    using AndroidYUVFrame::AndroidYUVFrame;
    // Empty sizes and images, since none of the focus code under test reads pixels here.
    cv::Size getSize() const override { return {}; }
    cv::Size getOriginalSize() const override { return {}; }
    const cv::Mat& getBgrImage() const override { return none_; }
    const cv::Mat& getBgraImage() const override { return none_; }
    const cv::Mat& getColorImage() const override { return none_; }
    const cv::Mat& getGrayscaleImage() const override { return none_; }
    const cv::Mat* getYuvImage() const override { return nullptr; }
    cv::Rect getRoi() const override { return {}; }
    void releaseJavaResources(JNIEnv*) override {}

private:
    cv::Mat none_;
};

class AndroidYUVFrameTest : public test::JniTest {
protected:
    void SetUp() override {
        JniTest::SetUp();
        fakeNow = 1000 * kMillisecond;
        FrameClock::setSource(&fakeClock);
    }
    void TearDown() override {
        // Removing the source after each test keeps the fake clock from reaching other suites.
        FrameClock::setSource(nullptr);
        JniTest::TearDown();
    }

    // A camera view support whose estimator answers `quality`; the last
    // focused frame was seen at the current fake time.
    std::unique_ptr<NativeFrameSupport> supportWith(double quality, double scale = 1.0) {
        // After reset the support owns the estimator; estimator_ only borrows it and stays valid
        // while that support lives and keeps the same estimator.
        auto support = std::make_unique<NativeFrameSupport>(scale);
        support->startPoolUse(1);
        estimator_ = new FixedEstimator(quality);
        support->qualityEstimator_.reset(estimator_);
        return support;
    }

    FixedEstimator* estimator_ = nullptr;
};

// The cases fix the thresholds. Without the camera's focus report a frame needs quality above 60,
// with it above 30, and the equal values 60 and 30 do not count.
TEST_F(AndroidYUVFrameTest, SharpnessThresholdsAreStrict) {
    const struct {
        double quality;
        bool cameraFocused;
        bool focused;
    } cases[] = {
        {60.0, false, false}, {60.0001, false, true}, {30.0, true, false},
        {30.5, true, true},   {59.0, false, false},   {0.0, true, false},
    };
    for (const auto& c : cases) {
        auto support = supportWith(c.quality);
        // The arguments after the support are the camera's focus report, the focus-sweep flag
        // tested below, and the orientation code.
        FocusFrame frame(support.get(), c.cameraFocused, false, 0);
        EXPECT_EQ(frame.isFocused(), c.focused) << c.quality << " " << c.cameraFocused;
    }
}

TEST_F(AndroidYUVFrameTest, AFocusSweepIsNeverFocusedAndComputesNoQuality) {
    auto support = supportWith(500.0);
    FocusFrame frame(support.get(), true, true, 0);
    EXPECT_FALSE(frame.isFocused());
    // A sweep frame is decided before the estimator is asked, so even a quality of 500 cannot make
    // it focused.
    EXPECT_EQ(estimator_->calls, 0);
}

TEST_F(AndroidYUVFrameTest, WithoutAnEstimateTheCameraDecides) {
    // A support constructed without an estimator, tried next to no support at all.
    NativeFrameSupport withoutEstimator(1.5);
    for (NativeFrameSupport* support : {static_cast<NativeFrameSupport*>(nullptr), &withoutEstimator}) {
        for (bool cameraFocused : {true, false}) {
            FocusFrame frame(support, cameraFocused, false, 0);
            EXPECT_EQ(frame.isFocused(), cameraFocused);
            // The unknown quality is −1 times the support's scale, −1.5 here, and plain −1 without
            // a support.
            EXPECT_DOUBLE_EQ(frame.getQuality(), support ? -1.5 : -1.0);
        }
    }
}

TEST_F(AndroidYUVFrameTest, TheQualityIsScaledAndEstimatedOnce) {
    auto support = supportWith(40.0, 2.0);
    FocusFrame frame(support.get(), false, false, 0);
    // 40 × 2 = 80 is above the 60 needed without the camera's report, so the frame is focused; the
    // second call and isFocused reuse the single estimate.
    EXPECT_DOUBLE_EQ(frame.getQuality(), 80.0);
    EXPECT_DOUBLE_EQ(frame.getQuality(), 80.0);
    EXPECT_TRUE(frame.isFocused());
    EXPECT_EQ(estimator_->calls, 1);
}

// While a sharp frame was seen in the last 3 s only sharp frames count; after
// that the camera's report decides for the others.
TEST_F(AndroidYUVFrameTest, TheCameraIsTrustedOnlyAfterThreeSecondsWithoutASharpFrame) {
    const struct {
        int64_t elapsedMs;
        bool focused;
    } cases[] = {{1000, false}, {2999, false}, {3000, true}, {3500, true}};
    // Each case gets a fresh support whose last sharp frame is at the current time, so only
    // elapsedMs matters even though fakeNow keeps growing.
    for (const auto& c : cases) {
        auto support = supportWith(10.0);
        const int64_t lastFocus = support->lastFocusTime_;
        fakeNow += c.elapsedMs * kMillisecond;
        FocusFrame frame(support.get(), true, false, 0);
        // Quality 10 is below both thresholds. At 2999 ms the frame is still inside the window; at
        // 3000 ms it is already outside, so the boundary counts as expired.
        EXPECT_EQ(frame.isFocused(), c.focused) << c.elapsedMs;
        // Trusting the camera does not count as a sharp frame, so the window's start stays where
        // it was.
        EXPECT_EQ(support->lastFocusTime_, lastFocus) << c.elapsedMs;
        FocusFrame withoutCameraFocus(support.get(), false, false, 0);
        // Without the camera's report a quality of 10 is never enough, inside or outside the
        // window.
        EXPECT_FALSE(withoutCameraFocus.isFocused()) << c.elapsedMs;
    }
}

TEST_F(AndroidYUVFrameTest, ASharpFrameMovesTheWindowOn) {
    auto support = supportWith(100.0);
    // At 5 s the window has long expired. Quality 100 is sharp on its own and sets lastFocusTime_
    // to now.
    fakeNow += 5000 * kMillisecond;
    FocusFrame sharp(support.get(), false, false, 0);
    EXPECT_TRUE(sharp.isFocused());
    EXPECT_EQ(support->lastFocusTime_, fakeNow);

    // The next frame is not sharp and comes 1 s later: the camera's focus
    // report does not count yet.
    support->qualityEstimator_.reset(new FixedEstimator(10.0));
    fakeNow += 1000 * kMillisecond;
    FocusFrame blurred(support.get(), true, false, 0);
    EXPECT_FALSE(blurred.isFocused());
}

TEST_F(AndroidYUVFrameTest, TheFirstAnswerIsKept) {
    auto support = supportWith(10.0);
    FocusFrame frame(support.get(), true, false, 0);
    EXPECT_FALSE(frame.isFocused());
    // Neither 10 s passing nor a scale that would give 1000 changes the cached false answer.
    fakeNow += 10'000 * kMillisecond;
    support->qualityScale_ = 100.0;
    EXPECT_FALSE(frame.isFocused());
    EXPECT_EQ(estimator_->calls, 1);
}

TEST_F(AndroidYUVFrameTest, AnOrientationOutsideZeroToThreeBecomesPortrait) {
    const struct {
        int32_t code;
        int expected;
        bool logged;
    } cases[] = {{1, 1, false}, {3, 3, false}, {4, 0, true}, {-1, 0, true}, {INT32_MIN, 0, true}};
    for (const auto& c : cases) {
        test::LogCapture log;
        FocusFrame frame(nullptr, false, false, c.code);
        EXPECT_EQ(frame.getOrientation(), c.expected) << c.code;
        // The logged code is matched exactly as std::to_string prints it, e.g. -2147483648 for
        // INT32_MIN.
        EXPECT_EQ(log.count("Invalid orientation code: " + std::to_string(c.code)), c.logged ? 1u : 0u) << c.code;
        EXPECT_EQ(log.count("Will use portrait"), c.logged ? 1u : 0u) << c.code;
    }
}

} // namespace
} // namespace scandor
