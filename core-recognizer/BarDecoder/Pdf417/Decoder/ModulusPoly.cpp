/*
 * Polynomial arithmetic over a ModulusGF field, with coefficients stored highest degree first. The
 * constructor strips leading zeros, so `degree()` is always `size - 1` and zero is the single
 * coefficient 0. Each operation builds a new coefficient vector, does the element arithmetic
 * through the field, and passes the vector to `create()`. Operands from two different fields give
 * null. Shortcuts that would return an operand unchanged return a pointer to that same object
 * instead of a copy.
 */
#include "core-recognizer/BarDecoder/Pdf417/Decoder/ModulusPoly.h"

#include <algorithm>

namespace scandor {

ModulusPolyPtr ModulusPoly::create(const ModulusGF& field, std::vector<int32_t> coefficients) {
    // All-zero input is not rejected here; the constructor turns it into the single coefficient 0.
    if (coefficients.empty()) return nullptr; // "no coefficients!"
    return ModulusPolyPtr(new ModulusPoly(field, std::move(coefficients)));
}

ModulusPoly::ModulusPoly(const ModulusGF& field, std::vector<int32_t> coefficients)
    : field_(&field), coefficients_(std::move(coefficients)) {
    // For example, {0,0,3,1} becomes {3,1} with degree 1, and {0,0} becomes {0}. `isZero()`
    // depends on this, because it reads only `coefficients_[0]`.
    auto firstNonZero = std::find_if(coefficients_.begin(), coefficients_.end(), [](int32_t c) { return c != 0; });
    if (firstNonZero == coefficients_.end()) {
        coefficients_.assign(1, 0);
    } else {
        coefficients_.erase(coefficients_.begin(), firstNonZero);
    }
}

int32_t ModulusPoly::coefficient(int32_t degree) const {
    if (degree < 0 || degree > this->degree()) return 0;
    // Because the highest degree comes first, x^degree sits at index size-1-degree, so for {3,1},
    // `coefficient(1)` reads index 0 and gives 3.
    return coefficients_[coefficients_.size() - 1 - static_cast<size_t>(degree)];
}

int32_t ModulusPoly::valueAt(int32_t a) const {
    // At 0 every power vanishes except the constant term.
    if (a == 0) return coefficient(0);
    int32_t result = 0;
    if (a == 1) {
        // At 1 every power is 1, so the value is the field sum of all coefficients.
        for (int32_t c : coefficients_) result = field_->add(result, c);
        return result;
    }
    // Horner's rule: for {3,1} at a=2, the result goes 0·2+3=3, then 3·2+1, all in field
    // arithmetic.
    for (int32_t c : coefficients_) result = field_->add(field_->multiply(a, result), c);
    return result;
}

ModulusPolyPtr ModulusPoly::add(const ModulusPoly& other) const {
    if (field_ != other.field_) return nullptr; // "ModulusPolys do not have same ModulusGF field"
    if (isZero()) return other.self();
    if (other.isZero()) return self();

    const std::vector<int32_t>* smaller = &coefficients_;
    const std::vector<int32_t>* larger = &other.coefficients_;
    if (smaller->size() > larger->size()) std::swap(smaller, larger);
    std::vector<int32_t> sum(*larger);
    // Lining up the constant terms skips the larger vector's leading coefficients: with sizes 3
    // and 1, the offset is 2 and only the last entry is summed.
    size_t offset = larger->size() - smaller->size();
    for (size_t i = 0; i < smaller->size(); ++i) sum[offset + i] = field_->add((*smaller)[i], (*larger)[offset + i]);
    // `create()` trims again, since the leading terms may cancel to zero.
    return create(*field_, std::move(sum));
}

ModulusPolyPtr ModulusPoly::subtract(const ModulusPoly& other) const {
    if (field_ != other.field_) return nullptr;
    if (other.isZero()) return self();
    return add(*other.negated());
}

ModulusPolyPtr ModulusPoly::multiply(const ModulusPoly& other) const {
    if (field_ != other.field_) return nullptr;
    if (isZero() || other.isZero()) return field_->zero();
    // Sizes m and n give degree m+n-2, so m+n-1 slots. Index i holds degree m-1-i, so the indices
    // add the same way the degrees do.
    std::vector<int32_t> product(coefficients_.size() + other.coefficients_.size() - 1, 0);
    for (size_t i = 0; i < coefficients_.size(); ++i) {
        int32_t a = coefficients_[i];
        for (size_t j = 0; j < other.coefficients_.size(); ++j) {
            product[i + j] = field_->add(product[i + j], field_->multiply(a, other.coefficients_[j]));
        }
    }
    return create(*field_, std::move(product));
}

ModulusPolyPtr ModulusPoly::negated() const {
    std::vector<int32_t> result(coefficients_.size());
    // Subtracting from 0 in the field gives each coefficient's additive inverse.
    for (size_t i = 0; i < coefficients_.size(); ++i) result[i] = field_->subtract(0, coefficients_[i]);
    return create(*field_, std::move(result));
}

ModulusPolyPtr ModulusPoly::scaled(int32_t scalar) const {
    if (scalar == 0) return field_->zero();
    if (scalar == 1) return self();
    std::vector<int32_t> result(coefficients_.size());
    for (size_t i = 0; i < coefficients_.size(); ++i) result[i] = field_->multiply(coefficients_[i], scalar);
    return create(*field_, std::move(result));
}

ModulusPolyPtr ModulusPoly::timesMonomial(int32_t degree, int32_t coefficient) const {
    if (degree < 0) return nullptr; // "negative degree!"
    if (coefficient == 0) return field_->zero();
    // Zeros appended at the low end multiply by x^degree: {3,1} times 2x² gives {3·2, 1·2, 0, 0}
    // with field products.
    std::vector<int32_t> product(coefficients_.size() + static_cast<size_t>(degree), 0);
    for (size_t i = 0; i < coefficients_.size(); ++i) product[i] = field_->multiply(coefficients_[i], coefficient);
    return create(*field_, std::move(product));
}

} // namespace scandor
