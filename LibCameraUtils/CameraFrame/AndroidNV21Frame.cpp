/*
 * Derives the grey and colour images of an NV21 frame lazily; each is kept once made and is cut to
 * the region of interest.
 */
#include "LibCameraUtils/CameraFrame/AndroidNV21Frame.h"

#include <opencv2/imgproc.hpp>

#include "LibCameraUtils/CameraFrame/Nv21Layout.h"
#include "core-utils/CoreUtils/Log.h"

namespace scandor {

const cv::Mat& AndroidNV21Frame::convertOnce(cv::Mat& image, int code) const {
    if (!image.empty()) return image;
    try {
        cv::Mat whole;
        // The whole frame is converted because the chroma rows sit below the luma, so a cut of the
        // NV21 matrix would not be NV21. The ROI view shares the buffer of the whole result.
        cv::cvtColor(yuvImage_, whole, code);
        image = whole(roi_);
    } catch (const cv::Exception&) {
        SCANDOR_LOG(LOG_ERROR, "Failed to convert a %dx%d NV21 frame", yuvImage_.cols, yuvImage_.rows);
        // The image is left empty, so the next call tries again.
        image.release();
    }
    return image;
}

const cv::Mat& AndroidNV21Frame::getBgrImage() const {
    return convertOnce(bgrImage_, cv::COLOR_YUV2BGR_NV21);
}

const cv::Mat& AndroidNV21Frame::getBgraImage() const {
    return convertOnce(bgraImage_, cv::COLOR_YUV2BGRA_NV21);
}

const cv::Mat& AndroidNV21Frame::getColorImage() const {
    if (!bgraImage_.empty()) return bgraImage_;
    if (!bgrImage_.empty()) return bgrImage_;
    // Reusing either colour image spares a second full conversion.
    return getBgraImage();
}

const cv::Mat& AndroidNV21Frame::getGrayscaleImage() const {
    // The Y plane is cut to the region with no conversion, so the grey image needs no new pixels.
    if (grayscaleImage_.empty()) grayscaleImage_ = nv21LumaView(yuvImage_)(roi_);
    return grayscaleImage_;
}

} // namespace scandor
