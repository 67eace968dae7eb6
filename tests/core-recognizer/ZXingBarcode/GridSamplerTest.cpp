#include <gtest/gtest.h>

#include "core-recognizer/ZXingBarcode/GridSampler.h"

namespace scandor {
namespace {

TEST(PerspectiveTransform, MapsTheFourCorners) {
    const float from[8] = {0, 0, 10, 0, 10, 10, 0, 10};
    const float to[8] = {3, 5, 40, 2, 47, 51, 1, 38};
    const PerspectiveTransform t = PerspectiveTransform::quadrilateralToQuadrilateral(
        from[0], from[1], from[2], from[3], from[4], from[5], from[6], from[7], to[0], to[1], to[2], to[3], to[4],
        to[5], to[6], to[7]);
    for (int i = 0; i < 4; ++i) {
        float x = from[2 * i], y = from[2 * i + 1];
        t.transform(x, y);
        EXPECT_NEAR(x, to[2 * i], 1e-3);
        EXPECT_NEAR(y, to[2 * i + 1], 1e-3);
    }
    // Straight lines stay straight: the middle of the square maps to the diagonals' crossing.
    float x = 5, y = 5;
    t.transform(x, y);
    // Crossing of (3,5)-(47,51) and (40,2)-(1,38).
    const float d1x = 44, d1y = 46, d2x = -39, d2y = 36;
    const float s = ((40 - 3) * d2y - (2 - 5) * d2x) / (d1x * d2y - d1y * d2x);
    EXPECT_NEAR(x, 3 + s * d1x, 1e-2);
    EXPECT_NEAR(y, 5 + s * d1y, 1e-2);
}

TEST(GridSampler, SamplesModuleCentres) {
    // 4x4 modules of 5 pixels, checkerboard.
    BitMatrix image(20, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if ((x / 5 + y / 5) % 2 == 0) image.set(x, y);
    BitMatrix grid;
    ASSERT_TRUE(GridSampler::sampleGrid(image, 4, 4, {cv::Point2f(0.5f, 0.5f), {3.5f, 0.5f}, {3.5f, 3.5f}, {0.5f, 3.5f}},
                                        {cv::Point2f(2.5f, 2.5f), {17.5f, 2.5f}, {17.5f, 17.5f}, {2.5f, 17.5f}}, grid));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(grid.get(x, y), (x + y) % 2 == 0);
}

TEST(GridSampler, ModulesReadTheNearestPixel) {
    // One pixel per module, alternating columns. The detector gives pixel
    // positions (pixel i at i); a module centre mapped a third of a pixel
    // short of pixel i still lies on pixel i, not on i - 1.
    BitMatrix image(12, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; x += 2) image.set(x, y);
    BitMatrix grid;
    const float low = 1.0f - 0.3f, high = 10.0f - 0.3f;
    ASSERT_TRUE(GridSampler::sampleGrid(image, 10, 10,
                                        {cv::Point2f(0.5f, 0.5f), {9.5f, 0.5f}, {9.5f, 9.5f}, {0.5f, 9.5f}},
                                        {cv::Point2f(low, low), {high, low}, {high, high}, {low, high}}, grid));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) EXPECT_EQ(grid.get(x, y), (x + 1) % 2 == 0) << x << "," << y;
}

TEST(GridSampler, PointsOutsideTheImageFail) {
    const BitMatrix image(20, 20);
    BitMatrix grid;
    // Reaching one pixel past the edge is tolerated...
    EXPECT_TRUE(GridSampler::sampleGrid(image, 2, 2, {cv::Point2f(0, 0), {2, 0}, {2, 2}, {0, 2}},
                                        {cv::Point2f(-1, -1), {20.5f, -1}, {20.5f, 20.5f}, {-1, 20.5f}}, grid));
    // ...farther is not.
    EXPECT_FALSE(GridSampler::sampleGrid(image, 2, 2, {cv::Point2f(0, 0), {2, 0}, {2, 2}, {0, 2}},
                                         {cv::Point2f(0, 0), {30, 0}, {30, 30}, {0, 30}}, grid));
    EXPECT_TRUE(grid.empty());
    // A collapsed grid quadrilateral has no inverse: no numbers at all.
    EXPECT_FALSE(GridSampler::sampleGrid(image, 2, 2, {cv::Point2f(1, 1), {1, 1}, {1, 1}, {1, 1}},
                                         {cv::Point2f(0, 0), {2, 0}, {2, 2}, {0, 2}}, grid));
    EXPECT_FALSE(GridSampler::sampleGrid(image, 0, 2, {cv::Point2f(0, 0), {2, 0}, {2, 2}, {0, 2}},
                                         {cv::Point2f(0, 0), {2, 0}, {2, 2}, {0, 2}}, grid));
}

} // namespace
} // namespace scandor
