/*
 * Keeps signed integers as a sign and a BigUnsigned magnitude, with zero always carrying sign
 * ZERO. add adds the magnitudes when the signs match, and otherwise subtracts the smaller
 * magnitude from the larger and takes the larger one's sign. multiply multiplies the magnitudes
 * and applies the sign rule. Both build the answer in a local before assigning it, so *this may
 * also be a or b.
 */
#include "core-recognizer/BarDecoder/Pdf417/Decoder/BigInteger.h"

namespace scandor {

BigInteger::BigInteger(int64_t value)
    : sign_(value > 0 ? POSITIVE : value < 0 ? NEGATIVE : ZERO),
      // Through uint64_t so that INT64_MIN negates without overflow.
      magnitude_(value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value)) {}

BigInteger::BigInteger(const BigUnsigned& magnitude, Sign sign)
    : sign_(magnitude.isZero() ? ZERO : sign == ZERO ? POSITIVE : sign), magnitude_(magnitude) {}

void BigInteger::add(const BigInteger& a, const BigInteger& b) {
    if (a.sign_ == ZERO) {
        *this = b;
        return;
    }
    if (b.sign_ == ZERO) {
        *this = a;
        return;
    }
    BigInteger result;
    if (a.sign_ == b.sign_) {
        result.sign_ = a.sign_;
        result.magnitude_.add(a.magnitude_, b.magnitude_);
    } else {
        // For example, 5 + (−8): 5 is smaller than 8, so the result takes −8's sign and the
        // magnitude 8 − 5 = 3, giving −3.
        int order = a.magnitude_.compare(b.magnitude_);
        if (order == 0) {
            *this = BigInteger();
            return;
        }
        const BigInteger& larger = order > 0 ? a : b;
        const BigInteger& smaller = order > 0 ? b : a;
        result.sign_ = larger.sign_;
        result.magnitude_.subtract(larger.magnitude_, smaller.magnitude_);
    }
    *this = result;
}

void BigInteger::multiply(const BigInteger& a, const BigInteger& b) {
    if (a.sign_ == ZERO || b.sign_ == ZERO) {
        *this = BigInteger();
        return;
    }
    BigInteger result;
    result.sign_ = a.sign_ == b.sign_ ? POSITIVE : NEGATIVE;
    result.magnitude_.multiply(a.magnitude_, b.magnitude_);
    *this = result;
}

std::string BigInteger::toDecimalString() const {
    std::string digits = BigUnsigned::toDecimalString(magnitude_);
    // A zero magnitude yields "0", and sign ZERO adds no minus.
    return sign_ == NEGATIVE ? "-" + digits : digits;
}

} // namespace scandor
