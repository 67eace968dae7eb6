/*
 * Checks code39FullAscii against a table of inputs. Plain Code 39 text passes through unchanged,
 * and each shift sign (+, $, % or /) joined with a partner it accepts becomes one character. A
 * shift with no partner, or with one it cannot take, makes the whole result empty.
 */
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/ZXing/Code39FullAscii.h"

#include <string>

#include <gtest/gtest.h>

namespace scandor {
namespace {

TEST(Code39FullAscii, ShiftPairs) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"", ""},
        {"PLAIN TEXT-42.", "PLAIN TEXT-42."},
        {"+H+E+L+L+O", "hello"},
        {"$A$Z", "\x01\x1A"},
        {"%A%E", "\x1B\x1F"},
        {"%F%J", ";?"},
        {"%K%O", "[_"},
        {"%P%T", "{\x7F"},
        {std::string("%U"), std::string(1, '\0')},
        {"X%UY", std::string("X\0Y", 3)},
        {"%V%W", "@`"},
        {"/A/O/Z", "!/:"},
        {"A+B/C", "Ab#"},
        // Partners a shift cannot take, and a shift with none, spoil the whole text.
        {"AB%XCD", ""},
        {"%Y", ""},
        {"%Z", ""},
        {"/P", ""},
        {"+a", ""},
        {"$5", ""},
        {"$$", ""},
        {"ABC%", ""},
        {"+", ""},
    };
    // Streaming the input into the failure message names the case that broke.
    for (const Case& c : cases) EXPECT_EQ(code39FullAscii(c.in), c.out) << c.in;
}

} // namespace
} // namespace scandor
