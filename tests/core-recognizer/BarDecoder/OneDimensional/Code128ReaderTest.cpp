#include <algorithm>
#include <cfloat>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "core-recognizer/BarDecoder/OneDimensional/Code128Reader.h"
#include "core-utils/CoreUtils/ErrorStatus.h"
#include "support/OnedReads.h"
#include "support/Symbols.h"

namespace scandor {
namespace {

using Read = test::OnedRead;

Read read(const cv::Mat& image, bool tryHarder = false) {
    Code128Reader reader;
    return test::readOnce(reader, image, tryHarder);
}

// Symbol values followed by their check value and STOP.
std::vector<int> withCheck(std::vector<int> values) {
    int sum = values[0];
    for (size_t i = 1; i < values.size(); ++i) sum += static_cast<int>(i) * values[i];
    values.push_back(sum % 103);
    values.push_back(Code128Reader::kStop);
    return values;
}

// ---------------------------------------------------------------- decodeText

struct TextCase {
    const char* what;
    std::vector<int> values;
    std::string text;
    int status;
};

template <size_t N>
void expectTexts(const TextCase (&cases)[N]) {
    Code128Reader reader;
    for (const TextCase& c : cases) {
        std::string text = "stale";
        int status = -1;
        reader.decodeText(c.values, text, status);
        EXPECT_EQ(status, c.status) << c.what;
        EXPECT_EQ(text, c.text) << c.what;
    }
}

TEST(Code128Reader, DecodeText) {
    using R = Code128Reader;
    const TextCase cases[] = {
        {"START B, A, check 34", {104, 33, 34, 106}, "A", STATUS_SUCCESS},
        {"START C, 12, 34, check 82", {105, 12, 34, 82, 106}, "1234", STATUS_SUCCESS},
        {"only a check character", {104, 1, 106}, "", ERROR_STATUS_FAIL},
        {"two values", {104, 106}, "", ERROR_STATUS_FAIL},
        {"no values", {}, "", ERROR_STATUS_FAIL},
        {"no STOP at the end", {104, 33, 34, 33}, "", ERROR_STATUS_PDF417_INVALID},
        {"no START at the front", {33, 33, 34, 106}, "", ERROR_STATUS_PDF417_INVALID},
        {"START in the middle", withCheck({104, 33, 104, 34}), "", ERROR_STATUS_PDF417_INVALID},
        {"wrong check value", {104, 33, 35, 106}, "", ERROR_STATUS_PDF417_INVALID},
        {"set B", withCheck({104, 51, 67, 65, 78, 0, 94}), "Scan ~", STATUS_SUCCESS},
        {"set A controls and NUL", withCheck({103, 33, 64, 65, 95, 77}), std::string("A\0\x01\x1f\x0d", 5),
         STATUS_SUCCESS},
        {"set B SHIFT reads one value in set A", withCheck({104, 33, R::kShift, 73, 34}), "A\tB", STATUS_SUCCESS},
        {"set A SHIFT reads one value in set B", withCheck({103, 33, R::kShift, 65, 65}), "Aa\x01", STATUS_SUCCESS},
        {"set C 98 and 99 are digits", withCheck({105, 98, 99, 0}), "989900", STATUS_SUCCESS},
        {"C to B to A", withCheck({105, 12, R::kCodeB, 33, R::kCodeA, 65}), "12A\x01", STATUS_SUCCESS},
        {"A to C to A", withCheck({103, 33, R::kCodeC, 7, R::kCodeA, 64}), std::string("A07\0", 4),
         STATUS_SUCCESS},
        {"B to C", withCheck({104, 33, R::kCodeC, 42}), "A42", STATUS_SUCCESS},
        {"FNC1 to FNC3 leave no trace", withCheck({104, R::kFnc1, 33, R::kFnc2, R::kFnc3, 34}), "AB",
         STATUS_SUCCESS},
        {"FNC1 in set C", withCheck({105, R::kFnc1, 10, 20}), "1020", STATUS_SUCCESS},
        // The check value appended nothing: nothing is removed.
        {"check value that appends nothing (FNC1)", {104, 33, 34, 102, 106}, "AB", STATUS_SUCCESS},
        {"symbol value out of range", {104, 107, 4, 106}, "", ERROR_STATUS_PDF417_INVALID},
        {"negative symbol value", {104, -1, 1, 106}, "", ERROR_STATUS_PDF417_INVALID},
    };
    expectTexts(cases);
}

// FNC4 is CODE A's value in set A and CODE B's in set B; the bytes above
// 127 are ISO-8859-1.
TEST(Code128Reader, DecodeTextFnc4) {
    using R = Code128Reader;
    const int fnc4A = R::kCodeA;
    const int fnc4B = R::kCodeB;
    const TextCase cases[] = {
        {"one FNC4 extends the next character only", withCheck({104, fnc4B, 33, 34}), "\xC1" "B", STATUS_SUCCESS},
        {"two latch until two more", withCheck({104, fnc4B, fnc4B, 33, 34, fnc4B, fnc4B, 35}), "\xC1\xC2" "C",
         STATUS_SUCCESS},
        {"one while latched leaves the next character as it is",
         withCheck({104, fnc4B, fnc4B, 33, fnc4B, 34, 35}), "\xC1" "B\xC3", STATUS_SUCCESS},
        {"set A: FNC4 before a control character", withCheck({103, fnc4A, 65, 33}), "\x81" "A", STATUS_SUCCESS},
        {"set A: FNC4 before NUL", withCheck({103, fnc4A, 64}), "\x80", STATUS_SUCCESS},
        {"set B: the largest value", withCheck({104, fnc4B, 95}), "\xFF", STATUS_SUCCESS},
        // Digits of set C are never extended: the FNC4 waits for the next
        // character of set A or B.
        {"FNC4 across set C", withCheck({104, fnc4B, R::kCodeC, 12, R::kCodeB, 33}), "12\xC1", STATUS_SUCCESS},
        {"FNC4 before a SHIFT", withCheck({104, fnc4B, R::kShift, 73, 34}), "\x89" "B", STATUS_SUCCESS},
        // In set C the same values change the code set.
        {"set C: 100 and 101 are code changes", withCheck({105, 12, 100, 33, 101, 33}), "12AA", STATUS_SUCCESS},
        // The check character read extended is still the one removed.
        {"FNC4 before the check character", {104, 33, fnc4B, (104 + 33 + 2 * fnc4B) % 103, 106}, "A",
         STATUS_SUCCESS},
    };
    expectTexts(cases);
}

TEST(Code128Reader, DecodeTextWeightsAndCheckRemoval) {
    using R = Code128Reader;
    const TextCase cases[] = {
        // A STOP inside the row appends nothing and takes no weight.
        {"STOP inside the row", {104, 33, 106, 35, (104 + 33 + 2 * 35) % 103, 106}, "AC", STATUS_SUCCESS},
        {"STOP inside the row counted", {104, 33, 106, 35, (104 + 33 + 3 * 35) % 103, 106}, "",
         ERROR_STATUS_PDF417_INVALID},
        // A STOP in the check position: the sum less its (unweighted) value
        // is negative, and a negative remainder matches nothing.
        {"STOP as check value", {104, 1, 106, 106}, "", ERROR_STATUS_PDF417_INVALID},
        // The check value's own characters go: two in set C, one in A or B.
        {"check in set B", withCheck({104, 33, 35}), "AC", STATUS_SUCCESS},
        {"check in set C", withCheck({105, 12, 34}), "1234", STATUS_SUCCESS},
        {"check in set C after a change", withCheck({104, 33, R::kCodeC}), "A", STATUS_SUCCESS},
        {"check in set A", withCheck({103, 33, 64}), std::string("A\0", 2), STATUS_SUCCESS},
        // A check read right after a SHIFT: one character, and the set it
        // returns to is B.
        {"check after a SHIFT", withCheck({104, 33, R::kShift}), "A", STATUS_SUCCESS},
    };
    expectTexts(cases);
}

TEST(Code128Reader, ShiftCoversExactlyOneValue) {
    Code128Reader reader;
    std::string text;
    int status = -1;
    using R = Code128Reader;
    // SHIFT, then a SHIFT or a set change in the shifted place: ignored, and
    // the row continues in the set it was in.
    reader.decodeText(withCheck({104, R::kShift, R::kShift, 65, 33}), text, status);
    EXPECT_EQ(status, STATUS_SUCCESS);
    EXPECT_EQ(text, "aA");
    reader.decodeText(withCheck({103, R::kShift, R::kCodeC, 33, 33}), text, status);
    EXPECT_EQ(status, STATUS_SUCCESS);
    EXPECT_EQ(text, "AA");
}

// ------------------------------------------------------------ matchCharacter

// Ideal edge positions of a value's six elements (and the stop's final bar)
// at `module` pixels, starting at `origin`; read backwards when reversed.
std::vector<float> idealEdges(int value, float module, bool reversed, float origin = 4.0f, bool finalBar = true) {
    std::vector<int> widths(Code128Reader::kPatterns[value], Code128Reader::kPatterns[value] + 6);
    if (value == Code128Reader::kStop && finalBar) widths.push_back(2);
    if (reversed) std::reverse(widths.begin(), widths.end());
    std::vector<float> edges = {origin};
    for (int w : widths) edges.push_back(edges.back() + static_cast<float>(w) * module);
    return edges;
}

TEST(Code128Reader, WidthTableIsTheStandardOne) {
    // Every value 11 modules in 6 elements of 1 to 4 modules, an even number
    // of bar modules, all patterns distinct.
    std::set<std::vector<int>> seen;
    for (int v = 0; v < Code128Reader::kValueCount; ++v) {
        std::vector<int> w(Code128Reader::kPatterns[v], Code128Reader::kPatterns[v] + 6);
        int sum = 0, bars = 0;
        for (int j = 0; j < 6; ++j) {
            EXPECT_GE(w[j], 1);
            EXPECT_LE(w[j], 4);
            sum += w[j];
            if (j % 2 == 0) bars += w[j];
        }
        EXPECT_EQ(sum, 11) << v;
        EXPECT_EQ(bars % 2, 0) << v;
        EXPECT_TRUE(seen.insert(w).second) << v;
    }
    // The patterns zint draws for START B "Ab" STOP.
    const cv::Mat modules = test::drawModules(test::ZINT_CODE128, "Ab");
    ASSERT_FALSE(modules.empty());
    std::vector<int> runs;
    const uint8_t* row = modules.ptr<uint8_t>(modules.rows / 2);
    int run = 1;
    for (int x = 1; x < modules.cols; ++x) {
        if (row[x] == row[x - 1]) {
            ++run;
        } else {
            runs.push_back(run);
            run = 1;
        }
    }
    runs.push_back(run);
    ASSERT_EQ(runs.size(), 4u * 6u + 7u);
    const int expected[] = {104, 33, 66, (104 + 33 + 2 * 66) % 103};
    for (int k = 0; k < 4; ++k) {
        for (int j = 0; j < 6; ++j) EXPECT_EQ(runs[k * 6 + j], Code128Reader::kPatterns[expected[k]][j]) << k;
    }
}

TEST(Code128Reader, MatchesEveryValueBothWays) {
    Code128Reader reader;
    for (bool reversed : {false, true}) {
        for (int v = 0; v < Code128Reader::kValueCount; ++v) {
            int value = -1, status = -1;
            const float deviation = reader.matchCharacter(idealEdges(v, 3.0f, reversed), reversed, value, status);
            EXPECT_EQ(status, STATUS_SUCCESS) << v;
            EXPECT_EQ(value, v) << reversed;
            EXPECT_NEAR(deviation, 0.0f, 1e-5f);
        }
    }
}

TEST(Code128Reader, MatchCharacterLimits) {
    Code128Reader reader;
    int value = -1, status = -1;
    // Six edges are not a character.
    std::vector<float> edges = idealEdges(33, 3.0f, false);
    edges.pop_back();
    EXPECT_EQ(reader.matchCharacter(edges, false, value, status), FLT_MAX);
    EXPECT_EQ(status, ERROR_STATUS_FAIL);

    // Read backwards the STOP begins with its final bar and needs an eighth
    // edge; with seven it is skipped.
    edges = idealEdges(Code128Reader::kStop, 3.0f, true);
    ASSERT_EQ(edges.size(), 8u);
    reader.matchCharacter(edges, true, value, status);
    EXPECT_EQ(value, Code128Reader::kStop);
    edges.pop_back();
    reader.matchCharacter(edges, true, value, status);
    EXPECT_NE(value, Code128Reader::kStop);

    // Forwards seven edges are enough for the STOP.
    edges = idealEdges(Code128Reader::kStop, 3.0f, false, 4.0f, false);
    ASSERT_EQ(edges.size(), 7u);
    reader.matchCharacter(edges, false, value, status);
    EXPECT_EQ(value, Code128Reader::kStop);
    EXPECT_EQ(status, STATUS_SUCCESS);

    // Value 33 (1 1 1 3 2 3) with its first bar and space 0.6 modules off:
    // each within the element limit 0.65, mean 0.2.
    edges = idealEdges(33, 1.0f, false, 0.0f);
    edges[1] += 0.6f;
    float deviation = reader.matchCharacter(edges, false, value, status);
    EXPECT_EQ(value, 33);
    EXPECT_EQ(status, STATUS_SUCCESS);
    EXPECT_NEAR(deviation, 0.2f, 1e-5f);
    // 0.7 off is beyond the element limit.
    edges[1] += 0.1f;
    reader.matchCharacter(edges, false, value, status);
    EXPECT_NE(value, 33);
    // Every element 0.46 off: the mean reaches the mean limit 0.45.
    edges = idealEdges(33, 1.0f, false, 0.0f);
    for (size_t j = 1; j < 6; j += 2) edges[j] += 0.46f;
    deviation = reader.matchCharacter(edges, false, value, status);
    EXPECT_EQ(value, 33);
    EXPECT_NEAR(deviation, 0.46f, 1e-5f);
    EXPECT_EQ(status, ERROR_STATUS_FAIL);

    // Edges that are not numbers never match.
    std::vector<float> nan(8, std::nanf(""));
    EXPECT_EQ(reader.matchCharacter(nan, false, value, status), FLT_MAX);
    EXPECT_EQ(status, ERROR_STATUS_FAIL);
    EXPECT_EQ(value, -1);
}

TEST(Code128Reader, WidthCorrectionsAreInModules) {
    // Bars 0.3 modules wider and spaces 0.3 narrower than nominal, with the
    // search's corrections saying so: the match is exact at every module
    // size, as the corrections are in modules.
    Code128Reader reader;
    reader.code128Finder().barWidthCorrection_ = 0.3f;
    reader.code128Finder().spaceWidthCorrection_ = -0.3f;
    for (float module : {1.5f, 2.0f, 3.0f, 4.0f}) {
        for (int v : {0, 33, 62, 104}) {
            std::vector<float> edges = {5.0f};
            for (int j = 0; j < 6; ++j) {
                const float w = static_cast<float>(Code128Reader::kPatterns[v][j]) + (j % 2 == 0 ? 0.3f : -0.3f);
                edges.push_back(edges.back() + w * module);
            }
            int value = -1, status = -1;
            const float deviation = reader.matchCharacter(edges, false, value, status);
            EXPECT_EQ(value, v) << module;
            EXPECT_EQ(status, STATUS_SUCCESS);
            EXPECT_NEAR(deviation, 0.0f, 1e-5f) << "module " << module << " value " << v;
        }
    }
}

TEST(Code128Reader, LocateCharacter) {
    Code128Reader reader;
    std::vector<cv::Point> points;
    for (int i = 0; i < 80; ++i) points.emplace_back(100 + i, 50 + i / 4);

    // Value 33 at 3 px: edges 4, 7, 10, 13, 22, 28, 37.
    std::vector<float> edges = idealEdges(33, 3.0f, false, 4.4f);
    LocatedCharacter c = reader.locateCharacter(points, edges, 33);
    EXPECT_EQ(c.votes, 1u);
    EXPECT_EQ(c.value, 33);
    EXPECT_EQ(c.deviation, 0.0f);
    EXPECT_EQ(cv::Point(c.x1, c.y1), points[4]);  // 4.4 + 0.5 truncated
    EXPECT_EQ(cv::Point(c.x2, c.y2), points[37]); // 37.4
    EXPECT_NEAR(c.moduleSize, std::hypot(33.0, 8.0) / 11.0, 1e-4);

    // The STOP ends with its final bar, 13 modules.
    edges = idealEdges(Code128Reader::kStop, 3.0f, false, 4.0f);
    c = reader.locateCharacter(points, edges, Code128Reader::kStop);
    EXPECT_EQ(cv::Point(c.x2, c.y2), points[43]);
    EXPECT_NEAR(c.moduleSize, cv::norm(points[43] - points[4]) / 13.0, 1e-4);

    // A STOP seen with seven edges ends at its seventh edge, after 11
    // modules, and reads nothing beyond the list.
    edges.pop_back();
    c = reader.locateCharacter(points, edges, Code128Reader::kStop);
    EXPECT_EQ(cv::Point(c.x2, c.y2), points[37]);
    EXPECT_NEAR(c.moduleSize, cv::norm(points[37] - points[4]) / 11.0, 1e-4);

    // Edge positions beyond the sampled points stay on the line.
    c = reader.locateCharacter(points, {-3.0f, 1, 2, 3, 4, 5, 500.0f}, 7);
    EXPECT_EQ(cv::Point(c.x1, c.y1), points.front());
    EXPECT_EQ(cv::Point(c.x2, c.y2), points.back());
}

// ----------------------------------------------------------- drawn symbols

struct Payload {
    const char* what;
    std::string bytes;
};

const Payload kPayloads[] = {
    {"set B", "Scandor-128"},
    {"set C", "12345678901234"},
    {"set A controls", std::string("\x01\x02" "ABC\x1f\r", 7)},
    {"set A with NUL and a SHIFT", std::string("\0\x01" "a\x02", 4)},
    {"sets C and B", "2024ab/Z"},
};

const cv::Size kCanvas(960, 720);

cv::Mat frame(const cv::Mat& modules, double module, double angle, double blurSigma = 0) {
    return test::onedFrame(modules, module, angle, blurSigma);
}

std::vector<cv::Mat> drawPayloads() {
    std::vector<std::string> data;
    for (const Payload& p : kPayloads) data.push_back(p.bytes);
    return test::drawModulesBatch(test::ZINT_CODE128, data);
}

TEST(Code128Reader, ReadsEveryCodeSet) {
    const std::vector<cv::Mat> modules = drawPayloads();
    for (size_t i = 0; i < modules.size(); ++i) {
        ASSERT_FALSE(modules[i].empty());
        const Read r = read(frame(modules[i], 3.0, 0));
        EXPECT_EQ(r.status, STATUS_SUCCESS) << kPayloads[i].what;
        EXPECT_EQ(r.text, kPayloads[i].bytes) << kPayloads[i].what; // NUL included
    }
}

TEST(Code128Reader, ExtendedCharactersAreLatin1BytesAndUtf8Text) {
    // zint takes UTF-8 and writes ISO-8859-1 with FNC4: single ones and
    // latched runs, set C digits between them.
    struct Extended {
        const char* utf8;
        std::string latin1;
    };
    const Extended cases[] = {
        {"Gr\u00fc\u00dfe", "Gr\xfc\xdf" "e"},
        {"\u00f3\u00f3\u00f3\u00f31234\u00f3\u00f3ab\u00f3zz", "\xf3\xf3\xf3\xf3" "1234\xf3\xf3" "ab\xf3" "zz"},
        {"\u00c0\u00c9\u00ce\u00d5\u00dc\u00ff", "\xc0\xc9\xce\xd5\xdc\xff"},
        {"x\u00a0y\u00bf", "x\xa0y\xbf"},
    };
    std::vector<std::string> data;
    for (const Extended& c : cases) data.push_back(c.utf8);
    const std::vector<cv::Mat> modules = test::drawModulesBatch(test::ZINT_CODE128, data);
    ASSERT_EQ(modules.size(), data.size());
    for (size_t i = 0; i < modules.size(); ++i) {
        ASSERT_FALSE(modules[i].empty());
        for (double angle : {0.0, 180.0}) {
            const Read r = read(frame(modules[i], 3.0, angle));
            EXPECT_EQ(r.status, STATUS_SUCCESS) << cases[i].utf8;
            EXPECT_EQ(r.text, cases[i].utf8) << angle;
            EXPECT_EQ(r.bytes, cases[i].latin1) << cases[i].utf8;
        }
    }
}

TEST(Code128Reader, ReadsBackwardsWhenTheStartIsNotFound) {
    // A dark mark right in front of the START spoils its quiet zone: only the
    // STOP is found and the row is read from it, against the reading direction.
    const cv::Mat modules = test::drawModules(test::ZINT_CODE128, "Scandor-128");
    ASSERT_FALSE(modules.empty());
    for (double angle : {0.0, 30.0, 180.0}) {
        cv::Mat symbol = test::scaleModules(modules, 3.0, 10);
        cv::rectangle(symbol, cv::Rect(3 * 6, 0, 3 * 2, symbol.rows), cv::Scalar(0), cv::FILLED);
        const Read r = read(test::placeOnCanvas(symbol, kCanvas, angle));
        EXPECT_EQ(r.patterns, 1u) << angle;
        EXPECT_EQ(r.status, STATUS_SUCCESS) << angle;
        EXPECT_EQ(r.text, "Scandor-128") << angle;
    }
}

// The reader with the alternate edge filter switched off, to show that a
// frame needs it.
class Code128ReaderWithoutRetry : public Code128Reader {
protected:
    bool retriesWithAlternateEdges() const override { return false; }
};

// Washed out and soft, as print on a bright card photographed out of focus:
// the first edge filter misses the edges of some character that the
// alternate one finds, and the row is read again at that character with it.
TEST(Code128Reader, RereadsACharacterWithTheAlternateEdgeFilter) {
    struct Washed {
        const char* text;
        double module;
        double blurPerModule;
    };
    const Washed cases[] = {{"Scandor-128", 2.4, 0.38}, {"GLARE-128", 2.4, 0.40}, {"12345678901234", 2.5, 0.40}};
    for (const Washed& c : cases) {
        const cv::Mat modules = test::drawModules(test::ZINT_CODE128, c.text);
        ASSERT_FALSE(modules.empty());
        const cv::Mat image = test::contrast(frame(modules, c.module, 0, c.blurPerModule * c.module), 150, 220);
        const Read r = read(image);
        EXPECT_EQ(r.status, STATUS_SUCCESS) << c.text;
        EXPECT_EQ(r.text, c.text);
        Code128ReaderWithoutRetry withoutRetry;
        EXPECT_EQ(test::readOnce(withoutRetry, image).status, ERROR_STATUS_INCOMPLETE_BARCODE) << c.text;
    }
}

TEST(Code128Reader, StartCutOffByTheFrameEdge) {
    // The frame begins in the middle of the START: the row is read from the
    // stop and ends where the START should be, incomplete, with no text.
    const cv::Mat modules = test::drawModules(test::ZINT_CODE128, "Scandor-128");
    ASSERT_FALSE(modules.empty());
    const cv::Mat symbol = test::scaleModules(modules, 3.0, 10);
    const Read r = read(symbol.colRange(3 * (10 + 5), symbol.cols).clone());
    EXPECT_EQ(r.patterns, 1u);
    EXPECT_EQ(r.status, ERROR_STATUS_INCOMPLETE_BARCODE);
    EXPECT_EQ(r.text, "");
}

} // namespace
} // namespace scandor
