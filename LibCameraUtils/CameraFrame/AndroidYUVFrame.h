#pragma once

#include <cstdint>

#include "LibCameraUtils/CameraFrame/AndroidFrame.h"

namespace scandor {

// Base of the live camera frames: the camera's own focus report, the
// orientation, and the focus decision, made once per frame.
class AndroidYUVFrame : public AndroidFrame {
public:
    // An orientation outside 0 to 3 is logged and read as 0 (portrait).
    AndroidYUVFrame(NativeFrameSupport* support, bool cameraFocused, bool cameraFocusing, int32_t orientation);

    bool isStillImage() const override { return false; }
    // The Y plane is the grey image.
    bool hasNativeGrayscale() const override { return true; }
    // Sharp means a quality above 60, or above 30 with camera focus. While a
    // sharp frame was seen in the last 3 s only sharp frames count (and move
    // that time on); after that the camera's report decides for the others.
    // Without a quality estimate the camera's report decides; a frame taken
    // during a focus sweep is never focused. The first answer is kept.
    bool isFocused() const override;
    bool isCameraFocused() const override { return cameraFocused_; }
    bool isCameraFocusing() const override { return cameraFocusing_; }
    int getOrientation() const override { return orientation_; }

protected:
    enum FocusState : int32_t { FOCUS_UNDECIDED = 0, FOCUS_SHARP = 1, FOCUS_NOT_SHARP = 2 };

    bool cameraFocused_;
    bool cameraFocusing_;
    int32_t orientation_ = 0;
    mutable int32_t focusState_ = FOCUS_UNDECIDED;
    NativeFrameSupport* frameSupport_;

private:
    bool decide(bool focused) const;
};

} // namespace scandor
