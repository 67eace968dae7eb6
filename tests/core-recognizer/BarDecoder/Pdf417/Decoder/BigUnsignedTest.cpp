/*
 * Checks BigUnsigned and BigInteger arithmetic on powers of 900 and on values of random 32-bit
 * blocks. It covers decimal output, multiplication, addition with carry, subtraction that refuses
 * to go negative, and division that leaves the remainder in place. It also covers block trimming
 * and capacity, and BigInteger's sign rules.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core-recognizer/BarDecoder/Pdf417/Decoder/BigInteger.h"
#include "core-recognizer/BarDecoder/Pdf417/Decoder/BigUnsigned.h"

namespace scandor {
namespace {

BigUnsigned power900(int k) {
    // Starts at 1, so power900(0) is 1 and each pass multiplies by 900.
    BigUnsigned p(1);
    for (int i = 0; i < k; ++i) p = p * BigUnsigned(900);
    return p;
}

TEST(BigUnsignedTest, DecimalStrings) {
    // Both the default value and an explicit zero print "0".
    EXPECT_EQ(BigUnsigned::toDecimalString(BigUnsigned()), "0");
    EXPECT_EQ(BigUnsigned::toDecimalString(BigUnsigned(0)), "0");
    EXPECT_EQ(BigUnsigned::toDecimalString(BigUnsigned(7)), "7");
    EXPECT_EQ(BigUnsigned::toDecimalString(power900(2)), "810000");
    EXPECT_EQ(BigUnsigned::toDecimalString(BigUnsigned(UINT64_MAX)), "18446744073709551615");
    // 2^32 needs a second 32-bit block, so the conversion crosses a block boundary.
    EXPECT_EQ(BigUnsigned::toDecimalString(BigUnsigned(uint64_t(1) << 32)), "4294967296");
    std::string p15 = BigUnsigned::toDecimalString(power900(15));
    // 900^15 is about 2.06 × 10^44, hence 45 digits.
    EXPECT_EQ(p15.size(), 45u);
    EXPECT_EQ(p15, "205891132094649000000000000000000000000000000");
}

TEST(BigUnsignedTest, ZeroOperands) {
    BigUnsigned zero;
    BigUnsigned x = power900(4);
    // A zero value holds no blocks, and a product with zero is trimmed back to none.
    EXPECT_EQ(zero.length(), 0u);
    EXPECT_TRUE((x * zero).isZero());
    EXPECT_EQ((x * zero).length(), 0u);
    EXPECT_TRUE((zero * x).isZero());
    EXPECT_EQ(x + zero, x);
    EXPECT_EQ(zero + x, x);
    EXPECT_EQ((zero + x).length(), x.length());
}

TEST(BigUnsignedTest, ProductsAgree) {
    EXPECT_EQ(power900(5) * power900(10), power900(15));
    // 15 × log2(900) ≈ 147.2, so 148 bits, which need five 32-bit blocks.
    EXPECT_EQ(power900(15).length(), 5u); // 148 bits
    BigUnsigned x(0xFFFFFFFFu);
    EXPECT_EQ(BigUnsigned::toDecimalString(x * x), "18446744065119617025");
    BigUnsigned y(UINT64_MAX);
    EXPECT_EQ(BigUnsigned::toDecimalString(y * y), "340282366920938463426481119284349108225");
}

TEST(BigUnsignedTest, CarriesAndTrimming) {
    BigUnsigned max32(0xFFFFFFFFu);
    BigUnsigned sum = max32 + BigUnsigned(1);
    // The carry out of block 0 lands in block 1.
    EXPECT_EQ(sum.length(), 2u);
    EXPECT_EQ(sum.block(0), 0u);
    EXPECT_EQ(sum.block(1), 1u);
    // Equal values have equal lengths however they were made.
    BigUnsigned a = BigUnsigned(3) * BigUnsigned(5);
    BigUnsigned b = BigUnsigned(10) + BigUnsigned(5);
    EXPECT_EQ(a.length(), 1u);
    EXPECT_EQ(b.length(), 1u);
    EXPECT_EQ(a, b);

    BigUnsigned difference;
    // subtract returns true and stores the difference when the first operand is not smaller; 2^32
    // − 1 fits in one block again.
    EXPECT_TRUE(difference.subtract(sum, BigUnsigned(1)));
    EXPECT_EQ(difference.length(), 1u);
    EXPECT_EQ(difference, max32);
    // A negative result is refused: false, and the destination keeps its value.
    EXPECT_FALSE(difference.subtract(BigUnsigned(1), sum));
    EXPECT_EQ(difference, max32);
}

TEST(BigUnsignedTest, OperandsMayBeTheResult) {
    BigUnsigned x(900);
    // Each operand may be the destination itself: 900 × 900 = 810000, doubled to 1620000, less
    // 20000 leaves 1600000.
    x.multiply(x, x);
    EXPECT_EQ(BigUnsigned::toDecimalString(x), "810000");
    x.add(x, x);
    EXPECT_EQ(BigUnsigned::toDecimalString(x), "1620000");
    x.subtract(x, BigUnsigned(20000));
    EXPECT_EQ(BigUnsigned::toDecimalString(x), "1600000");
}

TEST(BigUnsignedTest, DivideWithRemainder) {
    BigUnsigned value = power900(15) + BigUnsigned(123);
    BigUnsigned quotient;
    // divideWithRemainder keeps the remainder in the object and writes the quotient: (900^15 +
    // 123) / 900^7 gives 900^8 with remainder 123.
    ASSERT_TRUE(value.divideWithRemainder(power900(7), quotient));
    EXPECT_EQ(quotient, power900(8));
    EXPECT_EQ(value, BigUnsigned(123));

    BigUnsigned small(5);
    quotient = BigUnsigned(99);
    EXPECT_TRUE(small.divideWithRemainder(power900(4), quotient)); // fewer blocks than the divisor
    EXPECT_TRUE(quotient.isZero());
    EXPECT_EQ(small, BigUnsigned(5));
    EXPECT_TRUE(small.divideWithRemainder(BigUnsigned(), quotient)); // zero divisor
    EXPECT_TRUE(quotient.isZero());
    EXPECT_EQ(small, BigUnsigned(5));

    // Passing the dividend as its own quotient is refused: false, with the value unchanged.
    EXPECT_FALSE(small.divideWithRemainder(BigUnsigned(2), small));
    EXPECT_EQ(small, BigUnsigned(5));
}

TEST(BigUnsignedTest, DivisionIdentityHolds) {
    // A fixed seed keeps the 200 trials reproducible.
    std::mt19937_64 rng(7);
    auto randomValue = [&](int blocks) {
        BigUnsigned v;
        // Each step multiplies by 2^32 and adds a random low block; a zero top block can leave the
        // value shorter than asked.
        for (int i = 0; i < blocks; ++i) v = v * BigUnsigned(uint64_t(1) << 32) + BigUnsigned(rng() & 0xFFFFFFFFu);
        return v;
    };
    for (int trial = 0; trial < 200; ++trial) {
        BigUnsigned value = randomValue(1 + trial % 5);
        // Adding 1 keeps the divisor nonzero.
        BigUnsigned divisor = randomValue(1 + trial % 3) + BigUnsigned(1);
        BigUnsigned remainder = value;
        BigUnsigned quotient;
        ASSERT_TRUE(remainder.divideWithRemainder(divisor, quotient));
        // Fewer blocks than the divisor means quotient zero and remainder equal to the value;
        // otherwise the remainder is below the divisor and quotient × divisor + remainder rebuilds
        // the value.
        if (value.length() < divisor.length()) {
            EXPECT_TRUE(quotient.isZero());
            EXPECT_EQ(remainder, value);
            continue;
        }
        EXPECT_LT(remainder.compare(divisor), 0);
        EXPECT_EQ(quotient * divisor + remainder, value);
    }
}

TEST(BigUnsignedTest, CapacityOnlyGrowsAndCopiesAreExact) {
    BigUnsigned big = power900(15);
    BigUnsigned copy(big);
    // A copy allocates exactly the source's five blocks.
    EXPECT_EQ(copy.capacity(), 5u);
    BigUnsigned x = power900(15);
    unsigned capacity = x.capacity();
    x = BigUnsigned(1);
    // Assigning a shorter value keeps the larger buffer.
    EXPECT_EQ(x.capacity(), capacity);
    EXPECT_EQ(x.length(), 1u);
}

TEST(BigIntegerTest, SignRules) {
    EXPECT_EQ(BigInteger(0).sign(), BigInteger::ZERO);
    EXPECT_EQ((BigInteger(3) + BigInteger(4)).toDecimalString(), "7");
    EXPECT_EQ((BigInteger(3) + BigInteger(-4)).toDecimalString(), "-1");
    EXPECT_EQ((BigInteger(-3) + BigInteger(4)).toDecimalString(), "1");
    EXPECT_EQ((BigInteger(-3) + BigInteger(3)).sign(), BigInteger::ZERO);
    EXPECT_EQ((BigInteger(-3) * BigInteger(-4)).toDecimalString(), "12");
    EXPECT_EQ((BigInteger(-3) * BigInteger(4)).toDecimalString(), "-12");
    EXPECT_EQ((BigInteger(-3) * BigInteger(0)).sign(), BigInteger::ZERO);
    // INT64_MIN's magnitude, 2^63, has no positive int64 form, yet it still converts exactly.
    EXPECT_EQ(BigInteger(INT64_MIN).toDecimalString(), "-9223372036854775808");
    // A zero magnitude forces sign ZERO even when NEGATIVE is requested.
    EXPECT_EQ(BigInteger(BigUnsigned(), BigInteger::NEGATIVE).sign(), BigInteger::ZERO);
}

} // namespace
} // namespace scandor
