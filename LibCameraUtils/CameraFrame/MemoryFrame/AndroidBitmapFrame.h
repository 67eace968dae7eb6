#pragma once

#include <jni.h>

#include <cstddef>
#include <cstdint>

#include <opencv2/core.hpp>

#include "LibCameraUtils/CameraFrame/MemoryFrame/AndroidStillFrame.h"

namespace scandor {

// A still frame copied from the scanning region of an RGBA_8888 bitmap and
// converted to BGRA; the bitmap is free again once the frame is made. Grey
// and BGR images are made on first use.
class AndroidBitmapFrame final : public AndroidStillFrame {
public:
    // From the pixels of a width x height RGBA bitmap whose rows lie stride
    // bytes apart. Null, after a log line, when the region holds no pixel or
    // there is no memory for the copy. An orientation outside 0 to 3 is
    // logged and read as 1.
    static AndroidBitmapFrame* create(NativeFrameSupport* support, const uint8_t* rgba, int width, int height,
                                      size_t stride, int32_t orientation, const float region[4]);
    // From a Java bitmap, locked only while it is copied. Anything but a
    // readable RGBA_8888 bitmap is refused (null, logged, the bitmap unlocked).
    static AndroidBitmapFrame* create(JNIEnv* env, NativeFrameSupport* support, jobject bitmap, int32_t orientation,
                                      const float region[4]);

    cv::Size getSize() const override { return bgraImage_.size(); }
    cv::Size getOriginalSize() const override { return sourceSize_; }
    const cv::Mat& getBgrImage() const override;
    const cv::Mat& getBgraImage() const override { return bgraImage_; }
    const cv::Mat& getColorImage() const override { return bgraImage_; }
    const cv::Mat& getGrayscaleImage() const override;
    bool hasNativeGrayscale() const override { return false; }
    int getOrientation() const override { return orientation_; }
    const cv::Mat* getYuvImage() const override { return nullptr; }
    cv::Rect getRoi() const override { return roi_; }

private:
    AndroidBitmapFrame(NativeFrameSupport* support, int32_t orientation, cv::Size sourceSize);

    cv::Mat bgraImage_;
    mutable cv::Mat bgrImage_;
    mutable cv::Mat grayscaleImage_;
    int32_t orientation_;
    cv::Size sourceSize_;
    cv::Rect roi_; // the copy's own coordinates
};

} // namespace scandor
