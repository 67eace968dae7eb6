#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "core-recognizer/BarDecoder/OneDimensional/Code39Reader.h"
#include "core-utils/CoreUtils/ErrorStatus.h"
#include "support/OnedReads.h"
#include "support/Symbols.h"

namespace scandor {
namespace {

using Read = test::OnedRead;

Read read(const cv::Mat& image, bool tryHarder = false) {
    Code39Reader reader;
    return test::readOnce(reader, image, tryHarder);
}

// The nine widths of a character code in pixels, narrow `module`, wide
// `ratio` modules.
std::vector<float> widthsOf(int code, float module, float ratio = 2.0f) {
    const char* at = std::strchr(Code39Reader::kCharacters, code);
    const uint16_t bits = Code39Reader::kEncodings[at - Code39Reader::kCharacters];
    std::vector<float> w;
    for (int i = 0; i < 9; ++i) w.push_back(((bits >> (8 - i)) & 1) ? ratio * module : module);
    return w;
}

// Edge positions of the widths as a line meets them (backwards when
// reversed), followed by an inter-character gap and a bar of the character
// met next.
std::vector<float> edgesOf(std::vector<float> widths, bool reversed, float gap = 0) {
    if (reversed) std::reverse(widths.begin(), widths.end());
    if (gap > 0) {
        widths.push_back(gap);
        widths.push_back(widths[0]);
    }
    std::vector<float> edges = {4.0f};
    for (float w : widths) edges.push_back(edges.back() + w);
    return edges;
}

TEST(Code39Reader, DecodeText) {
    struct Case {
        std::vector<int> values;
        std::string text;
        int status;
    };
    const Case cases[] = {
        {{'*', 'A', 'B', '*'}, "AB", STATUS_SUCCESS},
        {{'*', ' ', '$', '%', '*'}, " $%", STATUS_SUCCESS},
        {{'*', '*'}, "", ERROR_STATUS_FAIL},
        {{}, "", ERROR_STATUS_FAIL},
        {{'A', 'B', '*'}, "", ERROR_STATUS_PDF417_INVALID},
        {{'*', 'A', 'B'}, "", ERROR_STATUS_PDF417_INVALID},
    };
    Code39Reader reader;
    for (const Case& c : cases) {
        std::string text = "stale";
        int status = -1;
        reader.decodeText(c.values, text, status);
        EXPECT_EQ(status, c.status) << c.text;
        EXPECT_EQ(text, c.text);
    }
}

TEST(Code39Reader, EncodingsAreTheOnesZintDraws) {
    const std::string data = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
    const cv::Mat modules = test::drawModules(test::ZINT_CODE39, data);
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
    // '*', the data, '*': nine elements each, one gap between characters.
    ASSERT_EQ(runs.size(), (data.size() + 2) * 10 - 1);
    const std::string all = "*" + data + "*";
    for (size_t k = 0; k < all.size(); ++k) {
        int bits = 0;
        for (int i = 0; i < 9; ++i) bits = (bits << 1) | (runs[k * 10 + i] > 1 ? 1 : 0);
        const char* at = std::strchr(Code39Reader::kCharacters, all[k]);
        ASSERT_NE(at, nullptr);
        EXPECT_EQ(bits, Code39Reader::kEncodings[at - Code39Reader::kCharacters]) << all[k];
    }
}

TEST(Code39Reader, MatchesEveryCharacterBothWays) {
    Code39Reader reader;
    for (float ratio : {2.0f, 3.0f}) {
        for (bool reversed : {false, true}) {
            for (int k = 0; k < Code39Reader::kCharacterCount; ++k) {
                const int code = static_cast<unsigned char>(Code39Reader::kCharacters[k]);
                int value = -1, status = -1;
                const std::vector<float> edges = edgesOf(widthsOf(code, 3.0f, ratio), reversed, 3.0f);
                const float deviation = reader.matchCharacter(edges, reversed, value, status);
                EXPECT_EQ(status, STATUS_SUCCESS) << Code39Reader::kCharacters[k];
                EXPECT_EQ(value, code) << "ratio " << ratio << " reversed " << reversed;
                EXPECT_EQ(deviation, 0.0f);
            }
        }
    }
}

TEST(Code39Reader, NarrowAndWide) {
    Code39Reader reader;
    int value = -1, status = -1;
    // Uneven narrow widths: the threshold rises through them until exactly
    // three widths (here the asterisk's) lie above the narrowest left.
    EXPECT_EQ(reader.matchCharacter(edgesOf({1.0f, 2.5f, 1.2f, 1.1f, 2.4f, 1.3f, 2.6f, 1.15f, 1.05f}, false), false,
                                    value, status),
              0.0f);
    EXPECT_EQ(status, STATUS_SUCCESS);
    EXPECT_EQ(value, '*');

    // One wide element as wide as the other two together: refused.
    EXPECT_EQ(reader.matchCharacter(edgesOf({1, 1, 4.0f, 1, 1, 1.1f, 1, 1.1f, 1}, false), false, value, status),
              FLT_MAX);
    EXPECT_EQ(status, ERROR_STATUS_FAIL);
    EXPECT_EQ(value, -1);

    // Only two widths above the rest: no character.
    EXPECT_EQ(reader.matchCharacter(edgesOf({1, 2, 1, 1, 1, 1, 2, 1, 1}, false), false, value, status), FLT_MAX);
    EXPECT_EQ(status, ERROR_STATUS_FAIL);

    // Three wide elements in no Code 39 pattern (101010000): status 1 with deviation 0.
    EXPECT_EQ(reader.matchCharacter(edgesOf({2, 1, 2, 1, 2, 1, 1, 1, 1}, false), false, value, status), 0.0f);
    EXPECT_EQ(status, ERROR_STATUS_FAIL);

    // Three widths only a little above six others (a mean ratio under 1.3)
    // are blur, not wide elements: no character, where the threshold alone
    // would have made 000000111, a 'Q'.
    EXPECT_EQ(reader.matchCharacter(edgesOf({1, 1, 1, 1, 1, 1, 1.2f, 1.25f, 1.25f}, false), false, value, status),
              FLT_MAX);
    EXPECT_EQ(status, ERROR_STATUS_FAIL);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(reader.matchCharacter(edgesOf({1, 1, 1, 1, 1, 1, 1.3f, 1.3f, 1.3f}, false), false, value, status),
              0.0f);
    EXPECT_EQ(status, STATUS_SUCCESS);
    EXPECT_EQ(value, 'Q');

    // Nine edges are only eight elements.
    std::vector<float> edges = edgesOf(widthsOf('A', 3.0f), false);
    edges.pop_back();
    EXPECT_EQ(reader.matchCharacter(edges, false, value, status), FLT_MAX);
    EXPECT_EQ(status, ERROR_STATUS_FAIL);

    // Edges that are not numbers never match.
    EXPECT_EQ(reader.matchCharacter(std::vector<float>(12, std::nanf("")), false, value, status), FLT_MAX);
    EXPECT_EQ(status, ERROR_STATUS_FAIL);
}

TEST(Code39Reader, WidthCorrectionsAreInModules) {
    // Bars 0.8 modules wider and spaces 0.8 narrower than nominal, with the
    // search's corrections saying so: every character reads the same at every
    // module size, as the corrections are in modules.
    Code39Reader reader;
    reader.barWidthCorrection_ = 0.8f;
    reader.spaceWidthCorrection_ = -0.8f;
    for (float module : {1.5f, 2.0f, 3.0f, 4.0f}) {
        for (int k = 0; k < Code39Reader::kCharacterCount; ++k) {
            const int code = static_cast<unsigned char>(Code39Reader::kCharacters[k]);
            std::vector<float> widths = widthsOf(code, module);
            for (size_t i = 0; i < widths.size(); ++i) widths[i] += (i % 2 == 0 ? 0.8f : -0.8f) * module;
            int value = -1, status = -1;
            reader.matchCharacter(edgesOf(widths, false), false, value, status);
            EXPECT_EQ(value, code) << "module " << module << " character " << Code39Reader::kCharacters[k];
        }
    }
}

TEST(Code39Reader, LocateCharacter) {
    Code39Reader reader;
    std::vector<cv::Point> points;
    for (int i = 0; i < 80; ++i) points.emplace_back(200 - i, 30 + i / 3);
    // 'A' at 3 px then the gap: edges 4, 10, 13, 16, 19, 22, 28, 31, 34, 40, 43.
    std::vector<float> edges = edgesOf(widthsOf('A', 3.0f), false, 3.0f);
    ASSERT_EQ(edges.size(), 12u);
    LocatedCharacter c = reader.locateCharacter(points, edges, 'A');
    EXPECT_EQ(c.votes, 1u);
    EXPECT_EQ(c.value, 'A');
    EXPECT_EQ(cv::Point(c.x1, c.y1), points[4]);
    EXPECT_EQ(cv::Point(c.x2, c.y2), points[43]); // after the gap
    EXPECT_NEAR(c.moduleSize, cv::norm(points[40] - points[4]) / 12.0, 1e-4);

    // No eleventh edge: no next character.
    edges.resize(10);
    c = reader.locateCharacter(points, edges, 'A');
    EXPECT_EQ(cv::Point(c.x2, c.y2), cv::Point(-1, -1));
    EXPECT_NEAR(c.moduleSize, cv::norm(points[40] - points[4]) / 12.0, 1e-4);
}

// ----------------------------------------------------------- drawn symbols

const cv::Size kCanvas(960, 720);

cv::Mat frame(const cv::Mat& modules, double module, double angle, double blurSigma = 0) {
    return test::onedFrame(modules, module, angle, blurSigma);
}

TEST(Code39Reader, ReadsEveryCharacter) {
    const std::vector<std::string> data = {"0123456789ABCDEFGHIJ", "KLMNOPQRSTUVWXYZ-. $/+%"};
    const std::vector<cv::Mat> modules = test::drawModulesBatch(test::ZINT_CODE39, data);
    for (size_t i = 0; i < data.size(); ++i) {
        ASSERT_FALSE(modules[i].empty());
        const Read r = read(frame(modules[i], 2.5, 0));
        EXPECT_EQ(r.status, STATUS_SUCCESS) << data[i];
        EXPECT_EQ(r.text, data[i]);
    }
}

TEST(Code39Reader, ReadsBackwardsFromTheStop) {
    // A dark mark in front of the start asterisk leaves it a quiet zone on
    // neither side: only the stop is found, and the row is walked from the
    // stop's outer end back to the start.
    const cv::Mat modules = test::drawModules(test::ZINT_CODE39, "SCAN-39");
    ASSERT_FALSE(modules.empty());
    for (double angle : {0.0, 30.0, -90.0, 180.0}) {
        cv::Mat symbol = test::scaleModules(modules, 3.0, 10);
        cv::rectangle(symbol, cv::Rect(3 * 7, 0, 3 * 2, symbol.rows), cv::Scalar(0), cv::FILLED);
        const Read r = read(test::placeOnCanvas(symbol, kCanvas, angle));
        EXPECT_EQ(r.patterns, 1u) << angle;
        EXPECT_EQ(r.status, STATUS_SUCCESS) << angle;
        EXPECT_EQ(r.text, "SCAN-39") << angle;
    }
}

TEST(Code39Reader, RowWithoutANextCharacterEndsWithStatus1) {
    // The image ends in the gap after the last data character: no line sees
    // where the character after it begins, and there is no stop to retry from.
    const cv::Mat modules = test::drawModules(test::ZINT_CODE39, "AB");
    ASSERT_FALSE(modules.empty());
    const cv::Mat symbol = test::scaleModules(modules, 3.0, 10);
    const int lastBarEnd = 3 * (10 + 13 + 13 + 12);
    const Read r = read(symbol.colRange(0, lastBarEnd + 2).clone());
    EXPECT_EQ(r.patterns, 1u);
    EXPECT_EQ(r.status, ERROR_STATUS_FAIL);
    EXPECT_EQ(r.text, "");
}

TEST(Code39Reader, BlurredSymbolsAreNotMisread) {
    // Small modules, blur and a tilt squeeze wide and narrow together; the
    // characters with three wide spaces suffer most. A character may then
    // fail to read, but a row never reads as other text.
    const std::vector<std::string> data = {"D%8CF", "+$/%+$/%", "Q$C2PQ9FB8ML18L7X"};
    const std::vector<cv::Mat> modules = test::drawModulesBatch(test::ZINT_CODE39, data);
    int reads = 0;
    for (size_t i = 0; i < data.size(); ++i) {
        ASSERT_FALSE(modules[i].empty());
        for (double module : {1.6, 1.7, 1.8}) {
            for (double sigma : {0.6, 0.7}) {
                for (double angle : {8.0, 30.0}) {
                    const Read r = read(frame(modules[i], module, angle, sigma));
                    if (r.status == STATUS_SUCCESS) {
                        EXPECT_EQ(r.text, data[i]) << "module " << module << " blur " << sigma << " angle " << angle;
                        ++reads;
                    } else {
                        EXPECT_EQ(r.text, "");
                    }
                }
            }
        }
    }
    EXPECT_GT(reads, 0); // not a test of symbols nothing can read
}

} // namespace
} // namespace scandor
