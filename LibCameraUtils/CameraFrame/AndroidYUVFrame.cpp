/*
 * Decides once per live frame whether it is sharp enough to scan. The decision mixes the frame's
 * quality estimate, the camera's focus report and a focus window kept in the shared support
 * object. Each sharp frame moves the window's last focus time on.
 */
#include "LibCameraUtils/CameraFrame/AndroidYUVFrame.h"

#include "LibCameraUtils/CameraFrame/FrameClock.h"
#include "LibCameraUtils/CameraFrame/NativeFrameSupport.h"
#include "core-utils/CoreUtils/Log.h"

namespace scandor {

namespace {

constexpr double kSharpQuality = 60.0;
constexpr double kSharpQualityWithCameraFocus = 30.0;
constexpr int64_t kFocusWindowNanoseconds = 3'000'000'000;

} // namespace

AndroidYUVFrame::AndroidYUVFrame(NativeFrameSupport* support, bool cameraFocused, bool cameraFocusing,
                                 int32_t orientation)
    : AndroidFrame(support), cameraFocused_(cameraFocused), cameraFocusing_(cameraFocusing), frameSupport_(support) {
    // The cast turns negatives into large values: -1 becomes 4294967295 and fails the test.
    if (static_cast<uint32_t>(orientation) <= 3) {
        orientation_ = orientation;
    } else {
        logMessage(LOG_WARNING, 0, "AndroidYUVFrame.cpp", 33, "Invalid orientation code: %d", orientation);
        logMessage(LOG_WARNING, 0, "AndroidYUVFrame.cpp", 34, "Will use portrait");
    }
}

bool AndroidYUVFrame::decide(bool focused) const {
    focusState_ = focused ? FOCUS_SHARP : FOCUS_NOT_SHARP;
    return focused;
}

bool AndroidYUVFrame::isFocused() const {
    if (focusState_ != FOCUS_UNDECIDED) return focusState_ == FOCUS_SHARP;
    // A frame taken mid-sweep is not focused, and no quality is estimated for it.
    if (cameraFocusing_) return decide(false);

    const double quality = getQuality();
    if (quality < 0.0) return decide(cameraFocused_);
    const bool sharp = quality > kSharpQuality || (cameraFocused_ && quality > kSharpQualityWithCameraFocus);
    // Without support there is no window, so sharpness alone decides.
    if (!frameSupport_) return decide(sharp);

    // Compared in whole nanoseconds, so that exactly 3 s counts as passed.
    const int64_t elapsed = FrameClock::nowNanoseconds() - frameSupport_->lastFocusTime_;
    if (sharp) {
        // Elapsed was read before this update. For example, a quality of 25 from a focused camera
        // is not sharp, so it passes only if 3 s or more went by since the last sharp frame.
        frameSupport_->lastFocusTime_ = FrameClock::nowNanoseconds();
        return decide(true);
    }
    return decide(elapsed >= kFocusWindowNanoseconds && cameraFocused_);
}

} // namespace scandor
