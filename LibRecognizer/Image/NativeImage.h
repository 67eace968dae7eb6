#pragma once

#include <jni.h>

#include <cstdint>
#include <memory>
#include <string_view>

#include <opencv2/core.hpp>

#include "LibCameraUtils/JniUtils/JavaResourceHolder.h"
#include "core-utils/MVToolset/ShowImageType.h"

namespace scandor {

// Pixel formats of images; the numbers travel to Java.
enum ImageFormat : int32_t {
    // An image of a channel count Java bitmaps cannot show.
    IMAGE_FORMAT_NONE = -1,
    IMAGE_FORMAT_ALPHA_8 = 0,
    IMAGE_FORMAT_BGRA_8888 = 1,
    // Y plane followed by interleaved V and U at half resolution: one channel
    // of height x 3 / 2 rows.
    IMAGE_FORMAT_YUV_NV21 = 2,
};

// The native side of a Java Image: 8-bit pixels shared with the matrix they
// came from, a region of interest inside the picture (for NV21 in pixels of
// the Y plane), the kind of image, an orientation, a name and a format. An
// optional pixel owner keeps the Java memory the pixels lie in.
class NativeImage : public JavaResourceHolder {
public:
    // The format is NV21 when nv21 is set, else by the channel count: 1 grey,
    // 4 BGRA, any other none (3 channels logged). The region is cut to the
    // picture. name must be a string literal.
    NativeImage(const cv::Mat& image, const cv::Rect& roi, ShowImageType type, int32_t orientation, const char* name,
                bool nv21, std::unique_ptr<JavaResourceHolder> pixelOwner = nullptr);
    ~NativeImage() override = default;
    NativeImage(const NativeImage&) = delete;
    NativeImage& operator=(const NativeImage&) = delete;

    // The pixel owner lets go of its Java memory and is deleted.
    void releaseJavaResources(JNIEnv* env) override;

    // Size of the picture: for NV21 the Y plane's (rows x 2 / 3).
    int width() const { return image_.cols; }
    int height() const;
    // A new image owning a copy of the pixels: the whole buffer and the same
    // region for NV21, else the region alone with the region (0, 0, w, h).
    NativeImage* clone() const;
    // Stores the region when it lies inside the picture with a positive area;
    // otherwise logs and keeps the region it had.
    bool setRoi(int64_t left, int64_t top, int64_t right, int64_t bottom);

    cv::Mat image_;
    cv::Rect roi_;
    ShowImageType type_;
    int32_t orientation_;
    std::string_view name_;
    ImageFormat format_ = IMAGE_FORMAT_NONE;
    std::unique_ptr<JavaResourceHolder> pixelOwner_;
};

// Wraps the matrix (shared, not copied) in a NativeImage and has the Java
// ImageBuilder make an Image of it. A new local reference, or null (the native
// image is then freed).
jobject createJavaImage(JNIEnv* env, const cv::Mat& image, const cv::Rect& roi, ShowImageType type, int32_t orientation,
                        const char* name, bool nv21);

} // namespace scandor
