#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core-utils/CoreUtils/RefCounted.h"

namespace scandor {

class ModulusPoly;
using ModulusPolyPtr = Ref<ModulusPoly>;

// A prime field GF(p) with exp/log tables of a generator, so products and
// inverses are table lookups. PDF417 uses GF(929) with generator 3.
//
// Operands of add, subtract, multiply and the polynomials are field elements
// 0..p-1; the error correction checks its input before any arithmetic.
class ModulusGF {
public:
    ModulusGF(int32_t modulus, int32_t generator);
    ModulusGF(const ModulusGF&) = delete;
    ModulusGF& operator=(const ModulusGF&) = delete;
    ~ModulusGF();

    // Operands below the modulus keep every sum below twice the modulus, so
    // one conditional subtraction is the remainder.
    int32_t add(int32_t a, int32_t b) const {
        int32_t sum = a + b;
        return sum >= modulus_ ? sum - modulus_ : sum;
    }
    int32_t subtract(int32_t a, int32_t b) const {
        int32_t difference = a - b;
        return difference < 0 ? difference + modulus_ : difference;
    }
    int32_t multiply(int32_t a, int32_t b) const {
        if (a == 0 || b == 0) return 0;
        int32_t logSum = log_[a] + log_[b];
        return exp_[logSum >= modulus_ - 1 ? logSum - (modulus_ - 1) : logSum];
    }
    // Empty for 0, which has no inverse and no logarithm.
    std::optional<int32_t> inverse(int32_t a) const;
    std::optional<int32_t> log(int32_t a) const;
    // generator^i for i = 0..p-1.
    int32_t exp(int32_t i) const { return exp_[i]; }

    // coefficient * x^degree; null for a negative degree.
    ModulusPolyPtr monomial(int32_t degree, int32_t coefficient) const;
    // New polynomials each time: polynomial counts are plain integers, so the
    // shared field must not hand one polynomial to several threads.
    ModulusPolyPtr zero() const;
    ModulusPolyPtr one() const;

    int32_t modulus() const { return modulus_; }

private:
    std::vector<int32_t> exp_;
    std::vector<int32_t> log_;
    int32_t modulus_;
};

// GF(929) with generator 3, built when the library loads and read-only after,
// so any thread may use it.
const ModulusGF& pdf417Field();

} // namespace scandor
