// Natives of com.vorzent.image.Image. A handle of 0 (a closed or refused
// image) reads as an empty image and changes nothing.

#include <climits>
#include <cstdint>

#include <opencv2/imgproc.hpp>

#include "LibCameraUtils/JniUtils/JavaConversion.h"
#include "LibCameraUtils/JniUtils/JniArguments.h"
#include "LibRecognizer/Image/NativeImage.h"
#include "com_vorzent_image_Image.h"
#include "core-utils/CoreUtils/Log.h"
#include "platform/AndroidBitmap.h"

namespace scandor {

namespace {

// The region's pixels converted to RGBA into the bitmap's pixels, which have
// the region's size.
void convertToRgba(const NativeImage& image, cv::Mat& bitmap) {
    // cvtColor writes straight into the locked bitmap only because the destination already has the
    // region's size and four 8-bit channels. With any other shape it would allocate a new matrix,
    // and the bitmap would stay untouched.
    switch (image.format_) {
        case IMAGE_FORMAT_ALPHA_8: cv::cvtColor(image.image_(image.roi_), bitmap, cv::COLOR_GRAY2RGBA); break;
        case IMAGE_FORMAT_BGRA_8888: cv::cvtColor(image.image_(image.roi_), bitmap, cv::COLOR_BGRA2RGBA); break;
        case IMAGE_FORMAT_YUV_NV21:
            // NV21 chroma rows lie below the Y plane, so a region cannot be cut before converting.
            // A full-picture region converts directly; any other region converts the whole frame
            // into a temporary and copies the region out. For example, a 640x720 NV21 matrix
            // converts to 640x480 RGBA.
            if (image.roi_ == cv::Rect(0, 0, image.width(), image.height())) {
                cv::cvtColor(image.image_, bitmap, cv::COLOR_YUV2RGBA_NV21);
            } else {
                cv::Mat whole;
                cv::cvtColor(image.image_, whole, cv::COLOR_YUV2RGBA_NV21);
                whole(image.roi_).copyTo(bitmap);
            }
            break;
        // No pixels are written for NONE; copyToBitmap refuses that format before calling here.
        case IMAGE_FORMAT_NONE: break;
    }
}

// Copies the region of interest into an RGBA_8888 bitmap of the region's
// size. Anything else is refused with a log line before a pixel is written.
bool copyToBitmap(JNIEnv* env, const NativeImage& image, jobject bitmap) {
    AndroidBitmapInfo info{};
    AndroidBitmap_getInfo(env, bitmap, &info);
    // A zero width, left over from the zeroed info, marks a failed query.
    if (info.width == 0) {
        logMessage(LOG_ERROR, 0, "NativeImage.cpp", 178, "Failed to obtain information about bitmap");
        return false;
    }
    if (info.format != ANDROID_BITMAP_FORMAT_RGBA_8888) {
        SCANDOR_LOG(LOG_ERROR, "Bitmap format %d is not RGBA_8888", static_cast<int>(info.format));
        return false;
    }
    if (image.format_ == IMAGE_FORMAT_NONE) {
        SCANDOR_LOG(LOG_ERROR, "Image of %d channels cannot be copied into a bitmap", image.image_.channels());
        return false;
    }
    // A stride short of a row of pixels is refused for one row too: that row is
    // written width x 4 bytes long whatever the stride.
    const uint64_t rowBytes = static_cast<uint64_t>(info.width) * 4;
    // The width bound keeps width x 4 within int, and the height bound keeps the int cast that
    // cv::Mat needs below in range.
    if (info.width > INT_MAX / 4 || info.height > INT_MAX || (info.stride != 0 && info.stride < rowBytes)) {
        SCANDOR_LOG(LOG_ERROR, "Bitmap of %ux%u with stride %u cannot hold RGBA pixels", info.width, info.height,
                    info.stride);
        return false;
    }
    // Stride 0 means tightly packed rows. A single row uses rowBytes as well, since no second row
    // sits at the stride.
    const uint64_t stride = info.stride == 0 || info.height == 1 ? rowBytes : info.stride;
    // The bitmap must match the region exactly: region (100, 100, 200, 150) of a 640x480 image
    // needs a 200x150 bitmap. The 64-bit comparison avoids mixing the unsigned sizes with int.
    if (static_cast<int64_t>(info.width) != image.roi_.width ||
        static_cast<int64_t>(info.height) != image.roi_.height) {
        SCANDOR_LOG(LOG_ERROR, "Bitmap of %ux%u differs from the %dx%d region of interest", info.width, info.height,
                    image.roi_.width, image.roi_.height);
        return false;
    }

    void* pixels = nullptr;
    AndroidBitmap_lockPixels(env, bitmap, &pixels);
    // Pixels that stay null after locking count as a failed lock, and nothing is unlocked.
    if (!pixels) {
        logMessage(LOG_ERROR, 0, "NativeImage.cpp", 185, "Failed to lock bitmap pixels!");
        return false;
    }
    bool copied = true;
    try {
        // The matrix is a header over the bitmap's own memory with its stride, so the conversion
        // writes into the bitmap without a copy.
        cv::Mat view(static_cast<int>(info.height), static_cast<int>(info.width), CV_8UC4, pixels,
                     static_cast<size_t>(stride));
        convertToRgba(image, view);
    } catch (const cv::Exception&) {
        SCANDOR_LOG(LOG_ERROR, "Failed to convert a %dx%d image for a bitmap", image.width(), image.height());
        copied = false;
    }
    AndroidBitmap_unlockPixels(env, bitmap);
    return copied;
}

} // namespace

} // namespace scandor

using scandor::fromHandle;
using scandor::NativeImage;

// Java resources are released here, while a JNIEnv is at hand, and only then is the image deleted.
extern "C" JNIEXPORT void JNICALL Java_com_vorzent_image_Image_nativeDestruct(JNIEnv* env, jobject, jlong handle) {
    NativeImage* image = fromHandle<NativeImage>(handle);
    if (!image) return;
    image->releaseJavaResources(env);
    delete image;
}

extern "C" JNIEXPORT jlong JNICALL Java_com_vorzent_image_Image_nativeClone(JNIEnv*, jobject, jlong handle) {
    const NativeImage* image = fromHandle<NativeImage>(handle);
    // A failed copy gives a null clone and so handle 0.
    return image ? scandor::toHandle(image->clone()) : 0;
}

extern "C" JNIEXPORT jint JNICALL Java_com_vorzent_image_Image_nativeGetWidth(JNIEnv*, jobject, jlong handle) {
    const NativeImage* image = fromHandle<NativeImage>(handle);
    return image ? image->width() : 0;
}

extern "C" JNIEXPORT jint JNICALL Java_com_vorzent_image_Image_nativeGetHeight(JNIEnv*, jobject, jlong handle) {
    const NativeImage* image = fromHandle<NativeImage>(handle);
    // For NV21 this is the Y plane's height, two thirds of the matrix rows.
    return image ? image->height() : 0;
}

extern "C" JNIEXPORT jint JNICALL Java_com_vorzent_image_Image_nativeGetImageType(JNIEnv*, jobject, jlong handle) {
    const NativeImage* image = fromHandle<NativeImage>(handle);
    return image ? static_cast<jint>(image->type_) : 0;
}

extern "C" JNIEXPORT jint JNICALL Java_com_vorzent_image_Image_nativeGetImageFormat(JNIEnv*, jobject, jlong handle) {
    const NativeImage* image = fromHandle<NativeImage>(handle);
    return image ? image->format_ : scandor::IMAGE_FORMAT_NONE;
}

extern "C" JNIEXPORT jstring JNICALL Java_com_vorzent_image_Image_nativeGetImageName(JNIEnv* env, jobject,
                                                                                     jlong handle) {
    const NativeImage* image = fromHandle<NativeImage>(handle);
    // A missing image gives an empty Java string.
    const std::string_view name = image ? image->name_ : std::string_view();
    return scandor::toJavaString(env, std::string(name));
}

// Ends at the last pixel: a view of a larger image has no bytes of its own
// after its last row's pixels.
extern "C" JNIEXPORT jobject JNICALL Java_com_vorzent_image_Image_nativeGetPixelBuffer(JNIEnv* env, jobject,
                                                                                       jlong handle) {
    const NativeImage* image = fromHandle<NativeImage>(handle);
    if (!image || image->image_.empty()) return nullptr;
    const cv::Mat& pixels = image->image_;
    // The buffer wraps the pixel memory directly, with no copy. For example, a 640x480 BGRA view
    // with a 4000-byte step gives 479 x 4000 + 640 x 4 = 1,918,560 bytes.
    const jlong capacity = static_cast<jlong>(pixels.rows - 1) * static_cast<jlong>(pixels.step[0]) +
                           static_cast<jlong>(pixels.cols) * static_cast<jlong>(pixels.elemSize());
    return env->NewDirectByteBuffer(pixels.data, capacity);
}

extern "C" JNIEXPORT jint JNICALL Java_com_vorzent_image_Image_nativeGetRowStride(JNIEnv*, jobject, jlong handle) {
    const NativeImage* image = fromHandle<NativeImage>(handle);
    if (!image || image->image_.empty()) return 0;
    // The stride counts single-channel elements; for the 8-bit formats that equals bytes, for
    // example 4000 for that view.
    return static_cast<jint>(image->image_.step[0] / image->image_.elemSize1());
}

extern "C" JNIEXPORT void JNICALL Java_com_vorzent_image_Image_nativeGetRoi(JNIEnv* env, jobject, jlong handle,
                                                                            jintArray roi) {
    const NativeImage* image = fromHandle<NativeImage>(handle);
    if (!image) return;
    // A null or short array is logged and left unchanged.
    if (!roi || env->GetArrayLength(roi) < 4) {
        SCANDOR_LOG(scandor::LOG_ERROR, "The region of interest needs an array of 4 ints");
        return;
    }
    const cv::Rect& r = image->roi_;
    // Right and bottom are exclusive: region (10, 20, 100, 50) is written as [10, 20, 110, 70],
    // the same form that nativeSetRoi takes back.
    const jint values[4] = {r.x, r.y, r.x + r.width, r.y + r.height};
    env->SetIntArrayRegion(roi, 0, 4, values);
}

extern "C" JNIEXPORT void JNICALL Java_com_vorzent_image_Image_nativeSetRoi(JNIEnv*, jobject, jlong handle, jint left,
                                                                            jint top, jint right, jint bottom) {
    // The result of setRoi is dropped: a region outside the picture is only logged, and the old
    // region stays.
    if (NativeImage* image = fromHandle<NativeImage>(handle)) image->setRoi(left, top, right, bottom);
}

extern "C" JNIEXPORT jint JNICALL Java_com_vorzent_image_Image_nativeGetImageOrientation(JNIEnv*, jobject,
                                                                                         jlong handle) {
    const NativeImage* image = fromHandle<NativeImage>(handle);
    return image ? image->orientation_ : 0;
}

extern "C" JNIEXPORT void JNICALL Java_com_vorzent_image_Image_nativeSetImageOrientation(JNIEnv*, jobject, jlong handle,
                                                                                         jint orientation) {
    // The orientation is stored as given; this path does not apply checkOrientation.
    if (NativeImage* image = fromHandle<NativeImage>(handle)) image->orientation_ = orientation;
}

extern "C" JNIEXPORT jboolean JNICALL Java_com_vorzent_image_Image_nativeCopyPixelsToBitmap(JNIEnv* env, jobject,
                                                                                            jlong handle,
                                                                                            jobject bitmap) {
    const NativeImage* image = fromHandle<NativeImage>(handle);
    // A handle of 0 gives false without reading the bitmap.
    return scandor::toJniBoolean(image && scandor::copyToBitmap(env, *image, bitmap));
}
