/*
 * Tests the visitors fed by traverseLine and traverseLineInImage: a point collector, a sampler
 * that turns each visited pixel into one grey byte through a PixelConverter, and a sampler that
 * keeps both points and bytes. Each visitor clears its results in reserve, which a walk calls
 * first, so only the last walk survives. The tests cover grey, BGR and BGRA images, other channel
 * counts, views whose row step is wider than their width, and points outside the image.
 */
#include <gtest/gtest.h>

#include <vector>

#include <opencv2/core.hpp>

#include "core-utils/MVToolset/LinePixelSampler.h"
#include "core-utils/MVToolset/LinePointCollector.h"
#include "core-utils/MVToolset/LinePointPixelSampler.h"
#include "core-utils/MVToolset/LineTraversal.h"
#include "support/Symbols.h"

namespace scandor {
namespace {

using Points = std::vector<cv::Point>;
using Bytes = std::vector<uint8_t>;

// A Code 128 symbol; the walks below cross its bars.
cv::Mat symbol() {
    // Drawn once and cached in a static, so every test samples the same symbol.
    static const cv::Mat image = test::drawSymbol(test::ZINT_CODE128, "SCANDOR-128", {}, 2.0, 4);
    return image;
}

// Reads columns x0 to x1 inclusive of one row, for comparison with sampled bytes.
Bytes row(const cv::Mat& grey, int y, int x0, int x1) {
    Bytes out;
    for (int x = x0; x <= x1; ++x) out.push_back(grey.at<uint8_t>(y, x));
    return out;
}

TEST(LinePointCollector, HoldsOnlyTheLastWalk) {
    LinePointCollector collector;
    traverseLine({0, 0}, {5, 2}, collector);
    traverseLine({3, 3}, {3, 5}, collector);
    EXPECT_EQ(collector.points_, (Points{{3, 3}, {3, 4}, {3, 5}}));
    // reserve clears the points even when the hint is negative.
    collector.reserve(-4); // a hint only
    EXPECT_TRUE(collector.points_.empty());
}

TEST(LinePixelSampler, SamplesGreyBgrAndBgraAlike) {
    const cv::Mat grey = symbol();
    ASSERT_FALSE(grey.empty());
    const int y = grey.rows / 2;
    const Bytes expected = row(grey, y, 0, grey.cols - 1);
    ASSERT_NE(std::count(expected.begin(), expected.end(), 0), 0); // crosses dark bars
    // The default weights 28, 151 and 77 add up to 256, so a grey value g converted from its BGR
    // or BGRA copy becomes (256 g) >> 8 = g, and all three images sample alike.
    for (const cv::Mat& image : {grey, test::toBgr(grey), test::toBgra(grey)}) {
        LinePixelSampler sampler(image, PixelConverterPtr());
        traverseLine({0, y}, {grey.cols - 1, y}, sampler);
        EXPECT_EQ(sampler.values_, expected) << image.channels();
    }
}

TEST(LinePixelSampler, ConvertsColourThroughTheConverter) {
    cv::Mat image(4, 6, CV_8UC3, cv::Scalar(10, 20, 30)); // B 10, G 20, R 30
    LinePixelSampler grey(image, PixelConverterPtr());
    EXPECT_EQ(grey.converter_->getHash(), 0x11c974du); // the default grey weights 28, 151, 77
    // (28 * 10 + 151 * 20 + 77 * 30) >> 8 is 5610 >> 8, giving 21 for every pixel.
    traverseLine({0, 1}, {2, 1}, grey);
    EXPECT_EQ(grey.values_, (Bytes{21, 21, 21}));

    PixelConverterPtr blueOnly(new PixelConverter(256, 0, 0, 0, 1, false, nullptr));
    {
        // The sampler holds its own reference to the converter while it lives and releases it when
        // it leaves the scope. A blue weight of 256 passes blue through unchanged, giving 10.
        LinePixelSampler blue(image, blueOnly);
        EXPECT_EQ(blueOnly->refCount(), 2);
        traverseLine({0, 0}, {0, 3}, blue);
        EXPECT_EQ(blue.values_, (Bytes{10, 10, 10, 10}));
    }
    EXPECT_EQ(blueOnly->refCount(), 1);

    cv::Mat bgra(4, 6, CV_8UC4, cv::Scalar(10, 20, 30, 0));
    LinePointPixelSampler alpha(bgra, PixelConverterPtr());
    traverseLine({5, 3}, {4, 3}, alpha);
    EXPECT_EQ(alpha.values_, (Bytes{21, 21})); // alpha ignored
}

TEST(LinePixelSampler, OtherChannelCountsSampleZero) {
    cv::Mat twoChannels(5, 5, CV_8UC2, cv::Scalar(100, 100));
    LinePixelSampler sampler(twoChannels, PixelConverterPtr());
    traverseLine({0, 0}, {4, 4}, sampler);
    EXPECT_EQ(sampler.values_, Bytes(5, 0));
}

// Rows are read at the image's own step: a view into a larger image.
TEST(LinePixelSampler, ReadsViewsAtTheirRowStep) {
    const cv::Mat grey = symbol();
    const cv::Rect area(7, 3, grey.cols - 20, grey.rows - 6);
    const cv::Mat view = grey(area);
    ASSERT_FALSE(view.isContinuous());
    LinePointPixelSampler sampler(view, PixelConverterPtr());
    // p1 to p2 runs along y, so the walk goes along +x from the first column of the middle row for
    // view.cols steps. The bytes must therefore match the parent image's row, shifted by the
    // view's origin.
    traverseLineInImage({0, 0}, {0, view.rows / 2}, {0, 10}, view.size(), sampler, view.cols, 0);
    ASSERT_EQ(static_cast<int>(sampler.values_.size()), view.cols);
    EXPECT_EQ(sampler.values_, row(grey, 3 + view.rows / 2, 7, 7 + view.cols - 1));
    EXPECT_EQ(sampler.points_.front(), cv::Point(0, view.rows / 2));
}

// traverseLine has no image to stay in: points outside sample as 0 instead
// of reading beyond the pixel buffer.
TEST(LinePixelSampler, PointsOutsideTheImageSampleZero) {
    cv::Mat image(4, 4, CV_8UC1, cv::Scalar(200));
    LinePixelSampler sampler(image, PixelConverterPtr());
    // From x -2 to 5, only columns 0 to 3 lie inside. The long vertical walk visits 100004 rows,
    // of which only rows 0 to 3 give 200.
    traverseLine({-2, 1}, {5, 1}, sampler);
    EXPECT_EQ(sampler.values_, (Bytes{0, 0, 200, 200, 200, 200, 0, 0}));
    traverseLine({1, -3}, {1, 100000}, sampler);
    EXPECT_EQ(sampler.values_.size(), 100004u);
    EXPECT_EQ(std::count(sampler.values_.begin(), sampler.values_.end(), 200), 4);

    // An empty image samples 0 everywhere but still records the points.
    LinePointPixelSampler both{cv::Mat(), PixelConverterPtr()};
    traverseLine({0, 0}, {1, 1}, both);
    EXPECT_EQ(both.values_, (Bytes{0, 0}));
    EXPECT_EQ(both.points_, (Points{{0, 0}, {1, 1}}));
}

TEST(LinePointPixelSampler, KeepsPointsAndValuesOfTheLastWalkOnly) {
    cv::Mat image(3, 3, CV_8UC1);
    for (int i = 0; i < 9; ++i) image.at<uint8_t>(i / 3, i % 3) = static_cast<uint8_t>(i * 10);
    LinePointPixelSampler sampler(image, PixelConverterPtr());
    traverseLine({0, 0}, {2, 2}, sampler);
    // The value at row r, column c is (3r + c) times 10, so the walk from (2, 0) reads 20, 10 and
    // 0, and (0, 2) then (0, 1) give 60 and 30.
    traverseLine({2, 0}, {0, 0}, sampler);
    EXPECT_EQ(sampler.points_, (Points{{2, 0}, {1, 0}, {0, 0}}));
    EXPECT_EQ(sampler.values_, (Bytes{20, 10, 0}));

    LinePixelSampler values(image, PixelConverterPtr());
    traverseLine({0, 0}, {2, 2}, values);
    traverseLine({0, 2}, {0, 1}, values);
    EXPECT_EQ(values.values_, (Bytes{60, 30}));
}

} // namespace
} // namespace scandor
