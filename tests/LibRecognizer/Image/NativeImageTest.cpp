/*
 * Exercises the JNI entry points behind the Java Image and ImageBuilder classes, which reach a
 * NativeImage through a jlong handle. Tests make images directly with new and handleOf, through
 * createJavaImage, or from camera1 byte arrays and camera2 plane buffers. Each image is then read
 * through the nativeGet functions, cloned, or copied into a bitmap, and freed with nativeDestruct.
 * The checks cover a direct pixel buffer that shares the image's memory and ends at its last
 * pixel, and region-of-interest edges refused when they lie outside the picture. They also cover
 * conversion to RGBA bitmaps with every lock released, global references held only while pixels
 * are borrowed from Java, and handle 0 reading as a closed image.
 */
#include "LibRecognizer/Image/NativeImage.h"

#include <array>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include "LibCameraUtils/JniUtils/JniArguments.h"
#include "com_vorzent_image_Image.h"
#include "com_vorzent_image_ImageBuilder.h"
#include "platform/AndroidBitmap.h"
#include "support/CameraPlanes.h"
#include "support/ForgedBitmap.h"
#include "support/JniCallCounter.h"
#include "support/JniCameraFrames.h"
#include "support/Jvm.h"
#include "support/LogCapture.h"

namespace scandor {
namespace {

using test::callJava;
using test::javaText;

constexpr float kWholeFrame[4] = {0, 0, 1, 1};

// A BGRA image whose pixels tell their position and channel apart.
cv::Mat patternBgra(int width, int height) {
    cv::Mat image(height, width, CV_8UC4);
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            // Each channel follows a different formula in row and column, so a swapped channel or
            // a shifted pixel shows up; alpha runs from 200 to 249 with the column.
            image.at<cv::Vec4b>(r, c) = cv::Vec4b(c * 3, r * 5, (c + r) * 7, 200 + (c % 50));
        }
    }
    return image;
}

cv::Mat patternGrey(int width, int height) {
    cv::Mat image(height, width, CV_8UC1);
    for (int r = 0; r < height; ++r) {
        // The cast wraps to 0..255, so values repeat but still vary along both axes.
        for (int c = 0; c < width; ++c) image.at<uint8_t>(r, c) = static_cast<uint8_t>(c * 7 + r * 13);
    }
    return image;
}

class NativeImageTest : public test::JniTest {
protected:
    // Converts between the NativeImage pointer and the jlong that Java holds; the JNI functions
    // take the same handle values.
    static NativeImage* imageOf(jlong handle) { return fromHandle<NativeImage>(handle); }
    static jlong handleOf(NativeImage* image) { return toHandle(image); }
    void destruct(jlong handle) { Java_com_vorzent_image_Image_nativeDestruct(env_, nullptr, handle); }

    jlong fromCamera1(int width, int height, const void* bytes, size_t length, int orientation = 0,
                      const float region[4] = kWholeFrame) {
        // A null bytes pointer passes a null array, so the builder's missing-data path can be
        // reached.
        jbyteArray array = bytes ? test::newJavaBytes(env_, bytes, length) : nullptr;
        return Java_com_vorzent_image_ImageBuilder_buildNativeImageFromCamera1Buffer(
            env_, nullptr, width, height, array, orientation, region[0], region[1], region[2], region[3]);
    }

    // Orientation is fixed at 0; each plane's direct buffer goes in Y, U, V order with its own row
    // and pixel strides.
    jlong fromCamera2(int width, int height, test::CameraPlanes& planes, const float region[4] = kWholeFrame) {
        const std::array<jobject, 3> buffers = test::directBuffers(env_, planes);
        using test::PLANE_U, test::PLANE_V, test::PLANE_Y;
        return Java_com_vorzent_image_ImageBuilder_buildNativeImageFromCamera2Image(
            env_, nullptr, width, height, 0, region[0], region[1], region[2], region[3], buffers[PLANE_Y],
            planes.rowStride[PLANE_Y], planes.pixelStride[PLANE_Y], buffers[PLANE_U], planes.rowStride[PLANE_U],
            planes.pixelStride[PLANE_U], buffers[PLANE_V], planes.rowStride[PLANE_V], planes.pixelStride[PLANE_V]);
    }

    std::vector<jint> roi(jlong handle) {
        jintArray array = env_->NewIntArray(4);
        Java_com_vorzent_image_Image_nativeGetRoi(env_, nullptr, handle, array);
        std::vector<jint> values(4);
        env_->GetIntArrayRegion(array, 0, 4, values.data());
        return values;
    }

    // A copy of the bitmap's pixels: RGBA for an ARGB_8888 bitmap, else its rows' bytes.
    cv::Mat pixelsOf(jobject bitmap) {
        // For a non-RGBA bitmap, the Mat is one byte per element and stride bytes wide, so padding
        // bytes are compared too. The clone is taken before the unlock so the copy outlives the
        // locked pixels.
        AndroidBitmapInfo info{};
        AndroidBitmap_getInfo(env_, bitmap, &info);
        void* pixels = nullptr;
        AndroidBitmap_lockPixels(env_, bitmap, &pixels);
        const bool rgba = info.format == ANDROID_BITMAP_FORMAT_RGBA_8888;
        cv::Mat copy = cv::Mat(static_cast<int>(info.height), static_cast<int>(rgba ? info.width : info.stride),
                               rgba ? CV_8UC4 : CV_8UC1, pixels, info.stride)
                           .clone();
        AndroidBitmap_unlockPixels(env_, bitmap);
        return copy;
    }

    // A Java-side counter on the test bitmap; 0 after a copy means every lock was paired with an
    // unlock.
    int lockCount(jobject bitmap) { return callJava(env_, bitmap, "getLockCount", "()I").i; }

    bool copyToBitmap(jlong handle, jobject bitmap) {
        return Java_com_vorzent_image_Image_nativeCopyPixelsToBitmap(env_, nullptr, handle, bitmap) == JNI_TRUE;
    }

    static bool same(const cv::Mat& a, const cv::Mat& b) {
        // Size and type are checked first because cv::norm needs matching arrays; an infinity norm
        // of 0 means every element is equal.
        return a.size() == b.size() && a.type() == b.type() && cv::norm(a, b, cv::NORM_INF) == 0;
    }
};

TEST_F(NativeImageTest, AnNv21ImageReportsItsPictureSizeAndTheWholeBuffer) {
    // 720 rows hold a 480-line NV21 picture: 480 luma rows plus 240 interleaved chroma rows (480 *
    // 3 / 2).
    cv::Mat nv21(720, 640, CV_8UC1, cv::Scalar(9));
    // The last argument is true for NV21 pixels in every test. Width and height report the 640x480
    // region, while the buffer spans all 640 * 720 bytes.
    const jlong handle = handleOf(new NativeImage(nv21, {0, 0, 640, 480}, ShowImageType::ORIGINAL, 0, "frame", true));
    EXPECT_EQ(Java_com_vorzent_image_Image_nativeGetWidth(env_, nullptr, handle), 640);
    EXPECT_EQ(Java_com_vorzent_image_Image_nativeGetHeight(env_, nullptr, handle), 480);
    EXPECT_EQ(Java_com_vorzent_image_Image_nativeGetImageFormat(env_, nullptr, handle), IMAGE_FORMAT_YUV_NV21);
    EXPECT_EQ(Java_com_vorzent_image_Image_nativeGetRowStride(env_, nullptr, handle), 640);
    EXPECT_EQ(javaText(env_, Java_com_vorzent_image_Image_nativeGetImageName(env_, nullptr, handle)), "frame");
    jobject buffer = Java_com_vorzent_image_Image_nativeGetPixelBuffer(env_, nullptr, handle);
    EXPECT_EQ(env_->GetDirectBufferCapacity(buffer), 640 * 720);
    // The address equals the Mat data, so Java sees the image's own memory rather than a copy.
    EXPECT_EQ(env_->GetDirectBufferAddress(buffer), nv21.data);
    destruct(handle);
}

// A view that ends at its parent's last row has no bytes after its own last
// pixel: the buffer must not reach past the parent's allocation.
TEST_F(NativeImageTest, ThePixelBufferEndsAtTheLastPixel) {
    const cv::Mat parent = patternBgra(100, 50);
    const struct {
        cv::Rect view;
        jlong capacity;
    } cases[] = {
        {{10, 20, 30, 30}, 29 * 400 + 30 * 4},
        {{0, 0, 100, 50}, 100 * 50 * 4},
        {{99, 49, 1, 1}, 4},
    };
    for (const auto& c : cases) {
        const cv::Mat view = parent(c.view);
        const jlong handle = handleOf(
            new NativeImage(view, {0, 0, view.cols, view.rows}, ShowImageType::DEBUG_DETECTION, 0, "view", false));
        jobject buffer = Java_com_vorzent_image_Image_nativeGetPixelBuffer(env_, nullptr, handle);
        EXPECT_EQ(env_->GetDirectBufferCapacity(buffer), c.capacity);
        EXPECT_EQ(env_->GetDirectBufferAddress(buffer), view.data);
        EXPECT_EQ(Java_com_vorzent_image_Image_nativeGetRowStride(env_, nullptr, handle), 400);
        const auto* end = static_cast<const uint8_t*>(env_->GetDirectBufferAddress(buffer)) + c.capacity;
        // A capacity of rows * stride would run past dataend for views that touch the parent's
        // last row.
        EXPECT_LE(end, parent.dataend);
        destruct(handle);
    }
}

TEST_F(NativeImageTest, TheRegionOfInterestGoesToJavaAsEdges) {
    const jlong handle =
        handleOf(new NativeImage(cv::Mat(720, 640, CV_8UC1), {0, 0, 640, 480}, ShowImageType::ORIGINAL, 0, "", true));
    // Java passes edges; right and bottom are exclusive, so (10,20,110,220) becomes Rect(10, 20,
    // 100, 200).
    Java_com_vorzent_image_Image_nativeSetRoi(env_, nullptr, handle, 10, 20, 110, 220);
    EXPECT_EQ(roi(handle), (std::vector<jint>{10, 20, 110, 220}));
    EXPECT_EQ(imageOf(handle)->roi_, cv::Rect(10, 20, 100, 200));
    destruct(handle);
}

// The region is cut out of the pixels by the copy and the clone: one from
// Java must lie inside the picture (for NV21, the Y plane).
TEST_F(NativeImageTest, ARegionOutsideThePictureIsRefused) {
    const struct {
        jint left, top, right, bottom;
    } cases[] = {
        {-1, 0, 10, 10},           {0, -1, 10, 10},     {0, 0, 641, 10},   {0, 0, 10, 481},
        {0, 0, 10, 720},           {5, 5, 5, 10},       {5, 5, 10, 5},     {10, 10, 5, 5},
        {INT_MIN, 0, INT_MAX, 10}, {0, 0, INT_MAX, 10}, {640, 0, 641, 10},
    };
    const jlong handle =
        handleOf(new NativeImage(cv::Mat(720, 640, CV_8UC1), {8, 8, 16, 16}, ShowImageType::ORIGINAL, 0, "", true));
    for (const auto& c : cases) {
        test::LogCapture log;
        Java_com_vorzent_image_Image_nativeSetRoi(env_, nullptr, handle, c.left, c.top, c.right, c.bottom);
        // A refused region leaves the previous one in place.
        EXPECT_EQ(imageOf(handle)->roi_, cv::Rect(8, 8, 16, 16))
            << c.left << " " << c.top << " " << c.right << " " << c.bottom;
        EXPECT_EQ(log.count("does not lie inside the 640x480 image"), 1u);
    }
    // Edges equal to the picture size are accepted because right and bottom are exclusive.
    Java_com_vorzent_image_Image_nativeSetRoi(env_, nullptr, handle, 0, 0, 640, 480);
    EXPECT_EQ(imageOf(handle)->roi_, cv::Rect(0, 0, 640, 480));
    destruct(handle);
}

TEST_F(NativeImageTest, TheRegionIsWrittenOnlyIntoFourInts) {
    const jlong handle =
        handleOf(new NativeImage(patternGrey(20, 10), {1, 2, 3, 4}, ShowImageType::ORIGINAL, 0, "", false));
    // A fresh Java int array is zero-filled. The vector below starts at -1, so reading zeros back
    // shows nativeGetRoi wrote nothing into the short array.
    jintArray three = env_->NewIntArray(3);
    test::LogCapture log;
    Java_com_vorzent_image_Image_nativeGetRoi(env_, nullptr, handle, three);
    Java_com_vorzent_image_Image_nativeGetRoi(env_, nullptr, handle, nullptr);
    // Both the too-short and the null array are only logged; no Java exception is left pending.
    EXPECT_FALSE(env_->ExceptionCheck());
    EXPECT_EQ(log.count("The region of interest needs an array of 4 ints"), 2u);
    std::vector<jint> untouched(3, -1);
    env_->GetIntArrayRegion(three, 0, 3, untouched.data());
    EXPECT_EQ(untouched, (std::vector<jint>{0, 0, 0}));
    // The region {1,2,3,4} as x, y, width, height reads back as edges 1, 2, 1+3 and 2+4.
    EXPECT_EQ(roi(handle), (std::vector<jint>{1, 2, 4, 6}));
    destruct(handle);
}

TEST_F(NativeImageTest, AnOrientationOutsideZeroToThreeBecomesPortrait) {
    // 96 bytes are the NV21 size of an 8x8 frame (8 * 8 * 3 / 2); the frame is built as 8x8 below.
    const std::vector<uint8_t> bytes(8 * 12, 0);
    const struct {
        jint code;
        jint stored;
        bool logged;
    } cases[] = {{3, 3, false}, {0, 0, false}, {7, 0, true}, {-1, 0, true}, {4, 0, true}};
    for (const auto& c : cases) {
        test::LogCapture log;
        const jlong handle = fromCamera1(8, 8, bytes.data(), bytes.size(), c.code);
        ASSERT_NE(handle, 0);
        EXPECT_EQ(Java_com_vorzent_image_Image_nativeGetImageOrientation(env_, nullptr, handle), c.stored);
        EXPECT_EQ(log.contains("Invalid orientation code: " + std::to_string(c.code)), c.logged) << c.code;
        EXPECT_EQ(log.contains("Will use portrait"), c.logged) << c.code;
        // Camera1 images are always of the ORIGINAL type, whatever the orientation.
        EXPECT_EQ(Java_com_vorzent_image_Image_nativeGetImageType(env_, nullptr, handle),
                  static_cast<jint>(ShowImageType::ORIGINAL));
        destruct(handle);
    }
}

TEST_F(NativeImageTest, AClonedColourImageOwnsItsRegion) {
    const cv::Mat source = patternBgra(64, 48);
    const jlong handle =
        handleOf(new NativeImage(source, {10, 10, 20, 30}, ShowImageType::SUCCESSFUL_SCAN, 2, "Success", false));
    const jlong clone = Java_com_vorzent_image_Image_nativeClone(env_, nullptr, handle);
    // The original is freed before the clone is read, to show the clone needs none of its memory.
    destruct(handle);
    const NativeImage* copy = imageOf(clone);
    EXPECT_EQ(copy->image_.size(), cv::Size(20, 30));
    // A colour clone keeps only the region's pixels, so its region restarts at the origin with the
    // same size.
    EXPECT_EQ(copy->roi_, cv::Rect(0, 0, 20, 30));
    EXPECT_TRUE(same(copy->image_, source(cv::Rect(10, 10, 20, 30))));
    EXPECT_NE(copy->image_.data, source.data);
    EXPECT_EQ(copy->type_, ShowImageType::SUCCESSFUL_SCAN);
    EXPECT_EQ(copy->orientation_, 2);
    EXPECT_EQ(copy->name_, "Success");
    // A 4-channel image not marked NV21 gets the BGRA format.
    EXPECT_EQ(copy->format_, IMAGE_FORMAT_BGRA_8888);
    destruct(clone);
}

TEST_F(NativeImageTest, AClonedNv21ImageCopiesTheWholeBuffer) {
    const cv::Mat nv21 = test::nv21FromGrey(patternGrey(64, 48));
    const jlong handle = handleOf(new NativeImage(nv21, {8, 4, 16, 20}, ShowImageType::ORIGINAL, 1, "", true));
    const jlong clone = Java_com_vorzent_image_Image_nativeClone(env_, nullptr, handle);
    destruct(handle);
    const NativeImage* copy = imageOf(clone);
    // Unlike a colour clone, an NV21 clone copies the full buffer and keeps the region unchanged.
    EXPECT_TRUE(same(copy->image_, nv21));
    EXPECT_NE(copy->image_.data, nv21.data);
    EXPECT_EQ(copy->roi_, cv::Rect(8, 4, 16, 20));
    EXPECT_EQ(copy->format_, IMAGE_FORMAT_YUV_NV21);
    destruct(clone);
}

TEST_F(NativeImageTest, TheRegionReachesTheBitmapAsRgba) {
    const cv::Mat bgra = patternBgra(64, 48);
    const cv::Mat grey = patternGrey(64, 48);
    const cv::Mat nv21 = test::nv21FromGrey(grey);
    cv::Mat nv21Rgba;
    // Expected pixels come from OpenCV's own conversions; NV21 is converted whole and then
    // cropped, because the chroma rows lie below the luma.
    cv::cvtColor(nv21, nv21Rgba, cv::COLOR_YUV2RGBA_NV21);
    cv::Mat bgraRgba, greyRgba;
    cv::cvtColor(bgra, bgraRgba, cv::COLOR_BGRA2RGBA);
    cv::cvtColor(grey, greyRgba, cv::COLOR_GRAY2RGBA);
    const struct {
        const char* name;
        cv::Mat pixels;
        bool nv21;
        cv::Rect roi;
        cv::Mat expected;
    } cases[] = {
        {"BGRA region", bgra, false, {10, 6, 24, 20}, bgraRgba(cv::Rect(10, 6, 24, 20))},
        {"grey region", grey, false, {0, 8, 40, 16}, greyRgba(cv::Rect(0, 8, 40, 16))},
        {"NV21 top-left quarter", nv21, true, {0, 0, 32, 24}, nv21Rgba(cv::Rect(0, 0, 32, 24))},
        {"NV21 whole", nv21, true, {0, 0, 64, 48}, nv21Rgba},
    };
    for (const auto& c : cases) {
        const jlong handle = handleOf(new NativeImage(c.pixels, c.roi, ShowImageType::ORIGINAL, 0, "", c.nv21));
        // Each bitmap is made exactly the region's size; other sizes are refused in the next test.
        jobject bitmap = test::newBitmap(env_, c.roi.width, c.roi.height, "ARGB_8888");
        EXPECT_TRUE(copyToBitmap(handle, bitmap)) << c.name;
        EXPECT_TRUE(same(pixelsOf(bitmap), c.expected)) << c.name;
        EXPECT_EQ(lockCount(bitmap), 0) << c.name;
        destruct(handle);
    }
    // The colours in the bitmap's byte order R, G, B, A.
    const jlong handle = handleOf(new NativeImage(bgra, {1, 2, 1, 1}, ShowImageType::ORIGINAL, 0, "", false));
    jobject pixel = test::newBitmap(env_, 1, 1, "ARGB_8888");
    ASSERT_TRUE(copyToBitmap(handle, pixel));
    const cv::Vec4b source = bgra.at<cv::Vec4b>(2, 1);
    // The pixel at x=1, y=2 is row 2, column 1 of the source; blue and red swap, while green and
    // alpha keep their places.
    EXPECT_EQ(pixelsOf(pixel).at<cv::Vec4b>(0, 0), cv::Vec4b(source[2], source[1], source[0], source[3]));
    destruct(handle);
}

// Nothing is written and false comes back when the bitmap cannot take the
// region as RGBA pixels.
TEST_F(NativeImageTest, ABitmapThatCannotTakeTheRegionIsLeftAlone) {
    const jlong bgra =
        handleOf(new NativeImage(patternBgra(64, 48), {0, 0, 32, 24}, ShowImageType::ORIGINAL, 0, "", false));
    // Holds the log from making the 3-channel image, so it does not count toward any case below.
    test::LogCapture quiet; // the 3-channel image is logged when made
    const jlong bgr = handleOf(new NativeImage(cv::Mat(24, 32, CV_8UC3, cv::Scalar(1, 2, 3)), {0, 0, 32, 24},
                                               ShowImageType::ORIGINAL, 0, "", false));
    const struct {
        const char* name;
        jlong image;
        jobject bitmap;
        const char* message;
    } cases[] = {
        {"larger bitmap", bgra, test::newBitmap(env_, 33, 24, "ARGB_8888"), "differs from the 32x24 region"},
        {"smaller bitmap", bgra, test::newBitmap(env_, 32, 23, "ARGB_8888"), "differs from the 32x24 region"},
        {"grey bitmap", bgra, test::newBitmap(env_, 32, 24, "ALPHA_8"), "Bitmap format 8 is not RGBA_8888"},
        {"565 bitmap", bgra, test::newBitmap(env_, 32, 24, "RGB_565"), "Bitmap format 4 is not RGBA_8888"},
        {"no bitmap", bgra, nullptr, "Failed to obtain information about bitmap"},
        {"3-channel image", bgr, test::newBitmap(env_, 32, 24, "ARGB_8888"), "cannot be copied into a bitmap"},
    };
    for (const auto& c : cases) {
        test::LogCapture log;
        // A snapshot before the call proves nothing was written; a null bitmap has nothing to
        // compare.
        const cv::Mat before = c.bitmap ? pixelsOf(c.bitmap) : cv::Mat();
        EXPECT_FALSE(copyToBitmap(c.image, c.bitmap)) << c.name;
        EXPECT_EQ(log.count(c.message), 1u) << c.name;
        if (c.bitmap) {
            EXPECT_TRUE(same(pixelsOf(c.bitmap), before)) << c.name;
            // The lock count shows the failure paths also unlock.
            EXPECT_EQ(lockCount(c.bitmap), 0) << c.name;
        }
    }
    destruct(bgra);
    destruct(bgr);
}

// Fields set in Java that no real bitmap has: false comes back before a byte
// past the pixels is written (a negative rowBytes reads as a stride of nearly
// 4 GiB; a one-row bitmap is written width x 4 bytes long).
TEST_F(NativeImageTest, ABitmapWhosePixelsDoNotHoldItsRowsIsNotWritten) {
    const cv::Mat bgra = patternBgra(16, 8);
    for (const test::BadBitmapFields& c : test::badBitmapFields()) {
        SCOPED_TRACE(c.name);
        const jlong handle =
            handleOf(new NativeImage(bgra, {0, 0, 16, c.fields.height}, ShowImageType::ORIGINAL, 0, "", false));
        test::ForgedBitmap forged(env_, c.fields);
        const std::vector<uint8_t> before = forged.memory();
        test::LogCapture log;
        EXPECT_FALSE(copyToBitmap(handle, forged.bitmap()));
        // Each forged case is refused either by the lock itself or by the check that the pixels
        // can hold the region as RGBA.
        EXPECT_EQ(log.count(c.lockRefuses ? "Failed to lock bitmap pixels!" : "cannot hold RGBA pixels"), 1u);
        // The whole forged memory is compared, so a write anywhere, padding included, fails the
        // test.
        EXPECT_TRUE(forged.memory() == before);
        EXPECT_EQ(lockCount(forged.bitmap()), 0);
        destruct(handle);
    }
}

// Rows farther apart than a row of pixels, as a real bitmap may have: each
// row is written at its stride and the padding is left as it was.
TEST_F(NativeImageTest, PaddedBitmapRowsAreWrittenAtTheirStride) {
    const cv::Mat bgra = patternBgra(16, 8);
    const jlong handle = handleOf(new NativeImage(bgra, {0, 0, 16, 8}, ShowImageType::ORIGINAL, 0, "", false));
    // 16 pixels * 4 bytes make 64 bytes per row, so a 76-byte stride leaves 12 padding bytes per
    // row, which the loop below checks.
    test::ForgedBitmap forged(env_, {16, 8, 76, 76 * 8});
    const std::vector<uint8_t> before = forged.memory();
    ASSERT_TRUE(copyToBitmap(handle, forged.bitmap()));
    cv::Mat expected;
    cv::cvtColor(bgra, expected, cv::COLOR_BGRA2RGBA);
    EXPECT_TRUE(same(cv::Mat(8, 16, CV_8UC4, forged.pixels(), 76), expected));
    for (size_t row = 0; row < 8; ++row) {
        for (size_t i = 64; i < 76; ++i) EXPECT_EQ(forged.memory()[row * 76 + i], before[row * 76 + i]) << row;
    }
    EXPECT_TRUE(forged.guardIntact());
    EXPECT_EQ(lockCount(forged.bitmap()), 0);
    destruct(handle);
}

TEST_F(NativeImageTest, JavaGetsAnImageFromTheBuilder) {
    const cv::Mat grey = patternGrey(40, 30);
    jobject image = createJavaImage(env_, grey, {4, 6, 8, 10}, ShowImageType::DEBUG_DETECTION, 1, "detection", false);
    ASSERT_EQ(test::javaClassName(env_, image), "com.vorzent.image.Image");
    EXPECT_EQ(callJava(env_, image, "getWidth", "()I").i, 40);
    EXPECT_EQ(callJava(env_, image, "getImageFormat", "()I").i, IMAGE_FORMAT_ALPHA_8);
    EXPECT_EQ(callJava(env_, image, "getImageType", "()I").i, static_cast<jint>(ShowImageType::DEBUG_DETECTION));
    EXPECT_EQ(callJava(env_, image, "getImageOrientation", "()I").i, 1);
    EXPECT_EQ(imageOf(callJava(env_, image, "getNativeContext", "()J").j)->image_.data, grey.data);
    // close is called so the Java object frees its native image.
    callJava(env_, image, "close", "()V");
}

TEST_F(NativeImageTest, AThreeChannelImageGetsNoFormat) {
    const struct {
        ShowImageType type;
        const char* typeName;
    } cases[] = {{ShowImageType::DEBUG_DETECTION, "DEBUG_DETECTION"}, {static_cast<ShowImageType>(9), "(null)"}};
    for (const auto& c : cases) {
        test::LogCapture log;
        jobject image = createJavaImage(env_, cv::Mat(4, 4, CV_8UC3), {0, 0, 4, 4}, c.type, 0, "marks", false);
        EXPECT_EQ(callJava(env_, image, "getImageFormat", "()I").i, IMAGE_FORMAT_NONE);
        EXPECT_EQ(
            log.count(std::string("Android bitmap does not support 3-channel image. Image name: marks, image type: ") +
                      c.typeName),
            1u);
        callJava(env_, image, "close", "()V");
    }
}

TEST_F(NativeImageTest, ACamera1ImagePinsThePreviewUntilDestroyed) {
    const cv::Mat nv21 = test::nv21FromGrey(patternGrey(32, 24));
    const std::vector<uint8_t> bytes(nv21.datastart, nv21.dataend);
    jbyteArray array = test::newJavaBytes(env_, bytes.data(), bytes.size());
    const float region[4] = {0.25f, 0.25f, 0.5f, 0.5f};
    test::JniCallCounter calls(env_);
    const jlong handle = Java_com_vorzent_image_ImageBuilder_buildNativeImageFromCamera1Buffer(
        env_, nullptr, 32, 24, array, 0, region[0], region[1], region[2], region[3]);
    ASSERT_NE(handle, 0);
    const NativeImage* image = imageOf(handle);
    EXPECT_TRUE(same(image->image_, nv21));
    EXPECT_EQ(image->format_, IMAGE_FORMAT_YUV_NV21);
    EXPECT_EQ(image->name_, "");
    // The fractions 0.25, 0.25, 0.5, 0.5 of the 32x24 frame give x 8, y 6, width 16, height 12.
    EXPECT_EQ(image->roi_, cv::Rect(8, 6, 16, 12));
    EXPECT_EQ(calls.newGlobalRef, 1);
    // The image only reads the preview: what is written into its pixels does
    // not go back into Java's array.
    imageOf(handle)->image_.setTo(0);
    destruct(handle);
    EXPECT_EQ(calls.deleteGlobalRef, 1);
    EXPECT_EQ(test::javaBytes(env_, array), bytes);
}

TEST_F(NativeImageTest, Camera1SizesAndRegionsFromJavaAreChecked) {
    // 4608 bytes are the NV21 size of 64x48: 64 * 48 luma bytes plus half as many chroma bytes.
    const std::vector<uint8_t> bytes(64 * 48 * 3 / 2, 0);
    const float nan = std::nanf("");
    const float whole[4] = {0, 0, 1, 1};
    const float empty[4] = {0.5f, 0.5f, 0.5f, 0};
    const float notANumber[4] = {nan, nan, nan, nan};
    const struct {
        const char* name;
        int width, height;
        size_t length;
        const float* region;
        const char* message;
    } cases[] = {
        {"odd width", 63, 48, bytes.size(), whole, "Frame size 63x48 cannot be held as NV21"},
        {"odd height", 64, 47, bytes.size(), whole, "Frame size 64x47 cannot be held as NV21"},
        {"zero", 0, 0, bytes.size(), whole, "Frame size 0x0 cannot be held as NV21"},
        {"negative", -64, 48, bytes.size(), whole, "Frame size -64x48 cannot be held as NV21"},
        {"huge", 65536, 65536, bytes.size(), whole, "Frame size 65536x65536 cannot be held as NV21"},
        {"short array", 64, 48, bytes.size() - 1, whole, "Frame data of 4607 bytes is shorter than the 4608 bytes"},
        {"no array", 64, 48, 0, whole, "No frame data"},
        {"empty region", 64, 48, bytes.size(), empty, "does not lie inside the 64x48 frame"},
        {"NaN region", 64, 48, bytes.size(), notANumber, "does not lie inside the 64x48 frame"},
    };
    for (const auto& c : cases) {
        test::LogCapture log;
        test::JniCallCounter calls(env_);
        EXPECT_EQ(fromCamera1(c.width, c.height, c.length ? bytes.data() : nullptr, c.length, 0, c.region), 0)
            << c.name;
        EXPECT_EQ(log.count(c.message), 1u) << c.name;
        // No global reference is taken on any failure, so each check runs before the array is
        // pinned.
        EXPECT_EQ(calls.newGlobalRef, 0) << c.name;
    }
}

TEST_F(NativeImageTest, Camera2PlanesBecomeOneNv21Image) {
    const cv::Mat nv21 = test::nv21FromGrey(patternGrey(64, 48));
    for (test::PlaneLayout layout : test::allPlaneLayouts()) {
        // Only the in-place layout lets the image use the Y plane's memory directly; all other
        // layouts are copied into a new NV21 buffer.
        const bool inPlace = layout == test::PlaneLayout::Nv21InPlace;
        test::CameraPlanes planes = test::makeCameraPlanes(nv21, layout);
        test::JniCallCounter calls(env_);
        const jlong handle = fromCamera2(64, 48, planes);
        ASSERT_NE(handle, 0) << test::layoutName(layout);
        const NativeImage* image = imageOf(handle);
        EXPECT_TRUE(same(image->image_, nv21)) << test::layoutName(layout);
        EXPECT_EQ(image->image_.data == planes.data(test::PLANE_Y), inPlace) << test::layoutName(layout);
        // In place, one global reference is held for each of the three plane buffers; copied
        // layouts hold none. Destroying the image releases as many as were taken.
        EXPECT_EQ(calls.newGlobalRef, inPlace ? 3 : 0) << test::layoutName(layout);
        destruct(handle);
        EXPECT_EQ(calls.deleteGlobalRef, calls.newGlobalRef) << test::layoutName(layout);
    }
}

// Handle 0 stands for a closed image: getters give 0 or null, clone gives 0, the bitmap copy
// fails, and setting the region or destroying the image does nothing.
TEST_F(NativeImageTest, ClosedImagesReadAsEmpty) {
    EXPECT_EQ(Java_com_vorzent_image_Image_nativeGetWidth(env_, nullptr, 0), 0);
    EXPECT_EQ(Java_com_vorzent_image_Image_nativeGetPixelBuffer(env_, nullptr, 0), nullptr);
    EXPECT_EQ(Java_com_vorzent_image_Image_nativeClone(env_, nullptr, 0), 0);
    EXPECT_FALSE(copyToBitmap(0, test::newBitmap(env_, 4, 4, "ARGB_8888")));
    Java_com_vorzent_image_Image_nativeSetRoi(env_, nullptr, 0, 0, 0, 1, 1);
    destruct(0);
}

} // namespace
} // namespace scandor
