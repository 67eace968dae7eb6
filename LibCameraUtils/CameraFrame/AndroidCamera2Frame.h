#pragma once

#include <jni.h>

#include "LibCameraUtils/CameraFrame/AndroidNV21Frame.h"
#include "LibCameraUtils/CameraFrame/Camera2Planes.h"

namespace scandor {

// The YUV_420_888 planes of a Camera2 image as one NV21 frame: used in place
// when they already lie in memory as NV21 (the camera image must then stay
// open until the frame is terminated), else copied.
class AndroidCamera2Frame : public AndroidNV21Frame {
public:
    // Null, after a log line, when wrapCamera2Planes refuses the planes.
    static AndroidCamera2Frame* create(JNIEnv* env, NativeFrameSupport* support, int width, int height,
                                       bool cameraFocused, bool cameraFocusing, int32_t orientation,
                                       const float region[4], const Camera2Plane planes[3]);

    // Lets go of the planes used in place.
    void releaseJavaResources(JNIEnv* env) override { planeRefs_.release(env); }

    bool usesPlanesInPlace() const { return planeRefs_.y != nullptr; }

private:
    AndroidCamera2Frame(NativeFrameSupport* support, bool cameraFocused, bool cameraFocusing, int32_t orientation,
                        cv::Size sourceSize)
        : AndroidNV21Frame(support, cameraFocused, cameraFocusing, orientation, sourceSize) {}

    Camera2PlaneRefs planeRefs_;
};

} // namespace scandor
