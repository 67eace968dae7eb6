/*
 * Tests EdgeExtractor, which filters a one-dimensional scan line with a coefficient set and
 * reports sub-sample positions of light-to-dark ("falling") and dark-to-light ("rising") edges.
 * Parameters must be set first through setEdgeParameters or selectEdgeParameters; without them the
 * process exits. computeResponse gives one filter sum per window for one polarity, and findPeaks
 * turns a response into candidate positions and strengths. detectEdgeCandidates does both steps
 * for both polarities, mergeEdges interleaves the two lists into an alternating one, and
 * extractEdges runs the whole chain. findStrongestEdge and findStrongestEdgeInImage search a small
 * range around a position. Most tests build synthetic lines with lineWith and check the full chain
 * against the separate steps.
 */
#include <algorithm>
#include <random>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include "core-recognizer/BarDecoder/EdgeExtractor/EdgeExtractor.h"
#include "core-utils/CoreUtils/ErrorStatus.h"
#include "support/LogCapture.h"
#include "support/Symbols.h"

namespace scandor {
namespace {

// A coefficient table together with the parameter identifier it is used with in these tests.
struct CoefficientSet {
    const char* name;
    const std::vector<int>* coefficients;
    int32_t identifier;
};

// The B set with identifier 2 matches the default of extractorWith.
const CoefficientSet kSets[] = {{"A", &COEFFS_A, 3}, {"B", &COEFFS_B, 2}, {"C", &COEFFS_C, 1}};

// The first coefficient acts as a constant and the rest are window weights. centreOffset is half
// the window: B has five weights and gives 2, C has three and gives 1.
EdgeExtractor extractorWith(const std::vector<int>& coefficients, int32_t identifier = 2) {
    EdgeExtractor extractor;
    extractor.setEdgeParameters(coefficients, identifier);
    return extractor;
}

// A white line (220) with dark runs [from, to] of the given grey.
std::vector<uint8_t> lineWith(int length, std::initializer_list<std::array<int, 3>> runs, uint8_t light = 220) {
    std::vector<uint8_t> line(static_cast<size_t>(length), light);
    for (const auto& run : runs) {
        // Runs are inclusive at both ends. Indices are not checked, so each run must lie inside
        // the line.
        for (int i = run[0]; i <= run[1]; ++i) line[i] = static_cast<uint8_t>(run[2]);
    }
    return line;
}

// Copies the values into a single-row 8-bit Mat, used where the Mat overloads are exercised.
cv::Mat asRow(const std::vector<uint8_t>& values) {
    return cv::Mat(values, true).reshape(1, 1);
}

std::vector<float> edgesOf(const EdgeExtractor& extractor, const std::vector<uint8_t>& line,
                           bool allowLeadingRising = false) {
    std::vector<float> edges;
    // Starts at -1 so the check below proves that extractEdges wrote a status.
    int status = -1;
    extractor.extractEdges(line, edges, status, allowLeadingRising);
    EXPECT_EQ(status, STATUS_SUCCESS);
    return edges;
}

// The literal tables pin the coefficient values. In the cases, kind 1 always selects A, with
// identifier 3 above module size 2.15 and 4 at or below it. Kind 0 always selects B, with 5 above
// and 3 at or below.
TEST(EdgeExtractor, CoefficientSetsAndSelection) {
    EXPECT_EQ(COEFFS_A, (std::vector<int>{-1211, -21, 155, 148, -204, -90}));
    EXPECT_EQ(COEFFS_B, (std::vector<int>{-1228, -20, 196, 119, -275, -50}));
    EXPECT_EQ(COEFFS_C, (std::vector<int>{-1419, 134, 606, -892}));

    struct Case {
        int kind;
        float moduleSize;
        const std::vector<int>* coefficients;
        int32_t identifier;
    };
    const Case cases[] = {
        {1, 2.16f, &COEFFS_A, 3}, {1, 2.15f, &COEFFS_A, 4}, {1, 1.0f, &COEFFS_A, 4},
        {0, 2.16f, &COEFFS_B, 5}, {0, 2.15f, &COEFFS_B, 3}, {0, 4.0f, &COEFFS_B, 5},
    };
    for (const Case& c : cases) {
        EdgeExtractor extractor;
        selectEdgeParameters(extractor, c.kind, c.moduleSize);
        EXPECT_EQ(extractor.coefficients(), *c.coefficients) << c.kind << " " << c.moduleSize;
        EXPECT_EQ(extractor.parameterSet(), c.identifier) << c.kind << " " << c.moduleSize;
    }
    // An unlisted kind, here 2, leaves the earlier parameters unchanged.
    EdgeExtractor other = extractorWith(COEFFS_C, 1);
    selectEdgeParameters(other, 2, 3.0f);
    EXPECT_EQ(other.coefficients(), COEFFS_C);
    EXPECT_EQ(other.parameterSet(), 1);
    EXPECT_EQ(extractorWith(COEFFS_B).centreOffset(), 2);
    EXPECT_EQ(extractorWith(COEFFS_C).centreOffset(), 1);
}

// Each response value is the constant plus the weights applied to one window of five samples.
// Twelve samples hold 12 - 5 + 1 = 8 windows. Falling applies the weights in listed order and
// rising applies them reversed.
TEST(EdgeExtractor, ResponseIsTheWindowSumCentredOnItsMiddleSample) {
    // One dark sample at 6: with the long filter value j covers samples j .. j + 4.
    const std::vector<uint8_t> line = lineWith(12, {{6, 6, 20}}, 200);
    EdgeExtractor extractor = extractorWith(COEFFS_B);
    std::vector<int> falling, rising;
    int status = -1;
    extractor.computeResponse(line, falling, 0, status);
    EXPECT_EQ(status, STATUS_SUCCESS);
    extractor.computeResponse(asRow(line), rising, 1, status);
    EXPECT_EQ(status, STATUS_SUCCESS);
    ASSERT_EQ(falling.size(), 12u - 6 + 2);
    ASSERT_EQ(rising.size(), falling.size());
    // The sum of the five weights, leaving out the leading constant. A flat window of 200 gives
    // -1228 + sum * 200.
    const int sum = -20 + 196 + 119 - 275 - 50;
    // Windows that miss the dark sample.
    EXPECT_EQ(falling[0], -1228 + sum * 200);
    EXPECT_EQ(rising[7], -1228 + sum * 200);
    // Window 3 (samples 3..7) has the dark sample at its 4th place: weight -275
    // as listed (falling), 196 in reverse order (rising).
    EXPECT_EQ(falling[3], -1228 + sum * 200 + (-275) * (20 - 200));
    EXPECT_EQ(rising[3], -1228 + sum * 200 + 196 * (20 - 200));
}

// On a flat line, every response equals the constant plus the weight sum times the grey and stays
// at or below kEdgeThreshold, so no peak survives.
TEST(EdgeExtractor, UniformLinesHaveNoEdges) {
    for (const CoefficientSet& set : kSets) {
        EdgeExtractor extractor = extractorWith(*set.coefficients);
        for (int grey : {0, 128, 255}) {
            const std::vector<uint8_t> line(40, static_cast<uint8_t>(grey));
            std::vector<int> response;
            int status = -1;
            extractor.computeResponse(line, response, 0, status);
            int sum = 0;
            // Starts at 1 to skip the constant term.
            for (size_t k = 1; k < set.coefficients->size(); ++k) sum += (*set.coefficients)[k];
            for (int v : response) {
                EXPECT_EQ(v, (*set.coefficients)[0] + sum * grey);
                EXPECT_LE(v, EdgeExtractor::kEdgeThreshold);
            }
            EXPECT_TRUE(edgesOf(extractor, line).empty()) << set.name << " grey " << grey;
        }
    }
}

// A bar on samples 20..27 of 48: every set finds one falling edge between 19 and 20 and one rising
// edge between 27 and 28.
TEST(EdgeExtractor, SingleBarGivesTwoEdgesWithEverySet) {
    const std::vector<uint8_t> line = lineWith(48, {{20, 27, 30}});
    for (const CoefficientSet& set : kSets) {
        const std::vector<float> edges = edgesOf(extractorWith(*set.coefficients), line);
        ASSERT_EQ(edges.size(), 2u) << set.name;
        EXPECT_GT(edges[0], 19.0f) << set.name;
        EXPECT_LT(edges[0], 20.0f) << set.name;
        EXPECT_GT(edges[1], 27.0f) << set.name;
        EXPECT_LT(edges[1], 28.0f) << set.name;
    }
    // Pins the sub-sample positions for the B set: each edge lies about 0.2 sample beyond the
    // sample before or after the bar.
    const std::vector<float> longFilter = edgesOf(extractorWith(COEFFS_B), line);
    EXPECT_NEAR(longFilter[0], 19.2f, 0.1f);
    EXPECT_NEAR(longFilter[1], 27.8f, 0.1f);
}

TEST(EdgeExtractor, LeadingDarkToLightEdgeOnlyWhenAllowed) {
    // The line starts inside a bar that ends at 5, then one bar 15..22.
    const std::vector<uint8_t> line = lineWith(40, {{0, 5, 30}, {15, 22, 30}});
    EdgeExtractor extractor = extractorWith(COEFFS_C, 1);
    // Without the flag, the rising edge at the end of the leading bar comes before any falling
    // edge and is dropped, leaving only the two edges of bar 15..22.
    const std::vector<float> strict = edgesOf(extractor, line, false);
    ASSERT_EQ(strict.size(), 2u);
    EXPECT_NEAR(strict[0], 14.5f, 0.5f);
    // With the flag, that edge comes first and the remaining edges are identical.
    const std::vector<float> leading = edgesOf(extractor, line, true);
    ASSERT_EQ(leading.size(), 3u);
    EXPECT_NEAR(leading[0], 5.5f, 0.5f);
    EXPECT_EQ(leading[1], strict[0]);
    EXPECT_EQ(leading[2], strict[1]);
}

TEST(EdgeExtractor, TrailingLightToDarkEdgeIsDropped) {
    // A bar at 10..17, then a bar that runs off the end of the line. The
    // merge ends the list when the rising candidates run out, so the last
    // falling edge is not kept.
    const std::vector<uint8_t> line = lineWith(40, {{10, 17, 30}, {30, 39, 30}});
    for (const CoefficientSet& set : kSets) {
        const std::vector<float> edges = edgesOf(extractorWith(*set.coefficients), line);
        // The second edge kept is the rising end of bar 10..17, below 19.
        ASSERT_EQ(edges.size(), 2u) << set.name;
        EXPECT_LT(edges[1], 19.0f) << set.name;
    }
}

// A single grey sample at 27 inside bar 20..34. Candidate detection and merging give four edges
// for both greys, the gap's pair included. extractEdges then removes that pair for grey 100 and
// keeps it for grey 140, so this removal happens after mergeEdges and depends on how strong the
// gap is.
TEST(EdgeExtractor, WeakGapInsideABarIsRemovedByThePairRule) {
    const struct {
        int gapGrey;
        size_t edges;
    } cases[] = {{100, 2}, {140, 4}};
    EdgeExtractor extractor = extractorWith(COEFFS_B);
    for (const auto& c : cases) {
        const std::vector<uint8_t> line = lineWith(56, {{20, 34, 30}, {27, 27, c.gapGrey}});
        std::vector<float> falling, rising, merged;
        std::vector<int> sf, sr, strengths;
        int status = -1;
        // Margin 0 and no weak peaks, the same settings as the edgesOf call below.
        extractor.detectEdgeCandidates(line, falling, sf, rising, sr, status, 0, false);
        ASSERT_EQ(status, STATUS_SUCCESS);
        extractor.mergeEdges(falling, sf, rising, sr, merged, strengths, false);
        ASSERT_EQ(merged.size(), 4u) << "gap " << c.gapGrey;
        EXPECT_EQ(edgesOf(extractor, line).size(), c.edges) << "gap " << c.gapGrey;
    }
}

// Four bars give eight edges. BGR, BGRA, a transposed BGR column and a strided column all yield
// the same edges, because converting equal channels returns that grey.
TEST(EdgeExtractor, ColourAndStridedLinesGiveTheEdgesOfTheirGreyVersion) {
    const std::vector<uint8_t> grey = lineWith(64, {{10, 14, 40}, {20, 21, 60}, {30, 41, 20}, {50, 53, 90}});
    EdgeExtractor extractor = extractorWith(COEFFS_B);
    const std::vector<float> expected = edgesOf(extractor, grey);
    ASSERT_EQ(expected.size(), 8u);

    // Colour pixels whose converted grey is the line above: equal channels convert to themselves.
    const cv::Mat row = asRow(grey);
    const cv::Mat bgr = test::toBgr(row);
    const cv::Mat bgra = test::toBgra(row);
    // 255 on both sides makes column.col(1) a non-contiguous view with a stride of three bytes.
    cv::Mat column(64, 3, CV_8UC1, cv::Scalar(255));
    row.reshape(1, 64).copyTo(column.col(1));
    for (const cv::Mat& line : {bgr, bgra, cv::Mat(bgr.t()), cv::Mat(column.col(1))}) {
        std::vector<float> edges;
        int status = -1;
        extractor.extractEdges(line, edges, status, false);
        EXPECT_EQ(status, STATUS_SUCCESS);
        EXPECT_EQ(edges, expected) << "channels " << line.channels() << " rows " << line.rows;
    }

    // A converter that is not the identity on grey pixels gives its own grey.
    PixelConverterPtr dark(new PixelConverter(14, 75, 38, 0, 1, false, nullptr));
    // The expected line is built with the same converter applied pixel by pixel, so the comparison
    // holds whatever grey it produces.
    EdgeExtractor converting(dark);
    converting.setEdgeParameters(COEFFS_B, 2);
    std::vector<uint8_t> halved(grey.size());
    for (size_t i = 0; i < grey.size(); ++i) {
        const uint8_t px[3] = {grey[i], grey[i], grey[i]};
        halved[i] = dark->convertBgr(px);
    }
    std::vector<float> fromColour;
    int status = -1;
    converting.extractEdges(bgr, fromColour, status, false);
    EXPECT_EQ(fromColour, edgesOf(converting, halved));
}

// A 3x10 block is neither a row nor a column. Each call reports INVALID_IMAGE_FORMAT:
// computeResponse clears its response, extractEdges leaves the edges as they were, and
// findStrongestEdge leaves the offset alone. Each call also logs one line.
TEST(EdgeExtractor, RejectsTwoDimensionalAndShortLines) {
    EdgeExtractor extractor = extractorWith(COEFFS_B);
    test::LogCapture log;
    const cv::Mat block(3, 10, CV_8UC1, cv::Scalar(200));
    std::vector<int> response = {1, 2, 3};
    std::vector<float> edges = {1.0f, 2.0f};
    int status = 0;
    extractor.computeResponse(block, response, 0, status);
    EXPECT_EQ(status, ERROR_STATUS_INVALID_IMAGE_FORMAT);
    EXPECT_TRUE(response.empty());
    status = 0;
    extractor.extractEdges(block, edges, status, false);
    EXPECT_EQ(status, ERROR_STATUS_INVALID_IMAGE_FORMAT);
    EXPECT_EQ(edges, (std::vector<float>{1.0f, 2.0f}));
    int8_t offset = 7;
    status = 0;
    EXPECT_FALSE(extractor.findStrongestEdge(block, 5, 1, 0, offset, status));
    EXPECT_EQ(status, ERROR_STATUS_INVALID_IMAGE_FORMAT);
    EXPECT_EQ(offset, 7);
    // The tags record the source location of each logged rejection.
    const auto entries = log.entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].tag, "EdgeExtractor.cpp:368");
    EXPECT_EQ(entries[0].message, "Invalid scanLine format");
    EXPECT_EQ(entries[2].tag, "EdgeExtractor.cpp:525");

    // Fewer samples than one window: status 7 without a log line.
    log.clear();
    status = 0;
    // Four samples are fewer than the five-weight window.
    extractor.computeResponse(std::vector<uint8_t>(4, 100), response, 0, status);
    EXPECT_EQ(status, ERROR_STATUS_INVALID_IMAGE_FORMAT);
    status = 0;
    // An empty Mat and, below, a 16-bit line are also rejected, with no log line either.
    extractor.extractEdges(cv::Mat(), edges, status, false);
    EXPECT_EQ(status, ERROR_STATUS_INVALID_IMAGE_FORMAT);
    status = 0;
    extractor.computeResponse(cv::Mat(1, 10, CV_16UC1, cv::Scalar(9)), response, 0, status);
    EXPECT_EQ(status, ERROR_STATUS_INVALID_IMAGE_FORMAT);
    EXPECT_TRUE(log.entries().empty());
    // Exactly five samples fit one window and give one response value.
    extractor.computeResponse(std::vector<uint8_t>(5, 100), response, 0, status);
    EXPECT_EQ(status, STATUS_SUCCESS);
    EXPECT_EQ(response.size(), 1u);
}

TEST(EdgeExtractor, PeaksAreStrictMaximaWithParabolaPositions) {
    EdgeExtractor extractor = extractorWith(COEFFS_B); // h = 2
    std::vector<float> positions;
    std::vector<int> strengths;
    // Position is index + centreOffset + 0.5 * (right - left) / (2 * peak - left - right). For
    // index 4: 4 + 2 + 0.5 * (300 - 100) / (1000 - 100 - 300) gives 6 + 200/1200. The strength is
    // the peak value.
    extractor.findPeaks({0, 300, 0, 100, 500, 300, 400, 400, 0}, positions, strengths, 0, false);
    // Index 1 (symmetric), index 4 (a = 400, b = -200); 6 and 7 are a plateau, not strict.
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_FLOAT_EQ(positions[0], 3.0f);
    EXPECT_FLOAT_EQ(positions[1], 6.0f + 0.5f * 200.0f / 600.0f);
    EXPECT_EQ(strengths, (std::vector<int>{300, 500}));

    // Without keepWeak, a peak of 205 is dropped and one of 206 is kept; with keepWeak both pass.
    extractor.findPeaks({0, 205, 0, 206, 0}, positions, strengths, 0, false);
    EXPECT_EQ(strengths, (std::vector<int>{206}));
    extractor.findPeaks({0, 205, 0, 206, 0}, positions, strengths, 0, true);
    EXPECT_EQ(strengths, (std::vector<int>{205, 206}));
    // Margin 1 leaves out the first two and the last two indices.
    extractor.findPeaks({0, 900, 0, 900, 0, 900, 0}, positions, strengths, 1, false);
    EXPECT_EQ(positions, (std::vector<float>{5.0f}));
    // An empty response empties positions, showing that the outputs are replaced, not appended to.
    extractor.findPeaks({}, positions, strengths, 0, false);
    EXPECT_TRUE(positions.empty());
}

// The candidates of a line are the peaks of its two responses, whatever way
// the extractor computes them; rows of a blurred, noisy Code 128 symbol cut
// to lengths that leave every remainder of a vector step.
TEST(EdgeExtractor, CandidatesAreThePeaksOfBothResponses) {
    const cv::Mat symbol = test::addNoise(test::blur(test::drawSymbol(20, "Edge 0123456789", {}, 2.5, 10), 0.9), 8, 7);
    ASSERT_FALSE(symbol.empty());
    const cv::Mat row = symbol.row(symbol.rows / 2);
    for (const CoefficientSet& set : kSets) {
        const EdgeExtractor extractor = extractorWith(*set.coefficients);
        // Lengths from one window (5) to the whole row, so short and uneven lengths are both
        // covered.
        for (int length : {5, 12, 13, 40, 61, row.cols}) {
            const std::vector<uint8_t> line(row.ptr<uint8_t>(0), row.ptr<uint8_t>(0) + std::min(length, row.cols));
            for (const bool keepWeak : {false, true}) {
                for (const uint8_t margin : {0, 3}) {
                    std::vector<float> falling, rising, expectedFalling, expectedRising;
                    std::vector<int> fs, rs, expectedFs, expectedRs, response;
                    int status = -1;
                    // The expected values use margin 0 for falling peaks and the given margin for
                    // rising ones, so detectEdgeCandidates applies the margin to rising candidates
                    // only.
                    extractor.detectEdgeCandidates(line, falling, fs, rising, rs, status, margin, keepWeak);
                    ASSERT_EQ(status, STATUS_SUCCESS);
                    extractor.computeResponse(line, response, 0, status);
                    extractor.findPeaks(response, expectedFalling, expectedFs, 0, keepWeak);
                    extractor.computeResponse(line, response, 1, status);
                    extractor.findPeaks(response, expectedRising, expectedRs, margin, keepWeak);
                    const std::string where = std::string("set ") + set.name + " length " + std::to_string(length) +
                                              (keepWeak ? " weak" : "") + " margin " + std::to_string(margin);
                    EXPECT_EQ(falling, expectedFalling) << where;
                    EXPECT_EQ(fs, expectedFs) << where;
                    EXPECT_EQ(rising, expectedRising) << where;
                    EXPECT_EQ(rs, expectedRs) << where;
                }
            }
        }
    }
}

// One mergeEdges scenario: falling candidates F with strengths SF, rising candidates R with SR,
// the leading flag and the edge list expected.
struct MergeCase {
    const char* name;
    std::vector<float> F;
    std::vector<int> SF;
    std::vector<float> R;
    std::vector<int> SR;
    bool allowLeadingRising;
    std::vector<float> expected;
};

TEST(EdgeExtractor, MergeCases) {
    const MergeCase cases[] = {
        {"empty falling", {}, {}, {2.0f}, {900}, false, {}},
        {"empty rising", {2.0f}, {900}, {}, {}, false, {}},
        {"simple alternation", {2.0f, 8.0f}, {900, 900}, {5.0f, 11.0f}, {900, 900}, false, {2.0f, 5.0f, 8.0f, 11.0f}},
        {"leading rising dropped", {4.0f}, {900}, {1.0f, 6.0f}, {900, 900}, false, {4.0f, 6.0f}},
        {"strongest leading rising kept", {6.0f}, {900}, {1.0f, 3.0f, 9.0f}, {500, 700, 900}, true,
         {3.0f, 6.0f, 9.0f}},
        {"first of equal leading rising", {6.0f}, {900}, {1.0f, 3.0f, 9.0f}, {700, 700, 900}, true,
         {1.0f, 6.0f, 9.0f}},
        {"leading rising only", {6.0f}, {900}, {1.0f, 3.0f}, {500, 700}, true, {3.0f}},
        {"no rising after the first falling", {6.0f}, {900}, {1.0f}, {500}, false, {}},
        // Two falling candidates without a rising one between them: the stronger stays.
        {"stronger falling replaces", {2.0f, 4.0f}, {500, 900}, {7.0f}, {900}, false, {4.0f, 7.0f}},
        {"weaker falling dropped", {2.0f, 4.0f}, {900, 500}, {7.0f}, {900}, false, {2.0f, 7.0f}},
        // Falling exhausted: a rising edge too close to the last falling one removes it.
        {"last falling removed", {5.0f}, {900}, {5.1f, 9.0f}, {900, 900}, false, {}},
        {"rising too close dropped", {2.0f, 6.0f}, {900, 900}, {4.0f, 6.1f}, {900, 900}, false, {2.0f, 4.0f}},
        // Step 5 entered with a rising edge last: later rising candidates only replace it.
        {"rising after rising, equal strength", {3.3f, 7.1f}, {900, 900}, {3.9f, 7.1f, 9.5f}, {900, 900, 900}, false,
         {3.3f, 3.9f}},
        {"rising after rising, stronger tail", {3.3f, 7.1f}, {900, 900}, {3.9f, 7.1f, 9.5f}, {900, 900, 1200}, false,
         {3.3f, 9.5f}},
        {"falling exhausted after a falling edge", {2.0f, 6.0f}, {900, 900}, {4.0f, 8.0f, 10.0f}, {900, 900, 950},
         false, {2.0f, 4.0f, 6.0f, 10.0f}},
    };
    EdgeExtractor extractor = extractorWith(COEFFS_B);
    for (const MergeCase& c : cases) {
        // Outputs start with stale values to show that mergeEdges replaces them.
        std::vector<float> edges = {99.0f};
        std::vector<int> strengths = {99};
        extractor.mergeEdges(c.F, c.SF, c.R, c.SR, edges, strengths, c.allowLeadingRising);
        EXPECT_EQ(edges, c.expected) << c.name;
        // Only the count of strengths is checked here; the random test checks their values.
        EXPECT_EQ(strengths.size(), edges.size()) << c.name;
    }
}

// Random candidate lists as the peak finder makes them: one polarity's
// candidates are more than one sample apart (neighbouring indices cannot
// both be strict maxima), the two polarities interleave freely.
TEST(EdgeExtractor, MergedEdgesAlternateIncreaseAndStartFalling) {
    // A fixed seed makes every failure repeat.
    std::mt19937 random(20240611);
    std::uniform_real_distribution<float> gap(1.02f, 7.0f);
    std::uniform_int_distribution<int> strength(206, 3000);
    std::uniform_int_distribution<int> count(0, 12);
    EdgeExtractor extractor = extractorWith(COEFFS_B);
    for (int round = 0; round < 3000; ++round) {
        std::vector<float> F, R;
        std::vector<int> SF, SR;
        // The first candidate falls in [0.02, 6), and each next one is at least 1.02 later.
        float p = gap(random) - 1.0f;
        for (int k = count(random); k > 0; --k, p += gap(random)) {
            F.push_back(p);
            SF.push_back(strength(random));
        }
        // Rising candidates sometimes sit right next to falling ones.
        p = gap(random) - 1.0f;
        for (int k = count(random); k > 0; --k, p += gap(random)) {
            // Every third round, a rising candidate is placed 0.05 to 0.25 after some falling one.
            // The next line may still push it later to keep rising candidates more than one sample
            // apart.
            if (round % 3 == 0 && !F.empty()) p = F[static_cast<size_t>(k) % F.size()] + 0.05f + 0.1f * (k % 3);
            if (!R.empty() && p <= R.back() + 1.0f) p = R.back() + 1.01f;
            R.push_back(p);
            SR.push_back(strength(random));
        }
        for (bool leading : {false, true}) {
            std::vector<float> edges;
            std::vector<int> strengths;
            extractor.mergeEdges(F, SF, R, SR, edges, strengths, leading);
            ASSERT_EQ(edges.size(), strengths.size());
            size_t first = 0;
            // When a leading rising edge was allowed and the first edge is not a falling
            // candidate, alternation starts at index 1. Exact float lookup works because merged
            // values are copies of candidates.
            if (leading && !edges.empty() && std::find(F.begin(), F.end(), edges[0]) == F.end()) first = 1;
            for (size_t k = 0; k < edges.size(); ++k) {
                if (k > 0) {
                    ASSERT_LT(edges[k - 1], edges[k]) << "round " << round;
                }
                // Indices first, first + 2, ... must be falling candidates and all others rising
                // ones, including a leading edge at 0.
                const bool expectFalling = k >= first && (k - first) % 2 == 0;
                const std::vector<float>& from = expectFalling ? F : R;
                const std::vector<int>& strengthsFrom = expectFalling ? SF : SR;
                const auto it = std::find(from.begin(), from.end(), edges[k]);
                ASSERT_NE(it, from.end()) << "round " << round << " edge " << k << " leading " << leading;
                // The strength must belong to the same candidate as the position.
                EXPECT_EQ(strengths[k], strengthsFrom[static_cast<size_t>(it - from.begin())]);
            }
        }
    }
}

TEST(EdgeExtractor, StrongestEdgeNearAPosition) {
    // A bar on 10 .. 25: the strongest light-to-dark window is centred on
    // sample 9 (edge near 9.2), the strongest dark-to-light one on 26 (near 25.8).
    const cv::Mat line = asRow(lineWith(30, {{10, 25, 30}}));
    EdgeExtractor extractor = extractorWith(COEFFS_B);
    int8_t offset = 0;
    int status = -1;
    // Radius 2 around 8 covers windows centred 6..10 and finds 9, an offset of +1.
    EXPECT_TRUE(extractor.findStrongestEdge(line, 8, 2, 0, offset, status));
    EXPECT_EQ(status, STATUS_SUCCESS);
    EXPECT_EQ(8 + offset, 9);
    // From 11, the same edge is found at offset -2.
    EXPECT_TRUE(extractor.findStrongestEdge(line, 11, 2, 0, offset, status));
    EXPECT_EQ(11 + offset, 9);
    const cv::Mat column = line.t();
    // The transposed line is a column; polarity 1 with radius 1 around 25 finds the rising edge at
    // 26.
    EXPECT_TRUE(extractor.findStrongestEdge(column, 25, 1, 1, offset, status));
    EXPECT_EQ(25 + offset, 26);
    // Nothing of that polarity near 18.
    offset = 5;
    EXPECT_FALSE(extractor.findStrongestEdge(line, 18, 2, 0, offset, status));
    // Finding nothing is still a success status; only leaving the line is an error.
    EXPECT_EQ(status, STATUS_SUCCESS);

    // The window must stay on the line: position 2 with radius 2 starts at -2.
    offset = 5;
    EXPECT_FALSE(extractor.findStrongestEdge(line, 2, 2, 0, offset, status));
    EXPECT_EQ(status, ERROR_STATUS_POINT_OUT_OF_IMAGE);
    EXPECT_EQ(offset, 5);
    // Window centres run from position - radius to position + radius, and each covers centre ± 2
    // samples. From 4 the first sample is 0, and from 25 the last is 29: both fit. From 26 the
    // last is 30, which is off the 30-sample line.
    extractor.findStrongestEdge(line, 4, 2, 0, offset, status);
    EXPECT_EQ(status, STATUS_SUCCESS);
    extractor.findStrongestEdge(line, 25, 2, 0, offset, status);
    EXPECT_EQ(status, STATUS_SUCCESS);
    extractor.findStrongestEdge(line, 26, 2, 0, offset, status);
    EXPECT_EQ(status, ERROR_STATUS_POINT_OUT_OF_IMAGE);
    // Extreme positions with radius 255 are also reported as off the line.
    extractor.findStrongestEdge(line, -2147483647, 255, 0, offset, status);
    EXPECT_EQ(status, ERROR_STATUS_POINT_OUT_OF_IMAGE);
    extractor.findStrongestEdge(line, 2147483647, 255, 0, offset, status);
    EXPECT_EQ(status, ERROR_STATUS_POINT_OUT_OF_IMAGE);
}

// Searching a row or column of the image finds what searching that line as
// its own Mat finds: every row and column of a noisy, turned PDF417 in grey,
// BGR and BGRA and inside a larger image, positions near and off both ends.
TEST(EdgeExtractor, StrongestEdgeInAnImageRowOrColumnIsThatOfTheLine) {
    const cv::Mat symbol = test::addNoise(test::blur(test::drawSymbol(55, "Traces", {"--cols=2"}, 3, 2), 0.8), 9, 5);
    ASSERT_FALSE(symbol.empty());
    const cv::Mat grey = test::placeOnCanvas(symbol, cv::Size(symbol.cols + 20, symbol.rows + 20), 7);
    // inside is a view at column 5 and row 2 of a wider image, so its rows are not contiguous with
    // each other.
    cv::Mat larger(grey.rows + 6, grey.cols + 9, CV_8UC3, cv::Scalar(0, 0, 0));
    const cv::Mat inside = larger(cv::Rect(5, 2, grey.cols, grey.rows));
    test::toBgr(grey).copyTo(inside);
    const cv::Mat images[] = {grey, test::toBgr(grey), test::toBgra(grey), inside};
    for (const CoefficientSet& set : kSets) {
        const EdgeExtractor extractor = extractorWith(*set.coefficients);
        for (const cv::Mat& image : images) {
            for (const bool alongRow : {true, false}) {
                const int lines = alongRow ? image.rows : image.cols;
                const int length = alongRow ? image.cols : image.rows;
                for (int index = 0; index < lines; index += 3) {
                    const cv::Mat line = alongRow ? image.row(index) : image.col(index);
                    // Positions off both ends, at the edges of the valid range and in the middle.
                    for (int position : {-1, 0, 2, 3, length / 3, length / 2 + 1, length - 4, length - 3, length}) {
                        for (const uint8_t polarity : {0, 1}) {
                            int8_t offset = 7, expectedOffset = 7;
                            int status = -1, expectedStatus = -1;
                            const bool found = extractor.findStrongestEdgeInImage(image, alongRow, index, position, 2,
                                                                                  polarity, offset, status);
                            const bool expected = extractor.findStrongestEdge(line, position, 2, polarity,
                                                                              expectedOffset, expectedStatus);
                            ASSERT_EQ(found, expected) << set.name << " index " << index << " at " << position;
                            ASSERT_EQ(status, expectedStatus);
                            ASSERT_EQ(offset, expectedOffset);
                        }
                    }
                }
            }
        }
    }
}

TEST(EdgeExtractor, FirstOfEqualMaximaWins) {
    // Two equal light-to-dark edges (windows centred on 7 and 11) at both
    // ends of the search window around 9.
    std::vector<uint8_t> values = lineWith(20, {{8, 9, 30}, {12, 13, 30}});
    EdgeExtractor extractor = extractorWith(COEFFS_C, 1);
    std::vector<int> response;
    int status = -1;
    extractor.computeResponse(values, response, 0, status);
    // The two windows give equal responses, so only the tie rule decides.
    ASSERT_EQ(response[6], response[10]);
    int8_t offset = 0;
    EXPECT_TRUE(extractor.findStrongestEdge(asRow(values), 9, 2, 0, offset, status));
    // The tie goes to the first window searched: centre 7, offset -2.
    EXPECT_EQ(offset, -2);
}

TEST(EdgeExtractorDeathTest, UseWithoutParametersEndsTheProcess) {
    // The threadsafe style re-runs the test binary for each death check, avoiding fork problems
    // when threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::vector<uint8_t> line = lineWith(48, {{20, 27, 30}});
    // Each call on an extractor without parameters exits with code 255 and prints the message:
    // extractEdges, findStrongestEdge and checkParameters(0).
    EXPECT_EXIT(
        {
            EdgeExtractor extractor;
            std::vector<float> edges;
            int status = 0;
            extractor.extractEdges(line, edges, status, false);
        },
        testing::ExitedWithCode(255),
        "EdgeExtractor.cpp:58: Trying to use EdgeExtractor without setting which parameters to use");
    EXPECT_EXIT(
        {
            EdgeExtractor extractor;
            int8_t offset = 0;
            int status = 0;
            extractor.findStrongestEdge(asRow(line), 10, 1, 0, offset, status);
        },
        testing::ExitedWithCode(255), "Trying to use EdgeExtractor");
    EXPECT_EXIT(EdgeExtractor::checkParameters(0), testing::ExitedWithCode(255), "Trying to use EdgeExtractor");
}

} // namespace
} // namespace scandor
