#pragma once

#include <jni.h>

#include <opencv2/core.hpp>

#include "LibCameraUtils/CameraFrame/MemoryFrame/AndroidStillFrame.h"

namespace scandor {

class NativeImage;

// A still frame over an image the library holds (the native side of a Java
// Image), sharing its pixels. The Java Image must stay open until the frame
// is closed. Region and orientation are read from the image on each call;
// grey and BGRA images of an alpha-8 or BGRA image are cut to its region
// when the frame is made, those of an NV21 image when first asked for.
class AndroidImageFrame final : public AndroidStillFrame {
public:
    // Null, after a log line, for an image of no known format or with an
    // empty region: the recognizers would have no picture to read.
    static AndroidImageFrame* create(NativeFrameSupport* support, const NativeImage* image);

    cv::Size getSize() const override;
    cv::Size getOriginalSize() const override;
    const cv::Mat& getBgrImage() const override;
    const cv::Mat& getBgraImage() const override;
    // BGRA when there is one, else BGR when made, else a new BGRA image.
    const cv::Mat& getColorImage() const override;
    const cv::Mat& getGrayscaleImage() const override;
    bool hasNativeGrayscale() const override;
    int getOrientation() const override;
    const cv::Mat* getYuvImage() const override;
    cv::Rect getRoi() const override;

private:
    AndroidImageFrame(NativeFrameSupport* support, const NativeImage* image);

    // The image converted with the code, once: the whole NV21 image, cut to
    // the region afterwards; else the image as the frame holds it.
    const cv::Mat& convertOnce(cv::Mat& target, const cv::Mat& source, int code) const;

    const NativeImage* nativeImage_;
    cv::Mat yuvImage_;
    mutable cv::Mat bgraImage_;
    mutable cv::Mat bgrImage_;
    mutable cv::Mat grayscaleImage_;
};

} // namespace scandor
