/*
 * Checks the fixed Unicode tables of CharacterTables directly through its members: the two-way
 * case and digit maps, the letter sets that mirror the case map, and the line-break, punctuation
 * and marked-letter sets. Sizes are pinned first, then each table's contents, with the case map
 * serving as the reference the letter sets are checked against. The fixture builds a fresh
 * instance for each test, so no state carries between tests.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core-utils/CoreUtils/CharacterTables.h"

namespace scandor {
namespace {

class CharacterTablesTest : public ::testing::Test {
protected:
    const CharacterTables tables;
};

TEST_F(CharacterTablesTest, Sizes) {
    EXPECT_EQ(tables.caseMap_.size(), 139u);  // 70 pairs both ways, the sharp s once
    EXPECT_EQ(tables.digitMap_.size(), 20u);
    // Both letter sets hold 70 entries because the sharp s counts in each, leaving 69 true pairs;
    // 69 times 2 plus the sharp s once gives the 139 map entries.
    EXPECT_EQ(tables.upperCaseLetters_.size(), 70u);
    EXPECT_EQ(tables.arabicIndicDigits_.size(), 10u);
    EXPECT_EQ(tables.lowerCaseLetters_.size(), 70u);
    EXPECT_EQ(tables.lineBreaks_.size(), 4u);
    // The 20 ASCII marks plus the two code points 0x2212 and 0x2014 checked below make 22.
    EXPECT_EQ(tables.punctuation_.size(), 22u);
    EXPECT_EQ(tables.lettersWithMarkAbove_.size(), 48u);
    // A cap of 1.0 is the default for std::unordered_map, so these checks pin that the tables keep
    // it.
    EXPECT_EQ(tables.caseMap_.max_load_factor(), 1.0f);
    EXPECT_EQ(tables.lineBreaks_.max_load_factor(), 1.0f);
}

TEST_F(CharacterTablesTest, CasePairsMapBothWays) {
    struct Pair {
        uint32_t capital;
        uint32_t small;
    } pairs[] = {
        {0x00C4, 0x00E4}, {0x00D6, 0x00F6}, {0x0160, 0x0161}, {0x0154, 0x0155}, {0x0410, 0x0430},
        {0x041F, 0x043F}, {0x042F, 0x044F}, {0x0408, 0x0458}, {0x00C0, 0x00E0}, {0x016E, 0x016F},
        {0x0170, 0x0171}, {0x00DD, 0x00FD}, {0x0110, 0x0111},
    };
    // Every pair must map each way, and each member must sit in exactly one of the two letter
    // sets.
    for (const Pair& p : pairs) {
        ASSERT_TRUE(tables.caseMap_.count(p.capital)) << std::hex << p.capital;
        ASSERT_TRUE(tables.caseMap_.count(p.small)) << std::hex << p.small;
        EXPECT_EQ(tables.caseMap_.at(p.capital), p.small) << std::hex << p.capital;
        EXPECT_EQ(tables.caseMap_.at(p.small), p.capital) << std::hex << p.small;
        EXPECT_TRUE(tables.upperCaseLetters_.count(p.capital)) << std::hex << p.capital;
        EXPECT_TRUE(tables.lowerCaseLetters_.count(p.small)) << std::hex << p.small;
        EXPECT_FALSE(tables.lowerCaseLetters_.count(p.capital)) << std::hex << p.capital;
        EXPECT_FALSE(tables.upperCaseLetters_.count(p.small)) << std::hex << p.small;
    }
    // The sharp s is its own pair and the only letter in both sets.
    EXPECT_EQ(tables.caseMap_.at(0x00DF), 0x00DFu);
    EXPECT_TRUE(tables.upperCaseLetters_.count(0x00DF));
    EXPECT_TRUE(tables.lowerCaseLetters_.count(0x00DF));
    // Apart from the sharp s the two letter sets are disjoint.
    for (uint32_t c : tables.upperCaseLetters_) {
        if (c != 0x00DF) {
            EXPECT_FALSE(tables.lowerCaseLetters_.count(c)) << std::hex << c;
        }
    }
    // ASCII letters are the C library's business, not the table's.
    EXPECT_FALSE(tables.caseMap_.count('A'));
    EXPECT_FALSE(tables.caseMap_.count('a'));
}

TEST_F(CharacterTablesTest, DigitsMapBothWays) {
    for (uint32_t n = 0; n < 10; ++n) {
        // ASCII digit n maps to 0x660 + n and back, e.g. '7' (0x37) to 0x667; only the latter is
        // in the Arabic-Indic set.
        EXPECT_EQ(tables.digitMap_.at(0x30 + n), 0x660 + n);
        EXPECT_EQ(tables.digitMap_.at(0x660 + n), 0x30 + n);
        EXPECT_TRUE(tables.arabicIndicDigits_.count(0x660 + n));
        EXPECT_FALSE(tables.arabicIndicDigits_.count(0x30 + n));
    }
}

TEST_F(CharacterTablesTest, LineBreaksAndPunctuation) {
    // Exactly the four code points listed are line breaks; 0x0085, vertical tab and space are not.
    for (uint32_t c : {0x000Au, 0x000Du, 0x2028u, 0x2029u}) EXPECT_TRUE(tables.lineBreaks_.count(c)) << std::hex << c;
    for (uint32_t c : {0x0085u, 0x000Bu, 0x0020u}) EXPECT_FALSE(tables.lineBreaks_.count(c)) << std::hex << c;

    for (char c : std::string("-_/:;?!+*=.,()[]{}<>")) EXPECT_TRUE(tables.punctuation_.count(uint32_t(c))) << c;
    EXPECT_TRUE(tables.punctuation_.count(0x2212));
    EXPECT_TRUE(tables.punctuation_.count(0x2014));
    // ASCII marks outside the set, space included.
    for (char c : std::string("\"#$%&'@\\^`|~ ")) EXPECT_FALSE(tables.punctuation_.count(uint32_t(c))) << c;
}

TEST_F(CharacterTablesTest, LettersWithMarkAbove) {
    // Lower-case i and j carry a mark above; their capitals do not.
    EXPECT_TRUE(tables.lettersWithMarkAbove_.count('i'));
    EXPECT_TRUE(tables.lettersWithMarkAbove_.count('j'));
    EXPECT_FALSE(tables.lettersWithMarkAbove_.count('I'));
    EXPECT_FALSE(tables.lettersWithMarkAbove_.count('J'));
    for (uint32_t c : {0x00C4u, 0x00E4u, 0x0170u, 0x0171u, 0x00CDu, 0x00EDu, 0x017Du, 0x017Eu}) {
        EXPECT_TRUE(tables.lettersWithMarkAbove_.count(c)) << std::hex << c;
    }
    // Case-table letters left out, in both forms.
    for (uint32_t capital : {0x0102u, 0x00CFu, 0x011Au, 0x016Eu, 0x0158u, 0x010Eu, 0x0147u, 0x0164u, 0x00DDu,
                             0x0139u, 0x013Du, 0x0154u, 0x0110u, 0x0410u, 0x0408u}) {
        EXPECT_FALSE(tables.lettersWithMarkAbove_.count(capital)) << std::hex << capital;
        EXPECT_FALSE(tables.lettersWithMarkAbove_.count(tables.caseMap_.at(capital))) << std::hex << capital;
    }
    // The sharp s is not in the set either.
    EXPECT_FALSE(tables.lettersWithMarkAbove_.count(0x00DF));
    // Every marked letter except i and j is a case-table letter.
    for (uint32_t c : tables.lettersWithMarkAbove_) {
        if (c != 'i' && c != 'j') {
            EXPECT_TRUE(tables.caseMap_.count(c)) << std::hex << c;
        }
    }
}

} // namespace
} // namespace scandor
