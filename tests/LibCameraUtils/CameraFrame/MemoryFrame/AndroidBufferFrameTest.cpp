/*
 * Tests the frame built from a decoder's direct byte buffer holding a YUV 4:2:0 picture of kRows
 * rows. DecoderBuffer lays out that picture from an offset with a chosen row stride and knows the
 * packed picture the frame should copy. The fixture's make wraps its bytes in a direct ByteBuffer
 * and passes the format code, offset, size and stride to the native constructor. The frame copies
 * the rows, so the buffer may be reused at once, and it keeps only grey data cut to an aligned
 * region. Formats, layouts or buffers it cannot read are refused with a logged message; TearDown
 * terminates handle_.
 */
#include "LibCameraUtils/CameraFrame/MemoryFrame/AndroidBufferFrame.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "com_vorzent_hardware_camera_memory_BufferCameraFrame.h"
#include "core-utils/MVToolset/ImageProcessing.h"
#include "support/JniCameraFrames.h"
#include "support/Jvm.h"
#include "support/LogCapture.h"

namespace scandor {
namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
// A 4:2:0 buffer holds height rows of luma and half as many of chroma: 48 × 3 / 2 = 72 rows.
constexpr int kRows = kHeight * 3 / 2;

// A decoder buffer of rows stride bytes apart from offset on, every byte
// telling its row and column; padding bytes are 0xEE.
struct DecoderBuffer {
    DecoderBuffer(int offset, int stride, int64_t extra = 0) : offset(offset), stride(stride) {
        // Stride 0 means rows packed at the width.
        const int rowStep = stride == 0 ? kWidth : stride;
        // The buffer is just large enough for the last row's 64 bytes, plus extra, which may be
        // negative. With offset 3 and stride 66 that is 3 + 66 × 71 + 64 = 4753 bytes. Gaps and
        // padding keep 0xEE, and row values wrap modulo 256.
        bytes.assign(static_cast<size_t>(offset + rowStep * (kRows - 1) + kWidth + extra), 0xEE);
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kWidth; ++c) {
                const size_t at = static_cast<size_t>(offset + r * rowStep + c);
                if (at < bytes.size()) bytes[at] = static_cast<uint8_t>(r * 7 + c); // a short buffer stays short
            }
        }
    }
    // The picture as it should come out: rows of width bytes.
    cv::Mat picture() const {
        cv::Mat image(kRows, kWidth, CV_8UC1);
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kWidth; ++c) image.at<uint8_t>(r, c) = static_cast<uint8_t>(r * 7 + c);
        }
        return image;
    }

    int offset;
    int stride;
    std::vector<uint8_t> bytes;
};

class AndroidBufferFrameTest : public test::JniTest {
protected:
    void TearDown() override {
        test::terminateBufferFrame(env_, handle_);
        JniTest::TearDown();
    }

    jlong make(DecoderBuffer& buffer, jint format = 21, int width = kWidth, int height = kHeight,
               const test::FrameOptions& options = {}) {
        // The direct buffer points into buffer.bytes, so the DecoderBuffer must stay alive until
        // construction returns; the frame copies from it.
        jobject direct = env_->NewDirectByteBuffer(buffer.bytes.data(), static_cast<jlong>(buffer.bytes.size()));
        test::BufferLayout layout;
        layout.colorFormat = format;
        layout.offset = buffer.offset;
        layout.width = width;
        layout.height = height;
        layout.stride = buffer.stride;
        return test::newBufferFrame(env_, direct, layout, options);
    }

    const AndroidBufferFrame* frame() const { return static_cast<const AndroidBufferFrame*>(frameFromHandle(handle_)); }

    jlong handle_ = 0;
};

TEST_F(AndroidBufferFrameTest, TheFourListedFormatsAreReadAndTheOthersRefused) {
    const struct {
        jint format;
        bool accepted;
        const char* message;
    } cases[] = {
        {19, true, nullptr},
        {21, true, nullptr},
        {0x7FA30C00, true, nullptr},
        {0x7FA30C04, true, nullptr},
        {0x7FA30C03, false, "OMX_QCOM_COLOR_FormatYUV420PackedSemiPlanar64x32Tile2m8ka not implemented yet"},
        {20, false, "Unsupported frame format"},
    };
    // Refused formats return 0, and terminating 0 does nothing, so every case can end its handle
    // unconditionally.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        DecoderBuffer buffer(0, 0);
        test::LogCapture log;
        const jlong handle = make(buffer, c.format);
        EXPECT_EQ(handle != 0, c.accepted);
        if (c.message) {
            EXPECT_TRUE(log.contains(c.message));
            // The tiled format logs its own message as well as the generic one.
            EXPECT_TRUE(log.contains("Unsupported frame format"));
        }
        test::terminateBufferFrame(env_, handle);
    }
}

TEST_F(AndroidBufferFrameTest, RowsAreReadStrideApartFromTheOffsetAndCopied) {
    // Packed rows, a stride equal to the width, and a padded stride of 77, all starting 5 bytes
    // in.
    for (int stride : {0, kWidth, kWidth + 13}) {
        SCOPED_TRACE(stride);
        DecoderBuffer buffer(5, stride);
        handle_ = make(buffer);
        ASSERT_NE(handle_, 0);
        const cv::Mat expected = buffer.picture();
        std::memset(buffer.bytes.data(), 0, buffer.bytes.size()); // the decoder reuses its buffer
        ASSERT_NE(frame()->getYuvImage(), nullptr);
        EXPECT_EQ(cv::norm(*frame()->getYuvImage(), expected, cv::NORM_INF), 0);
        // The copy is packed whatever the source stride.
        EXPECT_TRUE(frame()->getYuvImage()->isContinuous());
        // The grey image is the first kHeight rows of the copied picture, the luma.
        EXPECT_EQ(cv::norm(frame()->getGrayscaleImage(), expected.rowRange(0, kHeight), cv::NORM_INF), 0);
        test::terminateBufferFrame(env_, handle_);
        handle_ = 0;
    }
}

TEST_F(AndroidBufferFrameTest, TheFrameIsGreyOnlyAndCutToItsRegion) {
    DecoderBuffer buffer(0, 0);
    test::FrameOptions options;
    options.region[0] = 0.25f;
    options.region[1] = 0.25f;
    options.region[2] = 0.5f;
    options.region[3] = 0.5f;
    options.orientation = 2;
    handle_ = make(buffer, 21, kWidth, kHeight, options);
    ASSERT_NE(handle_, 0);
    // The region is aligned over the whole 72-row buffer with the flag true, while the frame still
    // reports the original 64 × 48 size.
    const cv::Rect roi = computeAlignedRoi(kWidth, kRows, options.region, true);
    EXPECT_EQ(frame()->getRoi(), roi);
    EXPECT_EQ(frame()->getSize(), roi.size());
    EXPECT_EQ(frame()->getGrayscaleImage().size(), roi.size());
    EXPECT_EQ(frame()->getOriginalSize(), cv::Size(kWidth, kHeight));
    // Decoder buffers give no colour images.
    EXPECT_TRUE(frame()->getBgraImage().empty());
    EXPECT_TRUE(frame()->getBgrImage().empty());
    EXPECT_TRUE(frame()->getColorImage().empty());
    EXPECT_TRUE(frame()->hasNativeGrayscale());
    EXPECT_TRUE(frame()->isStillImage());
    EXPECT_TRUE(frame()->isFocused());
    EXPECT_EQ(frame()->getOrientation(), 2);
    EXPECT_EQ(Java_com_vorzent_hardware_camera_memory_BufferCameraFrame_getNativeBufferFrameQuality(env_, nullptr,
                                                                                                   handle_),
              -1.0); // no frame support: no estimate
}

TEST_F(AndroidBufferFrameTest, LayoutsThatDoNotFitTheBufferAreRefused) {
    const struct {
        const char* name;
        int offset;
        int stride;
        int64_t extra; // bytes beyond the last row's last byte (negative: missing)
        int width;
        int height;
        const char* message;
    } cases[] = {
        {"exact fit", 3, kWidth + 2, 0, kWidth, kHeight, nullptr},
        {"one byte short", 3, kWidth + 2, -1, kWidth, kHeight, "too short"},
        {"stride below the width", 0, kWidth - 2, 0, kWidth, kHeight, "does not fit rows"},
        {"negative stride", 0, -kWidth, 0, kWidth, kHeight, "does not fit rows"},
        {"odd height", 0, 0, 0, kWidth, kHeight - 1, "positive and even"},
        {"no width", 0, 0, 0, 0, kHeight, "positive and even"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The bytes are laid out with a positive stride (the width when the case's stride is 0 or
        // negative), then the layout's stride is replaced. The refusal therefore comes from the
        // layout passed to the constructor and not from the bytes.
        DecoderBuffer buffer(c.offset, c.stride > 0 ? c.stride : kWidth, c.extra);
        buffer.stride = c.stride;
        test::LogCapture log;
        const jlong handle = make(buffer, 21, c.width, c.height);
        // Only the exact fit is accepted. At 4753 bytes the last row needs just width bytes, not a
        // full stride, and at 4752 the buffer is too short.
        EXPECT_EQ(handle != 0, c.message == nullptr);
        if (c.message) {
            EXPECT_TRUE(log.contains(c.message));
        }
        test::terminateBufferFrame(env_, handle);
    }

    DecoderBuffer buffer(0, 0);
    buffer.offset = -1; // as Java may pass it
    test::LogCapture log;
    EXPECT_EQ(make(buffer), 0);
    // A negative offset is refused with the rows message.
    EXPECT_TRUE(log.contains("does not fit rows"));
}

TEST_F(AndroidBufferFrameTest, ABufferWithoutAnAddressIsRefused) {
    test::LogCapture log;
    jclass byteBuffer = env_->FindClass("java/nio/ByteBuffer");
    // A heap ByteBuffer has no direct address and null has none either, so both are refused with
    // the same message.
    jobject heap = env_->CallStaticObjectMethod(byteBuffer, env_->GetStaticMethodID(byteBuffer, "allocate",
                                                                                     "(I)Ljava/nio/ByteBuffer;"),
                                                kWidth * kRows);
    ASSERT_FALSE(env_->ExceptionCheck());
    test::BufferLayout layout;
    layout.width = kWidth;
    layout.height = kHeight;
    // The layout's width and height are valid, so only the buffer itself is at fault.
    EXPECT_EQ(test::newBufferFrame(env_, heap, layout), 0);
    EXPECT_EQ(test::newBufferFrame(env_, nullptr, layout), 0);
    EXPECT_EQ(log.count("Failed to get buffer pixels!"), 2u);
}

TEST_F(AndroidBufferFrameTest, AnUnknownOrientationIsReadAsLandscapeRight) {
    DecoderBuffer buffer(0, 0);
    test::FrameOptions options;
    // −1 is outside 0 to 3 and becomes 1, with two log lines.
    options.orientation = -1;
    test::LogCapture log;
    handle_ = make(buffer, 21, kWidth, kHeight, options);
    EXPECT_EQ(frame()->getOrientation(), 1);
    EXPECT_TRUE(log.contains("Invalid orientation code: -1"));
    EXPECT_TRUE(log.contains("Will use landscape right"));
    // Both JNI entry points accept handle 0, and the quality query answers −1.0.
    Java_com_vorzent_hardware_camera_memory_BufferCameraFrame_terminateNativeBufferFrame(env_, nullptr, 0);
    EXPECT_EQ(Java_com_vorzent_hardware_camera_memory_BufferCameraFrame_getNativeBufferFrameQuality(env_, nullptr, 0),
              -1.0);
}

} // namespace
} // namespace scandor
