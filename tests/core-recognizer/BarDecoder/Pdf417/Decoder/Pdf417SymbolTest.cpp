// Row indicator reading, data column reading with its row repairs, and the
// count of rows read, on segment samples of drawn symbol characters.

#include <gtest/gtest.h>

#include <vector>

#include "core-recognizer/BarDecoder/Pdf417/Decoder/Pdf417Symbol.h"
#include "core-utils/CoreUtils/ErrorStatus.h"
#include "support/Pdf417Geometry.h"

namespace scandor {
namespace {

using Samples = std::vector<std::vector<uint8_t>>;

// One row as a column crossing meets it: the codeword value, its cluster (0, 3 or 6 in every case
// here), and how many consecutive segments repeat that codeword, which is the support the row
// gets.
struct RowRead {
    int32_t value;
    int32_t cluster;
    int segments;
};

// The segments of a column crossing the given rows, top to bottom. Two rows
// of one cluster in a row are kept apart by one stray segment, which
// assignRows drops.
Samples columnSamples(const std::vector<RowRead>& rows) {
    Samples samples;
    for (size_t i = 0; i < rows.size(); ++i) {
        // For example two cluster-6 rows get one value-0 segment of cluster (6 + 3) % 9 = 0
        // between them; the first row never gets one.
        if (i > 0 && rows[i].cluster == rows[i - 1].cluster) {
            samples.push_back(test::codewordSamples(0, (rows[i].cluster + 3) % 9));
        }
        // A row of 5 adds five identical sample vectors, so the reader sees five readings of one
        // codeword.
        for (int k = 0; k < rows[i].segments; ++k) samples.push_back(test::codewordSamples(rows[i].value, rows[i].cluster));
    }
    return samples;
}

// The segments of a character with the given element widths (any pattern,
// codeword or not), at 3 px per module.
std::vector<uint8_t> widthSamples(const std::vector<int>& widths) {
    // Six light pixels lead in, then the elements alternate from a dark one; the widths {1, 1, 1,
    // 1, 1, 1, 6, 5} sum to 17 modules, giving 6 + 51 + 3 + 4 = 64 samples.
    std::vector<uint8_t> samples(6, 255);
    for (size_t j = 0; j < widths.size(); ++j) samples.insert(samples.end(), 3 * widths[j], j % 2 == 0 ? 0 : 255);
    samples.insert(samples.end(), 3, 0);
    samples.insert(samples.end(), 4, 255);
    return samples;
}

// The pair with the larger second member wins, an earlier pair keeps a tie ((2, 4) over (5, 4)),
// and an empty list gives (-1, -1).
TEST(Pdf417SymbolTest, BestVotedValue) {
    EXPECT_EQ(bestVotedValue({}), std::make_pair(-1, -1));
    EXPECT_EQ(bestVotedValue({{2, 4}, {5, 4}}), std::make_pair(2, 4));
    EXPECT_EQ(bestVotedValue({{2, 4}, {5, 5}, {7, 1}}), std::make_pair(5, 5));
}

// The left values follow the row indicator rule: cluster 0 carries (rows - 1) / 3 = 3, cluster 3
// carries level * 3 + (rows - 1) % 3 = 6, cluster 6 carries columns - 1 = 3, each plus 30 per row
// triple (3, 33, 63, 93).
TEST(Pdf417SymbolTest, ReadsRowIndicators) {
    // A symbol of 10 rows, 4 data columns and level 2.
    const std::vector<RowRead> left = {{3, 0, 3},  {6, 3, 3},  {3, 6, 3},  {33, 0, 3}, {36, 3, 3},
                                       {33, 6, 3}, {63, 0, 3}, {66, 3, 3}, {63, 6, 3}, {93, 0, 3}};
    // On the right the quantities rotate: cluster 0 carries columns - 1, cluster 3 carries (rows -
    // 1) / 3 and cluster 6 carries level * 3 + (rows - 1) % 3, so the values of the second and
    // third rows of each triple swap against the left list.
    const std::vector<RowRead> right = {{3, 0, 3},  {3, 3, 3},  {6, 6, 3},  {33, 0, 3}, {33, 3, 3},
                                        {36, 6, 3}, {63, 0, 3}, {63, 3, 3}, {66, 6, 3}, {93, 0, 3}};
    struct Case {
        const char* name;
        std::vector<RowRead> rows;
        bool leftIndicator;
        int32_t columns, rowCount, level;
    };
    // Left values read as right: cluster 0 value 3 gives 4 columns, cluster 3 value 6 gives (rows
    // - 1) / 3 = 6, cluster 6 value 3 gives level 1 with remainder 0, so rows = 6 * 3 + 0 + 1 =
    // 19.
    const Case cases[] = {
        {"left", left, true, 4, 10, 2},
        {"right", right, false, 4, 10, 2},
        // The same values on the other side mean other quantities.
        {"left read as right", left, false, 4, 19, 1},
    };
    for (const Case& c : cases) {
        Pdf417Symbol symbol;
        // The corrections go on the symbol's own sampler before the read; the inner loop expects
        // every column sampler made for the columns to carry the same values.
        symbol.sampler_.barCorrection_ = 0.125f;
        symbol.sampler_.spaceCorrection_ = -0.125f;
        int status = -1;
        EXPECT_EQ(symbol.readRowIndicatorColumn(columnSamples(c.rows), c.leftIndicator, false, status), c.columns)
            << c.name;
        EXPECT_EQ(status, STATUS_SUCCESS) << c.name;
        EXPECT_EQ(symbol.columns_, c.columns) << c.name;
        EXPECT_EQ(symbol.rows_, c.rowCount) << c.name;
        EXPECT_EQ(symbol.ecLevel_, c.level) << c.name;
        EXPECT_FALSE(symbol.reversed_) << c.name;
        EXPECT_EQ(symbol.indicatorRows_.records_.size(), 10u) << c.name;
        ASSERT_EQ(symbol.codewordColumns_.size(), static_cast<size_t>(c.columns)) << c.name;
        ASSERT_EQ(symbol.columnSamplers_.size(), static_cast<size_t>(c.columns)) << c.name;
        for (const CodewordSampler& sampler : symbol.columnSamplers_) {
            EXPECT_EQ(sampler.barCorrection_, 0.125f);
            EXPECT_EQ(sampler.spaceCorrection_, -0.125f);
        }
    }
}

// The order in which clusters are read decides reversed_: steps 0 to 3 to 6 to 0 mean top first,
// steps 6 to 3 to 0 mean bottom first.
TEST(Pdf417SymbolTest, RowIndicatorDirection) {
    struct Case {
        std::vector<int32_t> clusters;
        bool reversed;
    };
    const Case cases[] = {
        {{6, 3, 0, 6, 3}, true},
        {{0, 3, 6, 0}, false},
        {{0, 6}, true}, // one step each way counts as bottom first
    };
    for (const Case& c : cases) {
        std::vector<RowRead> rows;
        // Each row gets the values of the first row triple of the left indicator above (3, 6, 3 by
        // cluster), so only the cluster order differs between cases.
        for (int32_t cluster : c.clusters) rows.push_back({cluster == 3 ? 6 : 3, cluster, 3});
        Pdf417Symbol symbol;
        int status = -1;
        symbol.readRowIndicatorColumn(columnSamples(rows), true, false, status);
        EXPECT_EQ(symbol.reversed_, c.reversed);
    }
    // No codeword at all: no steps either way, and the reading fails.
    Pdf417Symbol symbol;
    int status = -1;
    const std::vector<uint8_t> notACodeword = widthSamples({1, 1, 1, 1, 1, 1, 6, 5});
    // Six copies of one 17-module width pattern that is no codeword.
    EXPECT_EQ(symbol.readRowIndicatorColumn(Samples(6, notACodeword), true, false, status), -1);
    EXPECT_EQ(status, ERROR_STATUS_FAIL);
    // With zero steps each way the result is still bottom first, as with the {0, 6} case.
    EXPECT_TRUE(symbol.reversed_);
}

TEST(Pdf417SymbolTest, RowIndicatorFailures) {
    struct Case {
        const char* name;
        std::vector<RowRead> rows;
        int32_t rowsAfter, columnsAfter, levelAfter;
    };
    // Worked values: level 9 comes from cluster 3 value 27 (27 / 3 = 9, remainder 0) and 10 rows
    // from cluster 0 value 3; one row comes from cluster 0 value 0 and cluster 3 value 6, so (rows
    // - 1) / 3 = 0 with remainder 0; two rows come from value 7, level 2 with remainder 1. Each of
    // these is stored and then rejected; in the twelve-row case only the second row is in cluster
    // 3.
    const Case cases[] = {
        {"no rows", {}, -1, -1, -1},
        {"twelve rows, one level vote",
         {{3, 0, 3}, {6, 3, 3}, {3, 6, 3}, {33, 0, 3}, {3, 6, 3}, {33, 0, 3}, {3, 6, 3}, {33, 0, 3}, {3, 6, 3},
          {33, 0, 3}, {3, 6, 3}, {33, 0, 3}},
         -1, -1, -1},
        {"no level cluster", {{3, 0, 3}, {3, 6, 3}, {33, 0, 3}}, -1, -1, -1},
        // Rejected values stay in the symbol.
        {"level 9", {{3, 0, 3}, {27, 3, 3}, {3, 6, 3}}, 10, 4, 9},
        {"one row", {{0, 0, 3}, {6, 3, 3}, {3, 6, 3}}, 1, 4, 2},
        {"two rows", {{0, 0, 3}, {7, 3, 3}, {3, 6, 3}}, 2, 4, 2},
    };
    for (const Case& c : cases) {
        Pdf417Symbol symbol;
        int status = -1;
        EXPECT_EQ(symbol.readRowIndicatorColumn(columnSamples(c.rows), true, false, status), -1) << c.name;
        EXPECT_EQ(status, ERROR_STATUS_FAIL) << c.name;
        EXPECT_EQ(symbol.rows_, c.rowsAfter) << c.name;
        EXPECT_EQ(symbol.columns_, c.columnsAfter) << c.name;
        EXPECT_EQ(symbol.ecLevel_, c.levelAfter) << c.name;
        // A failed indicator read allocates no data columns.
        EXPECT_TRUE(symbol.codewordColumns_.empty()) << c.name;
    }
}

// A bare symbol with the given row count, one data column and level 0; rows_ and columns_ are set
// before sizeColumns, after which codewordColumns_ and columnSamplers_ hold one entry each, as
// later checks rely on.
Pdf417Symbol dataSymbol(int32_t rows, bool reversed) {
    Pdf417Symbol symbol;
    symbol.rows_ = rows;
    symbol.columns_ = 1;
    symbol.ecLevel_ = 0;
    symbol.reversed_ = reversed;
    symbol.sizeColumns();
    return symbol;
}

TEST(Pdf417SymbolTest, ReadDataColumnRepairsTheRowSequence) {
    // X matches the value an invalid record carries; the loop below checks that invalid_ is set
    // exactly when value_ is -1.
    const int32_t X = -1; // an invalid row
    struct Case {
        const char* name;
        int32_t rows;
        std::vector<RowRead> read;
        std::vector<int32_t> expected;
        int status;
        bool reversed = false;
    };
    // A row's cluster fixes its index modulo 3 (clusters 0, 3, 6 for indices 0, 1, 2): rows 30 and
    // 31 of cluster 6 put 31 at index 5, three below 30, with two invalid rows between; a leading
    // cluster-3 row lands at index 1 and a cluster-6 one at index 2. Rows of support 2 beside rows
    // of 5 or more are dropped.
    const Case cases[] = {
        {"complete", 3, {{10, 0, 5}, {20, 3, 5}, {30, 6, 5}}, {10, 20, 30}, 0},
        {"two different rows of one cluster are three apart",
         6,
         {{10, 0, 5}, {20, 3, 5}, {30, 6, 5}, {31, 6, 5}},
         {10, 20, 30, X, X, 31},
         0},
        {"one row missing before the last", 3, {{10, 0, 5}, {30, 6, 5}}, {10, X, 30}, 0},
        {"one row missing in the middle", 4, {{10, 0, 5}, {30, 6, 5}, {40, 0, 5}}, {10, X, 30, 40}, 0},
        {"leading cluster-3 row", 5, {{20, 3, 5}, {30, 6, 5}, {40, 0, 5}, {50, 3, 4}}, {X, 20, 30, 40, 50}, 0},
        {"leading cluster-6 row", 5, {{30, 6, 5}, {40, 0, 5}, {50, 3, 4}}, {X, X, 30, 40, 50}, 0},
        {"weak leading row", 3, {{20, 3, 2}, {10, 0, 5}, {20, 3, 5}, {30, 6, 5}}, {10, 20, 30}, 0},
        // Supports beyond 8 bits still compare as they are.
        {"weak leading row of a large symbol", 3, {{20, 3, 300}, {10, 0, 301}, {20, 3, 301}, {30, 6, 301}},
         {10, 20, 30}, 0},
        {"two rows missing at the bottom",
         9,
         {{1, 0, 5}, {2, 3, 5}, {3, 6, 5}, {4, 0, 5}, {5, 3, 5}, {6, 6, 5}, {7, 0, 5}},
         {1, 2, 3, 4, 5, 6, 7, X, X},
         0},
        {"weak stray row between neighbours",
         4,
         {{10, 0, 5}, {99, 6, 2}, {20, 3, 5}, {30, 6, 5}, {40, 0, 5}},
         {10, 20, 30, 40},
         0},
        {"weak second reading of a row", 3, {{10, 0, 5}, {20, 3, 8}, {21, 3, 2}, {30, 6, 5}}, {10, 20, 30}, 0},
        {"bottom row first", 3, {{30, 6, 5}, {20, 3, 5}, {10, 0, 5}}, {10, 20, 30}, 0, true},
        {"too short", 5, {{10, 0, 5}, {20, 3, 5}}, {10, 20}, ERROR_STATUS_FAIL},
        {"one row", 3, {{10, 0, 5}}, {10}, ERROR_STATUS_FAIL},
    };
    for (const Case& c : cases) {
        Pdf417Symbol symbol = dataSymbol(c.rows, c.reversed);
        int status = -1;
        symbol.readDataColumn(columnSamples(c.read), 0, false, status);
        EXPECT_EQ(status, c.status) << c.name;
        std::vector<int32_t> got;
        for (const CodewordRecord& r : symbol.codewordColumns_[0].records_) {
            got.push_back(r.value_);
            EXPECT_EQ(r.invalid_, r.value_ == -1) << c.name;
        }
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST(Pdf417SymbolTest, ReadDataColumnWithoutReadableRows) {
    const std::vector<uint8_t> notACodeword = widthSamples({1, 1, 1, 1, 1, 1, 6, 5});
    // Sixty light pixels: no bars at all.
    const std::vector<uint8_t> blank(60, 255);
    struct Case {
        const char* name;
        Samples samples;
    };
    // Unreadable rows only: after their runs shrink to one invalid row, the
    // leading-row removal empties the list.
    Samples invalidRows(5, notACodeword);
    // One readable single-segment codeword between two runs of five unreadable ones still leaves
    // the read failing.
    invalidRows.push_back(test::codewordSamples(5, 3));
    invalidRows.insert(invalidRows.end(), 5, notACodeword);
    const Case cases[] = {
        {"blank", Samples(20, blank)},
        {"invalid rows", invalidRows},
    };
    for (const Case& c : cases) {
        Pdf417Symbol symbol = dataSymbol(3, false);
        int status = -1;
        symbol.readDataColumn(c.samples, 0, false, status);
        EXPECT_EQ(status, ERROR_STATUS_FAIL) << c.name;
    }

    // No samples: nothing happens. A column beyond the symbol fails.
    Pdf417Symbol symbol = dataSymbol(3, false);
    // A sentinel shows that an empty sample list leaves status untouched.
    int status = 12345;
    symbol.readDataColumn({}, 0, false, status);
    EXPECT_EQ(status, 12345);
    // Index 1 lies beyond the single column, so the read fails and column 0 keeps no records.
    symbol.readDataColumn(columnSamples({{10, 0, 5}, {20, 3, 5}, {30, 6, 5}}), 1, false, status);
    EXPECT_EQ(status, ERROR_STATUS_FAIL);
    ASSERT_EQ(symbol.codewordColumns_.size(), 1u);
    EXPECT_TRUE(symbol.codewordColumns_[0].records_.empty());
}

// length default records, the last trailing of them marked invalid; trailing must not exceed
// length.
CodewordList listWithTrailingInvalid(size_t length, size_t trailing) {
    CodewordList list;
    list.records_.resize(length);
    for (size_t i = length - trailing; i < length; ++i) list.records_[i].markInvalid();
    return list;
}

TEST(Pdf417SymbolTest, CountReadRows) {
    Pdf417Symbol symbol;
    symbol.rows_ = 10;
    EXPECT_EQ(symbol.countReadRows(), -1); // no columns
    symbol.codewordColumns_ = {listWithTrailingInvalid(10, 2), listWithTrailingInvalid(10, 1),
                               listWithTrailingInvalid(10, 3)};
    // The count is the last row any column read: 10 - 1 = 9 from the column with one trailing
    // invalid record, not the fewer rows of the others.
    EXPECT_EQ(symbol.countReadRows(), 9);
    symbol.codewordColumns_[1] = listWithTrailingInvalid(9, 1);
    EXPECT_EQ(symbol.countReadRows(), -1); // unequal lengths
    symbol.codewordColumns_ = {listWithTrailingInvalid(11, 0)};
    EXPECT_EQ(symbol.countReadRows(), -1); // longer than the symbol
    symbol.codewordColumns_ = {CodewordList()};
    EXPECT_EQ(symbol.countReadRows(), -1); // empty
    symbol.codewordColumns_ = {listWithTrailingInvalid(4, 4), listWithTrailingInvalid(4, 0)};
    // The first column has no valid record, yet the second reads all four rows, so 4.
    EXPECT_EQ(symbol.countReadRows(), 4);
}

// The rows the row indicators show, by the row numbers their codewords
// carry (3 x value / 30 + cluster / 3). A lone number, not beside the next or
// previous row's, is a misread (a stroke across the indicators gave one of
// row 76 in a 23-row symbol) and must not stretch the range.
TEST(Pdf417SymbolTest, IndicatorRowRange) {
    // A negative value stands for an unread row, whose record is marked invalid.
    auto indicatorRows = [](const std::vector<std::pair<int32_t, int32_t>>& read) {
        Pdf417Symbol symbol;
        for (const auto& [value, cluster] : read) {
            CodewordRecord r;
            r.value_ = value;
            r.cluster_ = cluster;
            if (value < 0) r.markInvalid();
            symbol.indicatorRows_.records_.push_back(r);
        }
        return symbol;
    };
    struct Case {
        const char* name;
        std::vector<std::pair<int32_t, int32_t>> read; // value, cluster per indicator row
        bool any;
        int32_t lowest, highest;
    };
    // Worked rows: 8 in cluster 3 is 3 * 0 + 1 = 1; in the misread case 49 and 67 give rows 4 and
    // 7, 775 gives 76 and 182 gives 18, none beside a neighbour's, while 193, 212 and 217 give 20,
    // 21 and 22, which run on, so the range is 20 to 22.
    const Case cases[] = {
        {"rows 0 to 5", {{3, 0}, {8, 3}, {2, 6}, {33, 0}, {38, 3}, {32, 6}}, true, 0, 5},
        {"top triple cut off", {{42, 3}, {42, 6}, {61, 0}, {72, 3}}, true, 4, 7},
        {"a lone misread", {{49, 3}, {67, 3}, {775, 3}, {-1, -1}, {182, 0}, {193, 6}, {212, 0}, {217, 3}}, true, 20, 22},
        {"unread rows between", {{31, 0}, {-1, -1}, {42, 6}, {61, 0}}, true, 5, 6},
        {"nothing beside anything", {{31, 0}, {-1, -1}, {61, 0}}, false, 0, 0},
        {"nothing read", {}, false, 0, 0},
    };
    for (const Case& c : cases) {
        const Pdf417Symbol symbol = indicatorRows(c.read);
        int32_t lowest = 0, highest = 0;
        // lowest and highest are only compared when a range is reported.
        ASSERT_EQ(symbol.indicatorRowRange(lowest, highest), c.any) << c.name;
        if (!c.any) continue;
        EXPECT_EQ(lowest, c.lowest) << c.name;
        EXPECT_EQ(highest, c.highest) << c.name;
    }
}

// reset clears geometry and records, yet, as checked below, keeps the column sampler sizeColumns
// made, the main sampler's correction and the reading direction.
TEST(Pdf417SymbolTest, ResetKeepsSamplersAndDirection) {
    Pdf417Symbol symbol = dataSymbol(3, true);
    symbol.sampler_.barCorrection_ = 0.5f;
    symbol.indicatorRows_.records_.resize(3);
    symbol.codewordColumns_[0].records_.resize(3);
    symbol.reset();
    EXPECT_EQ(symbol.rows_, -1);
    EXPECT_EQ(symbol.columns_, -1);
    EXPECT_EQ(symbol.ecLevel_, -1);
    EXPECT_TRUE(symbol.indicatorRows_.records_.empty());
    EXPECT_TRUE(symbol.codewordColumns_.empty());
    EXPECT_EQ(symbol.columnSamplers_.size(), 1u);
    EXPECT_EQ(symbol.sampler_.barCorrection_, 0.5f);
    EXPECT_TRUE(symbol.reversed_);
}

} // namespace
} // namespace scandor
