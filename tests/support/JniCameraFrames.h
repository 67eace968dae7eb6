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

} // namespace scandor::test
