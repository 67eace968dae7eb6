/*
 * Tests the ImageFrame JNI constructor, which makes an AndroidFrame from a native image, and the
 * destructor that frees it. BGRA images are shared without copying and cut to their region. NV21
 * images offer their Y plane and their whole buffer, and single-channel images are coloured grey.
 * Every such frame reports itself as a focused still picture. Images it cannot use give no frame,
 * and destroying a frame leaves the image as it was. The fixture keeps the last handle and
 * destructs it at tear down, so the destructor must also accept zero.
 */
#include "LibRecognizer/CameraFrame/ImageFrame/AndroidImageFrame.h"

#include <memory>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include "LibCameraUtils/CameraFrame/NativeFrameSupport.h"
#include "LibRecognizer/Image/NativeImage.h"
#include "com_vorzent_image_ImageFrame.h"
#include "support/CameraPlanes.h"
#include "support/Jvm.h"
#include "support/LogCapture.h"

namespace scandor {
namespace {

// Random pixels make exact comparisons meaningful: a wrong offset or channel order would not match
// by chance.
cv::Mat pattern(int width, int height, int type) {
    cv::Mat image(height, width, type);
    cv::randu(image, 0, 256);
    return image;
}

class AndroidImageFrameTest : public test::JniTest {
protected:
    void TearDown() override {
        Java_com_vorzent_image_ImageFrame_nativeDestruct(env_, nullptr, handle_);
        JniTest::TearDown();
    }

    // The support and the image go to Java as handles; const_cast is needed only to form the image
    // handle. Returns null when the native constructor gives handle 0.
    const AndroidFrame* make(const NativeImage& image, NativeFrameSupport* support = nullptr) {
        handle_ = Java_com_vorzent_image_ImageFrame_nativeConstruct(env_, nullptr, toHandle(support),
                                                                    toHandle(const_cast<NativeImage*>(&image)));
        return frameFromHandle(handle_);
    }

    // Equal only when size, type and every pixel match exactly.
    static bool same(const cv::Mat& a, const cv::Mat& b) {
        return a.size() == b.size() && a.type() == b.type() && cv::norm(a, b, cv::NORM_INF) == 0;
    }

    jlong handle_ = 0;
};

TEST_F(AndroidImageFrameTest, ABgraImageIsSharedCutToItsRegion) {
    const cv::Mat pixels = pattern(640, 480, CV_8UC4);
    // The region is x 100, y 50, width 200, height 100 of a 640 x 480 image.
    const NativeImage image(pixels, {100, 50, 200, 100}, ShowImageType::ORIGINAL, 2, "image", false);
    const AndroidFrame* frame = make(image);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getSize(), cv::Size(200, 100));
    EXPECT_EQ(frame->getOriginalSize(), cv::Size(640, 480));
    EXPECT_EQ(frame->getColorImage().size(), cv::Size(200, 100));
    // Row 50 plus 100 pixels of four bytes each, that is 400 bytes into the row: the frame points
    // into the caller's pixels.
    EXPECT_EQ(frame->getColorImage().data, pixels.ptr(50) + 100 * 4); // no copy
    EXPECT_FALSE(frame->hasNativeGrayscale());
    EXPECT_EQ(frame->getYuvImage(), nullptr);
    EXPECT_EQ(frame->getOrientation(), 2);
    cv::Mat bgr;
    cv::cvtColor(pixels(cv::Rect(100, 50, 200, 100)), bgr, cv::COLOR_BGRA2BGR);
    EXPECT_TRUE(same(frame->getBgrImage(), bgr));
    EXPECT_EQ(frame->getGrayscaleImage().size(), cv::Size(200, 100));
}

TEST_F(AndroidImageFrameTest, AnNv21ImageOffersItsYPlaneAndTheWholeBuffer) {
    const cv::Mat grey = pattern(640, 480, CV_8UC1);
    // An NV21 buffer for 640 x 480 has 480 Y rows and 240 interleaved chroma rows, hence the 640 x
    // 720 size of the YUV image below.
    const cv::Mat nv21 = test::nv21FromGrey(grey);
    NativeImage image(nv21, {0, 0, 640, 480}, ShowImageType::ORIGINAL, 0, "frame", true);
    const AndroidFrame* frame = make(image);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getOriginalSize(), cv::Size(640, 480));
    EXPECT_TRUE(same(frame->getGrayscaleImage(), grey));
    // The grey image is the first 480 rows of the same buffer, not a copy.
    EXPECT_EQ(frame->getGrayscaleImage().data, nv21.data);
    ASSERT_NE(frame->getYuvImage(), nullptr);
    EXPECT_EQ(frame->getYuvImage()->data, nv21.data);
    EXPECT_EQ(frame->getYuvImage()->size(), cv::Size(640, 720));
    EXPECT_TRUE(frame->hasNativeGrayscale());

    // Images made later follow a region Java set on the image meanwhile.
    ASSERT_TRUE(image.setRoi(64, 32, 320, 272));
    // setRoi takes the left, top, right and bottom edges: 320 - 64 = 256 wide and 272 - 32 = 240
    // high.
    EXPECT_EQ(frame->getSize(), cv::Size(256, 240));
    EXPECT_EQ(frame->getRoi(), cv::Rect(64, 32, 256, 240));
    cv::Mat bgra;
    cv::cvtColor(nv21, bgra, cv::COLOR_YUV2BGRA_NV21);
    EXPECT_TRUE(same(frame->getColorImage(), bgra(cv::Rect(64, 32, 256, 240))));
}

TEST_F(AndroidImageFrameTest, AnAlpha8ImageIsColouredGrey) {
    const cv::Mat pixels = pattern(40, 30, CV_8UC1);
    const NativeImage image(pixels, {0, 0, 40, 30}, ShowImageType::ORIGINAL, 0, "grey", false);
    const AndroidFrame* frame = make(image);
    ASSERT_NE(frame, nullptr);
    const cv::Mat& colour = frame->getColorImage();
    ASSERT_EQ(colour.type(), CV_8UC4);
    for (int r = 0; r < 30; ++r) {
        for (int c = 0; c < 40; ++c) {
            const uint8_t v = pixels.at<uint8_t>(r, c);
            // Each grey value v becomes blue, green and red v with an opaque alpha of 255.
            ASSERT_EQ(colour.at<cv::Vec4b>(r, c), cv::Vec4b(v, v, v, 255));
        }
    }
    // The grey image is the caller's own single-channel data, not a converted copy.
    EXPECT_EQ(frame->getGrayscaleImage().data, pixels.data);
    EXPECT_TRUE(frame->hasNativeGrayscale());
}

TEST_F(AndroidImageFrameTest, EveryImageFrameIsAFocusedStillPicture) {
    NativeFrameSupport support(1.0); // no estimator, and a camera-view focus window that never opens
    const NativeImage image(pattern(40, 30, CV_8UC1), {0, 0, 40, 30}, ShowImageType::ORIGINAL, 0, "grey", false);
    const AndroidFrame* frame = make(image, &support);
    EXPECT_TRUE(frame->isStillImage());
    EXPECT_TRUE(frame->isFocused());
    EXPECT_TRUE(frame->isCameraFocused());
    EXPECT_FALSE(frame->isCameraFocusing());
}

TEST_F(AndroidImageFrameTest, ImagesWithNothingToReadGiveNoFrame) {
    test::LogCapture log;
    const NativeImage threeChannels(pattern(40, 30, CV_8UC3), {0, 0, 40, 30}, ShowImageType::ORIGINAL, 0, "x", false);
    // A three-channel image is refused.
    EXPECT_EQ(make(threeChannels), nullptr);
    const NativeImage outside(pattern(40, 30, CV_8UC1), {50, 50, 10, 10}, ShowImageType::ORIGINAL, 0, "x", false);
    // A region wholly outside the 40 x 30 image is refused.
    EXPECT_EQ(make(outside), nullptr);
    EXPECT_EQ(Java_com_vorzent_image_ImageFrame_nativeConstruct(env_, nullptr, 0, 0), 0);
    // Two of the three failures log the message; the call with a zero image handle logs none.
    EXPECT_EQ(log.count("cannot be recognised"), 2u);
}

TEST_F(AndroidImageFrameTest, DestroyingTheFrameLeavesTheImage) {
    const cv::Mat pixels = pattern(40, 30, CV_8UC4);
    const NativeImage image(pixels, {0, 0, 40, 30}, ShowImageType::ORIGINAL, 0, "image", false);
    // A BGR image is requested first so that the frame has derived data of its own to free.
    make(image)->getBgrImage();
    Java_com_vorzent_image_ImageFrame_nativeDestruct(env_, nullptr, handle_);
    handle_ = 0;
    // Destroying the frame leaves the image's pixel pointer and region untouched.
    EXPECT_EQ(image.image_.data, pixels.data);
    EXPECT_EQ(image.roi_, cv::Rect(0, 0, 40, 30));
    // A zero handle is ignored.
    Java_com_vorzent_image_ImageFrame_nativeDestruct(env_, nullptr, 0);
}

} // namespace
} // namespace scandor
