/*
 * Builds exp/log tables for GF(modulus) from a generator, so that inverses and logarithms are
 * lookups that refuse 0, and creates fresh constant and monomial polynomials over the field. It
 * also keeps one shared GF(929) field, which is built when the library loads.
 */
#include "core-recognizer/BarDecoder/Pdf417/Decoder/ModulusGF.h"

#include "core-recognizer/BarDecoder/Pdf417/Decoder/ModulusPoly.h"

namespace scandor {

ModulusGF::ModulusGF(int32_t modulus, int32_t generator)
    : exp_(static_cast<size_t>(modulus)), log_(static_cast<size_t>(modulus)), modulus_(modulus) {
    // exp_[i] = generator^i mod modulus; since x stays below the modulus, the product x *
    // generator fits easily for GF(929) with generator 3.
    int32_t x = 1;
    for (int32_t i = 0; i < modulus; ++i) {
        exp_[i] = x;
        x = (x * generator) % modulus;
    }
    // Only the first modulus-1 entries are read, so log_[1] stays 0 instead of being overwritten
    // by exp_[p-1], which is also 1.
    for (int32_t i = 0; i < modulus - 1; ++i) log_[exp_[i]] = i;
}

ModulusGF::~ModulusGF() = default;

std::optional<int32_t> ModulusGF::inverse(int32_t a) const {
    if (a == 0) return std::nullopt; // "inverse of zero!"
    // a^-1 = g^(p-1-log a); for a = 1 this reads exp_[p-1], which is 1, so the table needs all p
    // entries.
    return exp_[modulus_ - 1 - log_[a]];
}

std::optional<int32_t> ModulusGF::log(int32_t a) const {
    if (a == 0) return std::nullopt; // "log of zero!"
    return log_[a];
}

ModulusPolyPtr ModulusGF::monomial(int32_t degree, int32_t coefficient) const {
    if (degree < 0) return nullptr; // "monomial: degree < 0!"
    // A zero coefficient gives the zero polynomial rather than a list of zeros.
    if (coefficient == 0) return zero();
    std::vector<int32_t> coefficients(static_cast<size_t>(degree) + 1, 0);
    // The coefficient goes first, followed by degree zeros; for example, monomial(2, 5) gives {5,
    // 0, 0}.
    coefficients[0] = coefficient;
    return ModulusPoly::create(*this, std::move(coefficients));
}

ModulusPolyPtr ModulusGF::zero() const {
    return ModulusPoly::create(*this, {0});
}

ModulusPolyPtr ModulusGF::one() const {
    return ModulusPoly::create(*this, {1});
}

const ModulusGF& pdf417Field() {
    static const ModulusGF field(929, 3);
    return field;
}

namespace {
// Builds the field while the library loads, before any recognition thread runs.
[[maybe_unused]] const ModulusGF& pdf417FieldAtLoad = pdf417Field();
} // namespace

} // namespace scandor
