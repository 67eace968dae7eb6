/*
 * Checks each start and stop width table against its mirrored twin. For each table the test
 * expects the listed widths, a module total equal to their sum, a count equal to the number of
 * widths, and a twin that holds the same widths backwards with the reversed flag set.
 */
#include <algorithm>
#include <numeric>

#include <gtest/gtest.h>

#include "core-recognizer/BarDecoder/Patterns/BarPattern.h"

namespace scandor {
namespace {

TEST(BarPattern, TablesAndTheirReversedTwins) {
    // Each row names a table, its twin and the widths it must hold; modules is the sum of the
    // widths, so the PDF417 start gives 8 + 6 × 1 + 3 = 17 and the stop 7 + 1 + 1 + 3 + 1 + 1 + 1
    // + 2 + 1 = 18.
    struct Pair {
        const char* name;
        const BarPattern& normal;
        const BarPattern& reversed;
        std::vector<int> widths;
        int modules;
        bool reversedStartsWithBar;
    };
    const Pair pairs[] = {
        {"PDF417 start", PDF417_START, PDF417_START_REV, {8, 1, 1, 1, 1, 1, 1, 3}, 17, false},
        {"PDF417 stop", PDF417_STOP, PDF417_STOP_REV, {7, 1, 1, 3, 1, 1, 1, 2, 1}, 18, true},
        {"Code 128 start A", CODE128_START_A, CODE128_START_A_REV, {2, 1, 1, 4, 1, 2}, 11, false},
        {"Code 128 start B", CODE128_START_B, CODE128_START_B_REV, {2, 1, 1, 2, 1, 4}, 11, false},
        {"Code 128 start C", CODE128_START_C, CODE128_START_C_REV, {2, 1, 1, 2, 3, 2}, 11, false},
        {"Code 128 stop", CODE128_STOP, CODE128_STOP_REV, {2, 3, 3, 1, 1, 1, 2}, 13, true},
        {"Code 39 asterisk", CODE39_ASTERISK, CODE39_ASTERISK_REV, {1, 2, 1, 1, 2, 1, 2, 1, 1}, 12, true},
    };
    for (const Pair& p : pairs) {
        EXPECT_EQ(p.normal.widths, p.widths) << p.name;
        EXPECT_EQ(p.normal.modules, p.modules) << p.name;
        EXPECT_EQ(p.normal.count, static_cast<int>(p.widths.size())) << p.name;
        EXPECT_FALSE(p.normal.reversed) << p.name;
        // Reverse iterators give the mirror: the Code 128 stop {2, 3, 3, 1, 1, 1, 2} becomes {2,
        // 1, 1, 1, 3, 3, 2}.
        std::vector<int> backwards(p.widths.rbegin(), p.widths.rend());
        EXPECT_EQ(p.reversed.widths, backwards) << p.name;
        EXPECT_EQ(p.reversed.modules, p.modules) << p.name;
        EXPECT_EQ(p.reversed.count, p.normal.count) << p.name;
        EXPECT_TRUE(p.reversed.reversed) << p.name;
        // Element 0 is a bar when the mirrored pattern has an odd element count.
        EXPECT_EQ(p.normal.count % 2 == 1, p.reversedStartsWithBar) << p.name;
    }
}

} // namespace
} // namespace scandor
