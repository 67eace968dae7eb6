#pragma once
// Conversions shared by the line geometry. Within image sizes they give the
// plain 32-bit results; outside they saturate instead of wrapping or
// converting out of range.

#include <cmath>
#include <cstdint>
#include <limits>

namespace scandor::line_arithmetic {

constexpr float kFixedToFloat = 1.0f / 65536.0f;

// A squared distance (an exact integer within image sizes) as uint32.
inline uint32_t saturateSquared(double value) {
    if (!(value < 4294967295.0)) return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(value);
}

inline uint32_t squaredLength(double dx, double dy) {
    return saturateSquared(dx * dx + dy * dy);
}

// Truncation toward zero; NaN gives 0.
inline int truncToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value <= -2147483648.0) return std::numeric_limits<int>::min();
    if (value >= 2147483647.0) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

inline int clampToInt(int64_t value) {
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

} // namespace scandor::line_arithmetic
