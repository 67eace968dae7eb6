#pragma once

#include <cstdint>

#include "LibCameraUtils/CameraFrame/AndroidFrame.h"

namespace scandor {

// A picture that does not come from a live camera preview (a bitmap, a
// decoder buffer, an image the library holds): still, always focused, and
// holding no Java resources once made.
class AndroidStillFrame : public AndroidFrame {
public:
    bool isStillImage() const override { return true; }
    bool isFocused() const override { return true; }
    bool isCameraFocused() const override { return true; }
    bool isCameraFocusing() const override { return false; }
    void releaseJavaResources(JNIEnv*) override {}

protected:
    using AndroidFrame::AndroidFrame;
};

// The orientation code of a bitmap or buffer frame: 0 to 3, else (logged
// from source, lines line and line + 1) 1, landscape right.
int32_t stillFrameOrientation(int32_t code, const char* source, int line);

} // namespace scandor
