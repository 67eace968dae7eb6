#include "support/JniCameraFrames.h"

#include "com_vorzent_hardware_camera_camera1_frame_Camera1PreviewFrame.h"
#include "com_vorzent_hardware_camera_camera2_frame_Camera2Frame.h"
#include "support/Jvm.h"

namespace scandor::test {

std::array<jobject, 3> directBuffers(JNIEnv* env, CameraPlanes& planes) {
    std::array<jobject, 3> buffers{};
    for (int i = 0; i < 3; ++i) {
        buffers[i] = env->NewDirectByteBuffer(planes.data(i), static_cast<jlong>(planes.capacity[i]));
    }
    return buffers;
}

jlong newCamera1Frame(JNIEnv* env, int width, int height, jbyteArray previewData, const FrameOptions& options) {
    return Java_com_vorzent_hardware_camera_camera1_frame_Camera1PreviewFrame_initializeNativeCamera1Frame(
        env, nullptr, options.frameSupport, width, height, previewData, options.cameraFocused, options.cameraFocusing,
        options.orientation, options.region[0], options.region[1], options.region[2], options.region[3]);
}

jlong newCamera1Frame(JNIEnv* env, const cv::Mat& nv21, const FrameOptions& options) {
    jbyteArray array = newJavaBytes(env, nv21.data, nv21.total());
    const jlong frame = newCamera1Frame(env, nv21.cols, nv21.rows * 2 / 3, array, options);
    env->DeleteLocalRef(array);
    return frame;
}

jlong newCamera2Frame(JNIEnv* env, int width, int height, const std::array<jobject, 3>& buffers,
                      const CameraPlanes& planes, const FrameOptions& options) {
    return Java_com_vorzent_hardware_camera_camera2_frame_Camera2Frame_initializeNativeCamera2Frame(
        env, nullptr, options.frameSupport, width, height, options.cameraFocused, options.cameraFocusing,
        options.orientation, options.region[0], options.region[1], options.region[2], options.region[3],
        buffers[PLANE_Y], planes.rowStride[PLANE_Y], planes.pixelStride[PLANE_Y], buffers[PLANE_U],
        planes.rowStride[PLANE_U], planes.pixelStride[PLANE_U], buffers[PLANE_V], planes.rowStride[PLANE_V],
        planes.pixelStride[PLANE_V]);
}

void terminateCamera1Frame(JNIEnv* env, jlong handle) {
    Java_com_vorzent_hardware_camera_camera1_frame_Camera1PreviewFrame_terminateNativeCamera1Frame(env, nullptr,
                                                                                                   handle);
}

void terminateCamera2Frame(JNIEnv* env, jlong handle) {
    Java_com_vorzent_hardware_camera_camera2_frame_Camera2Frame_terminateNativeCamera2Frame(env, nullptr, handle);
}

} // namespace scandor::test
