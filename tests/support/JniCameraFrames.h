#pragma once
// Camera frames made through the exports, as Java makes them.

#include <jni.h>

#include <array>

#include <opencv2/core.hpp>

#include "support/CameraPlanes.h"

namespace scandor::test {

struct FrameOptions {
    jlong frameSupport = 0;
    float region[4] = {0, 0, 1, 1};
    jboolean cameraFocused = JNI_TRUE;
    jboolean cameraFocusing = JNI_FALSE;
    jint orientation = 0;
};

// Direct buffers over the planes' memory (Y, U, V), each as long as its capacity.
std::array<jobject, 3> directBuffers(JNIEnv* env, CameraPlanes& planes);

// initializeNativeCamera1Frame over a new Java array of the bytes.
jlong newCamera1Frame(JNIEnv* env, int width, int height, jbyteArray previewData, const FrameOptions& options = {});
jlong newCamera1Frame(JNIEnv* env, const cv::Mat& nv21, const FrameOptions& options = {});
// initializeNativeCamera2Frame over the planes (buffers as directBuffers makes them).
jlong newCamera2Frame(JNIEnv* env, int width, int height, const std::array<jobject, 3>& buffers,
                      const CameraPlanes& planes, const FrameOptions& options = {});

void terminateCamera1Frame(JNIEnv* env, jlong handle);
void terminateCamera2Frame(JNIEnv* env, jlong handle);

// An ARGB_8888 bitmap (the stand-in) holding a grey, BGR or BGRA picture.
jobject newRgbaBitmap(JNIEnv* env, const cv::Mat& picture);
// initializeNativeBitmapFrame over newRgbaBitmap of the picture (frame
// support, orientation and region from the options).
jlong newBitmapFrame(JNIEnv* env, const cv::Mat& picture, const FrameOptions& options = {});
void terminateBitmapFrame(JNIEnv* env, jlong handle);

// initializeNativeBufferFrame over a direct buffer of the bytes.
struct BufferLayout {
    jint colorFormat = 21; // YUV420SemiPlanar
    jint offset = 0;
    jint width = 0;
    jint height = 0;
    jint stride = 0;
};
jlong newBufferFrame(JNIEnv* env, jobject buffer, const BufferLayout& layout, const FrameOptions& options = {});
// A direct buffer holding a copy of an NV21 picture, rows continuous.
jlong newBufferFrame(JNIEnv* env, const cv::Mat& nv21, const FrameOptions& options = {});
void terminateBufferFrame(JNIEnv* env, jlong handle);

} // namespace scandor::test
