#pragma once

#include <cstddef>
#include <cstdint>

namespace scandor {

// The bar/space patterns of the PDF417 codewords (clusters 0, 3 and 6, 929
// each), sorted by pattern for binary search.
//
// A pattern is the 17 modules of one symbol character as bits, bars 1 and
// spaces 0, the first module in bit 16.
class Pdf417CodewordTable {
public:
    struct Entry {
        uint32_t pattern;
        int16_t value;   // 0..928
        int16_t cluster; // 0, 3 or 6
    };

    static constexpr size_t kSize = 2787;

    // Codeword value of a pattern, or -1 when no codeword has it. `cluster`
    // (when given) receives the pattern's cluster, or -1.
    static int32_t find(uint32_t pattern, int32_t* cluster = nullptr);

    // The kSize entries, ascending by pattern.
    static const Entry* entries();
};

} // namespace scandor
