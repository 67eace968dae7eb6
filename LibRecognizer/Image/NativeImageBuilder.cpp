// Natives of com.vorzent.image.ImageBuilder: images over camera buffers,
// without a copy where the layout allows. Sizes, strides and regions come
// from Java and are checked first; a refusal is logged and gives handle 0.

#include "LibRecognizer/Image/NativeImageBuilder.h"

#include <memory>

#include "LibCameraUtils/CameraFrame/Camera2Planes.h"
#include "LibCameraUtils/CameraFrame/Nv21Layout.h"
#include "LibCameraUtils/JniUtils/JniArguments.h"
#include "LibRecognizer/Image/Camera1BufferOwner.h"
#include "LibRecognizer/Image/Camera2PlaneOwner.h"
#include "LibRecognizer/Image/NativeImage.h"
#include "com_vorzent_image_ImageBuilder.h"
#include "core-utils/CoreUtils/Log.h"

namespace scandor {

int32_t checkOrientation(int32_t code) {
    // Codes 0 to 3 pass; anything else logs two warnings and falls back to 0.
    if (code >= 0 && code <= 3) return code;
    logMessage(LOG_WARNING, 0, "NativeImageBuilder.cpp", 25, "Invalid orientation code: %d", code);
    logMessage(LOG_WARNING, 0, "NativeImageBuilder.cpp", 26, "Will use portrait");
    return 0;
}

} // namespace scandor

using scandor::NativeImage;
using scandor::ShowImageType;

extern "C" JNIEXPORT jlong JNICALL Java_com_vorzent_image_ImageBuilder_buildNativeImageFromCamera1Buffer(
    JNIEnv* env, jclass, jint width, jint height, jbyteArray previewData, jint orientation, jfloat x, jfloat y,
    jfloat regionWidth, jfloat regionHeight) {
    // The region values go, together with the size, to nv21Roi, which fills roi.
    const float region[4] = {x, y, regionWidth, regionHeight};
    cv::Rect roi;
    // The size and region are checked before any Java memory is pinned, so a refusal has nothing
    // to release.
    if (!scandor::checkNv21Size(width, height) || !scandor::nv21Roi(width, height, region, roi)) return 0;
    // The owner is made before pinning so that it holds the pinned array; if pinning fails, it is
    // destroyed on return.
    auto owner = std::make_unique<scandor::Camera1BufferOwner>();
    if (!owner->buffer_.pin(env, previewData, scandor::nv21ByteCount(width, height))) return 0;
    // The matrix is only a header over the pinned elements, so the pixels stay valid only while
    // the owner keeps them pinned.
    const cv::Mat image = scandor::nv21Header(owner->buffer_.elements(), width, height);
    // The owner moves into the image, whose releaseJavaResources unpins the array with JNI_ABORT
    // when nativeDestruct runs.
    return scandor::toHandle(new NativeImage(image, roi, ShowImageType::ORIGINAL,
                                             scandor::checkOrientation(orientation), "", true, std::move(owner)));
}

extern "C" JNIEXPORT jlong JNICALL Java_com_vorzent_image_ImageBuilder_buildNativeImageFromCamera2Image(
    JNIEnv* env, jclass, jint width, jint height, jint orientation, jfloat x, jfloat y, jfloat regionWidth,
    jfloat regionHeight, jobject yPlane, jint yRowStride, jint yPixelStride, jobject uPlane, jint uRowStride,
    jint uPixelStride, jobject vPlane, jint vRowStride, jint vPixelStride) {
    const float region[4] = {x, y, regionWidth, regionHeight};
    const scandor::Camera2Plane planes[3] = {
        {yPlane, yRowStride, yPixelStride}, {uPlane, uRowStride, uPixelStride}, {vPlane, vRowStride, vPixelStride}};
    cv::Mat image;
    cv::Rect roi;
    scandor::Camera2PlaneRefs refs;
    // wrapCamera2Planes fills the matrix, the region and the plane references together; on a
    // refusal nothing has been handed to an image.
    if (!scandor::wrapCamera2Planes(env, width, height, planes, region, image, roi, refs)) return 0;
    // The references move into a Camera2PlaneOwner, so they are released together with the image.
    return scandor::toHandle(new NativeImage(image, roi, ShowImageType::ORIGINAL,
                                             scandor::checkOrientation(orientation), "", true,
                                             std::make_unique<scandor::Camera2PlaneOwner>(refs)));
}
