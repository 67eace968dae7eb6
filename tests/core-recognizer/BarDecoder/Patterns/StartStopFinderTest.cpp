/*
 * Drives the PDF417, Code 128 and Code 39 start/stop finders through synthetic edge lists and
 * checks what they report. Helpers turn width lists into edge positions, and a wrapper calls
 * findPatterns so each case reads its found flags, pattern records and status from one struct. The
 * tests cover default settings, scan-region clamping and filtering, and how far measured elements
 * may deviate from the table widths. They also cover the quiet zones that decide whether a match
 * counts and whether it is a start or a stop, the bar and space corrections recorded per match,
 * and the PatternHits selection that moduleSize reads.
 */
#include <cfloat>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "core-recognizer/BarDecoder/Patterns/Code128StartStopFinder.h"
#include "core-recognizer/BarDecoder/Patterns/Code39StartStopFinder.h"
#include "core-recognizer/BarDecoder/Patterns/Pdf417StartStopFinder.h"
#include "core-utils/CoreUtils/ErrorStatus.h"

namespace scandor {
namespace {

// Appends edges so that consecutive edges are the given widths apart.
void appendWidths(std::vector<float>& edges, std::initializer_list<float> widths, float module = 1.0f) {
    // An empty list is seeded with 0 so the first width is measured from the origin; each further
    // edge adds w × module, so on an empty list {8, 1} with module 2 gives {0, 16, 18}.
    if (edges.empty()) edges.push_back(0.0f);
    for (float w : widths) edges.push_back(edges.back() + w * module);
}

std::vector<float> edgesOfWidths(std::initializer_list<float> widths, float start = 10.0f, float module = 1.0f) {
    // The first edge sits at start, so with the defaults the widths {8, 1} give edges {10, 18,
    // 19}.
    std::vector<float> edges = {start};
    appendWidths(edges, widths, module);
    return edges;
}

// A horizontal line on image row 40 that ignores the scan region.
ScanLine freeLine(int fixed = 40) {
    // A 1 × 400 white row; true marks the line horizontal, and fixed is the coordinate that found
    // patterns report across the line, here as y.
    ScanLine line(cv::Mat(1, 400, CV_8UC1, cv::Scalar(255)), true, fixed);
    line.useScanRegion = false;
    return line;
}

struct Search {
    // The flags start true and status at -1, so a test that expects false or a status code also
    // shows that findPatterns wrote them.
    bool foundStart = true, foundStop = true;
    FoundPattern start, stop;
    int status = -1;
};

Search search(StartStopFinder& finder, const std::vector<float>& edges, const ScanLine& line = freeLine()) {
    Search s;
    // findPatterns fills its outputs through references; the caller reads them back from the
    // returned copy.
    finder.findPatterns(line, edges, s.foundStart, s.start, s.foundStop, s.stop, s.status);
    return s;
}

TEST(StartStopFinder, KindsAndDefaults) {
    Pdf417StartStopFinder pdf417;
    Code128StartStopFinder code128;
    Code39StartStopFinder code39;
    const struct {
        const StartStopFinder& finder;
        double element, mean;
        float modulesPerCharacter;
    } kinds[] = {{pdf417, 1.0, 0.7, 17}, {code128, 0.7, 0.5, 11}, {code39, 0.7, 0.5, 12}};
    for (const auto& k : kinds) {
        EXPECT_EQ(k.finder.elementDeviationLimit_, k.element);
        EXPECT_EQ(k.finder.meanDeviationLimit_, k.mean);
        EXPECT_EQ(k.finder.minAcceptedModuleSize_, 2.1f);
        EXPECT_EQ(k.finder.preferredModuleSize_, 3.0f);
        EXPECT_EQ(k.finder.modulesPerCharacter(), k.modulesPerCharacter);
        EXPECT_FALSE(k.finder.autoScale_);
        EXPECT_EQ(k.finder.edgeExtractor_.parameterSet(), 0);
        EXPECT_EQ(k.finder.refCount(), 0);
        // A zeroed pixel region and a scan region whose third entry is 1 are the expected starting
        // state for every kind.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(k.finder.pixelRegion_[i], 0);
        EXPECT_EQ(k.finder.scanRegion_[2], 1.0f);
    }
    // These limits exist only on the Code 128 finder.
    EXPECT_EQ(code128.characterElementLimit_, 0.65);
    EXPECT_EQ(code128.characterMeanLimit_, 0.45);
    EXPECT_EQ(code128.barWidthCorrection_, 0.0f);
}

TEST(StartStopFinder, ScanRegionIsClampedToTheUnitSquare) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Expected values keep every entry in [0, 1], turn NaN into 0, and shrink the third and fourth
    // entries so that first plus third and second plus fourth do not pass 1: 0.5 with 0.8 gives
    // 0.5, and 0 with 1.5 gives 1.
    const struct {
        float in[4];
        float out[4];
    } cases[] = {
        {{0.5f, -0.2f, 0.8f, 1.5f}, {0.5f, 0.0f, 0.5f, 1.0f}},
        {{1.2f, 0.3f, -1.0f, 0.2f}, {1.0f, 0.3f, 0.0f, 0.2f}},
        {{0.25f, 0.0f, 0.5f, 1.0f}, {0.25f, 0.0f, 0.5f, 1.0f}},
        {{nan, nan, nan, nan}, {0.0f, 0.0f, 0.0f, 0.0f}},
    };
    Pdf417StartStopFinder finder;
    for (const auto& c : cases) {
        finder.setScanRegion(c.in);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(finder.scanRegion_[i], c.out[i]) << c.in[0] << " " << i;
    }
}

TEST(StartStopFinder, TooFewEdgesFindNothing) {
    Pdf417StartStopFinder pdf417;
    Code128StartStopFinder code128;
    Code39StartStopFinder code39;
    // One edge short of each pattern: 9 for the PDF417 start, 7 for Code 128, 10 for Code 39.
    const struct {
        // Reference members let one table mix finder types behind the StartStopFinder base.
        StartStopFinder& finder;
        std::vector<float> edges;
    } cases[] = {
        {pdf417, edgesOfWidths({8, 1, 1, 1, 1, 1, 1})},
        {code128, edgesOfWidths({2, 1, 1, 2, 1})},
        {code39, edgesOfWidths({1, 2, 1, 1, 2, 1, 2, 1})},
        {pdf417, {}},
    };
    for (const auto& c : cases) {
        // Every finder reports ERROR_STATUS_PDF417_NOT_PRESENT when nothing is found, not only the
        // PDF417 one. An empty edge list is handled as one more case of too few edges.
        Search s = search(c.finder, c.edges);
        EXPECT_FALSE(s.foundStart);
        EXPECT_FALSE(s.foundStop);
        EXPECT_EQ(s.status, ERROR_STATUS_PDF417_NOT_PRESENT);
    }
    // With the last edge present each is found.
    EXPECT_TRUE(search(pdf417, edgesOfWidths({8, 1, 1, 1, 1, 1, 1, 3})).foundStart);
    EXPECT_TRUE(search(code128, edgesOfWidths({2, 1, 1, 2, 1, 4})).foundStart);
    // Unlike the Code 128 start, which needs no quiet zone at edge 0, the asterisk is kept only
    // when one side has a quiet zone, since that side decides whether it is a start or a stop.
    Search asterisk = search(code39, edgesOfWidths({1, 2, 1, 1, 2, 1, 2, 1, 1}));
    EXPECT_FALSE(asterisk.foundStart || asterisk.foundStop); // no quiet zone on either side: ignored
}

TEST(StartStopFinder, Pdf417PatternsRecordTheirEndsAndCorrections) {
    Pdf417StartStopFinder finder;
    // A start with bars 0.25 module wider and spaces 0.25 narrower, module 2,
    // then a stop with bars 0.2 wider and spaces 0.25 narrower.
    std::vector<float> edges = edgesOfWidths({8.25f, 0.75f, 1.25f, 0.75f, 1.25f, 0.75f, 1.25f, 2.75f}, 10.0f, 2.0f);
    // Two 10-module elements put the stop at edge 10, pixel 84, an even index like the start's.
    appendWidths(edges, {10.0f, 10.0f}, 2.0f);
    // These widths add to 18 modules, 36 pixels, so the stop ends at 120.
    appendWidths(edges, {7.2f, 0.75f, 1.2f, 2.75f, 1.2f, 0.75f, 1.2f, 1.75f, 1.2f}, 2.0f);
    const ScanLine line = freeLine(40);
    Search s = search(finder, edges, line);
    ASSERT_TRUE(s.foundStart);
    ASSERT_TRUE(s.foundStop);
    EXPECT_EQ(s.status, STATUS_SUCCESS);
    // x1 and x2 are the first and last edges of the match and length is their difference: 44 − 10
    // = 34; y1 and y2 both come from the line's fixed row.
    EXPECT_FLOAT_EQ(s.start.x1, 10.0f);
    EXPECT_FLOAT_EQ(s.start.x2, 44.0f);
    EXPECT_EQ(s.start.y1, 40.0f);
    EXPECT_EQ(s.start.y2, 40.0f);
    EXPECT_FLOAT_EQ(s.start.length, 34.0f);
    EXPECT_EQ(s.start.angle, 0.0f);
    EXPECT_TRUE(s.start.isStart);
    EXPECT_FALSE(s.start.reversed);
    EXPECT_FLOAT_EQ(s.stop.x1, 84.0f);
    EXPECT_FLOAT_EQ(s.stop.x2, 120.0f);
    EXPECT_FALSE(s.stop.isStart);
    // Corrections are kept in modules, one entry per found pattern: each start bar is 0.5 pixel,
    // that is 0.25 module, too wide, and 0.25 is recorded.
    ASSERT_EQ(finder.startBarCorrections_.size(), 1u);
    EXPECT_NEAR(finder.startBarCorrections_[0], 0.25f, 1e-5);
    EXPECT_NEAR(finder.startSpaceCorrections_[0], -0.25f, 1e-5);
    ASSERT_EQ(finder.stopBarCorrections_.size(), 1u);
    EXPECT_NEAR(finder.stopBarCorrections_[0], 0.2f, 1e-5);
    EXPECT_NEAR(finder.stopSpaceCorrections_[0], -0.25f, 1e-5);

    // On a vertical line the positions are y coordinates.
    ScanLine vertical(cv::Mat(400, 1, CV_8UC1), false, 7);
    vertical.useScanRegion = false;
    s = search(finder, edges, vertical);
    EXPECT_EQ(s.start.x1, 7.0f);
    EXPECT_FLOAT_EQ(s.start.y2, 44.0f);
}

TEST(StartStopFinder, Pdf417ReversedPatternsStartAtTheMatchingParity) {
    Pdf417StartStopFinder finder;
    // A bar, then the reversed start (space first, at odd edge 1) with bars
    // 0.25 wider; further on the reversed stop (bar first, at an even edge).
    std::vector<float> edges = edgesOfWidths({1.0f, 2.75f, 1.25f, 0.75f, 1.25f, 0.75f, 1.25f, 0.75f, 8.25f});
    // A 12-wide space, then from edge 10 the stop's widths backwards: nine elements, so this form
    // begins with a bar at an even edge.
    appendWidths(edges, {12.0f, 1, 2, 1, 1, 1, 3, 1, 1, 7});
    Search s = search(finder, edges);
    ASSERT_TRUE(s.foundStart);
    EXPECT_TRUE(s.start.reversed);
    // For reversed matches the ends are swapped: x1 is the last edge of the match (edges[9]) and
    // x2 the first (edges[1]).
    EXPECT_FLOAT_EQ(s.start.x1, edges[9]);
    EXPECT_FLOAT_EQ(s.start.x2, edges[1]);
    EXPECT_NEAR(finder.startBarCorrections_[0], 0.25f, 1e-5);
    EXPECT_NEAR(finder.startSpaceCorrections_[0], -0.25f, 1e-5);
    ASSERT_TRUE(s.foundStop);
    EXPECT_TRUE(s.stop.reversed);
    EXPECT_FLOAT_EQ(s.stop.x1, edges.back());
    EXPECT_FLOAT_EQ(s.stop.x2, edges[10]);

    // The same widths shifted to an even index are not a reversed start.
    finder.clearCorrections();
    // At edge 0 the leading 2.75 would be read as a bar, but the reversed start must begin with a
    // space, so no match is possible.
    s = search(finder, edgesOfWidths({2.75f, 1.25f, 0.75f, 1.25f, 0.75f, 1.25f, 0.75f, 8.25f}));
    EXPECT_FALSE(s.foundStart);
    EXPECT_TRUE(finder.startBarCorrections_.empty());
}

TEST(StartStopFinder, PatternEndsMustLieInTheScanRegion) {
    Pdf417StartStopFinder finder;
    // Module 2 on a line at scale 2: the start runs from 100 to 134, image x 50 to 67.
    ScanLine line(cv::Mat(1, 400, CV_8UC1), true, 80);
    // Image coordinates are line coordinates divided by the scale, so the fixed value 80 is image
    // row 40.
    line.scale = 2.0f;
    const std::vector<float> edges = edgesOfWidths({8, 1, 1, 1, 1, 1, 1, 3}, 100.0f, 2.0f);
    // pixelRegion_ is read as x, y, width and height with the far side excluded: width 68 from 0
    // covers pixel 67, width 67 stops before it, and height 1 from 40 covers only row 40.
    const struct {
        int region[4];
        bool useScanRegion;
        bool found;
    } cases[] = {
        {{0, 0, 68, 100}, true, true},
        {{0, 0, 67, 100}, true, false}, // end 2 one pixel outside
        {{0, 0, 67, 100}, false, true},
        {{51, 0, 100, 100}, true, false}, // end 1 one pixel outside
        {{0, 41, 100, 100}, true, false}, // image row 40 above the region
        {{0, 40, 100, 1}, true, true},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 4; ++i) finder.pixelRegion_[i] = c.region[i];
        // With useScanRegion false the region is ignored, so the third case is found although its
        // end lies outside.
        line.useScanRegion = c.useScanRegion;
        EXPECT_EQ(search(finder, edges, line).foundStart, c.found)
            << c.region[0] << "," << c.region[1] << "," << c.region[2] << " use " << c.useScanRegion;
    }
}

TEST(StartStopFinder, DeviationLimitsAreExact) {
    // Widths chosen so that every measured deviation is exact in float:
    // total 16, measured = width * 11 / 16; deviations 1/16, 1/32, 1/32,
    // 1/8, 1/32, -9/32: largest 0.28125, mean 0.09375.
    Code128StartStopFinder finder;
    const std::vector<float> edges = edgesOfWidths({3.0f, 1.5f, 1.5f, 6.0f, 1.5f, 2.5f}, 0.0f);
    float ends[2], sums[2];
    const ScanLine line = freeLine();
    // matchPattern scales the measured widths to the pattern's 11 modules. sums[0] receives the
    // signed deviation total of the even elements (1/16 + 1/32 + 1/32) and sums[1] that of the odd
    // ones (1/32 + 1/8 − 9/32).
    EXPECT_TRUE(matchPattern(finder, line, edges, 0, CODE128_START_A, ends, sums));
    EXPECT_EQ(sums[0], 0.0625f + 0.03125f + 0.03125f);
    EXPECT_EQ(sums[1], 0.03125f + 0.125f - 0.28125f);

    // The mean absolute deviation is (2 + 1 + 1 + 4 + 1 + 9) / 32 / 6 = 3/32 = 0.09375; the mean
    // test is strict, so a limit equal to the mean rejects.
    finder.meanDeviationLimit_ = 0.09375; // equal: rejected
    EXPECT_FALSE(matchPattern(finder, line, edges, 0, CODE128_START_A, ends, sums));
    // A mean failure resets ends[0] and sums[0] to −1.
    EXPECT_EQ(ends[0], -1.0f);
    EXPECT_EQ(sums[0], -1.0f);
    // The next double above 0.09375 is enough to accept.
    finder.meanDeviationLimit_ = std::nextafter(0.09375, 1.0);
    EXPECT_TRUE(matchPattern(finder, line, edges, 0, CODE128_START_A, ends, sums));
    // The element test is inclusive: the largest absolute deviation, 9/32, passes a limit of
    // exactly 0.28125.
    finder.elementDeviationLimit_ = 0.28125; // equal: accepted
    EXPECT_TRUE(matchPattern(finder, line, edges, 0, CODE128_START_A, ends, sums));
    finder.elementDeviationLimit_ = std::nextafter(0.28125, 0.0);
    // Presetting ends[0] makes the check of untouched ends below meaningful, while sums[1] is
    // still expected to become −1.
    ends[0] = 5.0f;
    EXPECT_FALSE(matchPattern(finder, line, edges, 0, CODE128_START_A, ends, sums));
    EXPECT_EQ(ends[0], 5.0f); // an element over the limit leaves the ends alone
    EXPECT_EQ(sums[1], -1.0f);
}

TEST(StartStopFinder, DegenerateEdgeListsAndPatternsAreRejected) {
    Pdf417StartStopFinder finder;
    const ScanLine line = freeLine();
    float ends[2] = {3.0f, 4.0f}, sums[2];
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Nine edges each, enough for the PDF417 start, so each list can fail only on its values.
    const std::vector<std::vector<float>> lists = {
        std::vector<float>(9, 12.5f),                      // no extent
        {0, 8, 9, 10, 11, 12, 13, 14, nan},                // a non-number
        {nan, 8, 9, 10, 11, 12, 13, 14, 17},
        {0, 8, 9, 10, 11, 12, 13, 14, inf},
        {17, 14, 13, 12, 11, 10, 9, 8, 0},                 // decreasing
    };
    for (const auto& edges : lists) {
        // Both the direct match and the full search reject every list, and none of them records a
        // correction.
        EXPECT_FALSE(matchPattern(finder, line, edges, 0, PDF417_START, ends, sums));
        Search s = search(finder, edges);
        EXPECT_FALSE(s.foundStart);
        EXPECT_EQ(s.status, ERROR_STATUS_PDF417_NOT_PRESENT);
    }
    EXPECT_TRUE(finder.startBarCorrections_.empty());
    const std::vector<float> good = edgesOfWidths({8, 1, 1, 1, 1, 1, 1, 3});
    // Both an empty pattern and one whose widths add to zero are rejected, even on good edges.
    const BarPattern empty({}, false);
    const BarPattern zero({0, 0}, false);
    EXPECT_FALSE(matchPattern(finder, line, good, 0, empty, ends, sums));
    EXPECT_FALSE(matchPattern(finder, line, good, 0, zero, ends, sums));
    // Out of range indices are refused instead of read.
    EXPECT_FALSE(matchPattern(finder, line, good, 1, PDF417_START, ends, sums));
    EXPECT_FALSE(matchPattern(finder, line, good, -1, PDF417_START, ends, sums));
    // Index 0 fits exactly: the eight widths use edges 0 to 8, while index 1 would need edge 9.
    EXPECT_TRUE(matchPattern(finder, line, good, 0, PDF417_START, ends, sums));
}

TEST(StartStopFinder, Code128QuietZones) {
    Code128StartStopFinder finder;
    // A bar of 2, a space q, START B (11 modules: the quiet zone must be 5.5).
    const struct {
        float q;
        bool found;
    } before[] = {{5.0f, false}, {5.5f, true}, {9.0f, true}};
    for (const auto& c : before) {
        // Clearing each round makes the correction count reflect only this search.
        finder.clearCorrections();
        Search s = search(finder, edgesOfWidths({2.0f, c.q, 2, 1, 1, 2, 1, 4, 3.0f, 1.0f}));
        // 5.5 itself passes, so the quiet-zone bound is inclusive.
        EXPECT_EQ(s.foundStart, c.found) << c.q;
        EXPECT_EQ(finder.startBarCorrections_.size(), c.found ? 1u : 0u) << "rejected matches record nothing";
        if (c.found) {
            // x1 is the start's first edge: 10 plus the bar of 2 plus the space q.
            EXPECT_FLOAT_EQ(s.start.x1, 10.0f + 2.0f + c.q);
        }
    }
    // At edge 0 nothing is before it: no quiet zone needed.
    EXPECT_TRUE(search(finder, edgesOfWidths({2, 1, 1, 2, 1, 4})).foundStart);

    // Reversed start (at odd i): the quiet zone follows it, unless it ends the line.
    EXPECT_FALSE(search(finder, edgesOfWidths({1, 4, 1, 2, 1, 1, 2, 5.0f, 1})).foundStart);
    // The reversed START B sits at odd edge 1 behind a bar of 1, so it begins with a space; the
    // 5.5 space after it is its quiet zone.
    Search reversed = search(finder, edgesOfWidths({1, 4, 1, 2, 1, 1, 2, 5.5f, 1}));
    EXPECT_TRUE(reversed.foundStart);
    EXPECT_TRUE(reversed.start.reversed);
    // When the reversed start ends at the last edge, no trailing space is required.
    EXPECT_TRUE(search(finder, edgesOfWidths({1, 4, 1, 2, 1, 1, 2})).foundStart);

    // Stop: the quiet zone follows the normal form and precedes the reversed one (13 modules: 6.5).
    EXPECT_FALSE(search(finder, edgesOfWidths({2, 3, 3, 1, 1, 1, 2, 6.0f, 1})).foundStop);
    EXPECT_TRUE(search(finder, edgesOfWidths({2, 3, 3, 1, 1, 1, 2, 6.5f, 1})).foundStop);
    // The reversed stop has an odd element count, so it begins with a bar at even edge 2; the 6.0
    // space before it is shorter than 6.5.
    EXPECT_FALSE(search(finder, edgesOfWidths({1, 6.0f, 2, 1, 1, 1, 3, 3, 2})).foundStop);
    Search stop = search(finder, edgesOfWidths({1, 6.5f, 2, 1, 1, 1, 3, 3, 2}));
    EXPECT_TRUE(stop.foundStop);
    EXPECT_TRUE(stop.stop.reversed);
    // For a reversed stop x1 is its last edge: 10 + 1 + 6.5 + 13 = 30.5.
    EXPECT_FLOAT_EQ(stop.stop.x1, 10.0f + 1 + 6.5f + 13);
}

TEST(StartStopFinder, Code39AsteriskIsAStartOrAStopByItsQuietZone) {
    Code39StartStopFinder finder;
    // A bar, a space `lead`, the asterisk, a space `trail`, a bar.
    auto edges = [](float lead, float trail, bool reversed) {
        std::vector<float> e = {0.0f, 1.0f, 1.0f + lead};
        if (reversed) {
            appendWidths(e, {1, 1, 2, 1, 2, 1, 1, 2, 1});
        } else {
            appendWidths(e, {1, 2, 1, 1, 2, 1, 2, 1, 1});
        }
        appendWidths(e, {trail, 1.0f});
        return e;
    };
    // A wide lead alone marks a normal asterisk as a start and a wide trail alone as a stop;
    // reversing the asterisk swaps these roles; both wide or both narrow finds nothing. With 12
    // modules at module 1 the quiet zone is 6, so in the last case lead 6 qualifies and trail 5.9
    // does not.
    const struct {
        float lead, trail;
        bool reversed;
        bool start, stop;
    } cases[] = {
        {10, 1, false, true, false},
        {1, 10, false, false, true},
        {10, 10, false, false, false},
        {1, 1, false, false, false},
        {1, 10, true, true, false},
        {10, 1, true, false, true},
        {6, 5.9f, false, true, false}, // half of 12 modules is enough
    };
    for (const auto& c : cases) {
        finder.clearCorrections();
        Search s = search(finder, edges(c.lead, c.trail, c.reversed));
        EXPECT_EQ(s.foundStart, c.start) << c.lead << " " << c.trail << " " << c.reversed;
        EXPECT_EQ(s.foundStop, c.stop) << c.lead << " " << c.trail << " " << c.reversed;
        if (s.foundStart) {
            EXPECT_EQ(s.start.reversed, c.reversed);
        }
        if (s.foundStop) {
            EXPECT_EQ(s.stop.reversed, c.reversed);
        }
        // Each kept asterisk records exactly one correction entry, in the start or the stop list,
        // and rejected ones record none.
        EXPECT_EQ(finder.startBarCorrections_.size() + finder.stopBarCorrections_.size(), c.start || c.stop ? 1u : 0u);
    }
}

TEST(StartStopFinder, FoundRecordsKeepTheirCountAndUnfoundOnesAreUntouched) {
    Pdf417StartStopFinder finder;
    // FoundPatternPtr holds a counted record; writing a result through *shared must leave its
    // count at 1.
    FoundPatternPtr shared(new FoundPattern());
    shared->x1 = 123.0f;
    bool foundStart = true, foundStop = true;
    FoundPattern stop;
    stop.x1 = 77.0f;
    int status = 0;
    // A lone PDF417 start: the start record is written, and the stop record, not being found,
    // keeps x1 at 77.
    finder.findPatterns(freeLine(), edgesOfWidths({8, 1, 1, 1, 1, 1, 1, 3}), foundStart, *shared, foundStop, stop,
                        status);
    EXPECT_TRUE(foundStart);
    EXPECT_FALSE(foundStop);
    EXPECT_EQ(shared->refCount(), 1);
    EXPECT_FLOAT_EQ(shared->x1, 10.0f);
    EXPECT_EQ(stop.x1, 77.0f);
    // Three edges are too few for any pattern, and the failed search leaves the earlier start
    // record as it was.
    finder.findPatterns(freeLine(), {1, 2, 3}, foundStart, *shared, foundStop, stop, status);
    EXPECT_FALSE(foundStart);
    EXPECT_EQ(status, ERROR_STATUS_PDF417_NOT_PRESENT);
    EXPECT_FLOAT_EQ(shared->x1, 10.0f);
}

TEST(StartStopFinder, ModuleSizeOfTheSelectedPattern) {
    Pdf417StartStopFinder pdf417;
    Code128StartStopFinder code128;
    Code39StartStopFinder code39;
    // Builds hits holding one pattern of the given length and kind, and selects it.
    auto hitsWith = [](float length, bool isStart) {
        PatternHits hits;
        FoundPattern p;
        p.length = length;
        p.isStart = isStart;
        (isStart ? hits.starts : hits.stops).push_back(p);
        if (isStart) {
            hits.selectFirstStart();
        } else {
            hits.selectFirstStop();
        }
        return hits;
    };
    // moduleSize divides the selected pattern's length by its module total: 34/17 and 36/18 for
    // PDF417, 22/11 and 26/13 for Code 128, and 24/12 for both Code 39 kinds.
    EXPECT_FLOAT_EQ(pdf417.moduleSize(hitsWith(34, true)), 2.0f);
    EXPECT_FLOAT_EQ(pdf417.moduleSize(hitsWith(36, false)), 2.0f);
    EXPECT_FLOAT_EQ(code128.moduleSize(hitsWith(22, true)), 2.0f);
    EXPECT_FLOAT_EQ(code128.moduleSize(hitsWith(26, false)), 2.0f);
    EXPECT_FLOAT_EQ(code39.moduleSize(hitsWith(24, true)), 2.0f);
    EXPECT_FLOAT_EQ(code39.moduleSize(hitsWith(24, false)), 2.0f);
    // With no hits at all, FLT_MAX is returned as an unusable size.
    EXPECT_EQ(pdf417.moduleSize(PatternHits()), FLT_MAX);
    // Patterns but none selected: unusable rather than a null dereference.
    PatternHits unselected;
    unselected.starts.push_back(FoundPattern());
    EXPECT_EQ(pdf417.moduleSize(unselected), FLT_MAX);
    EXPECT_EQ(code39.moduleSize(unselected), FLT_MAX);
}

TEST(PatternHits, SelectionAndSharing) {
    // The constructor takes the edge filter and the scale; nothing is selected until a select call
    // finds a pattern.
    PatternHits hits(1, 0.5f);
    EXPECT_EQ(hits.selectedStartIndex, -1);
    EXPECT_EQ(hits.selectedStopIndex, -1);
    EXPECT_FALSE(hits.selected);
    EXPECT_EQ(hits.edgeFilter, 1);
    EXPECT_EQ(hits.scale, 0.5f);
    EXPECT_FALSE(hits.selectOtherKind()); // nothing selected
    hits.selectFirstStart();
    // With no starts, selectFirstStart selects nothing.
    EXPECT_FALSE(hits.selected);

    FoundPattern start;
    start.isStart = true;
    start.x1 = 1.0f;
    hits.starts.push_back(start);
    hits.selectFirstStart();
    ASSERT_TRUE(hits.selected);
    // The selection is a separate counted record: its count is 1 while starts[0] keeps 0.
    EXPECT_EQ(hits.selected->refCount(), 1);
    EXPECT_EQ(hits.selectedStartIndex, 0);
    EXPECT_EQ(hits.selectedStopIndex, -1);
    // Only starts: no other kind, the selection stays.
    FoundPattern* before = hits.selected.get();
    EXPECT_FALSE(hits.selectOtherKind());
    EXPECT_EQ(hits.selected.get(), before);

    FoundPattern stop;
    stop.x1 = 2.0f;
    hits.stops.push_back(stop);
    {
        // Copying PatternHits shares the selected record, raising its count to 2 until the copy is
        // destroyed.
        PatternHits copy = hits;
        EXPECT_EQ(copy.selected.get(), hits.selected.get());
        EXPECT_EQ(hits.selected->refCount(), 2);
        EXPECT_EQ(copy.starts[0].refCount(), 0);
    }
    EXPECT_EQ(hits.selected->refCount(), 1);
    // selectOtherKind switches to the other kind (here the stop with x1 2) and back again, without
    // touching the indices.
    EXPECT_TRUE(hits.selectOtherKind());
    EXPECT_EQ(hits.selected->x1, 2.0f);
    EXPECT_EQ(hits.selectedStartIndex, 0); // indices unchanged
    EXPECT_TRUE(hits.selectOtherKind());
    EXPECT_EQ(hits.selected->x1, 1.0f);
    // selectFirstStop resets the start index to −1 while setting the stop index.
    hits.selectFirstStop();
    EXPECT_EQ(hits.selectedStartIndex, -1);
    EXPECT_EQ(hits.selectedStopIndex, 0);
}

} // namespace
} // namespace scandor
