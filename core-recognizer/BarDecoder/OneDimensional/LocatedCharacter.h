#pragma once

#include <cstdint>

namespace scandor {

// One symbol character read at one place of a row, with the votes of the
// sampling lines that read it.
struct LocatedCharacter {
    uint32_t votes = 0;        // sampling lines that read this value; 1 when made
    int32_t x1 = 0, y1 = 0;    // image point at the character's first edge
    int32_t x2 = -1, y2 = -1;  // where the next character begins; (-1, -1) when unknown
    int32_t value = -1;        // Code 128 symbol value or Code 39 character code
    float deviation = 0;       // mean deviation of the matches that voted for this value
    float moduleSize = 0;      // module width in pixels measured on this character
};

} // namespace scandor
