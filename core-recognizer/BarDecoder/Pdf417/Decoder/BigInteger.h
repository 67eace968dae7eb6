#pragma once

#include <cstdint>
#include <string>

#include "core-recognizer/BarDecoder/Pdf417/Decoder/BigUnsigned.h"

namespace scandor {

// A signed integer as sign and BigUnsigned magnitude. Zero always has sign 0.
class BigInteger {
public:
    enum Sign { NEGATIVE = -1, ZERO = 0, POSITIVE = 1 };

    BigInteger() = default;
    BigInteger(int64_t value); // NOLINT: numbers convert implicitly
    // A zero magnitude gives zero whatever the sign; ZERO with a non-zero
    // magnitude is taken as POSITIVE.
    BigInteger(const BigUnsigned& magnitude, Sign sign);

    Sign sign() const { return sign_; }
    const BigUnsigned& magnitude() const { return magnitude_; }

    // this = a + b and this = a * b, with the usual sign rules.
    void add(const BigInteger& a, const BigInteger& b);
    void multiply(const BigInteger& a, const BigInteger& b);

    // Decimal digits, "-" first for a negative value; "0" for zero.
    std::string toDecimalString() const;

    friend BigInteger operator+(const BigInteger& a, const BigInteger& b) {
        BigInteger r;
        r.add(a, b);
        return r;
    }
    friend BigInteger operator*(const BigInteger& a, const BigInteger& b) {
        BigInteger r;
        r.multiply(a, b);
        return r;
    }
    friend bool operator==(const BigInteger& a, const BigInteger& b) {
        return a.sign_ == b.sign_ && a.magnitude_ == b.magnitude_;
    }

private:
    Sign sign_ = ZERO;
    BigUnsigned magnitude_;
};

} // namespace scandor
