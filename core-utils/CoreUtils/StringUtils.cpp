/*
 * Byte-level text helpers: C-locale whitespace trimming, splitting on one delimiter, ASCII case
 * mapping, appending numbers, and Latin-1 to UTF-8 conversion.
 */
#include "core-utils/CoreUtils/StringUtils.h"

#include <cstddef>
#include <cstdint>

#include "core-utils/CoreUtils/CharacterTables.h"

namespace scandor {

namespace {

// Bytes arrive as (possibly negative) signed chars, as from the C string
// functions; C-locale rules are done here rather than through <cctype>, whose
// functions are undefined for negative values other than EOF.
int signedByte(char c) { return static_cast<signed char>(c); }

} // namespace

bool isSpace(int character) {
    static const CharacterTables tables;
    // Every value up to 127, negatives included, is decided here. A byte of 0x80 or more passed as
    // a signed char is negative and never counts as space. Only values above 127 are looked up in
    // lineBreaks_.
    if (character <= 127) return character == ' ' || (character >= '\t' && character <= '\r');
    return tables.lineBreaks_.count(static_cast<uint32_t>(character)) != 0;
}

std::string& trimRight(std::string& text) {
    std::size_t end = text.size();
    while (end > 0 && isSpace(signedByte(text[end - 1]))) --end;
    text.erase(end);
    return text;
}

std::string& trimLeft(std::string& text) {
    std::size_t begin = 0;
    while (begin < text.size() && isSpace(signedByte(text[begin]))) ++begin;
    text.erase(0, begin);
    return text;
}

void splitString(boost::string_view text, char delimiter, std::vector<std::string>& parts) {
    parts.clear();
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != delimiter) continue;
        parts.emplace_back(text.data() + start, i - start);
        start = i + 1;
    }
    // Empty fields between delimiters are kept, but a trailing one is not. ",a,,b," gives "", "a",
    // "", "b", and an empty text gives no parts.
    if (start < text.size()) parts.emplace_back(text.data() + start, text.size() - start);
}

std::string toUpper(boost::string_view text) {
    std::string result(text.begin(), text.end());
    for (char& c : result) {
        // Only ASCII letters change; bytes of multi-byte UTF-8 sequences are left untouched.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return result;
}

std::string toLower(boost::string_view text) {
    std::string result(text.begin(), text.end());
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

std::string& appendNumber(std::string& text, int value) { return text += std::to_string(value); }

std::string& appendNumber(std::string& text, unsigned int value) { return text += std::to_string(value); }

// std::to_string formats like "%f", so 1.5 becomes "1.500000".
std::string& appendNumber(std::string& text, double value) { return text += std::to_string(value); }

void appendLatin1(std::string& utf8, unsigned char byte) {
    if (byte < 0x80) {
        utf8.push_back(static_cast<char>(byte));
    } else {
        // Example: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9, so the output bytes are C3
        // A9.
        utf8.push_back(static_cast<char>(0xC0 | (byte >> 6)));
        utf8.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
    }
}

} // namespace scandor
