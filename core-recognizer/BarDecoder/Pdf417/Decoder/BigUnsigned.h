#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace scandor {

// A non-negative integer of any size in 32-bit blocks, least significant
// first, with the few operations PDF417 numeric compaction needs (values below
// 2^148, so plain bit-by-bit multiplication and division are enough).
//
// The top block in use is never zero; zero has length 0. Storage only grows.
// An operation may name its own result as an operand.
class BigUnsigned {
public:
    using Block = uint32_t;

    BigUnsigned() = default;
    BigUnsigned(uint64_t value); // NOLINT: numbers convert implicitly
    BigUnsigned(const BigUnsigned& other);
    BigUnsigned& operator=(const BigUnsigned& other);
    ~BigUnsigned() = default;

    unsigned capacity() const { return capacity_; }
    unsigned length() const { return length_; }
    Block block(unsigned i) const { return i < length_ ? blocks_[i] : 0; }
    bool isZero() const { return length_ == 0; }

    // -1, 0 or 1 as this is below, equal to or above other.
    int compare(const BigUnsigned& other) const;

    // this = a + b
    void add(const BigUnsigned& a, const BigUnsigned& b);
    // this = a - b. False (and this unchanged) when a < b.
    bool subtract(const BigUnsigned& a, const BigUnsigned& b);
    // this = a * b
    void multiply(const BigUnsigned& a, const BigUnsigned& b);

    // Long division: this becomes the remainder and quotient the quotient.
    // A zero divisor, or a value of fewer blocks than the divisor, gives
    // quotient 0 and leaves this unchanged. False, and nothing changed, when
    // quotient is this.
    bool divideWithRemainder(const BigUnsigned& divisor, BigUnsigned& quotient);

    // Decimal digits without leading zeros; "0" for zero.
    static std::string toDecimalString(const BigUnsigned& value);

    friend BigUnsigned operator+(const BigUnsigned& a, const BigUnsigned& b) {
        BigUnsigned r;
        r.add(a, b);
        return r;
    }
    friend BigUnsigned operator*(const BigUnsigned& a, const BigUnsigned& b) {
        BigUnsigned r;
        r.multiply(a, b);
        return r;
    }
    friend bool operator==(const BigUnsigned& a, const BigUnsigned& b) { return a.compare(b) == 0; }
    friend bool operator!=(const BigUnsigned& a, const BigUnsigned& b) { return a.compare(b) != 0; }

private:
    // Makes room for n blocks; the old blocks are not kept when it grows.
    void allocate(unsigned n);
    // Like allocate, keeping the blocks in use.
    void allocateAndCopy(unsigned n);
    void trim();
    // this -= b, for this >= b and b not this.
    void subtractInPlace(const BigUnsigned& b);
    // Bits x-y .. x-y+31 of value, with blocks past either end read as 0.
    static Block shiftedBlock(const BigUnsigned& value, unsigned x, unsigned y);

    unsigned capacity_ = 0;
    unsigned length_ = 0;
    std::unique_ptr<Block[]> blocks_;
};

} // namespace scandor
