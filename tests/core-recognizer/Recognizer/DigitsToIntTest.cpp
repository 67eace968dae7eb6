/*
 * Checks digitsToInt, which reads the decimal digits among the first length characters of a field
 * into an int. Non-digits are skipped rather than ending the number, and a NUL ends the field
 * early. A non-positive length or null text gives 0, and long digit runs wrap modulo 2^32.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/DigitsToInt.h"

namespace scandor {
namespace {

TEST(DigitsToInt, ReadsDigitsAndSkipsEverythingElse) {
    struct Case {
        std::string text;
        int length;
        int value;
    } cases[] = {
        {"0A7", 3, 7},
        {"0A7", 2, 0},
        {"1-2", 3, 12},
        {"2019", 4, 2019},
        {"2019", 2, 20},
        {"  ", 2, 0},
        {"", 0, 0},
        {"abc", 3, 0},
        {"02", 2, 2},
        {" 7a", 3, 7},
        {std::string("12\0" "34", 5), 5, 12},  // a NUL ends the field
        {"1234", 0, 0},
        {"1234", -1, 0},
        {"2147483647", 10, INT_MAX},
    };
    // For example "0A7" with length 2 reads only "0A", giving 0, while "1-2" joins its two digits
    // into 12.
    for (const Case& c : cases) {
        EXPECT_EQ(digitsToInt(c.text.data(), c.length), c.value) << '"' << c.text << "\" length " << c.length;
    }
}

TEST(DigitsToInt, LongDigitRunsWrapModulo2To32) {
    struct Case {
        std::string text;
        int value;
    } cases[] = {
        {"2147483648", INT_MIN},
        {"4294967295", -1},
        {"4294967296", 0},
        {"99999999999", 1215752191},
        {std::string(1000, '9'), -1},  // 10^1000 is a multiple of 2^32
    };
    // 99999999999 minus 23 * 2^32 is 1215752191, which fits in an int and comes back as is.
    for (const Case& c : cases) {
        EXPECT_EQ(digitsToInt(c.text.data(), static_cast<int>(c.text.size())), c.value) << c.text.substr(0, 20);
    }
}

TEST(DigitsToInt, NullTextGivesZero) {
    EXPECT_EQ(digitsToInt(nullptr, 0), 0);
    EXPECT_EQ(digitsToInt(nullptr, 4), 0);
}

} // namespace
} // namespace scandor
