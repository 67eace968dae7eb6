// Codeword sampling: segment walks, element edges, width and cluster repair
// and the table lookup, on hand-made edges and on zint-drawn symbols.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <vector>

#include "core-recognizer/BarDecoder/Pdf417/Decoder/CodewordList.h"
#include "core-recognizer/BarDecoder/Pdf417/Decoder/CodewordSampler.h"
#include "core-recognizer/BarDecoder/Pdf417/Decoder/Pdf417CodewordTable.h"
#include "core-recognizer/BarDecoder/Pdf417/Decoder/SegmentSampling.h"
#include "core-utils/CoreUtils/ErrorStatus.h"
#include "core-utils/MVToolset/LinePixelSampler.h"
#include "core-utils/MVToolset/LinePointCollector.h"
#include "support/Pdf417Geometry.h"
#include "support/Symbols.h"

namespace scandor {
namespace {

// Each edge is the running sum of the widths, starting at 0; widths {2, 3} give {0, 2, 5}.
std::vector<float> edgesOfWidths(const std::vector<float>& widths) {
    std::vector<float> edges = {0.0f};
    for (float w : widths) edges.push_back(edges.back() + w);
    return edges;
}

// Builds one bit per module with the first element in the highest bits. Bars (even j) give 1 and
// spaces give 0, so a 17-module character fills 17 bits for the table lookup.
uint32_t patternOfModules(const int32_t* m) {
    uint32_t pattern = 0;
    for (int j = 0; j < 8; ++j) {
        for (int k = 0; k < m[j]; ++k) pattern = (pattern << 1) | (j % 2 == 0 ? 1u : 0u);
    }
    return pattern;
}

TEST(CodewordRecordTest, MarksKeepCostAndSupport) {
    CodewordRecord r;
    EXPECT_EQ(r.value_, 0);
    EXPECT_EQ(r.cluster_, 0);
    EXPECT_FALSE(r.invalid_ || r.erased_);
    r.repairCost_ = 0.25f;
    r.support_ = 4;

    // markInvalid sets value, cluster, modules and widths to -1 but keeps the repair cost and the
    // support.
    r.markInvalid();
    EXPECT_TRUE(r.invalid_);
    EXPECT_FALSE(r.erased_);
    EXPECT_EQ(r.value_, -1);
    EXPECT_EQ(r.cluster_, -1);
    EXPECT_EQ(r.modules_[7], -1);
    EXPECT_EQ(r.widths_[0], -1.0f);
    EXPECT_EQ(r.repairCost_, 0.25f);
    EXPECT_EQ(r.support_, 4);

    // markErased clears invalid_ and writes -2 where markInvalid wrote -1. The support is still
    // kept.
    r.markErased();
    EXPECT_FALSE(r.invalid_);
    EXPECT_TRUE(r.erased_);
    EXPECT_EQ(r.value_, -2);
    EXPECT_EQ(r.cluster_, -2);
    EXPECT_EQ(r.modules_[0], -2);
    EXPECT_EQ(r.widths_[7], -2.0f);
    EXPECT_EQ(r.support_, 4);

    CodewordRecord copy(r);
    EXPECT_EQ(copy.value_, -2);
    EXPECT_EQ(copy.support_, 4);
}

TEST(CodewordSamplerTest, WidthRepairLowersTheFirstOfEqualErrors) {
    CodewordSampler sampler;
    CodewordRecord r;
    // The widths are 1.5, 1.5, 2, 2, 3, 2, 2, 3. roundf gives 2, 2, 2, 2, 3, 2, 2, 3, which sums
    // to 18. Both 0.5 errors tie, so the first element drops to 1 and the sum becomes 17.
    sampler.readCodeword({0, 1.5f, 3, 5, 7, 10, 12, 14, 17}, r);
    const int32_t expected[8] = {1, 2, 2, 2, 3, 2, 2, 3};
    for (int j = 0; j < 8; ++j) EXPECT_EQ(r.modules_[j], expected[j]) << j;
    EXPECT_FLOAT_EQ(r.widths_[0], 1.5f); // new count 1 plus its rounding error
    EXPECT_EQ(r.cluster_, 0);
    EXPECT_EQ(r.repairCost_, 0.0f);
    EXPECT_FALSE(r.erased_);
    EXPECT_EQ(r.value_, Pdf417CodewordTable::find(patternOfModules(expected)));
}

TEST(CodewordSamplerTest, WidthRepairGrowsTheLargestErrorThenTheClusterIsRepaired) {
    // Counts 2 x 8 = 16: element 0 (error 0.4, the first of two) grows to 3,
    // its width becoming 2.6; cluster 1 then lowers it back at cost 0.6 + 0.6.
    CodewordSampler sampler;
    CodewordRecord r;
    sampler.readCodeword(edgesOfWidths({2.4f, 2.4f, 2.2f, 2, 2, 2, 2, 2}), r);
    const int32_t expected[8] = {2, 3, 2, 2, 2, 2, 2, 2};
    for (int j = 0; j < 8; ++j) EXPECT_EQ(r.modules_[j], expected[j]) << j;
    EXPECT_EQ(r.cluster_, 0);
    EXPECT_NEAR(r.repairCost_, 1.2f, 1e-5);
    // The elements changed by the cluster repair get whole-count widths. Element 2 was left alone
    // and keeps its measured 2.2.
    EXPECT_EQ(r.widths_[0], 2.0f);
    EXPECT_EQ(r.widths_[1], 3.0f);
    EXPECT_NEAR(r.widths_[2], 2.2f, 1e-5);
}

TEST(CodewordSamplerTest, CorrectionsComeOffBarsAndSpaces) {
    // Bars measured half a module wide, spaces half a module narrow.
    CodewordSampler sampler;
    // The bar correction is subtracted from bars and the space correction from spaces. Bar 3.5
    // becomes 3 and space 0.5 becomes 1, which gives 3, 1, 1, 1, 1, 2, 3, 5 (sum 17) with no
    // repair.
    sampler.barCorrection_ = 0.5f;
    sampler.spaceCorrection_ = -0.5f;
    const std::vector<float> widths = {3.5f, 0.5f, 1.5f, 0.5f, 1.5f, 1.5f, 3.5f, 4.5f};
    CodewordRecord r;
    sampler.readCodeword(edgesOfWidths(widths), r);
    const int32_t expected[8] = {3, 1, 1, 1, 1, 2, 3, 5};
    for (int j = 0; j < 8; ++j) EXPECT_EQ(r.modules_[j], expected[j]) << j;
    EXPECT_EQ(r.cluster_, 0);
    EXPECT_EQ(r.value_, 3);
}

TEST(CodewordSamplerTest, UnrepairableWidthsAreErased) {
    struct Case {
        const char* name;
        std::vector<float> edges;
        float barCorrection;
        float spaceCorrection;
    };
    const Case cases[] = {
        // Measured half a module wide and narrow: counts 1,1,1,1,1,1,1,6 and 3,3,3,3,3,2,2,2.
        {"sum 13", edgesOfWidths({1.5f, 1.5f, 1.5f, 1.5f, 1.5f, 1.5f, 1.5f, 6.5f}), 0.5f, 0.5f},
        {"sum 21", edgesOfWidths({2.5f, 2.5f, 2.5f, 2.5f, 2.5f, 1.5f, 1.5f, 1.5f}), -0.5f, -0.5f},
        {"width 0", edgesOfWidths({0.2f, 2.8f, 3, 2, 2, 2, 2, 3}), 0, 0},
        {"width 7", edgesOfWidths({7, 1, 1, 1, 1, 1, 1, 4}), 0, 0},
        {"too few edges", {0, 1, 2, 3, 4, 5, 6, 17}, 0, 0},
        {"no width", {5, 5, 5, 5, 5, 5, 5, 5, 5}, 0, 0},
        {"huge correction", edgesOfWidths({2, 2, 2, 2, 3, 2, 2, 2}), 1e30f, 0},
        {"no correction", edgesOfWidths({2, 2, 2, 2, 3, 2, 2, 2}), std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        CodewordSampler sampler;
        sampler.barCorrection_ = c.barCorrection;
        sampler.spaceCorrection_ = c.spaceCorrection;
        CodewordRecord r;
        sampler.readCodeword(c.edges, r);
        EXPECT_TRUE(r.erased_) << c.name;
        EXPECT_EQ(r.value_, -2) << c.name;
        EXPECT_EQ(r.cluster_, -2) << c.name;
    }
    // A sum of 14 grows element 0 (all errors 0: the first wins) to 4 modules, but element 7 stays at 7.
    CodewordSampler sampler;
    sampler.barCorrection_ = sampler.spaceCorrection_ = 0.375f;
    CodewordRecord r;
    sampler.readCodeword(edgesOfWidths({1.375f, 1.375f, 1.375f, 1.375f, 1.375f, 1.375f, 1.375f, 7.375f}), r);
    EXPECT_TRUE(r.erased_);
}

// The cluster is (b0 - b2 + b4 - b6 + 9) mod 9, taken over the bar counts. Repair shifts one
// module between a bar and a space to reach a cluster of 0, 3 or 6, choosing the move with the
// lowest cost. The cost is how far the two new counts are from their measured widths. For example,
// bars 2, 2, 3, 2 give cluster 1, and moving bar 0 from 2 to 1 and space 1 from 2 to 3 costs 1 + 1
// = 2.
TEST(CodewordSamplerTest, ClusterRepairTakesTheCheapestAllowedMove) {
    struct Case {
        const char* name;
        std::vector<float> widths; // sum 17, already integral counts after rounding
        std::vector<int32_t> expected;
        int32_t cluster;
        float cost;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        // Cluster 1: all moves cost 2, the first allowed one (bar 0 with space 1) wins.
        {"lower, tie", {2, 2, 2, 2, 3, 2, 2, 2}, {1, 3, 2, 2, 3, 2, 2, 2}, 0, 2.0f},
        // Bar 6 measured wide and space 7 narrow: growing bar 6 at the cost of space 7 is cheapest.
        {"lower, later cheaper", {2, 2, 2, 2, 3, 2, 2.4f, 1.6f}, {2, 2, 2, 2, 3, 2, 3, 1}, 0, 1.2f},
        // Cluster 2: raised to 3 by growing bar 0.
        {"raise", {3, 2, 1, 2, 2, 2, 2, 3}, {4, 1, 1, 2, 2, 2, 2, 3}, 3, 2.0f},
        // Cluster 4 with every move blocked by the 1..6 limits.
        {"no move", {1, 1, 1, 1, 1, 1, 6, 5}, {0, 0, 0, 0, 0, 0, 0, 0}, 0, inf},
    };
    CodewordSampler sampler;
    for (const Case& c : cases) {
        CodewordRecord r;
        sampler.readCodeword(edgesOfWidths(c.widths), r);
        EXPECT_FALSE(r.erased_) << c.name;
        for (int j = 0; j < 8; ++j) EXPECT_EQ(r.modules_[j], c.expected[j]) << c.name << " element " << j;
        EXPECT_EQ(r.cluster_, c.cluster) << c.name;
        // When no move is allowed, the record is not erased: it gets value -1 and cost +inf.
        if (std::isinf(c.cost)) {
            EXPECT_TRUE(std::isinf(r.repairCost_)) << c.name;
            EXPECT_EQ(r.value_, -1) << c.name;
        } else {
            EXPECT_NEAR(r.repairCost_, c.cost, 1e-5) << c.name;
            EXPECT_EQ(r.value_, Pdf417CodewordTable::find(patternOfModules(c.expected.data()))) << c.name;
        }
    }
}

TEST(CodewordSamplerTest, ReadsDrawnCharactersWithBothFilters) {
    struct Case {
        int32_t value;
        int32_t cluster;
        int moduleSize;
    };
    const Case cases[] = {{0, 0, 3}, {928, 0, 3}, {450, 3, 3}, {17, 6, 3}, {777, 6, 2}, {123, 3, 4}, {900, 0, 5}};
    for (bool second : {false, true}) {
        CodewordSampler sampler;
        // setAttempt chooses between the first and second edge filters; the copy test shows that
        // the second one uses parameter set 7.
        sampler.setAttempt(second);
        std::vector<std::vector<uint8_t>> samples;
        // Cases cover all three clusters, codewords 0 to 928, and module sizes from 2 to 5 px.
        for (const Case& c : cases) samples.push_back(test::codewordSamples(c.value, c.cluster, c.moduleSize));
        std::vector<CodewordRecord> records;
        sampler.readCodewords(samples, records);
        ASSERT_EQ(records.size(), samples.size());
        for (size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i].value_, cases[i].value) << "second " << second << " case " << i;
            EXPECT_EQ(records[i].cluster_, cases[i].cluster) << "second " << second << " case " << i;
        }
    }
}

TEST(CodewordSamplerTest, UnreadableSegmentsAreErased) {
    std::vector<uint8_t> fourBars(6, 255); // four 2 px bars, cut before any closing edge
    for (int b = 0; b < 4; ++b) {
        fourBars.insert(fourBars.end(), 2, 0);
        fourBars.insert(fourBars.end(), b < 3 ? 2 : 3, 255);
    }
    // A codeword drawn at 3 px is 51 samples long, so cutting it to 30 leaves a part of a
    // character.
    std::vector<uint8_t> halfCharacter = test::codewordSamples(450, 3, 3);
    halfCharacter.resize(30);
    const std::vector<std::vector<uint8_t>> samples = {
        {}, {255, 255}, std::vector<uint8_t>(40, 255), std::vector<uint8_t>(40, 0), fourBars, halfCharacter};
    CodewordSampler sampler;
    for (size_t i = 0; i < samples.size(); ++i) {
        std::vector<float> edges;
        int status = STATUS_SUCCESS;
        // The last argument false asks for the eight elements of a data character.
        sampler.findElementEdges(samples[i], edges, status, false);
        EXPECT_NE(status, STATUS_SUCCESS) << i;
    }
    std::vector<CodewordRecord> records;
    sampler.readCodewords(samples, records);
    ASSERT_EQ(records.size(), samples.size());
    // Each unreadable segment still gets an erased record, so there is one record per segment.
    for (const CodewordRecord& r : records) EXPECT_TRUE(r.erased_);
}

TEST(CodewordSamplerTest, FindsTheTenEdgesOfTheStopPattern) {
    // 7 1 1 3 1 1 1 2 1 at 3 px between light margins.
    std::vector<uint8_t> samples(6, 255);
    const int widths[9] = {7, 1, 1, 3, 1, 1, 1, 2, 1};
    // The nine stop elements add up to 18 modules, so at 3 px they span 54 px between the first
    // and last edges.
    for (int j = 0; j < 9; ++j) samples.insert(samples.end(), 3 * widths[j], j % 2 == 0 ? 0 : 255);
    samples.insert(samples.end(), 6, 255);
    CodewordSampler sampler;
    std::vector<float> edges;
    int status = -1;
    // true asks for nine elements, which means ten edges, with no closing edge searched.
    sampler.findElementEdges(samples, edges, status, true);
    ASSERT_EQ(status, STATUS_SUCCESS);
    ASSERT_EQ(edges.size(), 10u);
    EXPECT_NEAR(edges[9] - edges[0], 54.0f, 1.5f);
}

TEST(CodewordSamplerTest, CopiesKeepCorrectionsAndGetTheirOwnConverter) {
    CodewordSampler original;
    original.barCorrection_ = 0.25f;
    original.spaceCorrection_ = -0.125f;
    original.setAttempt(true);
    // A copy keeps the corrections and the attempt's parameter set but builds a converter of its
    // own, held only once (refCount 1).
    const CodewordSampler copy(original);
    EXPECT_EQ(copy.barCorrection_, 0.25f);
    EXPECT_EQ(copy.spaceCorrection_, -0.125f);
    EXPECT_EQ(copy.edgeExtractor_.parameterSet(), 7);
    ASSERT_TRUE(copy.edgeExtractor_.converter());
    EXPECT_NE(copy.edgeExtractor_.converter().get(), original.edgeExtractor_.converter().get());
    EXPECT_EQ(copy.edgeExtractor_.converter()->refCount(), 1);

    // A growing vector copies its samplers: each keeps a converter of its own.
    std::vector<CodewordSampler> samplers(1, original);
    for (int i = 0; i < 40; ++i) samplers.push_back(original);
    std::set<const PixelConverter*> converters;
    for (const CodewordSampler& s : samplers) {
        converters.insert(s.edgeExtractor_.converter().get());
        EXPECT_EQ(s.edgeExtractor_.converter()->refCount(), 1);
        EXPECT_EQ(s.barCorrection_, 0.25f);
    }
    EXPECT_EQ(converters.size(), samplers.size());

    CodewordSampler assigned;
    const PixelConverter* own = assigned.edgeExtractor_.converter().get();
    // Assignment copies the corrections but keeps the target's own converter.
    assigned = original;
    EXPECT_EQ(assigned.spaceCorrection_, -0.125f);
    EXPECT_EQ(assigned.edgeExtractor_.converter().get(), own);
}

TEST(SegmentSamplingTest, LengthensSegmentsByAModulePlusThreePixels) {
    struct Case {
        cv::Point from, to;
        bool fixed;
        cv::Point first, last;
    };
    const Case cases[] = {
        {{20, 10}, {54, 10}, false, {15, 10}, {59, 10}}, // 34 px: roundf(3 + 2) = 5
        {{20, 10}, {71, 10}, false, {14, 10}, {77, 10}}, // 51 px: 3 + 3 = 6
        {{20, 10}, {71, 10}, true, {17, 10}, {74, 10}},
        {{54, 10}, {20, 10}, false, {59, 10}, {15, 10}}, // walked in its own direction
    };
    for (const Case& c : cases) {
        LinePointCollector points;
        int status = -1;
        sampleSegment(cv::Size(100, 30), c.from, c.to, points, status, c.fixed);
        ASSERT_EQ(status, STATUS_SUCCESS);
        ASSERT_FALSE(points.points_.empty());
        EXPECT_EQ(points.points_.front(), c.first);
        EXPECT_EQ(points.points_.back(), c.last);
    }

    // A lengthened end outside the image: nothing is walked.
    LinePointCollector points;
    int status = -1;
    sampleSegment(cv::Size(100, 30), {3, 10}, {40, 10}, points, status, false);
    EXPECT_EQ(status, ERROR_STATUS_FAIL);
    EXPECT_TRUE(points.points_.empty());
    sampleSegment(cv::Size(100, 30), {50, 10}, {97, 10}, points, status, true);
    EXPECT_EQ(status, ERROR_STATUS_FAIL);
}

// Rows in bands of three pixels, each band's value its index.
cv::Mat bandImage() {
    cv::Mat image(120, 100, CV_8UC1);
    // With 120 rows in bands of 3, the values run from 0 to 39; a point at y = 3k + 1 is in the
    // middle of band k.
    for (int y = 0; y < image.rows; ++y) image.row(y).setTo(y / 3);
    return image;
}

TEST(SegmentSamplingTest, ThinsTheLongerListEvenly) {
    // 26 points against 20: six dropped, at roundf(t * 26 / 7) = 4, 7, 11, 15, 19, 22.
    const std::set<int> dropped = {4, 7, 11, 15, 19, 22};
    std::vector<cv::Point> longer, shorter;
    std::vector<int> kept;
    // The longer list has a point in every band; the shorter one leaves out the six dropped bands.
    for (int k = 0; k < 26; ++k) {
        longer.emplace_back(70, 3 * k + 1);
        if (dropped.count(k) == 0) {
            shorter.emplace_back(20, 3 * k + 1);
            kept.push_back(k);
        }
    }
    const cv::Mat image = bandImage();
    for (bool aLonger : {true, false}) {
        std::vector<std::vector<uint8_t>> samples;
        int status = -1;
        sampleSegmentPairs(image, aLonger ? longer : shorter, aLonger ? shorter : longer, PixelConverterPtr(), samples,
                           status);
        ASSERT_EQ(status, STATUS_SUCCESS);
        ASSERT_EQ(samples.size(), 20u);
        for (size_t i = 0; i < samples.size(); ++i) {
            // Only a partner in the same band gives a level segment.
            ASSERT_EQ(samples[i].size(), 50u + 1 + 2 * 6);
            for (uint8_t v : samples[i]) ASSERT_EQ(v, kept[i]) << "pair " << i << " a longer " << aLonger;
        }
    }
}

TEST(SegmentSamplingTest, RefusesUnpairableListsAndSegmentsLeavingTheImage) {
    const cv::Mat image = bandImage();
    // n points at x, spaced 2 px apart starting at y = 1.
    auto column = [](int x, int n) {
        std::vector<cv::Point> points;
        for (int k = 0; k < n; ++k) points.emplace_back(x, 2 * k + 1);
        return points;
    };
    struct Case {
        const char* name;
        std::vector<cv::Point> a, b;
    };
    std::vector<cv::Point> leaving = column(70, 20);
    leaving[12].x = 97; // lengthened by 6 it ends beyond the right border
    const Case cases[] = {
        {"empty", {}, column(70, 5)},
        {"too different", column(20, 20), column(70, 28)}, // 8 > 0.35 * 20
        {"one leaves", column(20, 20), leaving},
        {"all leave", column(2, 20), column(40, 20)},
    };
    for (const Case& c : cases) {
        // The pre-filled entry checks that a failure leaves samples empty instead of keeping old
        // contents.
        std::vector<std::vector<uint8_t>> samples = {{1, 2, 3}};
        int status = STATUS_SUCCESS;
        sampleSegmentPairs(image, c.a, c.b, PixelConverterPtr(), samples, status);
        EXPECT_EQ(status, ERROR_STATUS_FAIL) << c.name;
        EXPECT_TRUE(samples.empty()) << c.name;
    }
    // 7 more points on 20 is within 0.35 * 20.
    std::vector<std::vector<uint8_t>> samples;
    int status = -1;
    sampleSegmentPairs(image, column(20, 20), column(70, 27), PixelConverterPtr(), samples, status);
    EXPECT_EQ(status, STATUS_SUCCESS);
    EXPECT_EQ(samples.size(), 20u);
}

TEST(SegmentSamplingTest, ColourImagesGoThroughTheConverter) {
    cv::Mat bgr(10, 40, CV_8UC3, cv::Scalar(0, 0, 255)); // pure red
    std::vector<std::vector<uint8_t>> samples;
    int status = -1;
    sampleSegmentPairs(bgr, {{10, 5}}, {{25, 5}}, PixelConverterPtr(), samples, status);
    ASSERT_EQ(status, STATUS_SUCCESS);
    ASSERT_EQ(samples.size(), 1u);
    // The default converter weights red by 77/256, so pure red gives (255 * 77) >> 8 = 76.
    for (uint8_t v : samples[0]) EXPECT_EQ(v, (255 * 77) >> 8);
}

// Segments at every slope (x- and y-major, both directions) over a drawn
// symbol: the pairs give the values a walk of each lengthened segment visits.
TEST(SegmentSamplingTest, PairsSampleWhatTheSegmentWalkVisits) {
    const test::Pdf417Drawing d = test::drawPdf417("Segment walks", {"--cols=2"}, 3);
    ASSERT_FALSE(d.image.empty());
    const cv::Mat grey = test::addNoise(d.image, 10, 3);
    std::vector<cv::Point> a, b;
    for (int i = 0; i < 40; ++i) {
        const int x = 15 + (i * 7) % (grey.cols - 30);
        const int y = 15 + (i * 5) % (grey.rows - 30);
        const int dx = (i * 13) % 41 - 20;
        const int dy = (i * 29) % 37 - 18;
        a.push_back({x, y});
        // The ends are clamped 10 px inside the borders so that the lengthened segments stay in
        // the image.
        b.push_back({std::clamp(x + dx, 10, grey.cols - 11), std::clamp(y + dy, 10, grey.rows - 11)});
    }
    struct Case {
        const char* name;
        cv::Mat image;
        PixelConverterPtr converter;
    };
    const Case cases[] = {
        {"grey", grey, PixelConverterPtr()},
        {"bgr", test::toBgr(grey), PixelConverterPtr()},
        {"bgra", test::toBgra(grey), PixelConverterPtr()},
        {"bgr, own converter", test::toBgr(grey),
         PixelConverterPtr(new PixelConverter(14, 75, 38, 0, 1, false, nullptr))},
        {"grey inside a larger image",
         cv::Mat(cv::Mat(grey.rows + 8, grey.cols + 8, CV_8UC1, cv::Scalar(0)), cv::Rect(4, 4, grey.cols, grey.rows)),
         PixelConverterPtr()},
    };
    for (const Case& c : cases) {
        if (c.image.cols != grey.cols) grey.copyTo(c.image);
        std::vector<std::vector<uint8_t>> samples;
        int status = -1;
        sampleSegmentPairs(c.image, a, b, c.converter, samples, status);
        ASSERT_EQ(status, STATUS_SUCCESS) << c.name;
        ASSERT_EQ(samples.size(), a.size()) << c.name;
        // The reference walks each segment alone with the same image and converter; the pairs must
        // produce exactly what that walk visits.
        LinePixelSampler walk(c.image, c.converter);
        for (size_t i = 0; i < a.size(); ++i) {
            sampleSegment(cv::Size(c.image.cols, c.image.rows), a[i], b[i], walk, status, false);
            ASSERT_EQ(status, STATUS_SUCCESS);
            EXPECT_EQ(samples[i], walk.values_) << c.name << " segment " << i;
        }
    }
}

// The edges as the plain rule finds them: merge, and while there are too
// many, take out the weakest rising candidate (the first of equal ones) and
// merge again; then the closing edge. Returns the candidates taken out.
size_t referenceElementEdges(const EdgeExtractor& extractor, const std::vector<uint8_t>& samples, bool nineElements,
                           std::vector<float>& edges, int& status) {
    // For a character, the margin is one module estimated as length / 17; the nine-element stop
    // pattern uses no margin.
    const uint8_t margin =
        nineElements ? 0 : static_cast<uint8_t>(static_cast<int>(static_cast<float>(samples.size()) / 17.0f));
    std::vector<float> falling, rising, merged;
    std::vector<int> fs, rs, ms;
    status = -1;
    edges.clear();
    extractor.detectEdgeCandidates(samples, falling, fs, rising, rs, status, margin, true);
    if (status != STATUS_SUCCESS) return 0;
    const size_t candidates = rs.size();
    extractor.mergeEdges(falling, fs, rising, rs, merged, ms, false);
    const size_t need = nineElements ? 10 : 8;
    // The weakest rising candidate (the first of equal ones, via min_element) is taken out and
    // merging runs again, until no more than the needed edges remain.
    while (merged.size() > need && !rs.empty()) {
        const size_t weakest = static_cast<size_t>(std::min_element(rs.begin(), rs.end()) - rs.begin());
        rising.erase(rising.begin() + static_cast<std::ptrdiff_t>(weakest));
        rs.erase(rs.begin() + static_cast<std::ptrdiff_t>(weakest));
        extractor.mergeEdges(falling, fs, rising, rs, merged, ms, false);
    }
    edges = merged;
    status = ERROR_STATUS_FAIL;
    // The result is the number of rising candidates taken out, returned even on failure so the
    // test can count the rounds.
    if (merged.size() != need) return candidates - rs.size();
    if (nineElements) {
        status = STATUS_SUCCESS;
    } else if (!falling.empty() && falling.back() >= merged.back()) {
        size_t best = falling.size() - 1;
        for (size_t j = best; j-- > 0 && falling[j] > merged.back();) {
            if (fs[j] > fs[best]) best = j;
        }
        edges.push_back(falling[best]);
        status = STATUS_SUCCESS;
    }
    return candidates - rs.size();
}

// Degraded symbols give many weak candidates, so the rising ones are taken
// out for several rounds: the sampler finds exactly the edges of the plain rule.
TEST(CodewordSamplerTest, ElementEdgesFollowThePlainRuleOnDegradedSymbols) {
    struct Case {
        const char* name;
        int moduleSize;
        std::function<cv::Mat(const cv::Mat&)> degrade;
    };
    const Case cases[] = {
        {"clean", 3, [](const cv::Mat& m) { return m; }},
        {"blur", 3, [](const cv::Mat& m) { return test::blur(m, 1.3); }},
        {"noise", 3, [](const cv::Mat& m) { return test::addNoise(m, 14, 11); }},
        {"low contrast, noise", 3, [](const cv::Mat& m) { return test::addNoise(test::contrast(m, 90, 150), 8, 12); }},
        {"jpeg", 3, [](const cv::Mat& m) { return test::jpeg(test::blur(m, 0.8), 30); }},
        {"small modules, blur, noise", 2, [](const cv::Mat& m) { return test::addNoise(test::blur(m, 0.9), 10, 13); }},
    };
    // At least 1000 segments must be checked, and more than a tenth of them must need three or
    // more rounds, so that the multi-round path is really tested.
    size_t segments = 0, manyRounds = 0;
    for (const Case& c : cases) {
        const test::Pdf417Drawing d = test::drawPdf417("Degraded columns 0123456789", {"--cols=2"}, c.moduleSize);
        ASSERT_FALSE(d.image.empty());
        const cv::Mat image = c.degrade(d.image);
        // The indicators and the data columns (the outer lines leave no room to lengthen a segment).
        for (size_t column = 1; column + 2 < d.lines.size(); ++column) {
            std::vector<std::vector<uint8_t>> samples;
            int status = -1;
            sampleSegmentPairs(image, d.lines[column], d.lines[column + 1], PixelConverterPtr(), samples, status);
            ASSERT_EQ(status, STATUS_SUCCESS);
            for (const bool second : {false, true}) {
                CodewordSampler sampler;
                sampler.setAttempt(second);
                for (const std::vector<uint8_t>& segment : samples) {
                    for (const bool nine : {false, true}) {
                        std::vector<float> edges, expected;
                        int found = -1, expectedStatus = -1;
                        sampler.findElementEdges(segment, edges, found, nine);
                        const size_t takenOut =
                            referenceElementEdges(sampler.edgeExtractor_, segment, nine, expected, expectedStatus);
                        // Statuses must agree in both directions. Edges are compared only on
                        // success, because the reference may leave partial edges when it fails.
                        ASSERT_EQ(found, expectedStatus) << c.name << " column " << column;
                        if (found == STATUS_SUCCESS) {
                            ASSERT_EQ(edges, expected) << c.name << " column " << column;
                        }
                        ++segments;
                        manyRounds += takenOut >= 3;
                    }
                }
            }
        }
    }
    EXPECT_GT(segments, 1000u);
    EXPECT_GT(manyRounds, segments / 10);
}

// Every segment of every column of undamaged symbols reads its row's codeword.
TEST(CodewordSamplerTest, ReadsEveryCodewordOfDrawnSymbols) {
    struct Case {
        const char* data;
        std::vector<std::string> args;
        int moduleSize;
    };
    const Case cases[] = {
        {"Codeword sampling 0123456789", {"--cols=3", "--secure=1"}, 3},
        {"Small modules, more columns and a higher level.", {"--cols=6", "--secure=3"}, 2},
        {"Large modules", {"--cols=2", "--secure=0"}, 6},
    };
    for (const Case& c : cases) {
        const test::Pdf417Drawing d = test::drawPdf417(c.data, c.args, c.moduleSize);
        ASSERT_FALSE(d.image.empty());
        // Left indicator, data columns, right indicator.
        for (int column = 0; column < d.dataColumns + 2; ++column) {
            std::vector<std::vector<uint8_t>> samples;
            int status = -1;
            sampleSegmentPairs(d.image, d.lines[column + 1], d.lines[column + 2], PixelConverterPtr(), samples, status);
            ASSERT_EQ(status, STATUS_SUCCESS);
            CodewordSampler sampler;
            std::vector<CodewordRecord> records;
            sampler.readCodewords(samples, records);
            // A row is 3 modules high, and each pixel row gives one segment, so there are rows * 3
            // * moduleSize segments.
            ASSERT_EQ(records.size(), static_cast<size_t>(d.rows * 3 * d.moduleSize));
            for (size_t i = 0; i < records.size(); ++i) {
                const size_t row = i / static_cast<size_t>(3 * d.moduleSize);
                ASSERT_EQ(records[i].value_, d.codewords[row][column]) << c.data << " column " << column << " segment " << i;
                // Row r belongs to cluster 3 * (r % 3).
                ASSERT_EQ(records[i].cluster_, 3 * static_cast<int>(row % 3));
            }
            CodewordList list;
            list.assignRows(records);
            ASSERT_EQ(list.records_.size(), static_cast<size_t>(d.rows));
            for (int row = 0; row < d.rows; ++row) {
                EXPECT_EQ(list.records_[row].value_, d.codewords[row][column]);
                // A clean symbol gives the winner every segment of its row as support.
                EXPECT_EQ(list.records_[row].support_, 3 * d.moduleSize);
            }
        }
    }
}

} // namespace
} // namespace scandor
