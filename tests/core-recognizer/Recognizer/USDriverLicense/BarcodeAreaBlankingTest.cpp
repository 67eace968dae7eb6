/*
 * Checks the two blanking helpers: blankConvexPolygon fills a polygon in place with black, and
 * imageWithAreaBlanked returns a copy with the area around a set of points blanked, giving the
 * same pixels as painting the clockwise hull of those points. The tests paint white images and
 * count painted pixels as those that are zero, covering corner order, channel counts, outlines
 * past the image borders, and inputs that leave nothing to blank.
 */
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/BarcodeAreaBlanking.h"

#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

namespace scandor {
namespace {

// Every channel is 255, so any pixel set to zero stands out against it.
cv::Mat white(int channels, cv::Size size = cv::Size(60, 50)) {
    return cv::Mat(size, CV_8UC(channels), cv::Scalar::all(255));
}

// Counts zero pixels; the image must have one channel, since countNonZero takes only
// single-channel input.
int painted(const cv::Mat& grey) {
    return grey.rows * grey.cols - cv::countNonZero(grey);
}

// A square's corners in the orders a caller may list them.
const cv::Point UL(10, 20), UR(30, 20), LR(30, 40), LL(10, 40);

TEST(BarcodeAreaBlanking, AClockwiseOutlinePaintsItsRowsUpToTheLastAndItsColumnsInclusive) {
    cv::Mat image = white(1);
    // Clockwise as seen on the image, where y grows downward.
    blankConvexPolygon(image, {UL, UR, LR, LL});
    // Rows 20 to 39, columns 10 to 30.
    EXPECT_EQ(painted(image), 20 * 21);
    // The painted pixels all lie in the 21 by 20 rectangle at (10, 20), so none fall outside it.
    EXPECT_EQ(painted(image(cv::Rect(10, 20, 21, 20))), 20 * 21);
}

TEST(BarcodeAreaBlanking, OtherOrdersLoseVerticesAndPaintNothing) {
    const std::vector<std::vector<cv::Point>> orders = {
        {UL, LL, LR, UR},  // counter-clockwise on the image
        {UL, UR, LL, LR},  // a Quadrangle's order: self-crossing
    };
    for (const std::vector<cv::Point>& order : orders) {
        cv::Mat image = white(1);
        blankConvexPolygon(image, order);
        // Neither order paints a single pixel, so callers must put corners in clockwise order
        // first.
        EXPECT_EQ(painted(image), 0);
    }
    cv::Mat image = white(1);
    // Three corners paint nothing either.
    blankConvexPolygon(image, {UL, UR, LR});
    EXPECT_EQ(painted(image), 0);
}

// The engine names its corners upper-left, upper-right, lower-left,
// lower-right: the area they surround is blanked whatever their order.
TEST(BarcodeAreaBlanking, TheAreaIsBlankedWhateverTheOrderOfItsCorners) {
    const cv::Point a(12, 5), b(50, 15), c(8, 30), d(44, 45);  // a turned quadrangle: UL, UR, LL, LR
    const std::vector<std::vector<cv::Point>> orders = {{a, b, c, d}, {a, c, d, b}, {a, b, d, c}, {d, a, b, c}};
    cv::Mat expected = white(1);
    // The reference is the polygon painted from the hull of the four corners.
    blankConvexPolygon(expected, clockwiseHull({a, b, c, d}));
    // Guards against an empty reference, which would let the equality checks below pass for any
    // result.
    ASSERT_GT(painted(expected), 600);
    for (const std::vector<cv::Point>& order : orders) {
        // Every order of the same corners gives the same hull, starting point included.
        EXPECT_EQ(clockwiseHull(order), clockwiseHull({a, b, c, d}));
        const cv::Mat image = white(1);
        const cv::Mat blanked = imageWithAreaBlanked(image, order);
        // The comparison mask is nonzero wherever the two images differ.
        EXPECT_EQ(cv::countNonZero(blanked != expected), 0);
    }
    // Points inside the outline change nothing.
    const cv::Mat withInner = imageWithAreaBlanked(white(1), {a, b, c, d, cv::Point(28, 25)});
    EXPECT_EQ(cv::countNonZero(withInner != expected), 0);
}

TEST(BarcodeAreaBlanking, TheImageItselfIsNeverPainted) {
    const cv::Mat image = white(1);
    const cv::Mat blanked = imageWithAreaBlanked(image, {UL, UR, LL, LR});
    // The result lives in its own buffer.
    EXPECT_NE(blanked.data, image.data);
    // The source stays all white.
    EXPECT_EQ(painted(image), 0);
    EXPECT_EQ(painted(blanked), 20 * 21);
    // Nothing to blank: the image as it is, not copied.
    for (const std::vector<cv::Point>& points :
         {std::vector<cv::Point>{}, std::vector<cv::Point>{UL, LR}, std::vector<cv::Point>{UL, UR, LR},
          std::vector<cv::Point>{UL, cv::Point(20, 30), LR, cv::Point(40, 50)}}) {
        // Empty input, two points, a triangle and four collinear points along y = x + 10 leave
        // nothing to blank, and the very same buffer comes back.
        EXPECT_EQ(imageWithAreaBlanked(image, points).data, image.data);
    }
}

TEST(BarcodeAreaBlanking, PixelsByChannelCount) {
    struct Case {
        int channels;
        cv::Scalar expected;
    } cases[] = {{1, cv::Scalar(0)}, {3, cv::Scalar(0, 0, 0)}, {4, cv::Scalar(0, 0, 0, 255)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channels);
        cv::Mat image(50, 60, CV_8UC(c.channels), cv::Scalar::all(200));
        blankConvexPolygon(image, {UL, UR, LR, LL});
        cv::Mat expected(50, 60, CV_8UC(c.channels), cv::Scalar::all(200));
        expected(cv::Rect(10, 20, 21, 20)).setTo(c.expected);
        EXPECT_EQ(cv::norm(image, expected, cv::NORM_INF), 0);
    }
    cv::Mat twoChannels(50, 60, CV_8UC2, cv::Scalar::all(200));
    blankConvexPolygon(twoChannels, {UL, UR, LR, LL});
    // Two-channel images come back exactly as they were.
    EXPECT_EQ(cv::norm(twoChannels, cv::Mat(50, 60, CV_8UC2, cv::Scalar::all(200)), cv::NORM_INF), 0);
}

TEST(BarcodeAreaBlanking, OnlyPixelsInsideTheImageChange) {
    // Reaching past every border.
    cv::Mat image = white(1, cv::Size(40, 30));
    // An outline past every border paints all 40 by 30 pixels and nothing else.
    blankConvexPolygon(image, {{-20, -10}, {70, -10}, {70, 50}, {-20, 50}});
    EXPECT_EQ(painted(image), 40 * 30);
    // Wholly outside, and absurdly far.
    cv::Mat outside = white(1, cv::Size(40, 30));
    blankConvexPolygon(outside, {{100, 100}, {200, 100}, {200, 200}, {100, 200}});
    blankConvexPolygon(outside, {{-900, -900}, {-800, -900}, {-800, -800}, {-900, -800}});
    EXPECT_EQ(painted(outside), 0);
    cv::Mat huge = white(1, cv::Size(40, 30));
    // Corners a quarter of INT_MAX away; the second outline is a slightly skewed quadrangle.
    const int far = INT_MAX / 4;
    blankConvexPolygon(huge, {{-far, -far}, {far, -far}, {far, far}, {-far, far}});
    blankConvexPolygon(huge, {{-far, -far}, {far, -far + 1}, {far, far}, {-far + 1, far}});
    // These calls need only complete; the bound holds for any count.
    EXPECT_GE(painted(huge), 0);
    cv::Mat empty;
    // An empty image stays empty.
    blankConvexPolygon(empty, {UL, UR, LR, LL});
    EXPECT_TRUE(empty.empty());
}

} // namespace
} // namespace scandor
