#include <gtest/gtest.h>

#include "core-recognizer/ZXingBarcode/WhiteRectangleDetector.h"

namespace scandor {
namespace {

BitMatrix withDarkSquare(int size, cv::Rect dark) {
    BitMatrix m(size, size);
    for (int y = dark.y; y < dark.y + dark.height; ++y)
        for (int x = dark.x; x < dark.x + dark.width; ++x) m.set(x, y);
    return m;
}

TEST(WhiteRectangleDetector, FindsTheDarkAreaInsideAWhiteFrame) {
    // x 20..79, y 25..74: the starting window (35..65) lies inside it.
    const BitMatrix m = withDarkSquare(100, cv::Rect(20, 25, 60, 50));
    std::array<cv::Point2f, 4> points;
    ASSERT_EQ(WhiteRectangleDetector(m).detect(points), WhiteRectangleDetector::FOUND);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const cv::Point2f& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    EXPECT_NEAR(minX, 21, 1.5);
    EXPECT_NEAR(maxX, 78, 1.5);
    EXPECT_NEAR(minY, 26, 1.5);
    EXPECT_NEAR(maxY, 73, 1.5);
}

TEST(WhiteRectangleDetector, AWindowOverhangingTheDarkAreaStillFramesIt) {
    // x 20..54, y 25..59: the starting window (35..65) reaches past its right
    // and bottom edges, where nothing dark lies before the matrix edge.
    const BitMatrix m = withDarkSquare(100, cv::Rect(20, 25, 35, 35));
    std::array<cv::Point2f, 4> points;
    ASSERT_EQ(WhiteRectangleDetector(m).detect(points), WhiteRectangleDetector::FOUND);
    cv::Point2f sum(0, 0);
    for (const cv::Point2f& p : points) {
        EXPECT_GE(p.x, 19.0f);
        EXPECT_LE(p.x, 55.0f);
        EXPECT_GE(p.y, 24.0f);
        EXPECT_LE(p.y, 60.0f);
        sum += p;
    }
    EXPECT_NEAR(sum.x / 4, 37, 1.5);
    EXPECT_NEAR(sum.y / 4, 42, 1.5);

    // A side that meets dark on its way out still walks to it and past it: a
    // bar down to the matrix edge keeps the frame from closing.
    BitMatrix withBar = m;
    for (int y = 0; y < 100; ++y) withBar.set(90, y);
    ASSERT_EQ(WhiteRectangleDetector(withBar).detect(points), WhiteRectangleDetector::NOT_FOUND);
}

TEST(WhiteRectangleDetector, WindowOutsideTheMatrixIsInvalid) {
    const BitMatrix m(20, 20);
    std::array<cv::Point2f, 4> points;
    EXPECT_EQ(WhiteRectangleDetector(m).detect(points), WhiteRectangleDetector::INVALID_DIMENSIONS);
    EXPECT_EQ(WhiteRectangleDetector(m, 15, 3, 10).detect(points), WhiteRectangleDetector::INVALID_DIMENSIONS);
    EXPECT_EQ(WhiteRectangleDetector(BitMatrix(), 15, 0, 0).detect(points), WhiteRectangleDetector::INVALID_DIMENSIONS);
}

TEST(WhiteRectangleDetector, NothingDarkOrNoWhiteFrameIsNotFound) {
    std::array<cv::Point2f, 4> points;
    EXPECT_EQ(WhiteRectangleDetector(BitMatrix(60, 60)).detect(points), WhiteRectangleDetector::NOT_FOUND);
    // Dark up to the matrix edge: the frame never closes.
    EXPECT_EQ(WhiteRectangleDetector(withDarkSquare(60, cv::Rect(0, 20, 60, 20))).detect(points),
              WhiteRectangleDetector::NOT_FOUND);
}

} // namespace
} // namespace scandor
