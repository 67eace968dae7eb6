/*
 * Builds and edits the native image behind a Java Image. The constructor fixes the pixel format
 * from the matrix and the NV21 flag, then cuts the requested region to the picture size, which
 * itself depends on that format. clone and setRoi keep the same region rules. createJavaImage
 * hands a new image to the Java ImageBuilder as a handle, and releaseJavaResources frees any Java
 * memory the pixels lie in before the image is deleted.
 */
#include "LibRecognizer/Image/NativeImage.h"

#include "LibCameraUtils/JniUtils/JNICache.h"
#include "LibCameraUtils/JniUtils/JavaExceptions.h"
#include "LibCameraUtils/JniUtils/JniArguments.h"
#include "core-utils/CoreUtils/Log.h"

namespace scandor {

namespace {

ImageFormat formatOf(const cv::Mat& image, bool nv21, const char* name, ShowImageType type) {
    if (nv21) {
        // The NV21 conversions need one 8-bit channel, an even width and rows in thirds.
        if (image.type() == CV_8UC1 && image.cols % 2 == 0 && image.rows % 3 == 0) return IMAGE_FORMAT_YUV_NV21;
        SCANDOR_LOG(LOG_ERROR, "A %dx%d matrix of type %d is not an NV21 image", image.cols, image.rows, image.type());
        return IMAGE_FORMAT_NONE;
    }
    if (image.depth() == CV_8U && image.channels() == 1) return IMAGE_FORMAT_ALPHA_8;
    if (image.depth() == CV_8U && image.channels() == 4) return IMAGE_FORMAT_BGRA_8888;
    // A 3-channel matrix is logged at fatal level but still built, with format NONE.
    if (image.channels() == 3) {
        const char* typeName = showImageTypeName(type);
        logMessage(LOG_FATAL, 0, "NativeImage.cpp", 40,
                   "Android bitmap does not support 3-channel image. Image name: %s, image type: %s", name,
                   typeName ? typeName : "(null)");
    }
    return IMAGE_FORMAT_NONE;
}

} // namespace

NativeImage::NativeImage(const cv::Mat& image, const cv::Rect& roi, ShowImageType type, int32_t orientation,
                         const char* name, bool nv21, std::unique_ptr<JavaResourceHolder> pixelOwner)
    : image_(image),
      type_(type),
      orientation_(orientation),
      name_(name ? name : ""),
      format_(formatOf(image, nv21, name ? name : "", type)),
      pixelOwner_(std::move(pixelOwner)) {
    // The region is set after the initialisers because width() and height() read format_. A region
    // (600, 400, 100, 100) on a 640x480 picture becomes (600, 400, 40, 80), and one lying fully
    // outside becomes empty.
    roi_ = roi & cv::Rect(0, 0, width(), height());
}

int NativeImage::height() const {
    // For example, 720 NV21 rows give 480.
    return format_ == IMAGE_FORMAT_YUV_NV21 ? image_.rows * 2 / 3 : image_.rows;
}

void NativeImage::releaseJavaResources(JNIEnv* env) {
    // Resetting the owner afterwards makes a second call a no-op.
    if (!pixelOwner_) return;
    pixelOwner_->releaseJavaResources(env);
    pixelOwner_.reset();
}

NativeImage* NativeImage::clone() const {
    const bool nv21 = format_ == IMAGE_FORMAT_YUV_NV21;
    try {
        // NV21 is copied whole because the region's chroma rows lie below the Y plane. The copy
        // owns its pixels, so no pixel owner is passed.
        if (nv21) return new NativeImage(image_.clone(), roi_, type_, orientation_, name_.data(), true);
        const cv::Mat region = image_(roi_).clone();
        return new NativeImage(region, cv::Rect(0, 0, region.cols, region.rows), type_, orientation_, name_.data(),
                               false);
    } catch (const cv::Exception&) {
        SCANDOR_LOG(LOG_ERROR, "No memory to copy a %dx%d image", image_.cols, image_.rows);
        return nullptr;
    }
}

bool NativeImage::setRoi(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    // 64-bit bounds keep right - left free of overflow for any ints from Java. For example, on a
    // 640x480 picture, right may be at most 640.
    if (left < 0 || top < 0 || right <= left || bottom <= top || right > width() || bottom > height()) {
        SCANDOR_LOG(LOG_ERROR, "Region of interest (%lld, %lld, %lld, %lld) does not lie inside the %dx%d image",
                    static_cast<long long>(left), static_cast<long long>(top), static_cast<long long>(right),
                    static_cast<long long>(bottom), width(), height());
        return false;
    }
    roi_ = cv::Rect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                    static_cast<int>(bottom - top));
    return true;
}

jobject createJavaImage(JNIEnv* env, const cv::Mat& image, const cv::Rect& roi, ShowImageType type, int32_t orientation,
                        const char* name, bool nv21) {
    CachedJavaClass* builder = JNICache::getInstance().findClass(env, "com/vorzent/image/ImageBuilder");
    if (!builder) return nullptr;
    jmethodID build = builder->getMethodID(env, "buildImageFromNativeContext", "(J)Lcom/vorzent/image/Image;", true);
    if (!build) return nullptr;
    auto* nativeImage = new NativeImage(image, roi, type, orientation, name, nv21);
    jobject javaImage = env->CallStaticObjectMethod(builder->classRef(), build, toHandle(nativeImage));
    // On an exception or a null Image, Java never took the handle, so the native image is deleted
    // here; otherwise it belongs to the Java Image.
    if (clearJavaException(env, "an Image") || !javaImage) {
        delete nativeImage; // Java holds no handle
        return nullptr;
    }
    return javaImage;
}

} // namespace scandor
