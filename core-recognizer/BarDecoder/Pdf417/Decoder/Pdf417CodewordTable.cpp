/*
 * Maps a 17-module bar/space pattern to its codeword value and cluster by binary search over a
 * constant table sorted by pattern. The static_assert ties the table's length to `kSize`.
 */
#include "core-recognizer/BarDecoder/Pdf417/Decoder/Pdf417CodewordTable.h"

#include <algorithm>

namespace scandor {

namespace {

// Generated at build time from core-recognizer/BarDecoder/Pdf417/data/pdf417-codewords.tsv.
constexpr Pdf417CodewordTable::Entry kEntries[] = {
#include "Pdf417CodewordPatterns.inc"
};

static_assert(sizeof kEntries / sizeof kEntries[0] == Pdf417CodewordTable::kSize,
              "the codeword table holds 3 clusters of 929 patterns");

} // namespace

int32_t Pdf417CodewordTable::find(uint32_t pattern, int32_t* cluster) {
    const Entry* end = kEntries + kSize;
    const Entry* it =
        std::lower_bound(kEntries, end, pattern, [](const Entry& e, uint32_t p) { return e.pattern < p; });
    bool found = it != end && it->pattern == pattern;
    if (cluster) *cluster = found ? it->cluster : -1;
    return found ? it->value : -1;
}

const Pdf417CodewordTable::Entry* Pdf417CodewordTable::entries() {
    return kEntries;
}

} // namespace scandor
