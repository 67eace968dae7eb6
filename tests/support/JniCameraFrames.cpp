/*
 * Calls the library's exported frame initialisers and terminators with the arguments Java would
 * pass, passing null for the Java class or object argument. Camera1 frames come from an NV21 byte
 * array, Camera2 frames from three direct plane buffers, bitmap frames from an RGBA bitmap, and
 * buffer frames from a direct buffer with a layout. Each initialiser returns a jlong handle that
 * the caller releases with the matching terminate function. Helpers that make their own Java
 * array, bitmap or buffer delete its local reference once the initialiser has returned.
 */
#include "support/JniCameraFrames.h"

#include <vector>

#include <opencv2/imgproc.hpp>

#include "com_vorzent_hardware_camera_camera1_frame_Camera1PreviewFrame.h"
#include "com_vorzent_hardware_camera_camera2_frame_Camera2Frame.h"
#include "com_vorzent_hardware_camera_memory_BitmapCameraFrame.h"
#include "com_vorzent_hardware_camera_memory_BufferCameraFrame.h"
#include "platform/AndroidBitmap.h"
#include "support/Jvm.h"

namespace scandor::test {

std::array<jobject, 3> directBuffers(JNIEnv* env, CameraPlanes& planes) {
    std::array<jobject, 3> buffers{};
    for (int i = 0; i < 3; ++i) {
        // NewDirectByteBuffer wraps the plane memory without copying, so the planes must stay
        // alive while the buffers are in use.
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
    // An NV21 Mat stacks the Y plane over a half-height interleaved VU plane, so the picture
    // height is two thirds of the rows: a 640x480 picture is a Mat of 720 rows, and 720 * 2 / 3 =
    // 480.
    const jlong frame = newCamera1Frame(env, nv21.cols, nv21.rows * 2 / 3, array, options);
    // The local array reference is released once the initialiser has returned, so a test is not
    // left holding it.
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

jobject newRgbaBitmap(JNIEnv* env, const cv::Mat& picture) {
    jobject bitmap = newBitmap(env, picture.cols, picture.rows, "ARGB_8888");
    AndroidBitmapInfo info{};
    // The row stride comes from getInfo, so the Mat below addresses the bitmap's rows at their
    // real spacing even if they are padded.
    AndroidBitmap_getInfo(env, bitmap, &info);
    void* pixels = nullptr;
    AndroidBitmap_lockPixels(env, bitmap, &pixels);
    // rgba wraps the locked pixels directly; because its size and type already match, cvtColor
    // writes straight into the bitmap instead of allocating a new buffer.
    cv::Mat rgba(picture.rows, picture.cols, CV_8UC4, pixels, info.stride);
    // The conversion is chosen by channel count: one channel is treated as grey, three as BGR, and
    // any other count as BGRA.
    const int code = picture.channels() == 1   ? cv::COLOR_GRAY2RGBA
                     : picture.channels() == 3 ? cv::COLOR_BGR2RGBA
                                               : cv::COLOR_BGRA2RGBA;
    cv::cvtColor(picture, rgba, code);
    // The pixels are unlocked before the bitmap is returned, so callers get it unlocked.
    AndroidBitmap_unlockPixels(env, bitmap);
    return bitmap;
}

jlong newBitmapFrame(JNIEnv* env, const cv::Mat& picture, const FrameOptions& options) {
    jobject bitmap = newRgbaBitmap(env, picture);
    const jlong frame = Java_com_vorzent_hardware_camera_memory_BitmapCameraFrame_initializeNativeBitmapFrame(
        env, nullptr, options.frameSupport, bitmap, options.orientation, options.region[0], options.region[1],
        options.region[2], options.region[3]);
    env->DeleteLocalRef(bitmap);
    return frame;
}

void terminateBitmapFrame(JNIEnv* env, jlong handle) {
    Java_com_vorzent_hardware_camera_memory_BitmapCameraFrame_terminateNativeBitmapFrame(env, nullptr, handle);
}

jlong newBufferFrame(JNIEnv* env, jobject buffer, const BufferLayout& layout, const FrameOptions& options) {
    // The crop arguments are fixed at 0, 0, width, height, so the whole laid-out picture is used;
    // only orientation and region vary through the options.
    return Java_com_vorzent_hardware_camera_memory_BufferCameraFrame_initializeNativeBufferFrame(
        env, nullptr, options.frameSupport, buffer, layout.colorFormat, layout.offset, layout.width, layout.height,
        layout.stride, 0, 0, layout.width, layout.height, options.orientation, options.region[0], options.region[1],
        options.region[2], options.region[3]);
}

jlong newBufferFrame(JNIEnv* env, const cv::Mat& nv21, const FrameOptions& options) {
    // Copying into a fresh vector makes the bytes continuous even when nv21 is a view with padded
    // rows.
    std::vector<uint8_t> bytes(nv21.total());
    nv21.copyTo(cv::Mat(nv21.rows, nv21.cols, CV_8UC1, bytes.data()));
    jobject buffer = env->NewDirectByteBuffer(bytes.data(), static_cast<jlong>(bytes.size()));
    BufferLayout layout;
    layout.width = nv21.cols;
    // Same two-thirds rule as for Camera1: a 720-row NV21 Mat gives a height of 480. Offset and
    // stride keep their layout defaults of 0.
    layout.height = nv21.rows * 2 / 3;
    const jlong frame = newBufferFrame(env, buffer, layout, options);
    env->DeleteLocalRef(buffer);
    return frame; // the frame holds a copy: the bytes may go
}

void terminateBufferFrame(JNIEnv* env, jlong handle) {
    Java_com_vorzent_hardware_camera_memory_BufferCameraFrame_terminateNativeBufferFrame(env, nullptr, handle);
}

} // namespace scandor::test
