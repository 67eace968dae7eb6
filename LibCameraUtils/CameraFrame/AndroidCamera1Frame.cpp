/*
 * Builds Camera1 preview frames over a Java NV21 byte array and exposes the create, terminate and
 * quality natives that the Java preview frame calls. create checks the size and the region before
 * it allocates anything. It then holds the array's elements for the frame's life and points the
 * NV21 matrix at them, so no pixels are copied here. The terminate native drops the array before
 * it deletes the frame, and the handle must not be used after that.
 */
#include "LibCameraUtils/CameraFrame/AndroidCamera1Frame.h"

#include "LibCameraUtils/CameraFrame/Nv21Layout.h"
#include "com_vorzent_hardware_camera_camera1_frame_Camera1PreviewFrame.h"

namespace scandor {

AndroidCamera1Frame* AndroidCamera1Frame::create(JNIEnv* env, NativeFrameSupport* support, int width, int height,
                                                 jbyteArray previewData, bool cameraFocused, bool cameraFocusing,
                                                 int32_t orientation, const float region[4]) {
    cv::Rect roi;
    // Both checks run before the allocation, so a refused size or region costs no frame and no
    // Java call.
    if (!checkNv21Size(width, height) || !nv21Roi(width, height, region, roi)) return nullptr;
    auto* frame = new AndroidCamera1Frame(support, cameraFocused, cameraFocusing, orientation, {width, height});
    // The byte count is that of the NV21 layout, height + height / 2 rows of width bytes: 640x480
    // needs 720 x 640 = 460800. On failure the frame is deleted directly, without
    // releaseJavaResources.
    if (!frame->preview_.pin(env, previewData, nv21ByteCount(width, height))) {
        delete frame;
        return nullptr;
    }
    // The matrix points into the held elements, so it stays valid only until releaseJavaResources
    // lets them go.
    frame->yuvImage_ = nv21Header(frame->preview_.elements(), width, height);
    frame->roi_ = roi;
    return frame;
}

// The frame only reads the preview array; a copy written back would put the
// pixels of frame creation over what the app or camera wrote since.
void AndroidCamera1Frame::releaseJavaResources(JNIEnv* env) {
    preview_.release(env, JNI_ABORT);
}

} // namespace scandor

using scandor::AndroidCamera1Frame;

extern "C" JNIEXPORT jlong JNICALL
Java_com_vorzent_hardware_camera_camera1_frame_Camera1PreviewFrame_initializeNativeCamera1Frame(
    JNIEnv* env, jclass, jlong frameSupport, jint width, jint height, jbyteArray previewData, jboolean cameraFocused,
    jboolean cameraFocusing, jint orientation, jfloat x, jfloat y, jfloat regionWidth, jfloat regionHeight) {
    // The region goes in the order create reads it: x, y, width, height.
    const float region[4] = {x, y, regionWidth, regionHeight};
    // A refused frame comes back as null and is handed to Java as the handle of a null pointer.
    return scandor::toFrameHandle(AndroidCamera1Frame::create(
        env, scandor::fromHandle<scandor::NativeFrameSupport>(frameSupport), width, height, previewData,
        scandor::isJniTrue(cameraFocused), scandor::isJniTrue(cameraFocusing), orientation, region));
}

extern "C" JNIEXPORT void JNICALL
Java_com_vorzent_hardware_camera_camera1_frame_Camera1PreviewFrame_terminateNativeCamera1Frame(JNIEnv* env, jclass,
                                                                                               jlong handle) {
    scandor::terminateFrame(env, handle);
}

extern "C" JNIEXPORT jdouble JNICALL
Java_com_vorzent_hardware_camera_camera1_frame_Camera1PreviewFrame_nativeGetCamera1FrameQuality(JNIEnv*, jclass,
                                                                                                jlong handle) {
    return scandor::frameQuality(handle);
}
