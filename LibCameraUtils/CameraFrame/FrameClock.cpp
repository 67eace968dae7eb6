/*
 * Reads nanoseconds for the focus window from a swappable function, by default the steady clock.
 */
#include "LibCameraUtils/CameraFrame/FrameClock.h"

#include <atomic>
#include <chrono>

namespace scandor {

namespace {

int64_t steadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The pointer is atomic, so a swap and a read on different threads never see a half-written value;
// the relaxed order constrains nothing else.
std::atomic<FrameClock::Source> clockSource{&steadyNanoseconds};

} // namespace

int64_t FrameClock::nowNanoseconds() {
    return clockSource.load(std::memory_order_relaxed)();
}

void FrameClock::setSource(Source source) {
    clockSource.store(source ? source : &steadyNanoseconds, std::memory_order_relaxed);
}

} // namespace scandor
