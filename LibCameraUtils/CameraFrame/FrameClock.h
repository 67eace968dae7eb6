#pragma once

#include <cstdint>

namespace scandor {

// The monotonic clock of the camera view's focus window, in nanoseconds.
// Tests replace its source to decide focus at chosen moments.
class FrameClock {
public:
    using Source = int64_t (*)();

    static int64_t nowNanoseconds();
    // Null restores the steady clock.
    static void setSource(Source source);
};

} // namespace scandor
