/*
 * Checks the byte-level string helpers: isSpace, the in-place trims, splitString, ASCII case
 * mapping and appendNumber. Tables pin down edge cases, and two tests walk all 256 byte values.
 * They show that only ASCII whitespace and ASCII letters get special treatment, whatever the
 * signedness of char. Each mutating helper is also checked to return a reference to the very
 * string it was given.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core-utils/CoreUtils/StringUtils.h"

namespace scandor {
namespace {

TEST(IsSpace, Values) {
    struct Case {
        int character;
        bool space;
    } cases[] = {
        {9, true},       {10, true},      {11, true},      {12, true},      {13, true},       {32, true},
        {0x2028, true},  {0x2029, true},  {0, false},      {8, false},      {14, false},      {31, false},
        {'a', false},    {127, false},    {-1, false},     {-96, false},    {-128, false},    {-118, false},
        {0x85, false},   {0xA0, false},   {0x3000, false}, {0x1680, false}, {0x200B, false},  {INT_MIN, false},
        {INT_MAX, false}, {0xFEFF, false},
    };
    // isSpace accepts 9 to 13, 32, 0x2028 and 0x2029, and rejects other Unicode spaces such as
    // 0xA0 or 0x3000, negative values, INT_MIN and INT_MAX.
    for (const Case& c : cases) EXPECT_EQ(isSpace(c.character), c.space) << c.character;
}

TEST(IsSpace, EveryByteAsSignedChar) {
    for (int b = 0; b < 256; ++b) {
        // Sign extension maps bytes 128 to 255 onto -128 to -1, as a plain signed char would pass
        // them; none counts as space.
        const int character = static_cast<signed char>(b);
        const bool expected = b == ' ' || (b >= '\t' && b <= '\r');
        EXPECT_EQ(isSpace(character), expected) << b;
    }
}

// trimRight runs first, so the middle column still has leading whitespace. NUL is not whitespace,
// so "\0a\0" is left as is.
TEST(Trim, RightThenLeft) {
    struct Case {
        std::string text;
        std::string afterRight;
        std::string afterBoth;
    } cases[] = {
        {"\t \r\n\v\f  \n", "", ""},
        {"", "", ""},
        {"abc", "abc", "abc"},
        {"  a b\t\r\n", "  a b", "a b"},
        {"\ta\t", "\ta", "a"},
        {"x\xC2\xA0", "x\xC2\xA0", "x\xC2\xA0"},              // UTF-8 no-break space stays
        {"\xE2\x80\xA8x\xE2\x80\xA8", "\xE2\x80\xA8x\xE2\x80\xA8", "\xE2\x80\xA8x\xE2\x80\xA8"},  // bytes, not U+2028
        {std::string("\0a\0", 3), std::string("\0a\0", 3), std::string("\0a\0", 3)},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        std::string& right = trimRight(text);
        // The trims work in place and return the same string object, not a copy.
        EXPECT_EQ(&right, &text);
        EXPECT_EQ(text, c.afterRight) << '"' << c.text << '"';
        std::string& left = trimLeft(text);
        EXPECT_EQ(&left, &text);
        EXPECT_EQ(text, c.afterBoth) << '"' << c.text << '"';
    }
}

TEST(Trim, LeftAlone) {
    std::string text = " \t a \t ";
    EXPECT_EQ(trimLeft(text), "a \t ");
}

TEST(SplitString, Pieces) {
    using Parts = std::vector<std::string>;
    // A leading delimiter yields an empty piece but a trailing one does not: "," gives one empty
    // piece, ",," gives two and "" gives none.
    struct Case {
        std::string text;
        char delimiter;
        Parts parts;
    } cases[] = {
        {"a,b", ',', {"a", "b"}},
        {"a,,b", ',', {"a", "", "b"}},
        {",a", ',', {"", "a"}},
        {"a,", ',', {"a"}},
        {"a,,", ',', {"a", ""}},
        {",", ',', {""}},
        {",,", ',', {"", ""}},
        {"", ',', {}},
        {"abc", ',', {"abc"}},
        {"DAQ123\nDCSDOE\n", '\n', {"DAQ123", "DCSDOE"}},
        {std::string("a\0b", 3), '\0', {"a", "b"}},
        {"\xC3\xA4x\xC3\xB6", '\xC3', {"", "\xA4x", "\xB6"}},
    };
    for (const Case& c : cases) {
        // Leftover contents show that splitString replaces the vector rather than appending to it.
        Parts parts = {"left", "over"};
        splitString(c.text, c.delimiter, parts);
        EXPECT_EQ(parts, c.parts) << '"' << c.text << '"';
    }
}

TEST(SplitString, StaysInsideTheView) {
    const char buffer[] = "a,b,c,d";
    std::vector<std::string> parts;
    // The view covers only "b,c"; splitting must not run past it into ",d".
    splitString(boost::string_view(buffer + 2, 3), ',', parts);
    EXPECT_EQ(parts, (std::vector<std::string>{"b", "c"}));
    // A default view is empty and clears the earlier result.
    splitString(boost::string_view(), ',', parts);
    EXPECT_TRUE(parts.empty());
}

TEST(CaseMapping, OnlyAsciiLettersChange) {
    const std::string text = "abc XYZ 019 \xC3\xA4\xC3\x9F \xD0\xB4 _-";
    EXPECT_EQ(toUpper(text), "ABC XYZ 019 \xC3\xA4\xC3\x9F \xD0\xB4 _-");
    EXPECT_EQ(toLower(text), "abc xyz 019 \xC3\xA4\xC3\x9F \xD0\xB4 _-");
    EXPECT_EQ(toUpper(""), "");
    // Only the first 3 characters of the view are mapped, giving "abc".
    EXPECT_EQ(toLower(boost::string_view("abCD", 3)), "abc");
}

TEST(CaseMapping, EveryByte) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    const std::string upper = toUpper(all);
    const std::string lower = toLower(all);
    ASSERT_EQ(upper.size(), 256u);
    ASSERT_EQ(lower.size(), 256u);
    for (int b = 0; b < 256; ++b) {
        // Only bytes in 'a'..'z' or 'A'..'Z' move by 32; every other byte, including those above
        // 127, is copied unchanged.
        const int expectedUpper = b >= 'a' && b <= 'z' ? b - 32 : b;
        const int expectedLower = b >= 'A' && b <= 'Z' ? b + 32 : b;
        EXPECT_EQ(static_cast<unsigned char>(upper[b]), expectedUpper) << b;
        EXPECT_EQ(static_cast<unsigned char>(lower[b]), expectedLower) << b;
    }
}

TEST(AppendNumber, Forms) {
    struct Case {
        std::string expected;
        std::string actual;
    };
    // The string is taken by value so each case appends to a fresh copy, and auto lets one lambda
    // cover int, unsigned and double.
    auto append = [](std::string text, auto value) { return appendNumber(text, value); };
    // Doubles come out in the fixed six-decimal form of printf's %f: 1e-9 rounds to 0.000000 and
    // 1e20 prints every integer digit.
    Case cases[] = {
        {"abc-7", append(std::string("abc"), -7)},
        {"0", append(std::string(), 0)},
        {"x-2147483648", append(std::string("x"), INT_MIN)},
        {"2147483647", append(std::string(), INT_MAX)},
        {"4294967295", append(std::string(), 4294967295u)},
        {"n0", append(std::string("n"), 0u)},
        {"0.100000", append(std::string(), 0.1)},
        {"2.000000", append(std::string(), 2.0)},
        {"1.500000", append(std::string(), 1.5)},
        {"-0.500000", append(std::string(), -0.5)},
        {"0.000000", append(std::string(), 1e-9)},
        {"100000000000000000000.000000", append(std::string(), 1e20)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);

    std::string text = "t";
    // Each call appends to the same string and returns it, so text becomes "t", then "1", "2" and
    // "3.000000" in turn.
    EXPECT_EQ(&appendNumber(text, 1), &text);
    EXPECT_EQ(&appendNumber(text, 2u), &text);
    EXPECT_EQ(&appendNumber(text, 3.0), &text);
    EXPECT_EQ(text, "t123.000000");
}

} // namespace
} // namespace scandor
