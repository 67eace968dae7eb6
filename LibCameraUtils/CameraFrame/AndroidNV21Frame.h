#pragma once

#include <opencv2/core.hpp>

#include "LibCameraUtils/CameraFrame/AndroidYUVFrame.h"

namespace scandor {

// A live camera frame held as one NV21 image with a checked region of
// interest. The grey image is a view of the Y plane; the colour images are
// converted from the whole frame on first use and cut to the region.
class AndroidNV21Frame : public AndroidYUVFrame {
public:
    cv::Size getSize() const override { return roi_.size(); }
    cv::Size getOriginalSize() const override { return sourceSize_; }
    const cv::Mat& getBgrImage() const override;
    const cv::Mat& getBgraImage() const override;
    // BGRA when made, else BGR when made, else a new BGRA image.
    const cv::Mat& getColorImage() const override;
    const cv::Mat& getGrayscaleImage() const override;
    const cv::Mat* getYuvImage() const override { return &yuvImage_; }
    cv::Rect getRoi() const override { return roi_; }

protected:
    AndroidNV21Frame(NativeFrameSupport* support, bool cameraFocused, bool cameraFocusing, int32_t orientation,
                     cv::Size sourceSize)
        : AndroidYUVFrame(support, cameraFocused, cameraFocusing, orientation), sourceSize_(sourceSize) {}

    mutable cv::Mat bgraImage_;
    mutable cv::Mat bgrImage_;
    // height + height / 2 rows of width bytes; even sizes only (checked
    // before the frame is made), as the conversions need.
    cv::Mat yuvImage_;
    mutable cv::Mat grayscaleImage_;
    // Inside the frame with a positive area (checked before the frame is made).
    cv::Rect roi_;
    cv::Size sourceSize_;

private:
    const cv::Mat& convertOnce(cv::Mat& image, int code) const;
};

} // namespace scandor
