#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

namespace scandor {

// Character classes beyond ASCII, built once per process (see isSpace) and
// read-only afterwards. Members are read directly.
class CharacterTables {
public:
    using CodePointMap = std::unordered_map<uint32_t, uint32_t>;
    using CodePointSet = std::unordered_set<uint32_t>;

    CharacterTables();
    virtual ~CharacterTables() = default;

    CharacterTables(const CharacterTables&) = delete;
    CharacterTables& operator=(const CharacterTables&) = delete;

    CodePointMap caseMap_;          // capital <-> small, both directions
    CodePointMap digitMap_;         // ASCII digit <-> Arabic-Indic digit, both directions
    CodePointSet upperCaseLetters_;
    CodePointSet arabicIndicDigits_;
    CodePointSet lowerCaseLetters_;
    CodePointSet lineBreaks_;
    CodePointSet punctuation_;
    CodePointSet lettersWithMarkAbove_;

private:
    void addDigitPair(uint32_t asciiDigit, uint32_t arabicIndicDigit);
    void addCasePair(uint32_t capital, uint32_t small);
};

} // namespace scandor
