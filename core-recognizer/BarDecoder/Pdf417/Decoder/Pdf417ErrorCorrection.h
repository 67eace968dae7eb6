#pragma once

#include <cstdint>
#include <vector>

namespace scandor {

// Reed-Solomon error correction of PDF417 symbols over GF(929), generator 3:
// syndromes, extended Euclid, Chien search and Forney. Corrects errors only;
// unreadable positions arrive as 0 and are corrected like any other error.
class Pdf417ErrorCorrection {
public:
    // codewords: the whole symbol in row-major order (codewords[0] is the
    // length descriptor), corrected in place; numEC: the number of error
    // correction codewords at its end. erasures: positions left unread; the
    // correction does not use them.
    //
    // True when the codewords are consistent or were made so; false when they
    // cannot be corrected, in which case they may be partly changed. On
    // failure `failure` (when given) receives why.
    static bool correct(std::vector<int32_t>& codewords, int numEC, const std::vector<int32_t>& erasures,
                        const char** failure = nullptr);
};

} // namespace scandor
