#pragma once

#include <jni.h>

#include "LibCameraUtils/CameraFrame/AndroidNV21Frame.h"
#include "LibCameraUtils/CameraFrame/PinnedByteArray.h"

namespace scandor {

// A Camera1 NV21 preview array, held (pinned or, as on HotSpot, copied) and
// used in place until the frame is terminated.
class AndroidCamera1Frame : public AndroidNV21Frame {
public:
    // Null, after a log line, when the size is not even and positive, the
    // array is missing or shorter than the size needs, its elements cannot be
    // had, or the region does not lie inside the frame.
    static AndroidCamera1Frame* create(JNIEnv* env, NativeFrameSupport* support, int width, int height,
                                       jbyteArray previewData, bool cameraFocused, bool cameraFocusing,
                                       int32_t orientation, const float region[4]);

    // Lets go of the array; a copy the JVM made is dropped, not copied back.
    void releaseJavaResources(JNIEnv* env) override;

private:
    AndroidCamera1Frame(NativeFrameSupport* support, bool cameraFocused, bool cameraFocusing, int32_t orientation,
                        cv::Size sourceSize)
        : AndroidNV21Frame(support, cameraFocused, cameraFocusing, orientation, sourceSize) {}

    PinnedByteArray preview_;
};

} // namespace scandor
