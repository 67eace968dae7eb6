/*
 * Tests the frame that copies an Android bitmap into native memory. The fixture builds frames
 * through test helpers or directly through the JNI initializer with a full region, and keeps the
 * handle in handle_ so TearDown terminates it. A bitmap frame holds BGRA pixels copied from an
 * RGBA_8888 bitmap and cut to the aligned scanning region, and it reports itself as a focused
 * still image. The tests check that the bitmap is left unlocked on every path and that its pixels
 * are not needed after construction. They also check that bitmaps or fields that cannot be read
 * are refused with a logged message.
 */
#include "LibCameraUtils/CameraFrame/MemoryFrame/AndroidBitmapFrame.h"

#include <string>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include "com_vorzent_hardware_camera_memory_BitmapCameraFrame.h"
#include "core-utils/MVToolset/ImageProcessing.h"
#include "platform/AndroidBitmap.h"
#include "support/ForgedBitmap.h"
#include "support/JniCameraFrames.h"
#include "support/Jvm.h"
#include "support/LogCapture.h"

namespace scandor {
namespace {

using test::callJava;

// Colours that tell position and channel apart.
cv::Mat patternBgr(int width, int height) {
    // Channel values wrap modulo 256 when stored as bytes, e.g. blue is c × 3 for c up to 999. The
    // three channels still follow different ramps, so a swapped channel or shifted pixel changes
    // the result.
    cv::Mat image(height, width, CV_8UC3);
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) image.at<cv::Vec3b>(r, c) = cv::Vec3b(c * 3, r * 5, (c + 2 * r) * 7);
    }
    return image;
}

class AndroidBitmapFrameTest : public test::JniTest {
protected:
    // Terminating handle 0 is harmless, so this also covers tests that never made a frame or were
    // refused.
    void TearDown() override {
        test::terminateBitmapFrame(env_, handle_);
        JniTest::TearDown();
    }

    const AndroidBitmapFrame* make(const cv::Mat& picture, const test::FrameOptions& options = {}) {
        handle_ = test::newBitmapFrame(env_, picture, options);
        return static_cast<const AndroidBitmapFrame*>(frameFromHandle(handle_));
    }

    // Region (0, 0, 1, 1) takes the whole bitmap; orientation defaults to 1.
    jlong fromBitmap(jobject bitmap, jint orientation = 1) {
        return Java_com_vorzent_hardware_camera_memory_BitmapCameraFrame_initializeNativeBitmapFrame(
            env_, nullptr, 0, bitmap, orientation, 0, 0, 1, 1);
    }

    static bool same(const cv::Mat& a, const cv::Mat& b) {
        return a.size() == b.size() && a.type() == b.type() && cv::norm(a, b, cv::NORM_INF) == 0;
    }

    jlong handle_ = 0;
};

TEST_F(AndroidBitmapFrameTest, AWholeBitmapBecomesAStillBgraFrameOfItsSize) {
    const cv::Mat bgr = patternBgr(1000, 800);
    const AndroidBitmapFrame* frame = make(bgr);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getSize(), cv::Size(1000, 800));
    EXPECT_EQ(frame->getOriginalSize(), cv::Size(1000, 800));
    EXPECT_EQ(frame->getRoi(), cv::Rect(0, 0, 1000, 800));
    EXPECT_EQ(frame->getYuvImage(), nullptr);
    EXPECT_TRUE(frame->isStillImage());
    EXPECT_TRUE(frame->isFocused());
    EXPECT_TRUE(frame->isCameraFocused());
    EXPECT_FALSE(frame->isCameraFocusing());
    EXPECT_FALSE(frame->hasNativeGrayscale());
    EXPECT_EQ(frame->getOrientation(), 0);

    cv::Mat bgra;
    cv::cvtColor(bgr, bgra, cv::COLOR_BGR2BGRA);
    EXPECT_TRUE(same(frame->getColorImage(), bgra));
    // The colour image is the BGRA buffer itself, not a copy of it.
    EXPECT_EQ(frame->getColorImage().data, frame->getBgraImage().data);
    EXPECT_TRUE(same(frame->getBgrImage(), bgr));
    // The expected grey uses integer weights 28, 151 and 77 for B, G and R. They sum to 256, so >>
    // 8 divides by 256. Pixel (0, 1) has B 3, G 0 and R 7, giving (84 + 539) >> 8 = 2.
    cv::Mat grey(800, 1000, CV_8UC1);
    for (int r = 0; r < 800; ++r) {
        for (int c = 0; c < 1000; ++c) {
            const cv::Vec3b p = bgr.at<cv::Vec3b>(r, c);
            grey.at<uint8_t>(r, c) = static_cast<uint8_t>((28 * p[0] + 151 * p[1] + 77 * p[2]) >> 8);
        }
    }
    EXPECT_TRUE(same(frame->getGrayscaleImage(), grey));
}

TEST_F(AndroidBitmapFrameTest, OnlyTheAlignedRegionIsCopiedWithItsOwnOrigin) {
    const cv::Mat bgr = patternBgr(1000, 800);
    test::FrameOptions options;
    options.region[0] = options.region[1] = 0.1f;
    options.region[2] = options.region[3] = 0.5f;
    const AndroidBitmapFrame* frame = make(bgr, options);
    ASSERT_NE(frame, nullptr);
    // The expected rectangle comes from the same helper. The frame holds only that rectangle, so
    // its roi starts at (0, 0) while its original size stays the bitmap's.
    const cv::Rect aligned = computeAlignedRoi(1000, 800, options.region, false);
    EXPECT_EQ(frame->getOriginalSize(), cv::Size(1000, 800));
    EXPECT_EQ(frame->getSize(), aligned.size());
    EXPECT_EQ(frame->getRoi(), cv::Rect(cv::Point(0, 0), aligned.size()));
    cv::Mat expected;
    cv::cvtColor(bgr(aligned), expected, cv::COLOR_BGR2BGRA);
    EXPECT_TRUE(same(frame->getBgraImage(), expected));
}

TEST_F(AndroidBitmapFrameTest, AnUnknownOrientationIsReadAsLandscapeRight) {
    test::LogCapture log;
    test::FrameOptions options;
    options.orientation = 7;
    // Code 7 is outside 0 to 3, so it falls back to 1 and logs two lines.
    EXPECT_EQ(make(patternBgr(64, 48), options)->getOrientation(), 1);
    EXPECT_TRUE(log.contains("Invalid orientation code: 7"));
    EXPECT_TRUE(log.contains("Will use landscape right"));
    // The first frame is ended before make overwrites handle_, so it is not leaked; TearDown ends
    // the second.
    test::terminateBitmapFrame(env_, handle_);
    options.orientation = 3;
    EXPECT_EQ(make(patternBgr(64, 48), options)->getOrientation(), 3);
}

TEST_F(AndroidBitmapFrameTest, TheFrameIsACopyThatLeavesTheBitmapUnlocked) {
    const cv::Mat bgr = patternBgr(64, 48);
    jobject bitmap = test::newRgbaBitmap(env_, bgr);
    handle_ = fromBitmap(bitmap);
    ASSERT_NE(handle_, 0);
    // A lock count of 0 shows the pixels were unlocked before the initializer returned.
    EXPECT_EQ(callJava(env_, bitmap, "getLockCount", "()I").i, 0);
    callJava(env_, bitmap, "recycle", "()V"); // the pixels are gone
    cv::Mat bgra;
    cv::cvtColor(bgr, bgra, cv::COLOR_BGR2BGRA);
    EXPECT_TRUE(same(frameFromHandle(handle_)->getBgraImage(), bgra));
}

TEST_F(AndroidBitmapFrameTest, BitmapsThatCannotBeReadAreRefusedAndLeftUnlocked) {
    const struct {
        const char* name;
        const char* config; // null: no bitmap
        bool recycled;
        const char* message;
    } cases[] = {
        {"no bitmap", nullptr, false, "Failed to obtain information about bitmap"},
        {"alpha 8", "ALPHA_8", false, "is not RGBA_8888"},
        {"RGB 565", "RGB_565", false, "is not RGBA_8888"},
        {"recycled", "ARGB_8888", true, "Failed to lock bitmap pixels!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::LogCapture log;
        // The case without a config passes a null bitmap.
        jobject bitmap = c.config ? test::newBitmap(env_, 64, 48, c.config) : nullptr;
        if (c.recycled) callJava(env_, bitmap, "recycle", "()V");
        EXPECT_EQ(fromBitmap(bitmap), 0);
        EXPECT_TRUE(log.contains(c.message));
        if (bitmap) {
            // Every refusal path, including a failed lock, must leave the lock count at 0.
            EXPECT_EQ(callJava(env_, bitmap, "getLockCount", "()I").i, 0);
        }
    }

    test::LogCapture log;
    // Half of 4 pixels, widened to a multiple of 8, then narrowed to fit: no width.
    jobject bitmap = test::newRgbaBitmap(env_, patternBgr(4, 4));
    EXPECT_EQ(Java_com_vorzent_hardware_camera_memory_BitmapCameraFrame_initializeNativeBitmapFrame(
                  env_, nullptr, 0, bitmap, 1, 0, 0, 0.5f, 0.5f),
              0);
    EXPECT_TRUE(log.contains("Scanning region holds no pixel"));
    EXPECT_EQ(callJava(env_, bitmap, "getLockCount", "()I").i, 0);
}

// Fields set in Java that no real bitmap has: the frame is refused before a
// byte past the pixels is read (a negative rowBytes reads as a stride of
// nearly 4 GiB).
TEST_F(AndroidBitmapFrameTest, ABitmapWhosePixelsDoNotHoldItsRowsIsRefused) {
    // handle_ is ended and reset in each case, so a frame that was wrongly accepted does not carry
    // into the next case.
    for (const test::BadBitmapFields& c : test::badBitmapFields()) {
        SCOPED_TRACE(c.name);
        test::LogCapture log;
        test::ForgedBitmap forged(env_, c.fields);
        handle_ = fromBitmap(forged.bitmap());
        EXPECT_EQ(handle_, 0);
        // Some forged fields are already rejected by the lock and the rest by the frame's own
        // check; exactly one message is expected either way. guardIntact requires the guard bytes
        // after the forged pixels to be unchanged.
        EXPECT_EQ(log.count(c.lockRefuses ? "Failed to lock bitmap pixels!" : "cannot be read as RGBA pixels"), 1u);
        EXPECT_TRUE(forged.guardIntact());
        EXPECT_EQ(callJava(env_, forged.bitmap(), "getLockCount", "()I").i, 0);
        test::terminateBitmapFrame(env_, handle_);
        handle_ = 0;
    }
}

// Rows farther apart than a row of pixels, as a real bitmap may have: the
// frame reads each row at its stride and nothing of the padding.
TEST_F(AndroidBitmapFrameTest, PaddedRowsAreReadAtTheirStride) {
    const cv::Mat bgr = patternBgr(16, 8);
    cv::Mat rgba;
    cv::cvtColor(bgr, rgba, cv::COLOR_BGR2RGBA);
    // A 16 × 8 forged bitmap with rows 76 bytes apart: 16 × 4 = 64 bytes of pixels plus 12 of
    // padding, 76 × 8 = 608 bytes in all.
    test::ForgedBitmap forged(env_, {16, 8, 76, 76 * 8});
    // Writes the RGBA rows into the forged memory at the 76-byte step and leaves the padding as it
    // was.
    rgba.copyTo(cv::Mat(8, 16, CV_8UC4, forged.pixels(), 76));
    handle_ = fromBitmap(forged.bitmap());
    ASSERT_NE(handle_, 0);
    cv::Mat bgra;
    cv::cvtColor(bgr, bgra, cv::COLOR_BGR2BGRA);
    EXPECT_TRUE(same(frameFromHandle(handle_)->getBgraImage(), bgra));
}

TEST_F(AndroidBitmapFrameTest, TerminatingAHandleOf0DoesNothing) {
    // Must return without touching any frame.
    Java_com_vorzent_hardware_camera_memory_BitmapCameraFrame_terminateNativeBitmapFrame(env_, nullptr, 0);
}

} // namespace
} // namespace scandor
