#pragma once

#include "LibCameraUtils/CameraFrame/Camera2Planes.h"
#include "LibCameraUtils/JniUtils/JavaResourceHolder.h"

namespace scandor {

// Keeps the Camera2 planes an image uses in place (no references when they
// were copied).
class Camera2PlaneOwner : public JavaResourceHolder {
public:
    explicit Camera2PlaneOwner(const Camera2PlaneRefs& refs) : refs_(refs) {}
    void releaseJavaResources(JNIEnv* env) override { refs_.release(env); }

private:
    Camera2PlaneRefs refs_;
};

} // namespace scandor
