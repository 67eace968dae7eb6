/*
 * Stores an arbitrary-size unsigned integer as 32-bit blocks, least significant first, in a heap
 * array that grows but never shrinks. After each operation trim drops high zero blocks, so zero
 * has length 0 and equal values have equal lengths, which compare relies on. add, subtract and
 * multiply write into *this. When *this is also an operand, they compute into a temporary and copy
 * it, because allocate may replace the array the operand is read from. divideWithRemainder leaves
 * the remainder in *this and the quotient in its argument, and toDecimalString repeats that
 * division by ten.
 */
#include "core-recognizer/BarDecoder/Pdf417/Decoder/BigUnsigned.h"

#include <algorithm>
#include <cstring>

namespace scandor {

namespace {
constexpr unsigned kBlockBits = 32;
}

BigUnsigned::BigUnsigned(uint64_t value) {
    // For example, 2^32 + 5 becomes the blocks {5, 1}, and 0 trims down to length 0.
    allocate(2);
    blocks_[0] = static_cast<Block>(value);
    blocks_[1] = static_cast<Block>(value >> kBlockBits);
    length_ = 2;
    trim();
}

BigUnsigned::BigUnsigned(const BigUnsigned& other) {
    allocate(other.length_);
    length_ = other.length_;
    if (length_) std::memcpy(blocks_.get(), other.blocks_.get(), length_ * sizeof(Block));
}

BigUnsigned& BigUnsigned::operator=(const BigUnsigned& other) {
    if (this == &other) return *this;
    allocate(other.length_);
    length_ = other.length_;
    if (length_) std::memcpy(blocks_.get(), other.blocks_.get(), length_ * sizeof(Block));
    return *this;
}

void BigUnsigned::allocate(unsigned n) {
    // The old contents are not kept. Callers either overwrite every block or guard against
    // aliasing first.
    if (n <= capacity_) return;
    blocks_.reset(new Block[n]);
    capacity_ = n;
}

void BigUnsigned::allocateAndCopy(unsigned n) {
    if (n <= capacity_) return;
    std::unique_ptr<Block[]> grown(new Block[n]);
    if (length_) std::memcpy(grown.get(), blocks_.get(), length_ * sizeof(Block));
    blocks_ = std::move(grown);
    capacity_ = n;
}

void BigUnsigned::trim() {
    while (length_ > 0 && blocks_[length_ - 1] == 0) --length_;
}

int BigUnsigned::compare(const BigUnsigned& other) const {
    // Because both values are trimmed, the one with more blocks is the larger.
    if (length_ != other.length_) return length_ < other.length_ ? -1 : 1;
    for (unsigned i = length_; i-- > 0;) {
        if (blocks_[i] != other.blocks_[i]) return blocks_[i] < other.blocks_[i] ? -1 : 1;
    }
    return 0;
}

void BigUnsigned::add(const BigUnsigned& a, const BigUnsigned& b) {
    if (this == &a || this == &b) {
        BigUnsigned sum;
        sum.add(a, b);
        *this = sum;
        return;
    }
    if (a.isZero()) {
        *this = b;
        return;
    }
    if (b.isZero()) {
        *this = a;
        return;
    }
    const BigUnsigned& longer = a.length_ >= b.length_ ? a : b;
    const BigUnsigned& shorter = a.length_ >= b.length_ ? b : a;
    // The extra block holds a carry out of the top. trim removes it when it stays 0.
    allocate(longer.length_ + 1);
    bool carry = false;
    unsigned i = 0;
    for (; i < longer.length_; ++i) {
        Block x = longer.blocks_[i];
        Block y = i < shorter.length_ ? shorter.blocks_[i] : 0;
        Block sum = x + y;
        // Unsigned addition wraps, so a sum smaller than x means it overflowed. For example,
        // 0xFFFFFFFF + 1 gives 0.
        bool carryOut = sum < x;
        if (carry) {
            ++sum;
            // Adding the incoming carry can wrap a sum of 0xFFFFFFFF to 0, which passes a carry on
            // again.
            carryOut = carryOut || sum == 0;
        }
        blocks_[i] = sum;
        carry = carryOut;
    }
    blocks_[i] = carry ? 1 : 0;
    length_ = longer.length_ + 1;
    trim();
}

bool BigUnsigned::subtract(const BigUnsigned& a, const BigUnsigned& b) {
    // "BigUnsigned::subtract: Negative result in unsigned calculation"
    if (a.compare(b) < 0) return false;
    if (this == &a || this == &b) {
        BigUnsigned difference;
        difference.subtract(a, b);
        *this = difference;
        return true;
    }
    allocate(a.length_);
    bool borrow = false;
    for (unsigned i = 0; i < a.length_; ++i) {
        Block x = a.blocks_[i];
        Block y = i < b.length_ ? b.blocks_[i] : 0;
        Block difference = x - y;
        // A difference larger than x means y was larger and the subtraction wrapped, so a borrow
        // goes to the next block.
        bool borrowOut = difference > x;
        if (borrow) {
            // A difference of 0 turns into 0xFFFFFFFF when the borrow is taken, so the borrow
            // passes on.
            borrowOut = borrowOut || difference == 0;
            --difference;
        }
        blocks_[i] = difference;
        borrow = borrowOut;
    }
    length_ = a.length_;
    trim();
    return true;
}

BigUnsigned::Block BigUnsigned::shiftedBlock(const BigUnsigned& value, unsigned x, unsigned y) {
    // Gives block x of value shifted left by y bits: its own bits moved up, plus the top y bits of
    // block x − 1. The y == 0 guard avoids a 32-bit shift. For example, with blocks {0x80000000}
    // and y = 1, block 1 is 1.
    Block low = (x == 0 || y == 0 || x - 1 >= value.length_) ? 0 : value.blocks_[x - 1] >> (kBlockBits - y);
    Block high = x >= value.length_ ? 0 : value.blocks_[x] << y;
    return low | high;
}

void BigUnsigned::multiply(const BigUnsigned& a, const BigUnsigned& b) {
    if (this == &a || this == &b) {
        BigUnsigned product;
        product.multiply(a, b);
        *this = product;
        return;
    }
    if (a.isZero() || b.isZero()) {
        length_ = 0;
        return;
    }
    // A product has at most as many blocks as its two factors together.
    unsigned size = a.length_ + b.length_;
    allocate(size);
    std::fill(blocks_.get(), blocks_.get() + size, 0);
    // For every set bit j of block i of a, add b << (32 i + j).
    for (unsigned i = 0; i < a.length_; ++i) {
        for (unsigned j = 0; j < kBlockBits; ++j) {
            if ((a.blocks_[i] & (Block(1) << j)) == 0) continue;
            bool carry = false;
            unsigned k = i;
            // The loop runs one block past b's length to catch the bits that the shift pushes out
            // of b's top block.
            for (unsigned i2 = 0; i2 <= b.length_; ++i2, ++k) {
                Block addend = shiftedBlock(b, i2, j);
                Block sum = blocks_[k] + addend;
                bool carryOut = sum < addend;
                if (carry) {
                    ++sum;
                    carryOut = carryOut || sum == 0;
                }
                blocks_[k] = sum;
                carry = carryOut;
            }
            // The carry goes on through the higher blocks. Since the product fits in size blocks,
            // it stops before the end.
            for (; carry && k < size; ++k) {
                ++blocks_[k];
                carry = blocks_[k] == 0;
            }
        }
    }
    length_ = size;
    trim();
}

// Expects *this to be at least b, as the division loop makes sure through compare. It stops once
// no borrow is left and b's blocks are used up.
void BigUnsigned::subtractInPlace(const BigUnsigned& b) {
    bool borrow = false;
    for (unsigned i = 0; i < length_; ++i) {
        Block x = blocks_[i];
        Block y = i < b.length_ ? b.blocks_[i] : 0;
        Block difference = x - y;
        bool borrowOut = difference > x;
        if (borrow) {
            borrowOut = borrowOut || difference == 0;
            --difference;
        }
        blocks_[i] = difference;
        borrow = borrowOut;
        if (!borrow && i + 1 >= b.length_) break;
    }
    trim();
}

bool BigUnsigned::divideWithRemainder(const BigUnsigned& divisor, BigUnsigned& quotient) {
    // "BigUnsigned::divideWithRemainder: Cannot write quotient and remainder into the same variable"
    if (&quotient == this) return false;
    // A zero divisor, or a dividend with fewer blocks than the divisor, gives quotient 0 and
    // leaves *this as the remainder.
    if (divisor.isZero() || length_ < divisor.length_) {
        quotient.length_ = 0;
        return true;
    }
    if (&divisor == this || &divisor == &quotient) {
        BigUnsigned copy(divisor);
        return divideWithRemainder(copy, quotient);
    }

    const unsigned n = length_;
    quotient.allocate(n);
    if (divisor.length_ == 1) {
        // One block: the same long division, a block at a time.
        const uint64_t d = divisor.blocks_[0];
        uint64_t rest = 0;
        for (unsigned i = n; i-- > 0;) {
            uint64_t current = (rest << kBlockBits) | blocks_[i];
            quotient.blocks_[i] = static_cast<Block>(current / d);
            rest = current % d;
        }
        quotient.length_ = n;
        quotient.trim();
        // The remainder is below d, so one block holds it, and trim makes a remainder of zero
        // length 0.
        blocks_[0] = static_cast<Block>(rest);
        length_ = 1;
        trim();
        return true;
    }

    // Bit by bit: shift the next bit into the remainder, subtract the divisor
    // when it fits and set that quotient bit.
    BigUnsigned remainder;
    // Before each subtraction the remainder is below twice the divisor, so n + 1 blocks are
    // enough.
    remainder.allocate(n + 1);
    std::fill(quotient.blocks_.get(), quotient.blocks_.get() + n, 0);
    for (unsigned bit = n * kBlockBits; bit-- > 0;) {
        // The dividend's next bit, from the top down, is shifted into bit 0 of the remainder.
        Block carry = (blocks_[bit / kBlockBits] >> (bit % kBlockBits)) & 1;
        for (unsigned k = 0; k < remainder.length_; ++k) {
            Block next = remainder.blocks_[k] >> (kBlockBits - 1);
            remainder.blocks_[k] = (remainder.blocks_[k] << 1) | carry;
            carry = next;
        }
        // A bit shifted out of the top block extends the remainder by one block.
        if (carry) remainder.blocks_[remainder.length_++] = carry;
        if (remainder.compare(divisor) >= 0) {
            remainder.subtractInPlace(divisor);
            quotient.blocks_[bit / kBlockBits] |= Block(1) << (bit % kBlockBits);
        }
    }
    quotient.length_ = n;
    quotient.trim();
    *this = remainder;
    return true;
}

std::string BigUnsigned::toDecimalString(const BigUnsigned& value) {
    if (value.isZero()) return "0";
    std::string digits;
    BigUnsigned rest(value);
    // Each division by ten leaves the lowest digit in rest, so the digits come out last first. For
    // example, 123 yields '3', '2', '1', which are then reversed.
    const BigUnsigned ten(10);
    BigUnsigned quotient;
    while (!rest.isZero()) {
        rest.divideWithRemainder(ten, quotient);
        // The remainder is below ten: one block.
        digits.push_back(static_cast<char>('0' + rest.block(0)));
        rest = quotient;
    }
    std::reverse(digits.begin(), digits.end());
    return digits;
}

} // namespace scandor
