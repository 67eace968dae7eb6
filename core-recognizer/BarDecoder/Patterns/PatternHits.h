#pragma once

#include <cstdint>
#include <vector>

#include "core-recognizer/BarDecoder/Patterns/FoundPattern.h"

namespace scandor {

// The result of one pattern search over an image.
struct PatternHits {
    explicit PatternHits(int32_t edgeFilter = 0, float scale = 1.0f);

    // Selects starts[0]; nothing happens when there is no start.
    void selectFirstStart();
    // Selects stops[0]; nothing happens when there is no stop.
    void selectFirstStop();
    // Makes the first pattern of the other kind the selected one (indices
    // unchanged). False, selection kept, when there is none or nothing is selected.
    bool selectOtherKind();

    bool hasPatterns() const { return !starts.empty() || !stops.empty(); }

    int32_t selectedStartIndex = -1;
    int32_t selectedStopIndex = -1;
    FoundPatternPtr selected; // shared: copies of the hits share it
    std::vector<FoundPattern> starts;
    std::vector<FoundPattern> stops;
    int32_t edgeFilter = 0;  // 1 = the short filter, 0 = the long one
    float barCorrection = 0; // mean bar width excess, in modules
    float spaceCorrection = 0;
    float scale = 1.0f; // image scale at which these patterns were found
};

} // namespace scandor
