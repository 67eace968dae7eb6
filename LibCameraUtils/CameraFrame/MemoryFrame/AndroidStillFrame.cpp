/*
 * Maps a still frame's orientation code to one of four values.
 */
#include "LibCameraUtils/CameraFrame/MemoryFrame/AndroidStillFrame.h"

#include "core-utils/CoreUtils/Log.h"

namespace scandor {

int32_t stillFrameOrientation(int32_t code, const char* source, int line) {
    // The unsigned cast turns negatives into huge values, so one comparison refuses both below 0
    // and above 3.
    if (static_cast<uint32_t>(code) <= 3) return code;
    logMessage(LOG_WARNING, 0, source, line, "Invalid orientation code: %d", code);
    logMessage(LOG_WARNING, 0, source, line + 1, "Will use landscape right");
    return 1;
}

} // namespace scandor
