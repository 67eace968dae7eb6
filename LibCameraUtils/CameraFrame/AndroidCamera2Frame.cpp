/*
 * Builds Camera2 frames from the three YUV_420_888 planes Java passes and exposes the create,
 * terminate and quality natives for them. The plane buffers, strides and region go to
 * wrapCamera2Planes. It either points the NV21 matrix into the planes and holds global references
 * to them, or it copies them into a new matrix. The frame then owns those references, and the
 * terminate native lets them go before it deletes the frame.
 */
#include "LibCameraUtils/CameraFrame/AndroidCamera2Frame.h"

#include "com_vorzent_hardware_camera_camera2_frame_Camera2Frame.h"

namespace scandor {

AndroidCamera2Frame* AndroidCamera2Frame::create(JNIEnv* env, NativeFrameSupport* support, int width, int height,
                                                 bool cameraFocused, bool cameraFocusing, int32_t orientation,
                                                 const float region[4], const Camera2Plane planes[3]) {
    cv::Mat image;
    cv::Rect roi;
    Camera2PlaneRefs refs;
    // The frame is allocated only after the planes are accepted, so a refusal leaves no frame and
    // no global reference behind.
    if (!wrapCamera2Planes(env, width, height, planes, region, image, roi, refs)) return nullptr;
    auto* frame = new AndroidCamera2Frame(support, cameraFocused, cameraFocusing, orientation, {width, height});
    frame->yuvImage_ = image;
    frame->roi_ = roi;
    // The references are all null after a copy, which makes releaseJavaResources do nothing for
    // such a frame.
    frame->planeRefs_ = refs;
    return frame;
}

} // namespace scandor

using scandor::AndroidCamera2Frame;

extern "C" JNIEXPORT jlong JNICALL
Java_com_vorzent_hardware_camera_camera2_frame_Camera2Frame_initializeNativeCamera2Frame(
    JNIEnv* env, jclass, jlong frameSupport, jint width, jint height, jboolean cameraFocused, jboolean cameraFocusing,
    jint orientation, jfloat x, jfloat y, jfloat regionWidth, jfloat regionHeight, jobject yPlane, jint yRowStride,
    jint yPixelStride, jobject uPlane, jint uRowStride, jint uPixelStride, jobject vPlane, jint vRowStride,
    jint vPixelStride) {
    const float region[4] = {x, y, regionWidth, regionHeight};
    // The order Y, U, V is the index order in which wrapCamera2Planes reads the planes.
    const scandor::Camera2Plane planes[3] = {
        {yPlane, yRowStride, yPixelStride}, {uPlane, uRowStride, uPixelStride}, {vPlane, vRowStride, vPixelStride}};
    return scandor::toFrameHandle(AndroidCamera2Frame::create(
        env, scandor::fromHandle<scandor::NativeFrameSupport>(frameSupport), width, height,
        scandor::isJniTrue(cameraFocused), scandor::isJniTrue(cameraFocusing), orientation, region, planes));
}

extern "C" JNIEXPORT void JNICALL
Java_com_vorzent_hardware_camera_camera2_frame_Camera2Frame_terminateNativeCamera2Frame(JNIEnv* env, jclass,
                                                                                        jlong handle) {
    scandor::terminateFrame(env, handle);
}

extern "C" JNIEXPORT jdouble JNICALL
Java_com_vorzent_hardware_camera_camera2_frame_Camera2Frame_nativeGetCamera2FrameQuality(JNIEnv*, jclass,
                                                                                         jlong handle) {
    return scandor::frameQuality(handle);
}
