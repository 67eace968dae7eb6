/*
 * Checks HybridBinarizer::blackMatrix, which turns an 8-bit grey buffer, given its width, height
 * and row stride, into a BitMatrix where a set bit marks a dark pixel. Aztec symbols drawn by
 * test::drawSymbol are degraded with test::contrast and test::unevenLight, and the result is
 * compared with the clean symbol thresholded at 128. Other tests cover flat images, a strided
 * view, small images and invalid arguments.
 */
#include <gtest/gtest.h>

#include "core-recognizer/ZXingBarcode/HybridBinarizer.h"
#include "support/Symbols.h"

namespace scandor {
namespace {

BitMatrix binarize(const cv::Mat& grey) {
    BitMatrix out;
    // step[0] is the row stride in bytes, so views into wider matrices are read correctly; a
    // failure is reported but the test goes on with whatever out holds.
    EXPECT_TRUE(HybridBinarizer::blackMatrix(grey.data, grey.cols, grey.rows, static_cast<int>(grey.step[0]), out));
    return out;
}

// Pixels whose black-matrix value differs from "darker than 128" in the original.
int mismatches(const cv::Mat& symbol, const BitMatrix& black) {
    int count = 0;
    for (int y = 0; y < symbol.rows; ++y)
        for (int x = 0; x < symbol.cols; ++x) count += (symbol.at<uint8_t>(y, x) < 128) != black.get(x, y);
    return count;
}

TEST(HybridBinarizer, FollowsUnevenLightAndLowContrast) {
    const cv::Mat symbol = test::drawSymbol(test::ZINT_AZTEC, "LOCAL THRESHOLDS", {}, 6.0, 4);
    ASSERT_FALSE(symbol.empty());
    // Right side at a third of the brightness, contrast squeezed to 60..140.
    const cv::Mat grey = test::unevenLight(test::contrast(symbol, 60, 140), 0.35);
    const BitMatrix black = binarize(grey);
    EXPECT_EQ(black.width(), symbol.cols);
    EXPECT_EQ(black.height(), symbol.rows);
    // Only pixels on module edges may go either way.
    EXPECT_LT(mismatches(symbol, black), symbol.rows * symbol.cols / 100);
}

TEST(HybridBinarizer, FlatAreasStayLight) {
    cv::Mat grey(80, 80, CV_8U, cv::Scalar(200));
    grey(cv::Rect(30, 30, 10, 10)).setTo(20);
    const BitMatrix black = binarize(grey);
    // The 10x10 square at 30..39 turns black, while far parts of the uniform 200 background stay
    // light despite the local thresholds.
    EXPECT_TRUE(black.get(35, 35));
    EXPECT_FALSE(black.get(5, 5));
    EXPECT_FALSE(black.get(75, 70));
}

TEST(HybridBinarizer, RespectsTheRowStride) {
    const cv::Mat symbol = test::drawSymbol(test::ZINT_AZTEC, "STRIDE", {}, 4.0, 4);
    // Thirteen extra black (0) columns sit at the end of each row. If the stride were ignored,
    // those dark bytes would shift into the next rows and the two results would differ.
    cv::Mat wide(symbol.rows, symbol.cols + 13, CV_8U, cv::Scalar(0));
    symbol.copyTo(wide(cv::Rect(0, 0, symbol.cols, symbol.rows)));
    const cv::Mat view = wide(cv::Rect(0, 0, symbol.cols, symbol.rows));
    EXPECT_EQ(binarize(view), binarize(symbol.clone()));
}

TEST(HybridBinarizer, SmallImagesUseOneThreshold) {
    cv::Mat grey(30, 30, CV_8U, cv::Scalar(220));
    grey(cv::Rect(10, 10, 12, 12)).setTo(30);
    const BitMatrix black = binarize(grey);
    EXPECT_TRUE(black.get(15, 15));
    EXPECT_FALSE(black.get(2, 2));
    // Two close grey levels have no valley between their peaks: nothing to read.
    cv::Mat flat(30, 30, CV_8U, cv::Scalar(128));
    flat(cv::Rect(10, 10, 12, 12)).setTo(120);
    BitMatrix out;
    EXPECT_FALSE(HybridBinarizer::blackMatrix(flat.data, flat.cols, flat.rows, flat.cols, out));
    EXPECT_TRUE(out.empty());
}

TEST(HybridBinarizer, RefusesUnusableInput) {
    const cv::Mat grey(50, 50, CV_8U, cv::Scalar(0));
    BitMatrix out;
    EXPECT_FALSE(HybridBinarizer::blackMatrix(nullptr, 50, 50, 50, out));
    EXPECT_FALSE(HybridBinarizer::blackMatrix(grey.data, 0, 50, 50, out));
    // A stride of 49 is smaller than the width of 50, so rows would overlap; it is refused like a
    // null buffer and a zero width.
    EXPECT_FALSE(HybridBinarizer::blackMatrix(grey.data, 50, 50, 49, out));
    EXPECT_TRUE(out.empty());
    // For a 1x1 image, either success or an empty output is accepted.
    EXPECT_TRUE(HybridBinarizer::blackMatrix(grey.data, 1, 1, 1, out) || out.empty());
}

} // namespace
} // namespace scandor
