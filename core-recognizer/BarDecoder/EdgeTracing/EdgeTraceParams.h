#pragma once
// How a bar edge is traced across the image: direction, point order, search
// radius and module size, derived from a found pattern or from two points.

#include <cstdint>

#include "core-recognizer/BarDecoder/Patterns/FoundPattern.h"

namespace scandor {

struct EdgeTraceParams {
    uint8_t traceAcrossRows = 0; // 1: steep edge, step row by row and search along the row
    uint8_t reverseOrder = 0;    // point order and, with the polarity argument, the edge polarity
    uint8_t searchRadius = 1;    // how far the edge may move between neighbouring rows or columns
    float moduleSize = 0;        // pixels
    int32_t step = 0;            // 3 modules, the spacing readers use between the lines they sample
};

// From a confirmed pattern: across rows for bars at 45 degrees or steeper,
// the point order following the symbol's own downward direction.
void makeEdgeTraceParams(const FoundPattern& pattern, EdgeTraceParams& params, float moduleSize);

// Module size, step and search radius from the angle of (x1, y1) -> (x2, y2);
// direction and order are left as they are.
void makeEdgeTraceParamsFromPoints(int x1, int y1, int x2, int y2, EdgeTraceParams& params, float moduleSize);

} // namespace scandor
