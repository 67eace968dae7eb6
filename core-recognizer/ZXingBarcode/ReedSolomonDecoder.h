#pragma once

#include <vector>

#include "core-recognizer/ZXingBarcode/GaloisField.h"

namespace scandor {

// Reed-Solomon error correction over a GaloisField whose code has the roots
// 2^b ... 2^(b + ecCount - 1), b being the field's generator base. Codewords
// are given first (highest power) to last.
class ReedSolomonDecoder {
public:
    enum Outcome {
        CORRECTED,        // no error, or every error found and fixed
        NO_EC_CODEWORDS,  // ecCount is 0: nothing can be checked; codewords untouched
        FAILED,           // too many errors, or an input that is not a code word list
    };

    // Corrects `codewords` in place; on FAILED they are left as given.
    static Outcome decode(const GaloisField& field, std::vector<int>& codewords, int ecCount);
};

} // namespace scandor
