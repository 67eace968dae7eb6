/*
 * Wraps a NativeImage as a recognition frame without copying its pixels at creation. create
 * rejects images the recognizers cannot read and keeps the one plane its format supplies as a
 * cv::Mat. The getters that follow make the other colour forms on first request and cache them in
 * mutable members, so every later call returns the same Mat. Region, size and orientation are read
 * from the NativeImage on each call, so it must outlive the frame.
 */
#include "LibRecognizer/CameraFrame/ImageFrame/AndroidImageFrame.h"

#include <opencv2/imgproc.hpp>

#include "LibCameraUtils/CameraFrame/Nv21Layout.h"
#include "LibCameraUtils/JniUtils/JniArguments.h"
#include "LibRecognizer/Image/NativeImage.h"
#include "com_vorzent_image_ImageFrame.h"
#include "core-utils/CoreUtils/Log.h"
#include "core-utils/MVToolset/ImageProcessing.h"

namespace scandor {

AndroidImageFrame::AndroidImageFrame(NativeFrameSupport* support, const NativeImage* image)
    : AndroidStillFrame(support), nativeImage_(image) {}

AndroidImageFrame* AndroidImageFrame::create(NativeFrameSupport* support, const NativeImage* image) {
    if (!image) {
        SCANDOR_LOG(LOG_ERROR, "Cannot make a frame without an image");
        return nullptr;
    }
    // Rejecting these cases here lets every getter below assume a known format and a non-empty
    // region.
    if (image->format_ == IMAGE_FORMAT_NONE || image->roi_.width <= 0 || image->roi_.height <= 0) {
        SCANDOR_LOG(LOG_ERROR, "Image of format %d with a %dx%d region cannot be recognised", image->format_,
                    image->roi_.width, image->roi_.height);
        return nullptr;
    }
    auto* frame = new AndroidImageFrame(support, image);
    switch (image->format_) {
    // The region operator gives a view over the image's own pixels. NV21 is kept whole because its
    // buffer holds the luma rows followed by interleaved chroma rows, so the region can only be
    // cut after conversion.
    case IMAGE_FORMAT_ALPHA_8: frame->grayscaleImage_ = image->image_(image->roi_); break;
    case IMAGE_FORMAT_BGRA_8888: frame->bgraImage_ = image->image_(image->roi_); break;
    case IMAGE_FORMAT_YUV_NV21: frame->yuvImage_ = image->image_; break;
    case IMAGE_FORMAT_NONE: break;
    }
    return frame;
}

cv::Size AndroidImageFrame::getSize() const {
    // The region's size; getOriginalSize gives the whole image. For example, a 400x300 region of a
    // 1280x720 image answers 400x300 here and 1280x720 below.
    return nativeImage_->roi_.size();
}

cv::Size AndroidImageFrame::getOriginalSize() const {
    return cv::Size(nativeImage_->width(), nativeImage_->height());
}

const cv::Mat& AndroidImageFrame::convertOnce(cv::Mat& target, const cv::Mat& source, int code) const {
    // A non-empty target is the cached result. A failed conversion leaves the target empty, so the
    // next call tries again.
    if (!target.empty()) return target;
    try {
        if (nativeImage_->format_ == IMAGE_FORMAT_YUV_NV21) {
            cv::Mat whole;
            cv::cvtColor(source, whole, code);
            // For a 640x480 NV21 picture the source Mat is 640x720 single-channel (luma plus
            // half-height chroma); cvtColor yields 640x480, and the region is then cut from that.
            target = whole(getRoi());
        } else {
            cv::cvtColor(source, target, code);
        }
    } catch (const cv::Exception&) {
        SCANDOR_LOG(LOG_ERROR, "Failed to convert a %dx%d image of format %d", source.cols, source.rows,
                    nativeImage_->format_);
        target.release();
    }
    return target;
}

const cv::Mat& AndroidImageFrame::getBgrImage() const {
    switch (nativeImage_->format_) {
    // For the BGRA format, bgraImage_ was set in create, so the conversion runs at most once and
    // the result is cached in bgrImage_.
    case IMAGE_FORMAT_ALPHA_8: return convertOnce(bgrImage_, grayscaleImage_, cv::COLOR_GRAY2BGR);
    case IMAGE_FORMAT_BGRA_8888: return convertOnce(bgrImage_, bgraImage_, cv::COLOR_BGRA2BGR);
    case IMAGE_FORMAT_YUV_NV21: return convertOnce(bgrImage_, yuvImage_, cv::COLOR_YUV2BGR_NV21);
    case IMAGE_FORMAT_NONE: break;
    }
    return bgrImage_;
}

const cv::Mat& AndroidImageFrame::getBgraImage() const {
    switch (nativeImage_->format_) {
    case IMAGE_FORMAT_ALPHA_8: return convertOnce(bgraImage_, grayscaleImage_, cv::COLOR_GRAY2BGRA);
    case IMAGE_FORMAT_YUV_NV21: return convertOnce(bgraImage_, yuvImage_, cv::COLOR_YUV2BGRA_NV21);
    // A BGRA image's pixels were stored at creation and are returned as they are; NONE never gets
    // this far because create refused it.
    case IMAGE_FORMAT_BGRA_8888:
    case IMAGE_FORMAT_NONE: break;
    }
    return bgraImage_;
}

const cv::Mat& AndroidImageFrame::getColorImage() const {
    // Prefers whatever colour form is already cached, so a caller that only needs some colour
    // image causes no new conversion.
    if (!bgraImage_.empty()) return bgraImage_;
    if (!bgrImage_.empty()) return bgrImage_;
    return getBgraImage();
}

const cv::Mat& AndroidImageFrame::getGrayscaleImage() const {
    if (!grayscaleImage_.empty()) return grayscaleImage_;
    // Alpha-8 images filled grayscaleImage_ in create. BGRA is converted once, ignoring the
    // status. NV21 takes the luma plane cut to the region.
    if (nativeImage_->format_ == IMAGE_FORMAT_BGRA_8888) {
        ErrorStatus status = STATUS_SUCCESS;
        convertToGrayscale(bgraImage_, grayscaleImage_, status);
    } else if (nativeImage_->format_ == IMAGE_FORMAT_YUV_NV21) {
        grayscaleImage_ = nv21LumaView(yuvImage_)(getRoi());
    }
    return grayscaleImage_;
}

bool AndroidImageFrame::hasNativeGrayscale() const {
    // True for alpha-8, and for NV21 because its luma plane is the grey image; only BGRA needs a
    // conversion.
    return nativeImage_->format_ != IMAGE_FORMAT_BGRA_8888;
}

int AndroidImageFrame::getOrientation() const {
    return nativeImage_->orientation_;
}

const cv::Mat* AndroidImageFrame::getYuvImage() const {
    // Only NV21 images expose their buffer, which still holds the whole image rather than the
    // region.
    return nativeImage_->format_ == IMAGE_FORMAT_YUV_NV21 ? &yuvImage_ : nullptr;
}

cv::Rect AndroidImageFrame::getRoi() const {
    return nativeImage_->roi_;
}

} // namespace scandor

extern "C" JNIEXPORT jlong JNICALL Java_com_vorzent_image_ImageFrame_nativeConstruct(JNIEnv*, jclass,
                                                                                   jlong frameSupport, jlong image) {
    // A rejected image makes create return null, and that null goes to toFrameHandle.
    return scandor::toFrameHandle(
        scandor::AndroidImageFrame::create(scandor::fromHandle<scandor::NativeFrameSupport>(frameSupport),
                                           scandor::fromHandle<scandor::NativeImage>(image)));
}

extern "C" JNIEXPORT void JNICALL Java_com_vorzent_image_ImageFrame_nativeDestruct(JNIEnv* env, jclass,
                                                                                 jlong handle) {
    scandor::terminateFrame(env, handle);
}
