/*
 * Tests the frame built from a preview byte array through the JNI entry points. The tests cover a
 * whole frame and one cut to a region, the focus flags, and the checks on sizes, arrays and
 * regions made before any global reference is taken. They also show that closing a frame leaves
 * the Java array's bytes alone and that a zero handle is passed over. Frames are made and closed
 * with the test helpers.
 */
#include "LibCameraUtils/CameraFrame/AndroidCamera1Frame.h"

#include <cmath>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include "com_vorzent_hardware_camera_camera1_frame_Camera1PreviewFrame.h"
#include "core-utils/MVToolset/ImageProcessing.h"
#include "support/CameraPlanes.h"
#include "support/JniCallCounter.h"
#include "support/JniCameraFrames.h"
#include "support/Jvm.h"
#include "support/LogCapture.h"

namespace scandor {
namespace {

cv::Mat gradient(int width, int height) {
    cv::Mat grey(height, width, CV_8UC1);
    for (int r = 0; r < height; ++r) {
        // The value (3c + 5r) mod 256 changes along both axes, so a wrong offset or stride shows
        // up in the comparisons; at (1, 1) it is 8.
        for (int c = 0; c < width; ++c) grey.at<uint8_t>(r, c) = static_cast<uint8_t>((c * 3 + r * 5) & 0xFF);
    }
    return grey;
}

bool same(const cv::Mat& a, const cv::Mat& b) {
    // NORM_INF is the largest absolute difference, so zero means every pixel matches; size and
    // type are compared first because norm needs them equal.
    return a.size() == b.size() && a.type() == b.type() && cv::norm(a, b, cv::NORM_INF) == 0;
}

class AndroidCamera1FrameTest : public test::JniTest {
protected:
    void terminate(jlong handle) { test::terminateCamera1Frame(env_, handle); }
};

TEST_F(AndroidCamera1FrameTest, AWholeFrameIsUsedAsItIs) {
    const cv::Mat nv21 = test::nv21FromGrey(gradient(1280, 720));
    jbyteArray array = test::newJavaBytes(env_, nv21.data, nv21.total());
    const jlong handle = test::newCamera1Frame(env_, 1280, 720, array);
    ASSERT_NE(handle, 0);
    const AndroidFrame* frame = frameFromHandle(handle);
    EXPECT_EQ(frame->getRoi(), cv::Rect(0, 0, 1280, 720));
    EXPECT_EQ(frame->getSize(), cv::Size(1280, 720));
    EXPECT_EQ(frame->getOriginalSize(), cv::Size(1280, 720));
    ASSERT_NE(frame->getYuvImage(), nullptr);
    EXPECT_TRUE(same(*frame->getYuvImage(), nv21));
    // The grey image is the Y plane in the frame's own buffer.
    const cv::Mat& grey = frame->getGrayscaleImage();
    EXPECT_EQ(grey.size(), cv::Size(1280, 720));
    EXPECT_EQ(grey.data, frame->getYuvImage()->data);
    // NV21 holds the Y plane in its first height rows, followed by height / 2 rows of interleaved
    // VU.
    EXPECT_TRUE(same(grey, nv21.rowRange(0, 720)));
    EXPECT_FALSE(frame->isStillImage());
    EXPECT_TRUE(frame->hasNativeGrayscale());
    terminate(handle);
}

TEST_F(AndroidCamera1FrameTest, TheImagesAreCutToTheRegion) {
    const cv::Mat nv21 = test::nv21FromGrey(gradient(640, 480));
    test::FrameOptions options;
    const float region[4] = {0.1f, 0.2f, 0.5f, 0.4f};
    std::copy(region, region + 4, options.region);
    // The 720 rows are those of the NV21 buffer, 480 * 3 / 2. The region 0.1, 0.2, 0.5, 0.4 of 640
    // x 480 gives x 64, y 96, width 320 and height 192.
    const cv::Rect roi = computeAlignedRoi(640, 720, region, true);
    ASSERT_EQ(roi, cv::Rect(64, 96, 320, 192));

    cv::Mat bgra, bgr;
    cv::cvtColor(nv21, bgra, cv::COLOR_YUV2BGRA_NV21);
    cv::cvtColor(nv21, bgr, cv::COLOR_YUV2BGR_NV21);
    const jlong first = test::newCamera1Frame(env_, nv21, options);
    const AndroidFrame* frame = frameFromHandle(first);
    EXPECT_EQ(frame->getRoi(), roi);
    EXPECT_EQ(frame->getSize(), roi.size());
    EXPECT_EQ(frame->getOriginalSize(), cv::Size(640, 480));
    // nv21(roi) lies wholly within the Y rows, since the region ends at row 288 of 480.
    EXPECT_TRUE(same(frame->getGrayscaleImage(), nv21(roi)));
    // A fresh frame's colour image is BGRA.
    const cv::Mat* colour = &frame->getColorImage();
    EXPECT_TRUE(same(*colour, bgra(roi)));
    EXPECT_EQ(colour, &frame->getBgraImage());
    EXPECT_TRUE(same(frame->getBgrImage(), bgr(roi)));
    terminate(first);

    // On this fresh frame BGR is asked for first, and the colour image is then that same BGR
    // image, so which form it takes depends on the first request.
    const jlong second = test::newCamera1Frame(env_, nv21, options);
    frame = frameFromHandle(second);
    const cv::Mat* bgrFirst = &frame->getBgrImage();
    EXPECT_EQ(&frame->getColorImage(), bgrFirst);
    EXPECT_EQ(frame->getColorImage().channels(), 3);
    terminate(second);
}

TEST_F(AndroidCamera1FrameTest, FocusFlagsAreTrueOnlyForOne) {
    const cv::Mat nv21(12, 8, CV_8UC1, cv::Scalar(0));
    const struct {
        jboolean focused, focusing;
        bool cameraFocused, cameraFocusing;
    } cases[] = {{1, 0, true, false}, {0, 1, false, true}, {2, 2, false, false}, {255, 1, false, true}};
    for (const auto& c : cases) {
        test::FrameOptions options;
        options.cameraFocused = c.focused;
        options.cameraFocusing = c.focusing;
        const jlong handle = test::newCamera1Frame(env_, nv21, options);
        EXPECT_EQ(frameFromHandle(handle)->isCameraFocused(), c.cameraFocused);
        EXPECT_EQ(frameFromHandle(handle)->isCameraFocusing(), c.cameraFocusing);
        terminate(handle);
    }
}

TEST_F(AndroidCamera1FrameTest, SizesAndRegionsFromJavaAreCheckedFirst) {
    // A 64 x 48 NV21 frame needs 64 * 48 * 3 / 2 = 4608 bytes; each case below changes one thing
    // in that valid frame.
    const std::vector<uint8_t> bytes(64 * 48 * 3 / 2, 7);
    const float nan = std::nanf("");
    const struct {
        const char* name;
        int width, height;
        size_t length;
        float region[4];
        const char* message;
    } cases[] = {
        {"odd width", 63, 48, bytes.size(), {0, 0, 1, 1}, "Frame size 63x48 cannot be held as NV21"},
        {"odd height", 64, 47, bytes.size(), {0, 0, 1, 1}, "Frame size 64x47 cannot be held as NV21"},
        {"one row", 64, 1, bytes.size(), {0, 0, 1, 1}, "Frame size 64x1 cannot be held as NV21"},
        {"no width", 0, 48, bytes.size(), {0, 0, 1, 1}, "Frame size 0x48 cannot be held as NV21"},
        {"larger than the array", 64, 50, bytes.size(), {0, 0, 1, 1}, "shorter than the 4800 bytes its size needs"},
        {"short array", 64, 48, bytes.size() - 1, {0, 0, 1, 1}, "Frame data of 4607 bytes is shorter"},
        {"no array", 64, 48, 0, {0, 0, 1, 1}, "No frame data"},
        {"NaN region", 64, 48, bytes.size(), {nan, 0, nan, nan}, "does not lie inside the 64x48 frame"},
        {"region of no height", 64, 48, bytes.size(), {0, 0.5f, 1, 0}, "does not lie inside the 64x48 frame"},
    };
    for (const auto& c : cases) {
        test::LogCapture log;
        test::JniCallCounter calls(env_);
        // A length of 0 passes a null array, the "No frame data" case.
        jbyteArray array = c.length ? test::newJavaBytes(env_, bytes.data(), c.length) : nullptr;
        test::FrameOptions options;
        std::copy(c.region, c.region + 4, options.region);
        EXPECT_EQ(test::newCamera1Frame(env_, c.width, c.height, array, options), 0) << c.name;
        // Each bad input logs its message exactly once, and the check fails before any global
        // reference to the array is taken.
        EXPECT_EQ(log.count(c.message), 1u) << c.name;
        EXPECT_EQ(calls.newGlobalRef, 0) << c.name;
    }
}

// The JVM may have handed the frame a copy of the array (HotSpot always
// does): closing the frame must not write that snapshot over what the app or
// camera put into the array since.
TEST_F(AndroidCamera1FrameTest, TerminateLetsGoOfTheArrayAndLeavesItsBytesAlone) {
    const cv::Mat nv21 = test::nv21FromGrey(gradient(32, 24));
    jbyteArray array = test::newJavaBytes(env_, nv21.data, nv21.total());
    test::JniCallCounter calls(env_);
    const jlong handle = test::newCamera1Frame(env_, 32, 24, array);
    // The frame holds the array through one global reference, which terminate drops.
    EXPECT_EQ(calls.newGlobalRef, 1);
    const std::vector<jbyte> next(nv21.total(), 0x5A);
    // These bytes are written after the frame is made, so a release that copied the frame's bytes
    // back would replace them with the gradient.
    env_->SetByteArrayRegion(array, 0, static_cast<jsize>(next.size()), next.data());
    terminate(handle);
    EXPECT_EQ(calls.deleteGlobalRef, 1);
    EXPECT_EQ(test::javaBytes(env_, array), std::vector<uint8_t>(nv21.total(), 0x5A));
}

TEST_F(AndroidCamera1FrameTest, AHandleOfZeroIsPassedOver) {
    terminate(0);
    // With a zero handle the quality call answers -1, and terminate(0) above returns without
    // failing.
    EXPECT_DOUBLE_EQ(Java_com_vorzent_hardware_camera_camera1_frame_Camera1PreviewFrame_nativeGetCamera1FrameQuality(
                         env_, nullptr, 0),
                     -1.0);
}

} // namespace
} // namespace scandor
