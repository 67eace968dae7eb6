/*
 * Fills the tables once from constant lists. addCasePair and addDigitPair write each pair into the
 * map in both directions and into the matching sets, while the remaining sets take their code
 * points directly. A key met twice keeps its last mapping, so list order matters only where a code
 * point repeats.
 */
#include "core-utils/CoreUtils/CharacterTables.h"

namespace scandor {

namespace {

struct CasePair {
    uint32_t capital;
    uint32_t small;
};

// The sharp s has no capital of its own here: it maps to itself.
constexpr CasePair kLatinPairs[] = {
    {0x00C4, 0x00E4}, {0x00D6, 0x00F6}, {0x00DC, 0x00FC}, {0x00DF, 0x00DF}, {0x0160, 0x0161}, {0x0106, 0x0107},
    {0x010C, 0x010D}, {0x017D, 0x017E}, {0x0110, 0x0111}, {0x0158, 0x0159}, {0x010E, 0x010F}, {0x0147, 0x0148},
    {0x0164, 0x0165}, {0x00DD, 0x00FD}, {0x0139, 0x013A}, {0x013D, 0x013E}, {0x0154, 0x0155},
};

// Added after the range and the single pair in the constructor; none of these repeats a code point
// from kLatinPairs or from those additions.
constexpr CasePair kMoreLatinPairs[] = {
    {0x00C0, 0x00E0}, {0x00C1, 0x00E1}, {0x00C2, 0x00E2}, {0x0102, 0x0103}, {0x00CB, 0x00EB},
    {0x00C9, 0x00E9}, {0x00C8, 0x00E8}, {0x011A, 0x011B}, {0x00CA, 0x00EA}, {0x00CD, 0x00ED},
    {0x00CF, 0x00EF}, {0x00D2, 0x00F2}, {0x00D3, 0x00F3}, {0x00D4, 0x00F4}, {0x0150, 0x0151},
    {0x00D9, 0x00F9}, {0x00DA, 0x00FA}, {0x00DB, 0x00FB}, {0x0170, 0x0171}, {0x016E, 0x016F},
};

constexpr uint32_t kLineBreaks[] = {0x000A, 0x000D, 0x2028, 0x2029};

constexpr uint32_t kPunctuation[] = {
    0x002D, 0x005F, 0x2212, 0x002F, 0x003A, 0x003B, 0x003F, 0x0021, 0x002B, 0x002A, 0x003D,
    0x002E, 0x002C, 0x0028, 0x0029, 0x005B, 0x005D, 0x007B, 0x007D, 0x2014, 0x003C, 0x003E,
};

// Letters whose mark (dot, umlaut, accent, caron...) sits above the x-height.
constexpr CasePair kMarkedAbovePairs[] = {
    {0x00C4, 0x00E4}, {0x00D6, 0x00F6}, {0x00DC, 0x00FC}, {0x010C, 0x010D}, {0x0106, 0x0107}, {0x0160, 0x0161},
    {0x017D, 0x017E}, {0x00C0, 0x00E0}, {0x00C1, 0x00E1}, {0x00C2, 0x00E2}, {0x00CB, 0x00EB}, {0x00C9, 0x00E9},
    {0x00C8, 0x00E8}, {0x00CA, 0x00EA}, {0x00D2, 0x00F2}, {0x00D3, 0x00F3}, {0x00D4, 0x00F4}, {0x00D9, 0x00F9},
    {0x00DA, 0x00FA}, {0x00DB, 0x00FB}, {0x0170, 0x0171}, {0x0150, 0x0151}, {0x00CD, 0x00ED},
};

} // namespace

CharacterTables::CharacterTables() {
    // Ten pairs, n = 0 to 9: 0x0030 + n with 0x0660 + n, for example 0x0035 with 0x0665.
    for (uint32_t n = 0; n < 10; ++n) addDigitPair(0x0030 + n, 0x0660 + n);

    // A pair with equal members maps to itself and lands in both the upper-case and lower-case
    // sets.
    for (const CasePair& pair : kLatinPairs) addCasePair(pair.capital, pair.small);
    // 32 pairs, from 0x0410 with 0x0430 up to 0x042F with 0x044F.
    for (uint32_t capital = 0x0410; capital <= 0x042F; ++capital) addCasePair(capital, capital + 0x20);
    addCasePair(0x0408, 0x0458);
    for (const CasePair& pair : kMoreLatinPairs) addCasePair(pair.capital, pair.small);

    for (uint32_t c : kLineBreaks) lineBreaks_.insert(c);
    for (uint32_t c : kPunctuation) punctuation_.insert(c);
    // Two code points without case partners, added on their own.
    lettersWithMarkAbove_.insert(0x0069);
    lettersWithMarkAbove_.insert(0x006A);
    for (const CasePair& pair : kMarkedAbovePairs) {
        lettersWithMarkAbove_.insert(pair.capital);
        lettersWithMarkAbove_.insert(pair.small);
    }
}

void CharacterTables::addDigitPair(uint32_t asciiDigit, uint32_t arabicIndicDigit) {
    digitMap_[asciiDigit] = arabicIndicDigit;
    // Only the second member goes into arabicIndicDigits_; the first is only a map key.
    digitMap_[arabicIndicDigit] = asciiDigit;
    arabicIndicDigits_.insert(arabicIndicDigit);
}

void CharacterTables::addCasePair(uint32_t capital, uint32_t small) {
    caseMap_[capital] = small;
    // The sets record the role given in the pair, not any case property looked up elsewhere.
    caseMap_[small] = capital;
    upperCaseLetters_.insert(capital);
    lowerCaseLetters_.insert(small);
}

} // namespace scandor
