#include "core-utils/MVToolset/UnitVector.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace scandor {

namespace {

float fastInverseSqrt(float c) {
    uint32_t bits;
    std::memcpy(&bits, &c, sizeof bits);
    bits = 0x5F3759DFu - (bits >> 1);
    float y;
    std::memcpy(&y, &bits, sizeof y);
    const float h = c * 0.5f;
    y = (1.5f - (y * y) * h) * y;
    y = (1.5f - (y * y) * h) * y;
    return y;
}

int32_t toComponent(float value) {
    // |value| stays near 65536 for any input; the guard only keeps the
    // conversion defined.
    if (!(value > -2147483648.0f && value < 2147483648.0f)) return 0;
    return static_cast<int32_t>(value);
}

} // namespace

UnitVector::UnitVector(int dx, int dy) {
    normalise(dx, dy);
}

UnitVector UnitVector::between(const cv::Point& from, const cv::Point& to) {
    UnitVector v;
    v.normalise(static_cast<int64_t>(to.x) - from.x, static_cast<int64_t>(to.y) - from.y);
    return v;
}

void UnitVector::normalise(int64_t dx, int64_t dy) {
    if (dx == 0 && dy == 0) {
        x_ = y_ = 0;
        return;
    }
    // 64-bit intermediates: for the sizes images have (dx*dx + dy*dy below
    // 2^31) they give exactly the 32-bit values; beyond they do not wrap.
    float c;
    if (std::llabs(dx) < (int64_t(1) << 31) && std::llabs(dy) < (int64_t(1) << 31)) {
        c = static_cast<float>(static_cast<uint64_t>(dx * dx) + static_cast<uint64_t>(dy * dy));
    } else {
        // Only differences of far-apart int points get here.
        c = static_cast<float>(dx) * static_cast<float>(dx) + static_cast<float>(dy) * static_cast<float>(dy);
    }
    const float y = fastInverseSqrt(c);
    x_ = toComponent(std::floor(static_cast<float>(dx * 65536) * y + 0.5f));
    y_ = toComponent(std::floor(static_cast<float>(dy * 65536) * y + 0.5f));
}

} // namespace scandor
