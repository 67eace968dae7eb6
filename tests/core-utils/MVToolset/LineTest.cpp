/*
 * Unit and property tests for Line, which holds a start point and a fixed-point unit direction in
 * which 65536 stands for 1.0, and for the free function intersectLines. They check integer and
 * real perpendicular distances with their overflow and saturation cases, the threshold at which
 * two lines count as parallel, clipping to a rectangle or an image size, drawing, scoring and
 * inlier selection, reversal and debug logging. Most tests build lines from two points, while
 * rawLine writes raw direction components to reach exact thresholds. The last test clips 5000
 * seeded random lines and checks the resulting chords.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <random>

#include <opencv2/core.hpp>

#include "core-utils/MVToolset/Line.h"
#include "core-utils/MVToolset/LineSegment.h"
#include "support/LogCapture.h"

namespace scandor {
namespace {

// Bypasses the two-point constructor so a test can set the fixed-point direction components
// directly. For example, 65 or 66 sit either side of the 0.001 cut-off, and 42 or 43 sit on the
// parallel threshold.
Line rawLine(cv::Point start, int32_t dx, int32_t dy) {
    Line line;
    line.startPoint_ = start;
    line.direction_.x_ = dx;
    line.direction_.y_ = dy;
    return line;
}

TEST(Line, FromTwoPointsHoldsTheFirstAndTheDirection) {
    Line line(cv::Point(10, 20), cv::Point(13, 24));
    EXPECT_EQ(line.startPoint_, cv::Point(10, 20));
    // The direction from (10, 20) to (13, 24) is (3, 4) / 5, so the components are about 0.6 and
    // 0.8 times 65536.
    EXPECT_EQ(line.direction_.x_, 39321);
    EXPECT_EQ(line.direction_.y_, 52429);
}

TEST(Line, SquaredDistanceIsThePerpendicularDistanceInWholePixels) {
    struct Case {
        cv::Point p, q, point;
        uint32_t expected;
    } cases[] = {
        {{0, 0}, {10, 0}, {5, 3}, 9},
        {{0, 0}, {10, 0}, {-40, -3}, 9}, // the line, not the segment
        {{0, 0}, {0, 10}, {4, 100}, 16},
        {{0, 0}, {3, 4}, {4, -3}, 25},
        {{7, 7}, {8, 8}, {7, 7}, 0},
        // Beyond 32767 the 32-bit cross product overflowed.
        {{40000, 40000}, {40010, 40000}, {40000, 40010}, 100},
        {{-40000, 30000}, {-40000, 30001}, {-39990, 30000}, 100},
        {{0, 0}, {1, 0}, {0, 70000}, 0xFFFFFFFFu}, // saturates rather than wraps
    };
    // Each case checks the integer result and distanceTo, which returns that same squared value as
    // a double. For (3, 4) and the point (4, -3), the perpendicular is 5 pixels, giving 25, while
    // 70000 squared exceeds 32 bits and gives the maximum.
    for (const Case& c : cases) {
        Line line(c.p, c.q);
        EXPECT_EQ(line.squaredDistance(c.point), c.expected) << c.p << c.q << c.point;
        EXPECT_EQ(line.distanceTo(c.point), double(c.expected)) << c.p << c.q << c.point;
    }
    // A line whose two points coincide has no direction, so every distance reports the unsigned
    // maximum instead of 0.
    Line none(cv::Point(1, 1), cv::Point(1, 1));
    EXPECT_EQ(none.squaredDistance(cv::Point(1, 1)), 0xFFFFFFFFu);
    EXPECT_EQ(none.distanceTo(cv::Point(1, 1)), 4294967295.0);
}

TEST(Line, SquaredDistanceToARealPoint) {
    Line horizontal(cv::Point(0, 0), cv::Point(10, 0));
    // An offset of 2.5 from the x axis gives 2.5 squared. The diagonal's fixed-point direction
    // only approximates (1, 1) over root 2, hence the tolerance around the expected 2.
    EXPECT_DOUBLE_EQ(horizontal.squaredDistanceTo(cv::Point2f(3.5f, 2.5f)), 6.25);
    Line diagonal(cv::Point(2, 2), cv::Point(12, 12));
    EXPECT_NEAR(diagonal.squaredDistanceTo(cv::Point2f(0.0f, 2.0f)), 2.0, 1e-4);
    EXPECT_EQ(rawLine({0, 0}, 65, 65).squaredDistanceTo(cv::Point2f(1, 1)), DBL_MAX); // below 0.001 both
    EXPECT_LT(rawLine({0, 0}, 66, 0).squaredDistanceTo(cv::Point2f(1, 1)), DBL_MAX);
}

TEST(Line, IntersectLines) {
    struct Case {
        Line a, b;
        cv::Point expected;
        ErrorStatus status;
    } cases[] = {
        {Line({0, 0}, {1, 0}), Line({5, -5}, {5, 0}), {5, 0}, STATUS_SUCCESS},
        {Line({5, -5}, {5, 0}), Line({0, 0}, {1, 0}), {5, 0}, STATUS_SUCCESS},
        {Line({0, 0}, {10, 10}), Line({0, 10}, {10, 0}), {5, 5}, STATUS_SUCCESS},
        {Line({0, 0}, {4, 1}), Line({0, 3}, {4, 4}), {-1, -1}, ERROR_STATUS_LINES_ARE_PARALLEL},
        {Line({0, 0}, {4, 1}), Line({8, 2}, {0, 0}), {-1, -1}, ERROR_STATUS_LINES_ARE_PARALLEL},
        {Line({0, 0}, {0, 0}), Line({0, 3}, {4, 1}), {-1, -1}, ERROR_STATUS_LINES_ARE_PARALLEL},
        // A raw cross product below 43 counts as parallel, 43 does not.
        {rawLine({0, 0}, 65536, 0), rawLine({0, 5}, 65536, 0), {-1, -1}, ERROR_STATUS_LINES_ARE_PARALLEL},
        {rawLine({0, 0}, 42, 0), rawLine({0, 5}, 0, 1), {-1, -1}, ERROR_STATUS_LINES_ARE_PARALLEL},
        {rawLine({0, 0}, 43, 0), rawLine({3, 5}, 0, 1), {3, 0}, STATUS_SUCCESS},
        // Almost parallel lines crossing beyond the int range: no bogus point.
        {rawLine({0, 0}, 65536, 0), rawLine({0, 100000}, 65536, 1), {-1, -1}, ERROR_STATUS_LINES_ARE_PARALLEL},
    };
    // status starts as a failure so that each case proves intersectLines writes it; on failure the
    // returned point is (-1, -1).
    for (const Case& c : cases) {
        ErrorStatus status = ERROR_STATUS_FAIL;
        EXPECT_EQ(intersectLines(c.a, c.b, status), c.expected) << c.a.startPoint_ << c.b.startPoint_;
        EXPECT_EQ(status, c.status) << c.a.startPoint_ << c.b.startPoint_;
    }
}

TEST(Line, ClipCutsTheChordInBorderOrder) {
    const cv::Rect rect(0, 0, 100, 50);
    struct Case {
        Line line;
        cv::Point start, end;
        ErrorStatus status;
    } cases[] = {
        {Line({10, 10}, {20, 10}), {99, 10}, {0, 10}, STATUS_SUCCESS}, // right border before left
        {Line({20, 10}, {10, 10}), {99, 10}, {0, 10}, STATUS_SUCCESS}, // whatever the direction
        {Line({10, 10}, {10, 20}), {10, 0}, {10, 49}, STATUS_SUCCESS},
        {Line({0, 0}, {99, 49}), {0, 0}, {99, 49}, STATUS_SUCCESS},  // four hits, the two corners
        {Line({0, 0}, {1, -1}), {0, 0}, {0, 0}, STATUS_SUCCESS},     // touches one corner twice
        {Line({0, 49}, {99, 0}), {98, 0}, {0, 49}, STATUS_SUCCESS},  // 98.999 truncates to 98
        {Line({0, 0}, {10, 0}), {99, 0}, {0, 0}, STATUS_SUCCESS},    // on the top border: right and left only
        {Line({0, 200}, {10, 200}), {0, 0}, {0, 0}, ERROR_STATUS_FAIL},
        {Line({0, 0}, {0, 0}), {0, 0}, {0, 0}, ERROR_STATUS_FAIL},
    };
    // out starts with other points and an extra reference. In every case, including the failing
    // ones, clip must overwrite both ends (with the origin on failure) and the direction, and
    // leave the count at 1. Its success must also agree with intersectsRect and with clipToSize on
    // a same-sized image.
    for (const Case& c : cases) {
        LineSegment out(cv::Point(7, 7), cv::Point(8, 9));
        out.retain(); // clip leaves the count alone
        ErrorStatus status = STATUS_SUCCESS;
        c.line.clip(rect, out, status);
        EXPECT_EQ(status, c.status) << c.line.startPoint_;
        EXPECT_EQ(out.startPoint_, c.start) << c.line.startPoint_;
        EXPECT_EQ(out.endPoint_, c.end) << c.line.startPoint_;
        const UnitVector expected = UnitVector::between(c.start, c.end);
        EXPECT_EQ(out.direction_.x_, expected.x_);
        EXPECT_EQ(out.direction_.y_, expected.y_);
        EXPECT_EQ(out.refCount(), 1);
        EXPECT_EQ(c.line.intersectsRect(rect), c.status == STATUS_SUCCESS);

        // An image with 50 rows and 100 columns covers the same area as rect, so clipToSize must
        // give the same chord and status.
        cv::Mat image(50, 100, CV_8UC1);
        LineSegment viaImage;
        ErrorStatus imageStatus = STATUS_SUCCESS;
        c.line.clipToSize(image, viaImage, imageStatus);
        EXPECT_EQ(imageStatus, c.status);
        EXPECT_EQ(viaImage.startPoint_, c.start);
        EXPECT_EQ(viaImage.endPoint_, c.end);
    }
}

TEST(Line, ClipOfAnOffsetRectangle) {
    ErrorStatus status = STATUS_SUCCESS;
    LineSegment out;
    // The rectangle spans x 10 to 39, so the chord ends at 39 and 10; a zero-sized rectangle gives
    // no crossing and fails.
    Line({0, 25}, {1, 25}).clip(cv::Rect(10, 20, 30, 10), out, status);
    EXPECT_EQ(status, STATUS_SUCCESS);
    EXPECT_EQ(out.startPoint_, cv::Point(39, 25));
    EXPECT_EQ(out.endPoint_, cv::Point(10, 25));
    Line({0, 25}, {1, 25}).clip(cv::Rect(10, 20, 0, 0), out, status);
    EXPECT_EQ(status, ERROR_STATUS_FAIL);
}

TEST(Line, DrawClipsToTheImage) {
    cv::Mat image(50, 100, CV_8UC1, cv::Scalar(0));
    ErrorStatus status = ERROR_STATUS_FAIL;
    // The line is clipped to the image first, so all of row 10 is painted from column 0 to 99
    // while pixels off the line stay 0. A line outside the image, or an empty image, fails and
    // paints nothing.
    Line({10, 10}, {20, 10}).draw(image, cv::Scalar(255), status);
    EXPECT_EQ(status, STATUS_SUCCESS);
    EXPECT_EQ(image.at<uint8_t>(10, 0), 255);
    EXPECT_EQ(image.at<uint8_t>(10, 99), 255);
    EXPECT_EQ(image.at<uint8_t>(30, 50), 0);

    cv::Mat untouched(50, 100, CV_8UC1, cv::Scalar(0));
    Line({0, 200}, {10, 200}).draw(untouched, cv::Scalar(255), status);
    EXPECT_EQ(status, ERROR_STATUS_FAIL);
    EXPECT_EQ(cv::countNonZero(untouched), 0);

    cv::Mat empty;
    Line({0, 0}, {10, 10}).draw(empty, cv::Scalar(255), status);
    EXPECT_EQ(status, ERROR_STATUS_FAIL);
}

TEST(Line, DrawWithPointsMarksSmallAndLargePoints) {
    cv::Mat image(50, 100, CV_8UC3, cv::Scalar::all(0));
    // Points are drawn as circle outlines, radius 3 for the first list and 8 for the second.
    // Pixels on the rim turn red, while the centres, and (63, 20) inside the larger circle, stay
    // black.
    Line({0, 40}, {1, 40}).drawWithPoints(image, {{20, 20}}, {{60, 20}}, cv::Scalar(0, 0, 255));
    const cv::Vec3b red(0, 0, 255);
    EXPECT_EQ(image.at<cv::Vec3b>(20, 23), red); // radius 3
    EXPECT_EQ(image.at<cv::Vec3b>(20, 20), cv::Vec3b(0, 0, 0));
    EXPECT_EQ(image.at<cv::Vec3b>(20, 68), red); // radius 8
    EXPECT_EQ(image.at<cv::Vec3b>(20, 63), cv::Vec3b(0, 0, 0));
    EXPECT_EQ(image.at<cv::Vec3b>(40, 50), red); // the line
}

TEST(Line, ScoreCountsPointsWithinNinePixels) {
    Line line({0, 0}, {10, 0});
    // The squared distances are 0, 81, 100 and 81, so the three points at most nine pixels away
    // give -3, the negated count. A degenerate line reports the maximum distance for every point,
    // so nothing counts.
    EXPECT_EQ(line.score({{5, 0}, {5, 9}, {5, 10}, {-300, -9}}), -3.0);
    EXPECT_EQ(line.score({}), 0.0);
    EXPECT_EQ(Line({0, 0}, {0, 0}).score({{0, 0}}), 0.0);

    // The segment's own distance puts (-300, -9) far beyond its end, so only (5, 9) counts.
    LineSegment segment({0, 0}, {10, 0}); // its own distance, through the virtual call
    EXPECT_EQ(segment.score({{5, 9}, {-300, -9}}), -1.0);
}

TEST(Line, SelectInliersAppendsPointsStrictlyBelowTheThreshold) {
    Line line({0, 0}, {10, 0});
    std::vector<cv::Point> inliers = {{1, 1}};
    // With a threshold of 81, (3, 9) at squared distance 81 is left out while (4, 8) at 64 is
    // kept. Matches are appended after the existing (1, 1), in input order.
    line.selectInliers({{0, 0}, {3, 9}, {4, 8}, {5, -2}}, inliers, 81.0);
    EXPECT_EQ(inliers, (std::vector<cv::Point>{{1, 1}, {0, 0}, {4, 8}, {5, -2}}));
}

TEST(Line, ReverseNegatesTheDirection) {
    Line line({1, 2}, {4, 6});
    // Only the direction flips sign; the start point stays where it was.
    line.reverse();
    EXPECT_EQ(line.startPoint_, cv::Point(1, 2));
    EXPECT_EQ(line.direction_.x_, -39321);
    EXPECT_EQ(line.direction_.y_, -52429);
}

TEST(Line, PrintLogsStartAndDirectionAtDebugLevel) {
    test::LogCapture log;
    // Level 1 logs nothing, and level 0 logs two entries: the start point and the direction
    // converted back to real components.
    Line({1, 2}, {3, 2}).print(1);
    EXPECT_TRUE(log.entries().empty());
    Line({1, 2}, {3, 2}).print(0);
    const auto entries = log.entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].tag, "Line.h:339");
    EXPECT_EQ(entries[0].message, "StartPoint: (1, 2)");
    EXPECT_EQ(entries[1].tag, "Line.h:341");
    EXPECT_EQ(entries[1].message, "Direction: (1.000000, 0.000000)");
}

// The chord of any line that crosses the rectangle lies inside it and on the line.
TEST(Line, ClipPropertyChordLiesInsideAndOnTheLine) {
    // A fixed seed keeps the 5000 random lines reproducible. Coordinates reach beyond the 320 by
    // 240 rectangle on all sides, so many lines miss it; those lines and coincident point pairs
    // are skipped.
    std::mt19937 random(11);
    std::uniform_int_distribution<int> coordinate(-300, 400);
    const cv::Rect rect(0, 0, 320, 240);
    for (int i = 0; i < 5000; ++i) {
        const cv::Point p(coordinate(random), coordinate(random));
        const cv::Point q(coordinate(random), coordinate(random));
        if (p == q) continue;
        const Line line(p, q);
        LineSegment out;
        ErrorStatus status = STATUS_SUCCESS;
        line.clip(rect, out, status);
        if (status != STATUS_SUCCESS) continue;
        ASSERT_TRUE(rect.contains(out.startPoint_)) << p << q;
        ASSERT_TRUE(rect.contains(out.endPoint_)) << p << q;
        // Truncated hits and the approximate direction keep them within about 2 pixels.
        ASSERT_LE(line.squaredDistanceTo(cv::Point2f(out.startPoint_)), 4.0) << p << q;
        ASSERT_LE(line.squaredDistanceTo(cv::Point2f(out.endPoint_)), 4.0) << p << q;
    }
}

} // namespace
} // namespace scandor
