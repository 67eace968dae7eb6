/*
 * Moves the selection of a PatternHits between its first start and its first stop. Each choice
 * replaces the shared selected pointer with a newly allocated copy of starts[0] or stops[0]. Other
 * holders of the old pointer keep the old record.
 */
#include "core-recognizer/BarDecoder/Patterns/PatternHits.h"

namespace scandor {

PatternHits::PatternHits(int32_t edgeFilter_, float scale_) : edgeFilter(edgeFilter_), scale(scale_) {}

void PatternHits::selectFirstStart() {
    if (starts.empty()) return;
    selectedStartIndex = 0;
    selectedStopIndex = -1;
    // The copy begins with a reference count of 0, as FoundPattern copies do, and the new pointer
    // then owns it.
    selected = FoundPatternPtr(new FoundPattern(starts[0]));
}

void PatternHits::selectFirstStop() {
    if (stops.empty()) return;
    selectedStartIndex = -1;
    selectedStopIndex = 0;
    selected = FoundPatternPtr(new FoundPattern(stops[0]));
}

bool PatternHits::selectOtherKind() {
    if (!selected) return false;
    // The kind of the current selection decides which list is used. The index fields stay as they
    // were.
    if (selected->isStart && !stops.empty()) {
        selected = FoundPatternPtr(new FoundPattern(stops[0]));
        return true;
    }
    if (!selected->isStart && !starts.empty()) {
        selected = FoundPatternPtr(new FoundPattern(starts[0]));
        return true;
    }
    return false;
}

} // namespace scandor
