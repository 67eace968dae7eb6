/*
 * Tests the prime field of 929 elements from pdf417Field() and the polynomials ModulusPoly::create
 * builds over it. The field tests check the exp, log and inverse tables, and check add, subtract
 * and multiply against plain integer arithmetic mod 929. The polynomial tests check trimming of
 * leading zeros, evaluation and arithmetic, and that bad input gives nullptr. Coefficients run
 * from the highest degree down, so {5, 1} is 5x + 1.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core-recognizer/BarDecoder/Pdf417/Decoder/ModulusGF.h"
#include "core-recognizer/BarDecoder/Pdf417/Decoder/ModulusPoly.h"

namespace scandor {
namespace {

using Coefficients = std::vector<int32_t>;

// Wraps create over the shared field; an empty coefficient vector yields nullptr.
ModulusPolyPtr poly(Coefficients c) {
    return ModulusPoly::create(pdf417Field(), std::move(c));
}

TEST(ModulusGFTest, TablesMatchPowersOfThreeModulo929) {
    const ModulusGF& f = pdf417Field();
    EXPECT_EQ(f.modulus(), 929);
    EXPECT_EQ(f.exp(0), 1);
    // The table wraps round: 928 nonzero elements, so exponent 928 is back at 1.
    EXPECT_EQ(f.exp(928), 1);
    EXPECT_EQ(f.exp(5), 243);
    EXPECT_EQ(*f.log(2), 810);
    // 3 * 310 = 930 = 929 + 1, and likewise 2 * 465 = 930.
    EXPECT_EQ(*f.inverse(3), 310);
    EXPECT_EQ(*f.inverse(2), 465);
    // Every nonzero element must round-trip through log then exp and have a true inverse.
    for (int32_t a = 1; a < 929; ++a) {
        ASSERT_EQ(f.exp(*f.log(a)), a);
        ASSERT_EQ(static_cast<int64_t>(a) * *f.inverse(a) % 929, 1) << a;
    }
}

TEST(ModulusGFTest, ArithmeticAgreesWithIntegersModulo929) {
    const ModulusGF& f = pdf417Field();
    for (int32_t a : {0, 1, 2, 3, 464, 465, 927, 928}) {
        for (int32_t b : {0, 1, 5, 300, 928}) {
            EXPECT_EQ(f.add(a, b), (a + b) % 929);
            // C++ % keeps the dividend's sign, so 0 - 5 gives -5, and adding 929 maps it to 924.
            EXPECT_EQ(f.subtract(a, b), ((a - b) % 929 + 929) % 929);
            EXPECT_EQ(f.multiply(a, b), static_cast<int32_t>(static_cast<int64_t>(a) * b % 929));
        }
    }
}

TEST(ModulusGFTest, ZeroHasNoInverseOrLog) {
    EXPECT_FALSE(pdf417Field().inverse(0).has_value());
    EXPECT_FALSE(pdf417Field().log(0).has_value());
}

TEST(ModulusGFTest, Monomial) {
    const ModulusGF& f = pdf417Field();
    // 7x^3 is stored as four coefficients, highest first; a negative degree gives nullptr.
    EXPECT_EQ(f.monomial(3, 7)->coefficients(), (Coefficients{7, 0, 0, 0}));
    EXPECT_TRUE(f.monomial(3, 0)->isZero());
    EXPECT_EQ(f.monomial(-1, 7), nullptr);
}

TEST(ModulusPolyTest, NormalisesLeadingZeros) {
    // {0, 0, 5, 1} trims to 5x + 1. coefficient(i) is indexed by degree, and any degree outside
    // the range reads as 0.
    ModulusPolyPtr p = poly({0, 0, 5, 1});
    EXPECT_EQ(p->degree(), 1);
    EXPECT_EQ(p->coefficients(), (Coefficients{5, 1}));
    EXPECT_EQ(p->coefficient(0), 1);
    EXPECT_EQ(p->coefficient(1), 5);
    EXPECT_EQ(p->coefficient(2), 0);
    EXPECT_EQ(p->coefficient(-1), 0);

    // An all-zero input keeps a single 0 with degree 0 rather than becoming empty.
    ModulusPolyPtr zero = poly({0, 0});
    EXPECT_TRUE(zero->isZero());
    EXPECT_EQ(zero->degree(), 0);
    EXPECT_EQ(zero->coefficients(), Coefficients{0});

    EXPECT_EQ(poly({}), nullptr);
}

TEST(ModulusPolyTest, ValueAt) {
    ModulusPolyPtr p = poly({5, 1});
    EXPECT_EQ(p->valueAt(0), 1);
    EXPECT_EQ(p->valueAt(1), 6);
    EXPECT_EQ(p->valueAt(3), 16);
    // 900 x^2 + 900 x + 900 at 1: the sum taken mod 929.
    EXPECT_EQ(poly({900, 900, 900})->valueAt(1), 2700 % 929);
    EXPECT_EQ(poly({1, 0, 0})->valueAt(928), 1); // (-1)^2
}

TEST(ModulusPolyTest, AddSubtractNegate) {
    ModulusPolyPtr a = poly({1, 2, 3});
    ModulusPolyPtr b = poly({928, 5});
    // x^2 + (2 + 928)x + (3 + 5): 930 mod 929 leaves 1.
    EXPECT_EQ(a->add(*b)->coefficients(), (Coefficients{1, 1, 8}));
    EXPECT_EQ(b->add(*a)->coefficients(), (Coefficients{1, 1, 8}));
    // 2 - 928 = -926, which becomes 3; 3 - 5 = -2, which becomes 927.
    EXPECT_EQ(a->subtract(*b)->coefficients(), (Coefficients{1, 3, 927}));
    EXPECT_EQ(a->negated()->coefficients(), (Coefficients{928, 927, 926}));
    EXPECT_TRUE(a->subtract(*a)->isZero());
    // Cancelling leading terms lowers the degree.
    EXPECT_EQ(a->add(*poly({928, 0, 0}))->degree(), 1);
    // Adding zero returns the very same object, checked by pointer.
    EXPECT_EQ(a->add(*pdf417Field().zero()).get(), a.get());
    EXPECT_EQ(pdf417Field().zero()->add(*a).get(), a.get());
}

TEST(ModulusPolyTest, MultiplyScaleShift) {
    ModulusPolyPtr a = poly({1, 1});   // x + 1
    ModulusPolyPtr b = poly({1, 928}); // x - 1
    EXPECT_EQ(a->multiply(*b)->coefficients(), (Coefficients{1, 0, 928}));
    EXPECT_TRUE(a->multiply(*pdf417Field().zero())->isZero());
    // 2 * 465 = 930, giving 1; 3 * 465 = 1395, giving 466.
    EXPECT_EQ(poly({2, 3})->scaled(465)->coefficients(), (Coefficients{1, 466}));
    EXPECT_TRUE(a->scaled(0)->isZero());
    EXPECT_EQ(a->scaled(1).get(), a.get());
    // (2x + 3) times 2x^2 gives 4x^3 + 6x^2.
    EXPECT_EQ(poly({2, 3})->timesMonomial(2, 2)->coefficients(), (Coefficients{4, 6, 0, 0}));
    EXPECT_TRUE(a->timesMonomial(2, 0)->isZero());
    EXPECT_EQ(a->timesMonomial(-1, 1), nullptr);
}

TEST(ModulusPolyTest, OperandsOfAnotherFieldAreRefused) {
    // A separately built field with modulus 929: mixing it with pdf417Field() operands gives
    // nullptr despite the equal modulus.
    ModulusGF other(929, 3);
    ModulusPolyPtr a = poly({1, 2});
    ModulusPolyPtr b = ModulusPoly::create(other, {3, 4});
    EXPECT_EQ(a->add(*b), nullptr);
    EXPECT_EQ(a->subtract(*b), nullptr);
    EXPECT_EQ(a->multiply(*b), nullptr);
}

} // namespace
} // namespace scandor
