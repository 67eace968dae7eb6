/*
 * Tests LineSegment, which joins two integer points. It keeps a unit direction in units of 1/65536
 * and a reference count, and also acts as a Sample for averaging. The cases trace construction and
 * squared point distance in float and fixed-point forms, including saturation and segments long
 * enough to overflow 32 bits. They cover rounding in pointAt and extend, reversal, and how copies
 * treat the count. They check the Sample operations with their rejected inputs, and the default
 * JSON, print and draw behaviour.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <random>

#include <opencv2/core.hpp>

#include "core-utils/MVToolset/LineSegment.h"
#include "support/LogCapture.h"

namespace scandor {
namespace {

// Compares both ends only; the direction is checked separately where it matters.
void expectSegment(const LineSegment& s, cv::Point start, cv::Point end) {
    EXPECT_EQ(s.startPoint_, start);
    EXPECT_EQ(s.endPoint_, end);
}

TEST(LineSegment, ConstructionFromTwoPoints) {
    LineSegment s({1, 2}, {4, 6});
    expectSegment(s, {1, 2}, {4, 6});
    // The direction of (3, 4) is (0.6, 0.8) in units of 1/65536, that is 39321.6 and 52428.8
    // before becoming integers; a new segment starts with count 0.
    EXPECT_EQ(s.direction_.x_, 39321);
    EXPECT_EQ(s.direction_.y_, 52429);
    EXPECT_EQ(s.refCount(), 0);
}

TEST(LineSegment, SquaredDistanceToTheSegment) {
    struct Case {
        cv::Point s, e, p;
        uint32_t expected;
    } cases[] = {
        {{0, 0}, {10, 0}, {5, 3}, 9},    // beside it
        {{0, 0}, {10, 0}, {-4, 3}, 25},  // before the start
        {{0, 0}, {10, 0}, {13, 4}, 25},  // beyond the end
        {{10, 0}, {0, 0}, {13, 4}, 25},  // reversed
        {{0, 0}, {0, 10}, {3, 10}, 9},
        {{4, 4}, {4, 4}, {7, 8}, 25},    // a point
        {{0, 0}, {10, 10}, {0, 10}, 50},
    };
    // Both forms must give the same exact squares here: points past an end measure to that end,
    // and the diagonal case is (10 / sqrt 2)^2 = 50.
    for (const Case& c : cases) {
        LineSegment segment(c.s, c.e);
        EXPECT_EQ(segment.squaredDistance(c.p), c.expected) << c.s << c.e << c.p;
        EXPECT_EQ(segment.squaredDistanceFixed(c.p), c.expected) << c.s << c.e << c.p;
    }
    LineSegment far({0, 0}, {10, 0});
    // 70000 squared is 4.9e9, past the 32-bit range, so both forms saturate at the largest
    // uint32_t.
    EXPECT_EQ(far.squaredDistance({0, 70000}), 0xFFFFFFFFu);
    EXPECT_EQ(far.squaredDistanceFixed({0, 70000}), 0xFFFFFFFFu);
}

// Long segments: 32-bit intermediates overflow once a segment passes about
// 1500 pixels (dot * 1024) or 46341 (the squared length). The distances must
// stay those of the geometry, within what the projection steps allow.
TEST(LineSegment, SquaredDistancesOfLongSegmentsStayGeometric) {
    std::mt19937 random(3);
    // Coordinates up to 32767 in either sign allow segments about 92680 long, well past both
    // overflow lengths named above.
    std::uniform_int_distribution<int> coordinate(-32767, 32767);
    std::uniform_int_distribution<int> offset(-20, 20);
    for (int i = 0; i < 20000; ++i) {
        const cv::Point s(coordinate(random), coordinate(random));
        const cv::Point e(coordinate(random), coordinate(random));
        if (s == e) continue;
        // A point near the segment, somewhere along it.
        const double t = std::uniform_real_distribution<double>(-0.1, 1.1)(random);
        // The point lies up to 10 % beyond either end and up to 20 pixels off the line, so both
        // clamped and unclamped foot points are tested.
        const cv::Point p(static_cast<int>(s.x + (e.x - double(s.x)) * t) + offset(random),
                          static_cast<int>(s.y + (e.y - double(s.y)) * t) + offset(random));
        const LineSegment segment(s, e);

        // The exact distance to the segment.
        const double ex = double(e.x) - s.x, ey = double(e.y) - s.y;
        // u is the projection parameter clamped to the segment, and exact is the true Euclidean
        // distance to its nearest point.
        const double u = std::clamp(((p.x - double(s.x)) * ex + (p.y - double(s.y)) * ey) / (ex * ex + ey * ey), 0.0, 1.0);
        const double exact = std::hypot(p.x - (s.x + u * ex), p.y - (s.y + u * ey));
        const double length = std::hypot(ex, ey);

        // The float form truncates the foot point: off by at most ~1.5 pixels.
        const double viaFloat = std::sqrt(double(segment.squaredDistance(p)));
        ASSERT_NEAR(viaFloat, exact, 1.5) << s << e << p;
        // The fixed form projects in 1/1024 steps: the foot point may move by length/1024.
        const double viaFixed = std::sqrt(double(segment.squaredDistanceFixed(p)));
        // The fixed form may overshoot by the projection step but never falls below the true
        // distance by more than the truncation allowance.
        ASSERT_GE(viaFixed, exact - 1.5) << s << e << p;
        ASSERT_LE(viaFixed, exact + length / 1024.0 + 1.5) << s << e << p;
    }
}

TEST(LineSegment, PointAtRoundsHalfToEven) {
    LineSegment s({0, 0}, {5, 3});
    EXPECT_EQ(s.pointAt(0.0), cv::Point(0, 0));
    EXPECT_EQ(s.pointAt(1.0), cv::Point(5, 3));
    EXPECT_EQ(s.pointAt(0.5), cv::Point(2, 2)); // 2.5 -> 2, 1.5 -> 2
    // -0.5 gives (-2.5, -1.5), and both round to -2.
    EXPECT_EQ(s.pointAt(-0.5), cv::Point(-2, -2));
    // NaN gives the start point, and a huge parameter saturates at the largest int.
    EXPECT_EQ(s.pointAt(std::numeric_limits<double>::quiet_NaN()), cv::Point(0, 0));
    EXPECT_EQ(s.pointAt(1e300), cv::Point(std::numeric_limits<int>::max(), std::numeric_limits<int>::max()));
}

TEST(LineSegment, ExtendGrowsByWalkStepsAndKeepsTheDirection) {
    struct Case {
        cv::Point s, e;
        uint8_t before, after;
        cv::Point start, end;
    } cases[] = {
        {{0, 0}, {10, 5}, 3, 3, {-3, -2}, {13, 6}}, // -1.5 -> -2 and 6.5 -> 6: half to even
        {{10, 10}, {10, 0}, 2, 2, {10, 12}, {10, -2}},
        {{0, 0}, {10, 5}, 0, 0, {0, 0}, {10, 5}},
        {{0, 0}, {1, 0}, 255, 255, {-255, 0}, {256, 0}},
        {{5, 5}, {5, 5}, 10, 10, {5, 5}, {5, 5}}, // coincident ends: nothing to grow along
    };
    for (const Case& c : cases) {
        LineSegment segment(c.s, c.e);
        const UnitVector direction = segment.direction_;
        // A walk step moves one pixel along the dominant axis: for (0, 0) to (10, 5) a step is (1,
        // 0.5), so 3 steps back reach (-3, -1.5) and 3 steps forward reach (13, 6.5) before
        // rounding.
        segment.extend(c.before, c.after);
        expectSegment(segment, c.start, c.end);
        // Extending leaves the stored direction exactly as it was.
        EXPECT_EQ(segment.direction_.x_, direction.x_);
        EXPECT_EQ(segment.direction_.y_, direction.y_);
    }
}

TEST(LineSegment, ReverseSwapsTheEnds) {
    LineSegment s({1, 2}, {4, 6});
    s.reverse();
    expectSegment(s, {4, 6}, {1, 2});
    // Reversing negates the direction as well as swapping the ends.
    EXPECT_EQ(s.direction_.x_, -39321);
    EXPECT_EQ(s.direction_.y_, -52429);
}

TEST(LineSegment, CopiesNeverCarryTheCount) {
    LineSegment a({1, 2}, {3, 4});
    a.retain();
    LineSegment b(a);
    // The copy starts with count 0 even though a was retained.
    EXPECT_EQ(b.refCount(), 0);
    LineSegment c({9, 9}, {8, 8});
    c.retain();
    c.retain();
    c = a;
    // Assignment copies the geometry but keeps c's own count of 2.
    EXPECT_EQ(c.refCount(), 2);
    expectSegment(c, {1, 2}, {3, 4});
}

// A Sample that is not a LineSegment, used to check how LineSegment treats a foreign type.
class OtherSample : public Sample {
public:
    double distance(const Sample&) const override { return 0; }
    SamplePtr clone() const override { return SamplePtr(new OtherSample); }
    void add(const SamplePtr&) override {}
    void divide(double) override {}
    void print(int) const override {}
};

TEST(LineSegment, SampleDistanceComparesStarts) {
    LineSegment a({1, 2}, {100, 100});
    LineSegment b({4, 6}, {-50, 0});
    const Sample& asSample = b;
    // startDistance is the squared distance between the starts, 3^2 + 4^2 = 25; the ends play no
    // part.
    EXPECT_EQ(a.startDistance(b), 25.0);
    EXPECT_EQ(a.distance(asSample), 25.0);
    const Sample& fromSampleSide = a;
    // Called through a Sample reference, distance gives the same result.
    EXPECT_EQ(fromSampleSide.distance(asSample), 25.0);
    LineSegment far({-40000, 0}, {0, 0});
    LineSegment other({40000, 0}, {0, 0});
    EXPECT_EQ(far.startDistance(other), 6.4e9); // the 32-bit square overflowed
    // A Sample of another type is as far away as possible: DBL_MAX.
    EXPECT_EQ(a.distance(OtherSample()), DBL_MAX);
}

TEST(LineSegment, CloneOwnsANewSegmentWithCountOne) {
    LineSegment s({1, 2}, {4, 6});
    // clone returns a new segment already counted once, held by the SamplePtr.
    SamplePtr copy = s.clone();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->refCount(), 1);
    auto* segment = dynamic_cast<LineSegment*>(copy.get());
    ASSERT_NE(segment, nullptr);
    expectSegment(*segment, {1, 2}, {4, 6});
    EXPECT_EQ(segment->direction_.x_, s.direction_.x_);
    // Changing the clone leaves the original alone, so the clone holds its own points.
    segment->startPoint_ = {0, 0};
    EXPECT_EQ(s.startPoint_, cv::Point(1, 2));
}

TEST(LineSegment, AddAndDivideAverageSegments) {
    LineSegment sum({0, 0}, {10, 0});
    // add sums start with start and end with end: (0, 0) + (2, 4) and (10, 0) + (12, 4).
    sum.add(SamplePtr(new LineSegment({2, 4}, {12, 4})));
    expectSegment(sum, {2, 4}, {22, 4});
    sum.divide(2);
    // divide splits each coordinate and recomputes the direction, here (1, 0), which is 65536.
    expectSegment(sum, {1, 2}, {11, 2});
    EXPECT_EQ(sum.direction_.x_, 65536);
    EXPECT_EQ(sum.direction_.y_, 0);

    LineSegment s({3, 5}, {-3, 7});
    s.divide(2);
    expectSegment(s, {1, 2}, {-1, 3}); // truncation toward zero
    // The direction is rebuilt from end minus start, (-2, 1).
    const UnitVector expected(-2, 1);
    EXPECT_EQ(s.direction_.x_, expected.x_);
    EXPECT_EQ(s.direction_.y_, expected.y_);

    LineSegment self({1, 1}, {2, 3});
    SamplePtr selfPtr = self.clone();
    // Adding a segment to itself doubles both ends.
    selfPtr->add(selfPtr);
    expectSegment(*dynamic_cast<LineSegment*>(selfPtr.get()), {2, 2}, {4, 6});
}

TEST(LineSegment, AddOrDivideThatCannotWorkLeavesTheSegment) {
    test::LogCapture log;
    LineSegment s({3, 5}, {-3, 7});
    // A null pointer, a foreign Sample and the divisors 0, -0, NaN and 1e-320 are refused; each
    // leaves the ends unchanged and logs one entry, six in all.
    s.add(SamplePtr());
    s.add(SamplePtr(new OtherSample));
    for (double n : {0.0, -0.0, std::numeric_limits<double>::quiet_NaN(), 1e-320}) s.divide(n);
    expectSegment(s, {3, 5}, {-3, 7});
    EXPECT_EQ(log.entries().size(), 6u);
    // Infinity is accepted, and every coordinate divides to 0.
    s.divide(std::numeric_limits<double>::infinity());
    expectSegment(s, {0, 0}, {0, 0});
}

TEST(LineSegment, JsonIsTheSampleDefault) {
    test::LogCapture log;
    LineSegment s({1, 2}, {3, 4});
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    ErrorStatus status = STATUS_SUCCESS;
    // LineSegment uses Sample's default JSON: toJson writes nothing and fails, and fromJson fails
    // and leaves the ends unchanged.
    s.toJson(writer, status);
    EXPECT_EQ(status, ERROR_STATUS_FAIL);
    EXPECT_STREQ(buffer.GetString(), "");
    rapidjson::Document document;
    document.Parse(R"({"startPoint":{"x":5,"y":6}})");
    status = STATUS_SUCCESS;
    s.fromJson(document, status);
    EXPECT_EQ(status, ERROR_STATUS_FAIL);
    expectSegment(s, {1, 2}, {3, 4});
    const auto entries = log.entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].tag, "Sample.cpp:28");
    EXPECT_EQ(entries[0].message, "Default implementation called");
    EXPECT_EQ(entries[1].tag, "Sample.cpp:34");
}

TEST(LineSegment, PrintAddsTheEnd) {
    test::LogCapture log;
    LineSegment s({1, 2}, {1, 0});
    // At level 1 nothing is logged; at level 0 the start and direction lines are followed by the
    // end line.
    s.print(1);
    EXPECT_TRUE(log.entries().empty());
    const Sample& asSample = s;
    asSample.print(0);
    const auto entries = log.entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].message, "StartPoint: (1, 2)");
    // The direction prints as floats, not in units of 1/65536.
    EXPECT_EQ(entries[1].message, "Direction: (0.000000, -1.000000)");
    EXPECT_EQ(entries[2].tag, "Line.h:495");
    EXPECT_EQ(entries[2].message, "EndPoint: (1, 0)");
}

TEST(LineSegment, DrawDrawsTheSegmentOnly) {
    cv::Mat image(50, 100, CV_8UC1, cv::Scalar(0));
    ErrorStatus status = ERROR_STATUS_INVALID_IMAGE_FORMAT;
    // The status starts as invalid format and must keep that value, so a successful draw does not
    // write the status.
    LineSegment({10, 10}, {20, 10}).draw(image, cv::Scalar(200), status);
    EXPECT_EQ(status, ERROR_STATUS_INVALID_IMAGE_FORMAT); // untouched
    EXPECT_EQ(image.at<uint8_t>(10, 15), 200);
    // Pixels past either end stay 0.
    EXPECT_EQ(image.at<uint8_t>(10, 30), 0);
    EXPECT_EQ(image.at<uint8_t>(10, 5), 0);
}

} // namespace
} // namespace scandor
