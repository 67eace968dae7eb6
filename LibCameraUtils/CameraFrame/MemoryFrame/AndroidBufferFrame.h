#pragma once

#include <jni.h>

#include <cstdint>

#include <opencv2/core.hpp>

#include "LibCameraUtils/CameraFrame/MemoryFrame/AndroidStillFrame.h"

namespace scandor {

// Colour formats of video decoder output (Android media codec numbers).
enum DecoderColorFormat : int32_t {
    COLOR_FORMAT_YUV420_PLANAR = 19,
    COLOR_FORMAT_YUV420_SEMI_PLANAR = 21,
    COLOR_FORMAT_QCOM_SEMI_PLANAR = 0x7FA30C00,
    COLOR_FORMAT_QCOM_TILED_64X32 = 0x7FA30C03, // refused: tiled
    COLOR_FORMAT_QCOM_SEMI_PLANAR_32M = 0x7FA30C04,
};

// A still frame copied from one output buffer of a video decoder: height +
// height / 2 rows of width bytes, the Y plane first. Only the Y plane is
// read (the grey image, a view of the copy); the chroma rows are copied as
// they are. The buffer is free again once the frame is made.
class AndroidBufferFrame final : public AndroidStillFrame {
public:
    // From capacity bytes at data. The picture starts at offset, its rows lie
    // stride bytes apart (width for 0). Null, after a log line, for an
    // unsupported format, sizes that are not even and positive, a stride
    // below the width, rows that reach past the capacity, or a region that
    // holds no pixel. An orientation outside 0 to 3 is logged and read as 1.
    static AndroidBufferFrame* create(NativeFrameSupport* support, const uint8_t* data, int64_t capacity,
                                      int32_t colorFormat, int32_t offset, int width, int height, int stride,
                                      int32_t orientation, const float region[4]);

    cv::Size getSize() const override { return roi_.size(); }
    cv::Size getOriginalSize() const override { return sourceSize_; }
    // The frame has no colour: empty images.
    const cv::Mat& getBgrImage() const override { return bgrImage_; }
    const cv::Mat& getBgraImage() const override { return bgraImage_; }
    const cv::Mat& getColorImage() const override { return bgraImage_; }
    const cv::Mat& getGrayscaleImage() const override { return grayscaleImage_; }
    bool hasNativeGrayscale() const override { return true; }
    int getOrientation() const override { return orientation_; }
    const cv::Mat* getYuvImage() const override { return &yuvImage_; }
    cv::Rect getRoi() const override { return roi_; }

private:
    AndroidBufferFrame(NativeFrameSupport* support, int32_t orientation, cv::Size sourceSize);

    const cv::Mat bgraImage_;
    const cv::Mat bgrImage_;
    cv::Mat grayscaleImage_;
    cv::Mat yuvImage_; // continuous
    int32_t orientation_;
    cv::Size sourceSize_;
    cv::Rect roi_;
};

} // namespace scandor
