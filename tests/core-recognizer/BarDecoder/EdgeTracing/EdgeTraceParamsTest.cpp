#include <cmath>

#include <gtest/gtest.h>

#include "core-recognizer/BarDecoder/EdgeTracing/EdgeTraceParams.h"

namespace scandor {
namespace {

FoundPattern pattern(float x1, float y1, float x2, float y2, float angle, int8_t tilt = 0) {
    FoundPattern p;
    p.x1 = x1;
    p.y1 = y1;
    p.x2 = x2;
    p.y2 = y2;
    p.angle = angle;
    p.tilt = tilt;
    return p;
}

TEST(EdgeTraceParams, FromAPatternAngle) {
    const struct {
        float angle;
        int acrossRows, radius;
    } cases[] = {{0, 0, 1}, {30, 0, 1}, {30.5f, 0, 2}, {44.9f, 0, 2}, {45, 1, 2},
                 {59.9f, 1, 2}, {60, 1, 1}, {90, 1, 1}, {-50, 1, 2}, {-20, 0, 1}};
    for (const auto& c : cases) {
        EdgeTraceParams params;
        // A pattern on a row for the steep angles, on a column for the flat ones.
        const bool steep = std::fabs(c.angle) >= 45;
        makeEdgeTraceParams(steep ? pattern(10, 5, 40, 5, c.angle) : pattern(5, 10, 5, 40, c.angle), params, 2.5f);
        EXPECT_EQ(params.traceAcrossRows, c.acrossRows) << c.angle;
        EXPECT_EQ(params.searchRadius, c.radius) << c.angle;
        EXPECT_EQ(params.reverseOrder, 0) << c.angle;
        EXPECT_EQ(params.moduleSize, 2.5f);
        EXPECT_EQ(params.step, 8); // 7.5 rounds away from zero
    }
    const float steps[][2] = {{0.5f, 2}, {3.0f, 9}, {0.1f, 0}, {1.0f / 6.0f, 1}};
    for (const auto& s : steps) {
        EdgeTraceParams params;
        makeEdgeTraceParams(pattern(0, 0, 1, 0, 90), params, s[0]);
        EXPECT_EQ(params.step, static_cast<int>(s[1])) << s[0];
    }
}

TEST(EdgeTraceParams, OrderFollowsTheReadingDirection) {
    const struct {
        const char* name;
        FoundPattern p;
        int reverseOrder;
    } cases[] = {
        // Steep bars on a row, flat bars on a column: the line itself tells the direction.
        {"row, read to the right", pattern(10, 5, 40, 5, 80), 0},
        {"row, read to the left", pattern(40, 5, 10, 5, 80), 1},
        {"column, read downward", pattern(5, 10, 5, 40, 10), 0},
        {"column, read upward", pattern(5, 40, 5, 10, 10), 1},
        // Flat bars met on a row: the bars' slope turns the row's direction into
        // the vertical one. Bars running down to the right (tilt +1) and a symbol
        // read to the right means it is read upward.
        {"row, flat bars falling, read right", pattern(10, 5, 40, 5, 30, 1), 1},
        {"row, flat bars rising, read right", pattern(10, 5, 40, 5, 30, -1), 0},
        {"row, flat bars falling, read left", pattern(40, 5, 10, 5, 30, 1), 0},
        {"row, flat bars rising, read left", pattern(40, 5, 10, 5, 30, -1), 1},
        // Steep bars met on a column.
        {"column, steep bars falling, read down", pattern(5, 10, 5, 40, 60, 1), 1},
        {"column, steep bars rising, read down", pattern(5, 10, 5, 40, 60, -1), 0},
        {"column, steep bars falling, read up", pattern(5, 40, 5, 10, 60, 1), 0},
        {"column, steep bars rising, read up", pattern(5, 40, 5, 10, 60, -1), 1},
    };
    for (const auto& c : cases) {
        EdgeTraceParams params;
        makeEdgeTraceParams(c.p, params, 3.0f);
        EXPECT_EQ(params.reverseOrder, c.reverseOrder) << c.name;
    }
}

TEST(EdgeTraceParams, FromTwoPoints) {
    const struct {
        int x1, y1, x2, y2;
        int radius;
    } cases[] = {{5, 0, 5, 100, 1}, {0, 0, 10, -10, 2}, {0, 0, 10, 10, 2}, {0, 0, 100, 5, 1},
                 {0, 0, 10, 20, 1},  {0, 0, 10, 18, 1},  {0, 0, 10, 17, 2}, {0, 0, 10, 6, 2},
                 {0, 0, 10, 5, 1},   {7, 3, -3, -3, 2}}; // 63.4, 60.9, 59.5, 31.0, 26.6, 31.0 degrees
    for (const auto& c : cases) {
        EdgeTraceParams params;
        params.traceAcrossRows = 1;
        params.reverseOrder = 1;
        makeEdgeTraceParamsFromPoints(c.x1, c.y1, c.x2, c.y2, params, 2.0f);
        EXPECT_EQ(params.searchRadius, c.radius) << c.x2 << "," << c.y2;
        EXPECT_EQ(params.traceAcrossRows, 1);
        EXPECT_EQ(params.reverseOrder, 1);
        EXPECT_EQ(params.moduleSize, 2.0f);
        EXPECT_EQ(params.step, 6);
    }
}

} // namespace
} // namespace scandor
