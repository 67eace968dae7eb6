// The Aztec detector's procedures on small hand-made black matrices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "core-recognizer/ZXingBarcode/AztecSymbolDetector.h"

namespace scandor {
namespace {

using Point = AztecSymbolDetector::Point;

BitMatrix filled(int width, int height, cv::Rect dark) {
    BitMatrix m(width, height);
    for (int y = dark.y; y < dark.y + dark.height; ++y)
        for (int x = dark.x; x < dark.x + dark.width; ++x) m.set(x, y);
    return m;
}

TEST(AztecSymbolDetector, InsideIsTheWholeMatrix) {
    // Row 0 too: a symbol without quiet zone has its top corners there.
    const BitMatrix m(10, 10);
    const AztecSymbolDetector detector(m);
    EXPECT_TRUE(detector.isInside(5, 0));
    EXPECT_TRUE(detector.isInside(0, 0));
    EXPECT_TRUE(detector.isInside(0, 1));
    EXPECT_TRUE(detector.isInside(9, 9));
    EXPECT_FALSE(detector.isInside(10, 5));
    EXPECT_FALSE(detector.isInside(-1, 5));
    EXPECT_FALSE(detector.isInside(5, 10));
}

TEST(AztecSymbolDetector, FirstDifferentEndsOnTheLastPointOfTheColour) {
    const BitMatrix m = filled(20, 20, cv::Rect(5, 5, 6, 6)); // dark 5..10
    const AztecSymbolDetector detector(m);
    const Point a = detector.firstDifferent(Point{7, 7}, true, 1, -1);
    EXPECT_EQ(a.x, 10);
    EXPECT_EQ(a.y, 5);
    const Point c = detector.firstDifferent(Point{7, 7}, true, -1, 1);
    EXPECT_EQ(c.x, 5);
    EXPECT_EQ(c.y, 10);
    // Light all the way to the border: the walk stops on the last pixel inside.
    const Point out = detector.firstDifferent(Point{2, 2}, false, -1, -1);
    EXPECT_EQ(out.x, 0);
    EXPECT_EQ(out.y, 0);
}

TEST(AztecSymbolDetector, SegmentColour) {
    BitMatrix m = filled(20, 20, cv::Rect(0, 5, 20, 1)); // one dark row
    const AztecSymbolDetector detector(m);
    bool outside = false;
    EXPECT_EQ(detector.segmentColour(Point{0, 5}, Point{19, 5}, outside), 1);
    EXPECT_EQ(detector.segmentColour(Point{0, 8}, Point{19, 8}, outside), -1);
    // Everything after a dark first point is light: the signs swap.
    EXPECT_EQ(detector.segmentColour(Point{0, 5}, Point{0, 15}, outside), -1);
    EXPECT_EQ(detector.segmentColour(Point{3, 4}, Point{3, 5}, outside), 1);
    // Half dark, half light.
    const BitMatrix half = filled(20, 20, cv::Rect(0, 0, 1, 10));
    EXPECT_EQ(AztecSymbolDetector(half).segmentColour(Point{0, 1}, Point{0, 19}, outside), 0);
    EXPECT_FALSE(outside);
}

TEST(AztecSymbolDetector, SegmentColourOfOnePointIsThatPoint) {
    const BitMatrix m = filled(10, 10, cv::Rect(4, 4, 1, 1));
    const AztecSymbolDetector detector(m);
    bool outside = false;
    EXPECT_EQ(detector.segmentColour(Point{4, 4}, Point{4, 4}, outside), 1);
    EXPECT_EQ(detector.segmentColour(Point{2, 2}, Point{2, 2}, outside), -1);
    EXPECT_FALSE(outside);
}

TEST(AztecSymbolDetector, ReadsOutsideTheMatrixAreReported) {
    const BitMatrix m(10, 10);
    const AztecSymbolDetector detector(m);
    bool outside = false;
    detector.segmentColour(Point{5, 5}, Point{25, 5}, outside);
    EXPECT_TRUE(outside);
    outside = false;
    detector.segmentColour(Point{-3, 5}, Point{5, 5}, outside);
    EXPECT_TRUE(outside);
    outside = false;
    EXPECT_FALSE(detector.uniformRing(Point{1, 1}, Point{1, 9}, Point{-1, 9}, Point{-1, 1}, outside));
    EXPECT_TRUE(outside);
    bool samples[5];
    EXPECT_FALSE(detector.sampleLine(Point{0, 5}, Point{12, 5}, 5, samples));
    EXPECT_TRUE(detector.sampleLine(Point{0, 5}, Point{8, 5}, 5, samples));
    EXPECT_TRUE(detector.sampleLine(Point{3, 3}, Point{3, 3}, 5, samples));
}

TEST(AztecSymbolDetector, UniformRing) {
    // A dark square ring 2 pixels wide from 10 to 29, corners on its outer edge.
    BitMatrix m(40, 40);
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x)
            if (x < 14 || x >= 26 || y < 14 || y >= 26) m.set(x, y);
    const AztecSymbolDetector detector(m);
    bool outside = false;
    // a upper right, b lower right, c lower left, d upper left; moved 3 inwards they lie on the ring.
    EXPECT_TRUE(detector.uniformRing(Point{29, 10}, Point{29, 29}, Point{10, 29}, Point{10, 10}, outside));
    m.set(20, 11, false); // one gap does not make the ring mixed
    EXPECT_TRUE(AztecSymbolDetector(m).uniformRing(Point{29, 10}, Point{29, 29}, Point{10, 29}, Point{10, 10}, outside));
    for (int x = 14; x < 26; ++x) m.set(x, 13, false); // a whole side gone
    EXPECT_FALSE(AztecSymbolDetector(m).uniformRing(Point{29, 10}, Point{29, 29}, Point{10, 29}, Point{10, 10}, outside));
    EXPECT_FALSE(outside);
}

// A compact bullseye at one pixel per module: dark centre, rings at 1 to 4.
BitMatrix bullseye(int size, Point centre) {
    BitMatrix m(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int ring = std::max(std::abs(x - centre.x), std::abs(y - centre.y));
            m.set(x, y, ring <= 4 ? ring % 2 == 0 : (x * 7 + y * 3) % 5 < 2);
        }
    }
    return m;
}

TEST(AztecSymbolDetector, CentreCandidatesFindTheBullseyeNearAWrongEstimate) {
    const Point centre{20, 21};
    const BitMatrix m = bullseye(41, centre);
    const AztecSymbolDetector detector(m);
    for (const Point estimate : {Point{23, 21}, Point{17, 24}, Point{27, 14}, Point{20, 21}}) {
        const std::vector<Point> candidates = detector.centreCandidates(estimate);
        const bool found = std::find(candidates.begin(), candidates.end(), centre) != candidates.end();
        // The estimate itself is never a candidate: it was tried first.
        EXPECT_EQ(found, estimate != centre) << estimate.x << "," << estimate.y;
        for (const Point& p : candidates) EXPECT_NE(p, estimate);
    }
    // Further than the 15-pixel window of the estimate's second rectangle.
    const std::vector<Point> far = detector.centreCandidates(Point{28, 21});
    EXPECT_EQ(std::find(far.begin(), far.end(), centre), far.end());
    // Nothing dark, nothing to try.
    EXPECT_TRUE(AztecSymbolDetector(BitMatrix(41, 41)).centreCandidates(Point{20, 20}).empty());
}

TEST(AztecSymbolDetector, SymbolSizes) {
    for (int l = 1; l <= 4; ++l) EXPECT_EQ(AztecSymbolDetector::dimension(true, l), 4 * l + 11);
    EXPECT_EQ(AztecSymbolDetector::dimension(false, 1), 19);
    EXPECT_EQ(AztecSymbolDetector::dimension(false, 4), 31);
    EXPECT_EQ(AztecSymbolDetector::dimension(false, 5), 37);
    EXPECT_EQ(AztecSymbolDetector::dimension(false, 12), 67);
    EXPECT_EQ(AztecSymbolDetector::dimension(false, 26), 125);
    EXPECT_EQ(AztecSymbolDetector::dimension(false, 27), 131);
    EXPECT_EQ(AztecSymbolDetector::dimension(false, 32), 151);
    EXPECT_EQ(AztecSymbolDetector::cornerModules(false, 4), 8);
    EXPECT_EQ(AztecSymbolDetector::cornerModules(false, 5), 11);
    EXPECT_EQ(AztecSymbolDetector::cornerModules(false, 27), 58);
}

} // namespace
} // namespace scandor
