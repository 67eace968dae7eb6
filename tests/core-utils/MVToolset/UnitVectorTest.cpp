#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include <opencv2/core.hpp>

#include "core-utils/MVToolset/UnitVector.h"

namespace scandor {
namespace {

TEST(UnitVector, ReproducesTheFastInverseSquareRootExactly) {
    // The approximation is part of the result: (3, 4) is not the correctly
    // rounded 39322, (100, -1) not 65533.
    struct Case {
        int dx, dy;
        int32_t x, y;
    } cases[] = {
        {0, 0, 0, 0},           {1, 0, 65536, 0},         {5, 0, 65536, 0},       {-5, 0, -65536, 0},
        {0, 7, 0, 65536},       {1, 1, 46341, 46341},     {3, 4, 39321, 52429},   {-7, 2, -63014, 18004},
        {100, -1, 65532, -655},
    };
    for (const Case& c : cases) {
        UnitVector v(c.dx, c.dy);
        EXPECT_EQ(v.x_, c.x) << c.dx << "," << c.dy;
        EXPECT_EQ(v.y_, c.y) << c.dx << "," << c.dy;
    }
    EXPECT_TRUE(UnitVector(0, 0).isZero());
    EXPECT_TRUE(UnitVector().isZero());
}

TEST(UnitVector, BetweenPointsIsTheDirectionOfTheirDifference) {
    UnitVector v = UnitVector::between(cv::Point(10, 20), cv::Point(13, 24));
    EXPECT_EQ(v.x_, 39321);
    EXPECT_EQ(v.y_, 52429);
}

// Every direction an image can hold has length 65536 up to the approximation,
// and the same signs as the difference. Beyond 46341 pixels the squared
// length leaves 32 bits; it must still give a unit direction, not garbage.
TEST(UnitVector, IsAUnitVectorForAnyDifference) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> small(-32767, 32767);
    std::uniform_int_distribution<int> large(-2000000000, 2000000000);
    for (int i = 0; i < 20000; ++i) {
        const bool far = i % 2 == 1;
        const cv::Point a(far ? large(random) : 0, far ? large(random) : 0);
        const cv::Point b(far ? large(random) : small(random), far ? large(random) : small(random));
        if (a == b) continue;
        const UnitVector v = UnitVector::between(a, b);
        const double length = std::hypot(double(v.x_), double(v.y_));
        ASSERT_NEAR(length, 65536.0, 8.0) << a << " " << b;
        const double dx = double(b.x) - a.x;
        const double dy = double(b.y) - a.y;
        const double norm = std::hypot(dx, dy);
        ASSERT_NEAR(v.x_, dx / norm * 65536.0, 8.0) << a << " " << b;
        ASSERT_NEAR(v.y_, dy / norm * 65536.0, 8.0) << a << " " << b;
    }
    const UnitVector wide(50000, 0); // 50000^2 is past 2^31
    EXPECT_NEAR(wide.x_, 65536, 8);
    EXPECT_EQ(wide.y_, 0);
}

} // namespace
} // namespace scandor
