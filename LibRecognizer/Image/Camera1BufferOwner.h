#pragma once

#include "LibCameraUtils/CameraFrame/PinnedByteArray.h"
#include "LibCameraUtils/JniUtils/JavaResourceHolder.h"

namespace scandor {

// Keeps the Camera1 preview array an image's pixels lie in. The image only
// reads them, so a copy the JVM made is dropped, not copied back.
class Camera1BufferOwner : public JavaResourceHolder {
public:
    void releaseJavaResources(JNIEnv* env) override { buffer_.release(env, JNI_ABORT); }

    PinnedByteArray buffer_;
};

} // namespace scandor
