/*
 * Defines the bar/space width patterns, in modules, of the start and stop characters; each `_REV`
 * copy lists the same widths in reverse order and is flagged `reversed`, for reading against the
 * symbol.
 */
#include "core-recognizer/BarDecoder/Patterns/BarPattern.h"

#include <numeric>
#include <utility>

namespace scandor {

// `modules` is the width total and `count` the number of elements; for example, `{2, 1, 1, 4, 1,
// 2}` gives 11 and 6.
BarPattern::BarPattern(std::vector<int> widths_, bool reversed_)
    : widths(std::move(widths_)), modules(std::accumulate(widths.begin(), widths.end(), 0)),
      count(static_cast<int>(widths.size())), reversed(reversed_) {}

// The PDF417 start spans 17 modules in eight elements; the stop spans 18 in nine.
const BarPattern PDF417_START({8, 1, 1, 1, 1, 1, 1, 3}, false);
const BarPattern PDF417_START_REV({3, 1, 1, 1, 1, 1, 1, 8}, true);
const BarPattern PDF417_STOP({7, 1, 1, 3, 1, 1, 1, 2, 1}, false);
const BarPattern PDF417_STOP_REV({1, 2, 1, 1, 1, 3, 1, 1, 7}, true);
const BarPattern CODE128_START_A({2, 1, 1, 4, 1, 2}, false);
const BarPattern CODE128_START_A_REV({2, 1, 4, 1, 1, 2}, true);
const BarPattern CODE128_START_B({2, 1, 1, 2, 1, 4}, false);
const BarPattern CODE128_START_B_REV({4, 1, 2, 1, 1, 2}, true);
const BarPattern CODE128_START_C({2, 1, 1, 2, 3, 2}, false);
const BarPattern CODE128_START_C_REV({2, 3, 2, 1, 1, 2}, true);
// The Code 128 stop has seven elements and 13 modules, one element more than the start characters.
const BarPattern CODE128_STOP({2, 3, 3, 1, 1, 1, 2}, false);
const BarPattern CODE128_STOP_REV({2, 1, 1, 1, 3, 3, 2}, true);
// Read from bit 8 down, encoding `0x094` gives these widths, with 2 for each wide element; the 12
// modules are the twelfth Code39Reader divides a character by.
const BarPattern CODE39_ASTERISK({1, 2, 1, 1, 2, 1, 2, 1, 1}, false);
const BarPattern CODE39_ASTERISK_REV({1, 1, 2, 1, 2, 1, 1, 2, 1}, true);

} // namespace scandor
