#pragma once

#include <cstdint>

#include "core-utils/CoreUtils/RefCounted.h"

namespace scandor {

// A start or stop pattern found on a scan line. Coordinates are in the pixel
// grid of the line's scale. The count is used only when the record is shared
// as the selected pattern of a PatternHits; copies start at 0 and assignment
// never copies it.
struct FoundPattern : public RefCounted<FoundPattern> {
    float x1 = 0, y1 = 0; // where the pattern's element 0 (in its normal reading) begins
    float x2 = 0, y2 = 0; // where its last element ends
    float length = 0;     // distance between the ends
    float angle = 0;      // degrees (0 to 90) between the bars and the x axis; 0 until confirmed
    bool isStart = false;
    bool reversed = false; // matched in its reversed form
    // Sign of the bars' slope in image coordinates (y down) seen by the
    // confirming probe: +1 when a bar runs down to the right, -1 when up to
    // the right, 0 when unknown. angle alone cannot tell the two apart.
    int8_t tilt = 0;
};

using FoundPatternPtr = Ref<FoundPattern>;

} // namespace scandor
