/*
 * Exercises Quadrangle: building it from a point list, copying, appending corners, the degeneracy
 * check, and writing and reading JSON through rapidjson. The helper quad passes four points in the
 * order upper-left, upper-right, lower-left, lower-right. The helper fromJsonText reads over a
 * quadrangle preset to distinct non-zero corners, so a corner that a failed read leaves alone
 * stays visible. LogCapture gathers log entries for its own scope. Each loop makes a new capture,
 * so every case sees only its own tags and messages.
 */
#include <gtest/gtest.h>

#include <string>

#include <opencv2/core.hpp>

#include "core-utils/MVToolset/Quadrangle.h"
#include "support/Json.h"
#include "support/LogCapture.h"

namespace scandor {
namespace {

using test::toJsonText;

// Passes the corners through the vector constructor in the same order that the constructor assigns
// them, as the first test shows.
Quadrangle quad(cv::Point ul, cv::Point ur, cv::Point ll, cv::Point lr) {
    return Quadrangle(std::vector<cv::Point>{ul, ur, ll, lr});
}

// Uses EXPECT rather than ASSERT, so one call reports every wrong corner at once.
void expectCorners(const Quadrangle& q, cv::Point ul, cv::Point ur, cv::Point ll, cv::Point lr) {
    EXPECT_EQ(q.upperLeft, ul);
    EXPECT_EQ(q.upperRight, ur);
    EXPECT_EQ(q.lowerLeft, ll);
    EXPECT_EQ(q.lowerRight, lr);
}

// Parses `json` into a quadrangle that starts at corners (9,9), (8,8), (7,7), (6,6).
Quadrangle fromJsonText(const std::string& json, ErrorStatus& status) {
    // The preset corners are distinct and non-zero. A corner read as zero, a corner skipped and a
    // corner taken from another position can then all be told apart.
    Quadrangle q = quad({9, 9}, {8, 8}, {7, 7}, {6, 6});
    rapidjson::Document document;
    document.Parse(json.c_str());
    // A parse error here means the case's JSON text is wrong, not the code under test, so the text
    // is printed with the failure.
    EXPECT_FALSE(document.HasParseError()) << json;
    // The caller's status is overwritten with success before the read, so the returned status
    // depends only on what fromJson writes.
    status = STATUS_SUCCESS;
    q.fromJson(document, status);
    return q;
}

TEST(Quadrangle, TakesTheFirstFourPointsAsUpperLeftUpperRightLowerLeftLowerRight) {
    // The fifth point is ignored; only the first four become corners.
    Quadrangle q(std::vector<cv::Point>{{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}});
    expectCorners(q, {1, 2}, {3, 4}, {5, 6}, {7, 8});
    // A newly built quadrangle holds no references.
    EXPECT_EQ(q.refCount(), 0);
    expectCorners(Quadrangle(), {0, 0}, {0, 0}, {0, 0}, {0, 0});
}

TEST(Quadrangle, FewerThanFourPointsLogAndGiveTheOrigin) {
    // Counts 0 through 3 each get their own capture, so exactly one entry is expected per
    // construction.
    for (size_t n = 0; n < 4; ++n) {
        test::LogCapture log;
        // Points at (5,5) rather than the origin, so an all-origin result shows the points were
        // dropped rather than partly used.
        Quadrangle q(std::vector<cv::Point>(n, cv::Point(5, 5)));
        expectCorners(q, {0, 0}, {0, 0}, {0, 0}, {0, 0});
        const auto entries = log.entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].tag, "Quadrangle.cpp:33");
        EXPECT_EQ(entries[0].message, "Unable to construct quadrangle from " + std::to_string(n) + " points");
    }
}

TEST(Quadrangle, CopiesStartWithTheirOwnCount) {
    Quadrangle q = quad({1, 2}, {3, 4}, {5, 6}, {7, 8});
    // Raises the original's count to 1. The copy must still report 0, so the count does not travel
    // with the corners.
    q.retain();
    Quadrangle copy(q);
    EXPECT_EQ(copy.refCount(), 0);
    expectCorners(copy, {1, 2}, {3, 4}, {5, 6}, {7, 8});
}

TEST(Quadrangle, AppendCornersKeepsWhatIsThere) {
    // The pre-filled entries show that the corners are appended after existing content. The int
    // corners arrive as Point2f values.
    std::vector<cv::Point2f> out = {{-1, -1}, {-2, -2}};
    quad({1, 2}, {3, 4}, {5, 6}, {7, 8}).appendCorners(out);
    EXPECT_EQ(out, (std::vector<cv::Point2f>{{-1, -1}, {-2, -2}, {1, 2}, {3, 4}, {5, 6}, {7, 8}}));
}

TEST(Quadrangle, IsDegenerate) {
    // Going by the case notes, the check weighs the lengths of the two horizontal and the two
    // vertical sides. A unit square, where each pair sums to 2, is not degenerate. A zero-length
    // side paired with a side of length 1 is degenerate, even though the other pair sums to about
    // 2.41. In the last case the width of 4e9 is beyond int range, and the shape must still count
    // as non-degenerate.
    struct Case {
        cv::Point ul, ur, ll, lr;
        bool degenerate;
    } cases[] = {
        {{0, 0}, {1, 0}, {0, 1}, {1, 1}, false},          // both side pairs sum to exactly 2
        {{0, 0}, {0, 0}, {0, 1}, {0, 1}, true},           // no width
        {{0, 0}, {5, 0}, {0, 0}, {5, 0}, true},           // no height
        {{0, 0}, {0, 0}, {0, 0}, {0, 0}, true},
        {{3, 3}, {3, 3}, {3, 3}, {3, 3}, true},
        {{0, 0}, {1, 1}, {1, 1}, {2, 2}, false},          // 2 * sqrt(2) each way
        {{0, 0}, {1, 0}, {0, 1}, {0, 1}, true},           // vertical 1 + 1.41, horizontal 1 + 0
        {{10, 10}, {200, 12}, {12, 100}, {198, 102}, false},
        {{-2000000000, 0}, {2000000000, 0}, {-2000000000, 9}, {2000000000, 9}, false},
    };
    for (const Case& c : cases) {
        // On failure the four corners are printed, so the failing case can be identified.
        EXPECT_EQ(quad(c.ul, c.ur, c.ll, c.lr).isDegenerate(), c.degenerate) << c.ul << c.ur << c.ll << c.lr;
    }
}

TEST(Quadrangle, WritesCompactJsonInCornerOrder) {
    EXPECT_EQ(toJsonText(quad({1, 2}, {3, 4}, {5, 6}, {7, 8})),
              R"({"upperLeft":{"x":1,"y":2},"upperRight":{"x":3,"y":4},)"
              R"("lowerLeft":{"x":5,"y":6},"lowerRight":{"x":7,"y":8}})");
    // -2147483647 - 1 spells INT_MIN without a literal that itself falls outside int. Together the
    // corners cover both int limits, both signs and zero, and all of them must survive a write and
    // a read.
    const Quadrangle extreme = quad({-2147483647 - 1, 2147483647}, {0, -1}, {-5, 0}, {1, 1});
    ErrorStatus status = ERROR_STATUS_FAIL;
    const Quadrangle back = fromJsonText(toJsonText(extreme), status);
    EXPECT_EQ(status, STATUS_SUCCESS);
    expectCorners(back, extreme.upperLeft, extreme.upperRight, extreme.lowerLeft, extreme.lowerRight);
}

// Each case gives the status, the corners and every log line expected. A failed corner keeps its
// preset value or keeps the member that did read. The status is set by the last corner read, so an
// early failure followed by good corners ends in success, while a failure in lowerRight ends in
// failure. For example, lowerRight {"x":5} takes x = 5 and keeps the preset y of 6.
TEST(Quadrangle, ReadingJsonOfTheWrongShape) {
    struct Case {
        const char* name;
        std::string json;
        ErrorStatus status;
        cv::Point ul, ur, ll, lr;
        std::vector<std::string> log; // "tag message"
    } cases[] = {
        {"array", "[1, 2]", ERROR_STATUS_DESERIALIZATION_FAILED, {9, 9}, {8, 8}, {7, 7}, {6, 6},
         {"Quadrangle.cpp:305 Quadrangle is not an object!"}},
        {"number", "17", ERROR_STATUS_DESERIALIZATION_FAILED, {9, 9}, {8, 8}, {7, 7}, {6, 6},
         {"Quadrangle.cpp:305 Quadrangle is not an object!"}},
        {"missing upperLeft: the later corners decide the status",
         R"({"upperRight":{"x":3,"y":4},"lowerLeft":{"x":5,"y":6},"lowerRight":{"x":7,"y":8}})", STATUS_SUCCESS,
         {9, 9}, {3, 4}, {5, 6}, {7, 8},
         {"JsonSerializable.cpp:187 Member upperLeft either non-existing or not object"}},
        {"lowerRight without y",
         R"({"upperLeft":{"x":1,"y":2},"upperRight":{"x":3,"y":4},"lowerLeft":{"x":5,"y":6},"lowerRight":{"x":5}})",
         ERROR_STATUS_DESERIALIZATION_FAILED, {1, 2}, {3, 4}, {5, 6}, {5, 6},
         {"JsonSerializable.cpp:101 Member y either non-existing or not integer"}},
        {"a real number is not an integer",
         R"({"upperLeft":{"x":5.5,"y":2},"upperRight":{"x":3,"y":4},"lowerLeft":{"x":5,"y":6},"lowerRight":{"x":7,"y":8}})",
         STATUS_SUCCESS, {9, 2}, {3, 4}, {5, 6}, {7, 8},
         {"JsonSerializable.cpp:101 Member x either non-existing or not integer"}},
        {"corner not an object, last one missing",
         R"({"upperLeft":[1,2],"upperRight":{"x":3,"y":4},"lowerLeft":{"x":"5","y":6},"lowerRight":null})",
         ERROR_STATUS_DESERIALIZATION_FAILED, {9, 9}, {3, 4}, {7, 6}, {6, 6},
         {"JsonSerializable.cpp:187 Member upperLeft either non-existing or not object",
          "JsonSerializable.cpp:101 Member x either non-existing or not integer",
          "JsonSerializable.cpp:187 Member lowerRight either non-existing or not object"}},
        {"out of int range", R"({"upperLeft":{"x":3000000000,"y":1},"upperRight":{"x":3,"y":4},)"
                             R"("lowerLeft":{"x":5,"y":6},"lowerRight":{"x":7,"y":8}})",
         STATUS_SUCCESS, {9, 1}, {3, 4}, {5, 6}, {7, 8},
         {"JsonSerializable.cpp:101 Member x either non-existing or not integer"}},
    };
    for (const Case& c : cases) {
        // The capture is made per case, so the logged lines belong to this case alone.
        test::LogCapture log;
        ErrorStatus status = STATUS_SUCCESS;
        const Quadrangle q = fromJsonText(c.json, status);
        EXPECT_EQ(status, c.status) << c.name;
        expectCorners(q, c.ul, c.ur, c.ll, c.lr);
        std::vector<std::string> lines;
        // Joins tag and message with one space, matching the "tag message" form of the table.
        for (const auto& entry : log.entries()) lines.push_back(entry.tag + " " + entry.message);
        EXPECT_EQ(lines, c.log) << c.name;
    }
}

TEST(Quadrangle, PointJson) {
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    // Writes the compact form, with no spaces.
    writePoint(writer, cv::Point(-3, 12));
    EXPECT_STREQ(buffer.GetString(), R"({"x":-3,"y":12})");

    test::LogCapture log;
    rapidjson::Document document;
    document.Parse("[3, 4]");
    // Starts at (1,1), so an unchanged point after the failed read can be detected.
    cv::Point p(1, 1);
    ErrorStatus status = STATUS_SUCCESS;
    readPoint(document, p, status);
    EXPECT_EQ(status, ERROR_STATUS_DESERIALIZATION_FAILED);
    EXPECT_EQ(p, cv::Point(1, 1));
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].tag, "Quadrangle.cpp:324");
    EXPECT_EQ(log.entries()[0].message, "Point is not an object!");

    // A failed x does not show in the status once y reads.
    document.Parse(R"({"x":true,"y":4})");
    // status still holds the earlier failure. The successful y read replaces it, while the bad x
    // leaves the 1 already there.
    readPoint(document, p, status);
    EXPECT_EQ(status, STATUS_SUCCESS);
    EXPECT_EQ(p, cv::Point(1, 4));
}

} // namespace
} // namespace scandor
