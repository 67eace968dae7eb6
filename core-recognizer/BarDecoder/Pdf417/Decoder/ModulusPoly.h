#pragma once

#include <cstdint>
#include <vector>

#include "core-recognizer/BarDecoder/Pdf417/Decoder/ModulusGF.h"
#include "core-utils/CoreUtils/RefCounted.h"

namespace scandor {

// An immutable polynomial over a ModulusGF, coefficients highest degree first,
// without leading zeros (zero is the single coefficient 0).
//
// Operations return new polynomials; where the arguments make no sense
// (operands of two fields, a negative degree) they return null.
class ModulusPoly : public RefCounted<ModulusPoly> {
public:
    // Null for an empty coefficient list.
    static ModulusPolyPtr create(const ModulusGF& field, std::vector<int32_t> coefficients);

    ModulusPoly(const ModulusPoly&) = delete;
    ModulusPoly& operator=(const ModulusPoly&) = delete;
    virtual ~ModulusPoly() = default;

    const ModulusGF& field() const { return *field_; }
    const std::vector<int32_t>& coefficients() const { return coefficients_; }
    int32_t degree() const { return static_cast<int32_t>(coefficients_.size()) - 1; }
    bool isZero() const { return coefficients_[0] == 0; }
    // Coefficient of x^degree; 0 outside 0..degree().
    int32_t coefficient(int32_t degree) const;

    int32_t valueAt(int32_t a) const;

    ModulusPolyPtr add(const ModulusPoly& other) const;
    ModulusPolyPtr subtract(const ModulusPoly& other) const;
    ModulusPolyPtr multiply(const ModulusPoly& other) const;
    ModulusPolyPtr negated() const;
    ModulusPolyPtr scaled(int32_t scalar) const;
    ModulusPolyPtr timesMonomial(int32_t degree, int32_t coefficient) const;

private:
    ModulusPoly(const ModulusGF& field, std::vector<int32_t> coefficients);

    ModulusPolyPtr self() const { return ModulusPolyPtr(const_cast<ModulusPoly*>(this)); }

    const ModulusGF* field_;
    std::vector<int32_t> coefficients_;
};

} // namespace scandor
