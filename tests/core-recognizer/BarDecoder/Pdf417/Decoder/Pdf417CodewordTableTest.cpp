/*
 * Checks the PDF417 codeword table twice over. First it parses the project's tab-separated source
 * file and verifies that each row's widths, modules and cluster agree and that no pattern or value
 * repeats. Then it checks that Pdf417CodewordTable's generated entries are strictly sorted by
 * pattern and that find maps each file row's 17-bit pattern to the row's value and cluster. An
 * exhaustive walk over every 17-module, eight-element character confirms that only patterns whose
 * cluster is 0, 3 or 6 are found, and that exactly 2787 are. Hand-picked non-codewords must give
 * -1.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core-recognizer/BarDecoder/Pdf417/Decoder/Pdf417CodewordTable.h"

namespace scandor {
namespace {

// The standard's table as the project keeps it; the build generates the
// searchable table from the same file.
const std::string kTablePath =
    (std::filesystem::path(SCANDOR_TEST_DATA_DIR).parent_path().parent_path() /
     "core-recognizer/BarDecoder/Pdf417/data/pdf417-codewords.tsv")
        .string();

// One file row: cluster, codeword value, the 17 modules as '1'/'0' text, and eight width digits.
struct Row {
    int cluster;
    int value;
    std::string modules;
    std::string widths;
};

// Skips empty lines, '#' comments and the header. A row that fails to parse is reported but still
// appended.
std::vector<Row> readRows() {
    std::ifstream file(kTablePath);
    EXPECT_TRUE(file) << kTablePath;
    std::vector<Row> rows;
    std::string line;
    while (std::getline(file, line)) {
        // rfind with position 0 tests only for the "cluster" prefix.
        if (line.empty() || line[0] == '#' || line.rfind("cluster", 0) == 0) continue;
        std::istringstream in(line);
        Row r;
        in >> r.cluster >> r.value >> r.modules >> r.widths;
        EXPECT_TRUE(in) << line;
        rows.push_back(r);
    }
    return rows;
}

// Packs modules first-to-last from the high bit down, so "101" gives 5; 17 modules use the low 17
// bits.
uint32_t patternOf(const std::string& modules) {
    uint32_t p = 0;
    for (char m : modules) p = (p << 1) | (m == '1' ? 1u : 0u);
    return p;
}

// Alternating bar widths mod 9, with +9 lifting C++'s negative remainder. Bars 1, 3, 1, 1 give -2,
// which becomes 7.
int clusterOf(const std::array<int, 8>& w) {
    return ((w[0] - w[2] + w[4] - w[6]) % 9 + 9) % 9;
}

TEST(Pdf417CodewordTableTest, StandardTableIsWellFormed) {
    std::vector<Row> rows = readRows();
    // 2787 = 3 * 929: each of three clusters holds values 0..928, as checked below.
    ASSERT_EQ(rows.size(), 2787u);

    std::set<std::string> patterns;
    std::map<int, std::set<int>> valuesPerCluster;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.modules);
        ASSERT_EQ(r.modules.size(), 17u);
        ASSERT_EQ(r.widths.size(), 8u);
        std::array<int, 8> w{};
        std::string expanded;
        for (size_t i = 0; i < 8; ++i) {
            w[i] = r.widths[i] - '0';
            ASSERT_GE(w[i], 1);
            ASSERT_LE(w[i], 6);
            // Even indices are bars ('1') and odd ones spaces, so the expansion must reproduce the
            // modules string.
            expanded.append(static_cast<size_t>(w[i]), i % 2 == 0 ? '1' : '0');
        }
        EXPECT_EQ(expanded, r.modules); // bar first, 17 modules
        EXPECT_EQ(clusterOf(w), r.cluster);
        // set::insert reports false in .second for a repeat.
        EXPECT_TRUE(patterns.insert(r.modules).second) << "duplicate pattern";
        EXPECT_TRUE(valuesPerCluster[r.cluster].insert(r.value).second) << "duplicate value";
    }
    EXPECT_EQ(patterns.size(), 2787u);
    ASSERT_EQ(valuesPerCluster.size(), 3u);
    for (int cluster : {0, 3, 6}) {
        const std::set<int>& values = valuesPerCluster[cluster];
        EXPECT_EQ(values.size(), 929u) << cluster;
        EXPECT_EQ(*values.begin(), 0);
        EXPECT_EQ(*values.rbegin(), 928);
    }
}

TEST(Pdf417CodewordTableTest, GeneratedTableMatchesStandardTable) {
    const Pdf417CodewordTable::Entry* entries = Pdf417CodewordTable::entries();
    // Strictly ascending, which also rules out duplicate patterns.
    for (size_t i = 1; i < Pdf417CodewordTable::kSize; ++i) {
        ASSERT_LT(entries[i - 1].pattern, entries[i].pattern) << i;
    }
    std::vector<Row> rows = readRows();
    ASSERT_EQ(rows.size(), Pdf417CodewordTable::kSize);
    for (const Row& r : rows) {
        // Preset to -9 so the check proves that find wrote the cluster.
        int32_t cluster = -9;
        EXPECT_EQ(Pdf417CodewordTable::find(patternOf(r.modules), &cluster), r.value) << r.modules;
        EXPECT_EQ(cluster, r.cluster) << r.modules;
    }
}

TEST(Pdf417CodewordTableTest, PatternsOfOtherClustersAreNotCodewords) {
    // Every 17-module character of eight elements 1..6 wide: a cluster other
    // than 0, 3, 6 is never found; found patterns report their own cluster.
    int others = 0, found = 0;
    std::array<int, 8> w{};
    // Recursively fills w with widths 1..6. left counts the modules still to place, and only sums
    // of exactly 17 are tested.
    std::function<void(size_t, int)> visit = [&](size_t i, int left) {
        if (i == 8) {
            if (left != 0) return;
            std::string modules;
            for (size_t k = 0; k < 8; ++k) modules.append(static_cast<size_t>(w[k]), k % 2 == 0 ? '1' : '0');
            int32_t cluster = -9;
            int32_t value = Pdf417CodewordTable::find(patternOf(modules), &cluster);
            int k = clusterOf(w);
            // Clusters other than 0, 3 and 6 must never match. A 0/3/6 pattern may still be no
            // codeword, so only hits are counted.
            if (k % 3 != 0) {
                ++others;
                EXPECT_EQ(value, -1) << modules;
                EXPECT_EQ(cluster, -1) << modules;
            } else if (value >= 0) {
                ++found;
                EXPECT_EQ(cluster, k) << modules;
            }
            return;
        }
        // Stopping at left prunes widths that would overrun 17 modules.
        for (int width = 1; width <= 6 && width <= left; ++width) {
            w[i] = width;
            visit(i + 1, left - width);
        }
    };
    visit(0, 17);
    EXPECT_GT(others, 0);
    // Each width sequence gives a distinct pattern, so 2787 hits means every table entry is
    // reachable.
    EXPECT_EQ(found, 2787);
}

TEST(Pdf417CodewordTableTest, NonCodewordPatterns) {
    int32_t cluster = 0;
    // Pattern 0 also reports cluster -1.
    EXPECT_EQ(Pdf417CodewordTable::find(0, &cluster), -1);
    EXPECT_EQ(cluster, -1);
    // All 17 bits set, and below it a value with bits above the 17th; these calls pass no cluster
    // pointer.
    EXPECT_EQ(Pdf417CodewordTable::find(0x1FFFF), -1);
    // Its first bar is eight modules wide, outside the 1..6 widths of any codeword.
    EXPECT_EQ(Pdf417CodewordTable::find(patternOf("11111111010101000")), -1); // start pattern
    EXPECT_EQ(Pdf417CodewordTable::find(0xFFFFFFFFu), -1);
}

} // namespace
} // namespace scandor
