// Grouping segments into rows and trimming surplus row triples.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "core-recognizer/BarDecoder/Pdf417/Decoder/CodewordList.h"

namespace scandor {
namespace {

// One segment reading given to segments(); the repair cost defaults to 0.
struct Seg {
    int32_t value;
    int32_t cluster;
    float cost = 0.0f;
};

// Segment records; cluster -2 stands for an erased segment.
std::vector<CodewordRecord> segments(const std::vector<Seg>& list) {
    std::vector<CodewordRecord> records;
    for (const Seg& s : list) {
        CodewordRecord r;
        if (s.cluster == -2) {
            // Erased records carry -2 in value and cluster, and assignRows skips them.
            r.markErased();
        } else {
            r.value_ = s.value;
            r.cluster_ = s.cluster;
            r.repairCost_ = s.cost;
        }
        records.push_back(r);
    }
    return records;
}

// An expected row record; invalid rows carry value and cluster -1.
struct Row {
    int32_t value;
    int32_t cluster;
    int32_t support;
    bool invalid = false;
};

// assignRows merges consecutive segments with equal clusters into one row. The winner is the value
// with the most votes; ties go to the lower average cost, then to the smaller value. Support is
// the winner's vote count. A run whose winner has only one vote gives no row. A run of cluster 0
// that follows such a dropped run does not open a new row. For the -1 case, values -1 and 7 tie
// with 2 votes each at cost 0, so -1 wins and the row is marked invalid.
TEST(CodewordListTest, AssignRowsVotesEachRunOfEqualCluster) {
    struct Case {
        const char* name;
        std::vector<Seg> segments;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        {"majority", {{17, 0}, {17, 0}, {400, 0}}, {{17, 0, 2}}},
        {"single votes drop the run", {{5, 3}, {9, 3}}, {}},
        {"same row after a dropped run",
         {{11, 0}, {11, 0}, {12, 3}, {11, 0}, {11, 0}, {13, 6}, {13, 6}},
         {{11, 0, 2}, {13, 6, 2}}},
        {"equal counts: lower average cost",
         {{40, 6, 0.5f}, {41, 6, 0.1f}, {40, 6, 0.5f}, {41, 6, 0.2f}},
         {{41, 6, 2}}},
        {"equal counts and costs: smaller value", {{41, 3}, {40, 3}, {41, 3}, {40, 3}}, {{40, 3, 2}}},
        {"-1 is the smallest value", {{-1, 0}, {7, 0}, {7, 0}, {-1, 0}}, {{-1, -1, 2, true}}},
        {"erased segments are skipped, also inside a run",
         {{0, -2}, {0, -2}, {21, 0}, {0, -2}, {21, 0}, {0, -2}, {22, 3}, {22, 3}},
         {{21, 0, 2}, {22, 3, 2}}},
        {"unread rows stay as invalid rows",
         {{1, 0}, {1, 0}, {-1, 3}, {-1, 3}, {-1, 3}, {2, 6}, {2, 6}},
         {{1, 0, 2}, {-1, -1, 3, true}, {2, 6, 2}}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) {
        CodewordList list;
        // This record must not survive, because assignRows replaces the list instead of appending
        // to it.
        list.records_ = segments({{99, 0}}); // replaced
        list.assignRows(segments(c.segments));
        ASSERT_EQ(list.records_.size(), c.rows.size()) << c.name;
        for (size_t i = 0; i < c.rows.size(); ++i) {
            const CodewordRecord& r = list.records_[i];
            EXPECT_EQ(r.value_, c.rows[i].value) << c.name << " row " << i;
            EXPECT_EQ(r.cluster_, c.rows[i].cluster) << c.name << " row " << i;
            EXPECT_EQ(r.support_, c.rows[i].support) << c.name << " row " << i;
            EXPECT_EQ(r.invalid_, c.rows[i].invalid) << c.name << " row " << i;
            // No row record is left marked erased, whatever its input was.
            EXPECT_FALSE(r.erased_);
        }
    }
}

TEST(CodewordListTest, RowRecordsCarryTheWinnersAverageCost) {
    CodewordList list;
    // Value 8 wins with 2 votes at costs 0.25 and 0.75, so the row's cost is their average 0.5;
    // the single vote for 9 is ignored.
    list.assignRows(segments({{8, 3, 0.25f}, {8, 3, 0.75f}, {9, 3, 0.0f}}));
    ASSERT_EQ(list.records_.size(), 1u);
    EXPECT_FLOAT_EQ(list.records_[0].repairCost_, 0.5f);
    EXPECT_EQ(list.records_[0].modules_[0], 0);

    // Unrepairable segments (cost +inf) lose to any other value of equal count.
    const float inf = std::numeric_limits<float>::infinity();
    // Values -1 and 5 have two votes each, and average cost +inf loses to 0.3.
    list.assignRows(segments({{-1, 0, inf}, {-1, 0, inf}, {5, 0, 0.3f}, {5, 0, 0.3f}}));
    ASSERT_EQ(list.records_.size(), 1u);
    EXPECT_EQ(list.records_[0].value_, 5);

    // Its own records as input.
    list.records_ = segments({{3, 0}, {3, 0}, {4, 3}, {4, 3}});
    // The list's own records are passed as input, so assignRows must read its input before it
    // overwrites records_.
    list.assignRows(list.records_);
    ASSERT_EQ(list.records_.size(), 2u);
}

// Rows: true for an invalid row; supports given separately.
CodewordList rowList(const std::vector<bool>& invalid, const std::vector<int32_t>& supports) {
    CodewordList list;
    for (size_t i = 0; i < invalid.size(); ++i) {
        CodewordRecord r;
        r.value_ = static_cast<int32_t>(i);
        // Clusters cycle 0, 3, 6, as on consecutive rows of a symbol.
        r.cluster_ = 3 * static_cast<int32_t>(i % 3);
        r.support_ = supports[i];
        if (invalid[i]) r.markInvalid();
        list.records_.push_back(r);
    }
    return list;
}

std::vector<int32_t> values(const CodewordList& list) {
    std::vector<int32_t> out;
    for (const CodewordRecord& r : list.records_) out.push_back(r.value_);
    return out;
}

// removeSurplusRowTriples drops three adjacent rows that cover invalid rows, and stops once the
// count reaches the target. In the first case the invalid rows are 3 and 4 and the neighbours'
// supports are 3 (row 2) and 4 (row 5); the weaker row 2 goes, leaving 0, 1, 5..8. Nothing is
// removed when the surplus is not a multiple of 3 (8 - 6 = 2), when the count is not above the
// target, or when there are fewer than four rows.
TEST(CodewordListTest, RemoveSurplusRowTriples) {
    const bool X = true, o = false;
    struct Case {
        const char* name;
        std::vector<bool> invalid;
        std::vector<int32_t> supports;
        unsigned target;
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        {"two invalid, weaker row before", {o, o, o, X, X, o, o, o, o}, {5, 5, 3, 1, 1, 4, 5, 5, 5}, 6,
         {0, 1, 5, 6, 7, 8}},
        {"two invalid, stronger row before", {o, o, o, X, X, o, o, o, o}, {5, 5, 6, 1, 1, 4, 5, 5, 5}, 6,
         {0, 1, 2, 6, 7, 8}},
        {"invalid, valid, invalid", {o, X, o, X, o, o, o}, {5, 1, 2, 1, 5, 5, 5}, 4, {0, 4, 5, 6}},
        {"leading pair", {X, X, o, o, o, o, o}, {1, 1, 5, 5, 5, 5, 5}, 4, {3, 4, 5, 6}},
        {"two trailing invalid", {o, o, o, o, o, X, X}, {5, 5, 5, 5, 5, 1, 1}, 4, {0, 1, 2, 3}},
        {"stops at the target", {o, X, X, o, X, X, o, o, o, o}, {5, 1, 1, 5, 1, 1, 5, 5, 5, 5}, 7,
         {3, 4, 5, 6, 7, 8, 9}},
        {"count not a whole number of triples", {o, o, o, X, X, o, o, o}, {5, 5, 5, 1, 1, 5, 5, 5}, 6,
         {0, 1, 2, 3, 4, 5, 6, 7}},
        {"not above the target", {o, X, X, o}, {5, 1, 1, 5}, 4, {0, 1, 2, 3}},
        {"fewer than four", {X, X, o}, {1, 1, 1}, 0, {0, 1, 2}},
        {"nothing to remove", {o, o, o, o, o, o, o}, {5, 5, 5, 5, 5, 5, 5}, 4, {0, 1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        CodewordList list = rowList(c.invalid, c.supports);
        list.removeSurplusRowTriples(c.target);
        std::vector<int32_t> got = values(list);
        // Invalid rows carry -1; compare positions through the valid ones.
        std::vector<int32_t> expected;
        // Invalid rows hold -1 as their value, so each expected index of an invalid row is turned
        // into -1 before comparing.
        for (int32_t v : c.expected) expected.push_back(c.invalid[static_cast<size_t>(v)] ? -1 : v);
        EXPECT_EQ(got, expected) << c.name;
    }
}

TEST(CodewordListTest, CountTrailingInvalid) {
    // An empty list reports -1, while a list whose last row is valid reports 0.
    EXPECT_EQ(CodewordList().countTrailingInvalid(), -1);
    EXPECT_EQ(rowList({false, true, false}, {1, 1, 1}).countTrailingInvalid(), 0);
    EXPECT_EQ(rowList({false, true, true}, {1, 1, 1}).countTrailingInvalid(), 2);
    // When every row is invalid, all of them count as trailing.
    EXPECT_EQ(rowList({true, true}, {1, 1}).countTrailingInvalid(), 2);
    EXPECT_EQ(rowList({true, false, true}, {1, 1, 1}).countInvalid(), 2);
}

} // namespace
} // namespace scandor
