#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include <opencv2/core.hpp>

#include "core-utils/MVToolset/LineTraversal.h"

namespace scandor {
namespace {

// Records the reserve hints and the visits of every walk.
class RecordingVisitor : public LineVisitor {
public:
    void visit(int x, int y) override { points.emplace_back(x, y); }
    void reserve(int n) override {
        reserves.push_back(n);
        points.clear();
    }

    std::vector<int> reserves;
    std::vector<cv::Point> points;
};

using Points = std::vector<cv::Point>;

bool neighbours(cv::Point a, cv::Point b) {
    return a != b && std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1;
}

TEST(TraverseLine, VisitsTheBresenhamLineWithBothEnds) {
    struct Case {
        cv::Point from, to;
        Points expected;
    } cases[] = {
        {{0, 0}, {5, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
        {{0, 0}, {2, 5}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
        {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {{0, 0}, {4, -1}, {{0, 0}, {1, 0}, {2, -1}, {3, -1}, {4, -1}}},
        {{7, 7}, {7, 7}, {{7, 7}}},
        {{5, 2}, {0, 0}, {{5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        {{0, 0}, {-3, 0}, {{0, 0}, {-1, 0}, {-2, 0}, {-3, 0}}},
    };
    for (const Case& c : cases) {
        RecordingVisitor visitor;
        traverseLine(c.from, c.to, visitor);
        EXPECT_EQ(visitor.reserves, std::vector<int>{static_cast<int>(c.expected.size())}) << c.from << c.to;
        EXPECT_EQ(visitor.points, c.expected) << c.from << c.to;
    }
}

// For any two points the walk is an 8-connected path from one to the other
// with one point per step of the major axis, also next to the ends of the
// int range.
TEST(TraverseLine, PropertyConnectedPathFromStartToEnd) {
    std::mt19937 random(5);
    std::uniform_int_distribution<int> near(-60, 60);
    std::uniform_int_distribution<int> anywhere(-2147483647 - 1, 2147483647);
    const int kMax = 2147483647;
    const int kMin = -kMax - 1;
    for (int i = 0; i < 5000; ++i) {
        cv::Point from, to;
        switch (i % 3) {
        case 0: // near the origin
            from = cv::Point(near(random), near(random));
            to = cv::Point(near(random) * 20, near(random));
            break;
        case 1: // anywhere, a short walk
            from = cv::Point(std::clamp(anywhere(random), kMin + 100, kMax - 1300),
                             std::clamp(anywhere(random), kMin + 100, kMax - 100));
            to = from + cv::Point(near(random) * 20, near(random));
            break;
        default: // ending on the int range's edge
            to = cv::Point(i % 2 ? kMax : kMin, i % 4 < 2 ? kMax : kMin);
            from = cv::Point(to.x > 0 ? to.x - std::abs(near(random)) : to.x + std::abs(near(random)),
                             to.y > 0 ? to.y - std::abs(near(random)) : to.y + std::abs(near(random)));
            break;
        }
        RecordingVisitor visitor;
        traverseLine(from, to, visitor);
        const int64_t major = std::max(std::llabs(int64_t(from.x) - to.x), std::llabs(int64_t(from.y) - to.y));
        ASSERT_EQ(visitor.reserves.size(), 1u);
        ASSERT_EQ(visitor.reserves[0], major + 1);
        ASSERT_EQ(static_cast<int64_t>(visitor.points.size()), major + 1);
        ASSERT_EQ(visitor.points.front(), from);
        ASSERT_EQ(visitor.points.back(), to);
        for (size_t k = 1; k < visitor.points.size(); ++k) {
            ASSERT_TRUE(neighbours(visitor.points[k - 1], visitor.points[k])) << from << to << k;
        }
    }
}

TEST(TraverseLineInImage, WalksPerpendicularFromBehindThroughPoint) {
    const cv::Size size(100, 100);
    struct Case {
        cv::Point p1, through, p2;
        unsigned after, before;
        Points expected;
    } cases[] = {
        // Across a horizontal direction: upwards (decreasing y).
        {{0, 0}, {50, 50}, {10, 0}, 5, 3,
         {{50, 53}, {50, 52}, {50, 51}, {50, 50}, {50, 49}, {50, 48}, {50, 47}, {50, 46}}},
        // Across a vertical direction: along +x.
        {{0, 0}, {50, 50}, {0, 10}, 5, 3,
         {{47, 50}, {48, 50}, {49, 50}, {50, 50}, {51, 50}, {52, 50}, {53, 50}, {54, 50}}},
        {{0, 0}, {50, 50}, {10, 5}, 6, 0, {{50, 50}, {51, 49}, {51, 48}, {52, 47}, {52, 46}, {53, 45}}},
        // The backward phase stops at the bottom border after two steps; the
        // forward phase still makes its seven visits.
        {{0, 0}, {50, 97}, {10, 0}, 2, 5, {{50, 99}, {50, 98}, {50, 97}, {50, 96}, {50, 95}, {50, 94}, {50, 93}}},
        // The forward phase stops at the top border.
        {{0, 0}, {50, 2}, {10, 0}, 5, 3, {{50, 5}, {50, 4}, {50, 3}, {50, 2}, {50, 1}, {50, 0}}},
        // On the left border the backward phase is skipped.
        {{0, 0}, {0, 50}, {0, 10}, 3, 2, {{0, 50}, {1, 50}, {2, 50}, {3, 50}, {4, 50}}},
        // Outside the image: nothing.
        {{0, 0}, {120, 50}, {0, 10}, 3, 2, {}},
        {{0, 0}, {-1, 50}, {0, 10}, 3, 2, {}},
        // after = 0: through itself is not visited.
        {{0, 0}, {50, 50}, {10, 0}, 0, 2, {{50, 52}, {50, 51}}},
        {{0, 0}, {50, 50}, {10, 0}, 0, 0, {}},
        // Oblique: the forward phase continues the backward phase's error
        // term, so it runs one pixel beside `through` rather than retracing.
        {{0, 0}, {50, 50}, {10, 5}, 3, 3, {{48, 53}, {48, 52}, {49, 51}, {49, 50}, {50, 49}, {50, 48}}},
        // Swapping p1 and p2 walks the other way.
        {{10, 0}, {50, 50}, {0, 0}, 3, 0, {{50, 50}, {50, 51}, {50, 52}}},
    };
    for (const Case& c : cases) {
        RecordingVisitor visitor;
        traverseLineInImage(c.p1, c.through, c.p2, size, visitor, c.after, c.before);
        EXPECT_EQ(visitor.reserves, std::vector<int>{25}) << c.through << c.p2;
        EXPECT_EQ(visitor.points, c.expected) << c.through << c.p2 << " after " << c.after << " before " << c.before;
    }

    RecordingVisitor visitor;
    traverseLineInImage({0, 0}, {5, 5}, {1, 0}, cv::Size(10, 7), visitor, 1, 1);
    EXPECT_EQ(visitor.reserves, std::vector<int>{1}); // trunc(7 * 0.25)
}

// For any walk: every visit lies inside the image, the visits form an
// 8-connected path, there are at most before + after of them, and they stay
// next to the perpendicular through `through`.
TEST(TraverseLineInImage, PropertyStaysInsideOnAConnectedPath) {
    std::mt19937 random(9);
    std::uniform_int_distribution<int> side(1, 120);
    std::uniform_int_distribution<int> count(0, 300);
    std::uniform_int_distribution<int> far(-2000000000, 2000000000);
    for (int i = 0; i < 8000; ++i) {
        const cv::Size size(side(random), side(random));
        std::uniform_int_distribution<int> x(-20, size.width + 20);
        std::uniform_int_distribution<int> y(-20, size.height + 20);
        const cv::Point through(x(random), y(random));
        const bool farEnds = i % 3 == 0;
        const cv::Point p1 = farEnds ? cv::Point(far(random), far(random)) : cv::Point(x(random), y(random));
        const cv::Point p2 = farEnds ? cv::Point(far(random), far(random)) : cv::Point(x(random), y(random));
        const unsigned after = static_cast<unsigned>(count(random));
        const unsigned before = static_cast<unsigned>(count(random));

        RecordingVisitor visitor;
        traverseLineInImage(p1, through, p2, size, visitor, after, before);
        ASSERT_EQ(visitor.reserves.size(), 1u);
        ASSERT_LE(visitor.points.size(), size_t(before) + after);
        const bool inside = cv::Rect(0, 0, size.width, size.height).contains(through);
        if (!inside) {
            ASSERT_TRUE(visitor.points.empty()) << through;
            continue;
        }
        const double wx = double(p2.y) - p1.y; // the walk's direction (dy, -dx)
        const double wy = double(p1.x) - p2.x;
        const double wn = std::hypot(wx, wy);
        for (size_t k = 0; k < visitor.points.size(); ++k) {
            const cv::Point p = visitor.points[k];
            ASSERT_TRUE(cv::Rect(0, 0, size.width, size.height).contains(p)) << p << " through " << through;
            if (k > 0) {
                ASSERT_TRUE(neighbours(visitor.points[k - 1], p)) << p1 << through << p2;
            }
            if (wn > 0) {
                const double off = std::fabs((p.x - double(through.x)) * wy - (p.y - double(through.y)) * wx) / wn;
                ASSERT_LE(off, 1.5) << p1 << through << p2 << " at " << p;
            }
        }
    }
}

// Huge counts or an image size of 0 end at once; sizes that are negative
// give no visits and a non-negative hint is not required.
TEST(TraverseLineInImage, DegenerateSizesAndCounts) {
    RecordingVisitor visitor;
    traverseLineInImage({0, 0}, {5, 5}, {10, 0}, cv::Size(0, 0), visitor, ~0u, ~0u);
    EXPECT_TRUE(visitor.points.empty());
    traverseLineInImage({0, 0}, {5, 5}, {10, 0}, cv::Size(-10, -10), visitor, 3, 3);
    EXPECT_TRUE(visitor.points.empty());
    traverseLineInImage({0, 0}, {5, 5}, {10, 0}, cv::Size(10, 10), visitor, ~0u, ~0u);
    EXPECT_EQ(visitor.points.size(), 10u); // the whole column
    traverseLineInImage({0, 0}, {5, 5}, {10, 0}, cv::Size(10, 10), visitor, 1u << 31, 1u << 31);
    EXPECT_EQ(visitor.points.size(), 10u); // before + after wraps in 32 bits
}

} // namespace
} // namespace scandor
