/*
 * Checks that a Camera2 frame built through JNI from separate Y, U and V plane buffers ends up as
 * one NV21 image whatever the plane layout, and that bad input is refused. The fixture's make
 * wraps the test-owned plane memory in direct buffers and passes sizes, strides and options to the
 * native constructor, which returns a handle. camera2 turns that handle back into the frame, and
 * terminate must follow every nonzero handle. Only the in-place NV21 layout keeps global
 * references to the buffers, so its memory must outlive the frame. Refusals are checked through
 * the logged message and the absence of new global references.
 */
#include "LibCameraUtils/CameraFrame/AndroidCamera2Frame.h"

#include <array>
#include <functional>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include "com_vorzent_hardware_camera_camera2_frame_Camera2Frame.h"
#include "support/CameraPlanes.h"
#include "support/JniCallCounter.h"
#include "support/JniCameraFrames.h"
#include "support/Jvm.h"
#include "support/LogCapture.h"

namespace scandor {
namespace {

using test::CameraPlanes;
using test::PLANE_U;
using test::PLANE_V;
using test::PLANE_Y;
using test::PlaneLayout;

// Builds a grey ramp where each pixel is (c × 9 + r × 4) & 0xFF, e.g. 22 at row 1, column 2, so
// pixels differ along both axes and a misplaced row or column shows; the shared test helper then
// turns it into NV21.
cv::Mat nv21Picture(int width, int height) {
    cv::Mat grey(height, width, CV_8UC1);
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) grey.at<uint8_t>(r, c) = static_cast<uint8_t>((c * 9 + r * 4) & 0xFF);
    }
    return test::nv21FromGrey(grey);
}

// Exact equality of two images. Size and type are compared first because cv::norm on two arrays
// requires them to match and throws otherwise; a maximum absolute difference of 0 then means every
// byte is equal.
bool same(const cv::Mat& a, const cv::Mat& b) {
    return a.size() == b.size() && a.type() == b.type() && cv::norm(a, b, cv::NORM_INF) == 0;
}

class AndroidCamera2FrameTest : public test::JniTest {
protected:
    // Wraps the planes' memory in new direct buffers on each call; the returned handle is 0 when
    // the native side refuses the frame.
    jlong make(CameraPlanes& planes, int width, int height, const test::FrameOptions& options = {}) {
        return test::newCamera2Frame(env_, width, height, test::directBuffers(env_, planes), planes, options);
    }
    void terminate(jlong handle) { test::terminateCamera2Frame(env_, handle); }
    // The cast holds only for handles made by make, which builds an AndroidCamera2Frame.
    static const AndroidCamera2Frame* camera2(jlong handle) {
        return static_cast<const AndroidCamera2Frame*>(frameFromHandle(handle));
    }
};

// Planes that already are NV21 in memory are used in place; every other
// layout is copied into NV21 with V first.
TEST_F(AndroidCamera2FrameTest, EveryLayoutGivesTheSameNv21Frame) {
    const cv::Mat nv21 = nv21Picture(64, 48);
    cv::Mat bgra;
    // The expected colour image is the NV21 picture converted to BGRA, later cut to the same
    // region as the frame.
    cv::cvtColor(nv21, bgra, cv::COLOR_YUV2BGRA_NV21);
    test::FrameOptions options;
    // Region entries 0 and 2 act as x and width fractions: 0.25 × 64 = 16 and 0.5 × 64 = 32, which
    // gives the roi below; the expected roi keeps all 48 rows.
    options.region[0] = 0.25f;
    options.region[2] = 0.5f;
    const cv::Rect roi(16, 0, 32, 48);
    for (PlaneLayout layout : test::allPlaneLayouts()) {
        const std::string name = test::layoutName(layout);
        const bool inPlace = layout == PlaneLayout::Nv21InPlace;
        CameraPlanes planes = test::makeCameraPlanes(nv21, layout);
        // A new counter for each layout, so the global-reference counts below belong to this frame
        // alone.
        test::JniCallCounter calls(env_);
        const jlong handle = make(planes, 64, 48, options);
        ASSERT_NE(handle, 0) << name;
        const AndroidCamera2Frame* frame = camera2(handle);
        EXPECT_TRUE(same(*frame->getYuvImage(), nv21)) << name;
        EXPECT_EQ(frame->usesPlanesInPlace(), inPlace) << name;
        // Only the in-place frame's image points at the Y plane's memory; a copied frame owns its
        // own buffer.
        EXPECT_EQ(frame->getYuvImage()->data == planes.data(PLANE_Y), inPlace) << name;
        // An in-place frame pins the three plane buffers with one global reference each; a copying
        // frame takes none because it does not read the planes after construction.
        EXPECT_EQ(calls.newGlobalRef, inPlace ? 3 : 0) << name;
        EXPECT_EQ(frame->getRoi(), roi) << name;
        EXPECT_EQ(frame->getOriginalSize(), cv::Size(64, 48)) << name;
        // The first 48 rows of the NV21 image are the Y plane, so nv21(roi) is the expected grey
        // image.
        EXPECT_TRUE(same(frame->getGrayscaleImage(), nv21(roi))) << name;
        EXPECT_TRUE(same(frame->getColorImage(), bgra(roi))) << name;
        terminate(handle);
        // Terminating must release exactly the references the frame took, which is 0 for copies.
        EXPECT_EQ(calls.deleteGlobalRef, calls.newGlobalRef) << name;
    }
}

// A copied frame no longer needs the planes: Java may reuse them at once.
TEST_F(AndroidCamera2FrameTest, ACopiedFrameKeepsItsPixelsWhenThePlanesChange) {
    const cv::Mat nv21 = nv21Picture(32, 16);
    CameraPlanes planes = test::makeCameraPlanes(nv21, PlaneLayout::Planar);
    const jlong handle = make(planes, 32, 16);
    // Zeroing the planes after construction stands for Java handing the buffers to the next frame.
    std::fill(planes.memory.begin(), planes.memory.end(), 0);
    EXPECT_TRUE(same(*frameFromHandle(handle)->getYuvImage(), nv21));
    terminate(handle);
}

// Every size, stride and capacity comes from Java: a frame whose planes do
// not hold what their strides address is refused before a byte is read.
TEST_F(AndroidCamera2FrameTest, PlanesThatDoNotFitAreRefused) {
    const cv::Mat nv21 = nv21Picture(64, 48);
    struct Case {
        const char* name;
        PlaneLayout layout;
        std::function<void(CameraPlanes&, int& width, int& height)> change;
        const char* message;
    };
    // Each expected byte count matches rowStride × (rows − 1) + pixelStride × (samples − 1) + 1: Y
    // 64 × 47 + 63 + 1 = 3072, interleaved U 64 × 23 + 2 × 31 + 1 = 1535, planar V 32 × 23 + 31 +
    // 1 = 768. One byte less of capacity must be refused. For the huge stride only the start of
    // the message is matched, since 0x7FFFFFFF × 47 does not fit in 32 bits.
    const Case cases[] = {
        {"small Y plane", PlaneLayout::Nv21InPlace, [](CameraPlanes& p, int&, int&) { --p.capacity[PLANE_Y]; },
         "Y plane holds 3071 bytes, its strides need 3072"},
        {"small U plane", PlaneLayout::Nv21InPlace, [](CameraPlanes& p, int&, int&) { --p.capacity[PLANE_U]; },
         "U plane holds 1534 bytes, its strides need 1535"},
        {"small V plane", PlaneLayout::Planar, [](CameraPlanes& p, int&, int&) { --p.capacity[PLANE_V]; },
         "V plane holds 767 bytes, its strides need 768"},
        {"more rows than the planes hold", PlaneLayout::Nv21Apart, [](CameraPlanes&, int&, int& h) { h = 50; },
         "Y plane holds 3072 bytes, its strides need 3200"},
        {"Y pixel stride 0", PlaneLayout::Nv21Apart, [](CameraPlanes& p, int&, int&) { p.pixelStride[PLANE_Y] = 0; },
         "Y plane strides (row 64, pixel 0) do not fit 64 samples per row"},
        {"Y row shorter than the width", PlaneLayout::Nv21Apart,
         [](CameraPlanes& p, int&, int&) { p.rowStride[PLANE_Y] = 63; },
         "Y plane strides (row 63, pixel 1) do not fit 64 samples per row"},
        {"negative U pixel stride", PlaneLayout::Nv12, [](CameraPlanes& p, int&, int&) { p.pixelStride[PLANE_U] = -2; },
         "U plane strides (row 64, pixel -2) do not fit 32 samples per row"},
        {"V row stride 0", PlaneLayout::Planar, [](CameraPlanes& p, int&, int&) { p.rowStride[PLANE_V] = 0; },
         "V plane strides (row 0, pixel 1) do not fit 32 samples per row"},
        {"huge row stride", PlaneLayout::Nv21Apart,
         [](CameraPlanes& p, int&, int&) { p.rowStride[PLANE_Y] = 0x7FFFFFFF; }, "Y plane holds 3072 bytes"},
        {"odd width", PlaneLayout::Nv21Apart, [](CameraPlanes&, int& w, int&) { w = 63; },
         "Frame size 63x48 cannot be held as NV21"},
        {"odd height", PlaneLayout::Nv21Apart, [](CameraPlanes&, int&, int& h) { h = 47; },
         "Frame size 64x47 cannot be held as NV21"},
        {"no height", PlaneLayout::Nv21Apart, [](CameraPlanes&, int&, int& h) { h = 0; },
         "Frame size 64x0 cannot be held as NV21"},
    };
    for (const Case& c : cases) {
        CameraPlanes planes = test::makeCameraPlanes(nv21, c.layout);
        int width = 64;
        int height = 48;
        // The change may alter the planes or the size passed to the constructor, and the frame is
        // built from the changed values.
        c.change(planes, width, height);
        test::LogCapture log;
        test::JniCallCounter calls(env_);
        EXPECT_EQ(make(planes, width, height), 0) << c.name;
        EXPECT_EQ(log.count(c.message), 1u) << c.name;
        // A refused frame must not have created any global reference, even for the in-place
        // layout.
        EXPECT_EQ(calls.newGlobalRef, 0) << c.name;
    }
}

TEST_F(AndroidCamera2FrameTest, PlanesMustBeDirectBuffers) {
    const cv::Mat nv21 = nv21Picture(16, 8);
    CameraPlanes planes = test::makeCameraPlanes(nv21, PlaneLayout::Nv21InPlace);
    // ByteBuffer.allocate gives a heap buffer, which has no direct address for native code.
    jclass byteBuffer = env_->FindClass("java/nio/ByteBuffer");
    jobject heap = env_->CallStaticObjectMethod(
        byteBuffer, env_->GetStaticMethodID(byteBuffer, "allocate", "(I)Ljava/nio/ByteBuffer;"),
        static_cast<jint>(planes.memory.size()));
    ASSERT_FALSE(env_->ExceptionCheck());
    const struct {
        int plane;
        jobject replacement;
        const char* message;
    } cases[] = {
        {PLANE_Y, heap, "Y plane is not a direct buffer"},
        {PLANE_U, nullptr, "U plane is not a direct buffer"},
        {PLANE_V, heap, "V plane is not a direct buffer"},
    };
    for (const auto& c : cases) {
        // Fresh direct buffers for every case, with one plane swapped for a heap buffer or null.
        std::array<jobject, 3> buffers = test::directBuffers(env_, planes);
        buffers[c.plane] = c.replacement;
        test::LogCapture log;
        // Sizes and layout are valid here, so the refusal comes from the swapped buffer alone.
        EXPECT_EQ(test::newCamera2Frame(env_, 16, 8, buffers, planes), 0) << c.message;
        EXPECT_EQ(log.count(c.message), 1u);
    }
}

TEST_F(AndroidCamera2FrameTest, TheRegionIsCheckedAgainstTheFrame) {
    const cv::Mat nv21 = nv21Picture(64, 48);
    CameraPlanes planes = test::makeCameraPlanes(nv21, PlaneLayout::Nv21InPlace);
    test::FrameOptions options;
    options.region[3] = 0; // no height
    test::LogCapture log;
    test::JniCallCounter calls(env_);
    // A region with no height is refused, and no global reference is taken for the in-place
    // planes.
    EXPECT_EQ(make(planes, 64, 48, options), 0);
    EXPECT_EQ(log.count("does not lie inside the 64x48 frame"), 1u);
    EXPECT_EQ(calls.newGlobalRef, 0);
}

TEST_F(AndroidCamera2FrameTest, AHandleOfZeroIsPassedOver) {
    // Handle 0, the value a refused construction returns, must be accepted by terminate and by the
    // quality query, which answers -1.0.
    terminate(0);
    EXPECT_DOUBLE_EQ(
        Java_com_vorzent_hardware_camera_camera2_frame_Camera2Frame_nativeGetCamera2FrameQuality(env_, nullptr, 0),
        -1.0);
}

} // namespace
} // namespace scandor
