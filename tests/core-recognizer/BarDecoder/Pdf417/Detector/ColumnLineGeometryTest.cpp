/*
 * Checks three helpers on point lines: whether two lines share an end, whether a line's ends fall
 * in a fractional scan region, and how one line's points are joined onto a target after another's.
 */
#include "core-recognizer/BarDecoder/Pdf417/Detector/ColumnLineGeometry.h"

#include <gtest/gtest.h>

namespace scandor {
namespace {

using Points = std::vector<cv::Point>;

// Ends match only first to first or last to last; a one-point line's point is both its ends.
TEST(ColumnLineGeometryTest, SharesEndPoint) {
    const Points a = {{1, 1}, {1, 2}, {1, 3}};
    EXPECT_TRUE(sharesEndPoint(a, Points{{1, 1}, {5, 9}}));
    EXPECT_TRUE(sharesEndPoint(a, Points{{0, 0}, {1, 3}}));
    EXPECT_FALSE(sharesEndPoint(a, Points{{1, 3}, {1, 1}})); // first with last does not count
    EXPECT_FALSE(sharesEndPoint(a, Points{}));
    EXPECT_FALSE(sharesEndPoint(Points{}, Points{}));
    EXPECT_TRUE(sharesEndPoint(Points{{4, 4}}, Points{{4, 4}}));
}

// The region's first and third values give x from left to left + width as fractions of the image
// width; on a 100-wide image x = 99 gives 0.99 and lies inside, x = 100 gives 1.0 and does not.
TEST(ColumnLineGeometryTest, EndsInsideRegion) {
    const float whole[4] = {0, 0, 1, 1};
    const float middle[4] = {0.25f, 0, 0.5f, 1};
    struct Case {
        Points line;
        const float* region;
        bool inside;
    };
    const Case cases[] = {
        {{{0, 0}, {99, 49}}, whole, true},
        {{{0, 0}, {100, 10}}, whole, false},          // x / width = 1 is outside
        {{{10, 10}}, whole, false},                   // one point is no line
        {{}, whole, false},
        {{{25, 0}, {74, 49}}, middle, true},          // [0.25, 0.75)
        {{{24, 0}, {50, 10}}, middle, false},
        {{{30, 0}, {75, 10}}, middle, false},
        {{{30, 0}, {-5, 300}, {40, 10}}, middle, true}, // only the ends count
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(endsInsideRegion(100, 50, cases[i].line, cases[i].region), cases[i].inside) << i;
    }
    // A zero image width makes every line fall outside.
    EXPECT_FALSE(endsInsideRegion(0, 50, Points{{0, 0}, {0, 1}}, whole));
}

// The first line's first point never lands and the point where the two lines meet lands once, even
// in an empty target.
TEST(ColumnLineGeometryTest, AppendInteriorPoints) {
    Points target = {{0, 0}};
    appendInteriorPoints(target, Points{{0, 0}, {0, 1}, {0, 2}, {0, 3}}, Points{{0, 3}, {0, 4}});
    EXPECT_EQ(target, (Points{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}));

    Points joined;
    appendInteriorPoints(joined, Points{{5, 5}, {5, 6}}, Points{{5, 6}});
    EXPECT_EQ(joined, (Points{{5, 6}}));
    appendInteriorPoints(joined, Points{{5, 6}}, Points{});
    EXPECT_EQ(joined, (Points{{5, 6}}));
}

} // namespace
} // namespace scandor
