#pragma once

#include <jni.h>

#include <opencv2/core.hpp>

#include "LibCameraUtils/JniUtils/JavaResourceHolder.h"
#include "LibCameraUtils/JniUtils/JniArguments.h"
#include "core-utils/MVToolset/ImageFrameBase.h"

namespace scandor {

class NativeFrameSupport;

// Base of every frame Java hands to the recognizers: an ImageFrameBase (its
// first base, so a frame's address is its ImageFrameBase address) that may
// hold Java references, with the camera view's analyser, estimator and
// quality scale. Frame handles are always AndroidFrame pointers
// (toFrameHandle, frameFromHandle), whatever the concrete class.
class AndroidFrame : public ImageFrameBase, public JavaResourceHolder {
public:
    // support may be null: no analyser, no estimator, scale 1.
    explicit AndroidFrame(NativeFrameSupport* support);
    ~AndroidFrame() override = default;

    // Raw quality x the support's scale, estimated at most once; a negative
    // value (no estimate) is not kept and reads the same again.
    double getQuality() const override;

    // The whole NV21 frame, or null for a frame without one.
    virtual const cv::Mat* getYuvImage() const = 0;
    // Region of interest in pixels of the whole frame.
    virtual cv::Rect getRoi() const = 0;

protected:
    double qualityScale_;
    mutable double scaledQuality_ = -1.0;
};

inline jlong toFrameHandle(AndroidFrame* frame) {
    return toHandle<AndroidFrame>(frame);
}

inline AndroidFrame* frameFromHandle(jlong handle) {
    return fromHandle<AndroidFrame>(handle);
}

// What the frame quality natives answer: getQuality, or -1 (no estimate) for
// a handle of 0, which Java holds for a refused or closed frame.
inline double frameQuality(jlong handle) {
    const AndroidFrame* frame = frameFromHandle(handle);
    return frame ? frame->getQuality() : -1.0;
}

// What the frame terminate natives do: nothing for 0, else let go of the
// Java resources and delete the frame.
void terminateFrame(JNIEnv* env, jlong handle);

} // namespace scandor
