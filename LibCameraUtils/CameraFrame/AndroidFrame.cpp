/*
 * Shared frame plumbing: it wires a frame to the optional support object, caches the scaled
 * quality and tears a frame down from its Java handle.
 */
#include "LibCameraUtils/CameraFrame/AndroidFrame.h"

#include "LibCameraUtils/CameraFrame/NativeFrameSupport.h"

namespace scandor {

AndroidFrame::AndroidFrame(NativeFrameSupport* support)
    : ImageFrameBase(support ? support->analyzer_.get() : nullptr,
                     support ? support->qualityEstimator_.get() : nullptr),
      qualityScale_(support ? support->qualityScale_ : 1.0) {}

double AndroidFrame::getQuality() const {
    // A non-negative cached value answers at once; a raw 40 at scale 1.5 is kept as 60.
    if (scaledQuality_ >= 0.0) return scaledQuality_;
    if (quality_ < 0.0) {
        if (BrennerQualityEstimator* estimator = getQualityEstimator()) {
            quality_ = estimator->estimateQuality(*this, nullptr);
        }
    }
    // Without an estimator quality_ is left as it was and is only rescaled here.
    scaledQuality_ = quality_ * qualityScale_;
    return scaledQuality_;
}

void terminateFrame(JNIEnv* env, jlong handle) {
    AndroidFrame* frame = frameFromHandle(handle);
    if (!frame) return;
    // Java resources go first, while the frame still exists, since its images may point into them.
    frame->releaseJavaResources(env);
    delete frame;
}

} // namespace scandor
