#include "core-recognizer/BarDecoder/EdgeTracing/EdgeTraceParams.h"

#include <cmath>

namespace scandor {

namespace {

constexpr float kPi = 3.14159265358979f;

// 3 modules rounded half away from zero; sizes an int cannot hold give 0.
int32_t threeModules(float moduleSize) {
    const float v = std::round(3.0f * moduleSize);
    if (!(std::fabs(v) < 2147483520.0f)) return 0;
    return static_cast<int32_t>(v);
}

// Sign (-1, 0, 1) of a value.
int signOf(float v) {
    return (v > 0.0f) - (v < 0.0f);
}

} // namespace

void makeEdgeTraceParams(const FoundPattern& pattern, EdgeTraceParams& params, float moduleSize) {
    const float a = std::fabs(pattern.angle);
    // The reading direction runs from end 1 to end 2. Along the scan line its
    // sign is plain; across it (y on a row, x on a column) it follows from the
    // bars' slope, since the reading direction is square to the bars:
    // sign(x) * sign(y) = -tilt.
    const bool onRow = std::fabs(pattern.y1 - pattern.y2) < 0.00001f;
    int readX = signOf(pattern.x2 - pattern.x1);
    int readY = signOf(pattern.y2 - pattern.y1);
    if (onRow && pattern.tilt != 0) readY = -pattern.tilt * readX;
    if (!onRow && pattern.tilt != 0) readX = -pattern.tilt * readY;
    if (a >= 45.0f) {
        params.traceAcrossRows = 1;
        params.reverseOrder = readX < 0 ? 1 : 0;
        params.searchRadius = a < 60.0f ? 2 : 1;
    } else {
        params.traceAcrossRows = 0;
        params.reverseOrder = readY < 0 ? 1 : 0;
        params.searchRadius = a > 30.0f ? 2 : 1;
    }
    params.moduleSize = moduleSize;
    params.step = threeModules(moduleSize);
}

void makeEdgeTraceParamsFromPoints(int x1, int y1, int x2, int y2, EdgeTraceParams& params, float moduleSize) {
    params.moduleSize = moduleSize;
    params.step = threeModules(moduleSize);
    float a = 90.0f;
    if (x1 != x2) {
        const float rise = static_cast<float>(static_cast<int64_t>(y2) - y1);
        const float run = static_cast<float>(static_cast<int64_t>(x1) - x2);
        const float slope = rise / run;
        a = std::fabs(std::atan(slope) * 180.0f / kPi);
    }
    params.searchRadius = a > 30.0f && a < 60.0f ? 2 : 1;
}

} // namespace scandor
