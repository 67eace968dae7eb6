/*
 * Drives DecodedBitStreamParser::decode over codeword arrays built by small helpers and checks
 * both the flat text and the typed elements it leaves in a BarcodeResult. Parameterised success
 * cases cover text sub-modes, shifts, byte and numeric compaction and unread or out-of-range
 * codewords. Every success case also requires that the elements, joined in order, equal the text.
 * Failure cases require ERROR_STATUS_PDF417_INVALID and an untouched result. Standalone tests
 * cover a result without data, long runs of oversized byte groups and all 256 byte values.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core-recognizer/BarDecoder/Pdf417/Decoder/DecodedBitStreamParser.h"
#include "core-utils/CoreUtils/ErrorStatus.h"

namespace scandor {
namespace {

using Codewords = std::vector<int32_t>;
using Elements = std::vector<std::pair<int32_t, std::string>>;

// Text Compaction codewords for sub-mode values, two per codeword; an odd
// count is padded with 29, which outputs nothing where these tests end.
Codewords textCodewords(const std::vector<int32_t>& values) {
    // Each pair of sub-mode values packs as high * 30 + low, so {1, 2, 3} gives {32, 119}: 1 * 30
    // + 2, then 3 * 30 + 29.
    Codewords out;
    for (size_t i = 0; i < values.size(); i += 2) {
        // The bound check uses i + 1 so an odd last value pairs with 29 instead of reading past
        // the end.
        int32_t low = i + 1 < values.size() ? values[i + 1] : 29;
        out.push_back(values[i] * 30 + low);
    }
    return out;
}

// A symbol's codewords: the length descriptor, the data and two stand-ins
// for the error-correction codewords that always follow.
Codewords symbol(const Codewords& data) {
    // The descriptor counts itself and the data but not the two codewords pushed after them, so
    // decode must stop before those. For example, {913, 200} becomes {3, 913, 200, 811, 5}.
    Codewords out{static_cast<int32_t>(data.size() + 1)};
    out.insert(out.end(), data.begin(), data.end());
    out.push_back(811);
    out.push_back(5);
    return out;
}

// Flattens the parts in the order given; an empty list yields an empty vector.
Codewords concat(std::initializer_list<Codewords> parts) {
    Codewords out;
    for (const Codewords& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Turns the result's elements into (type, bytes) pairs so whole segment lists can be compared with
// EXPECT_EQ. A result with no data gives an empty list, which is what cases expecting no elements
// match against.
Elements elementsOf(const BarcodeResult& result) {
    Elements out;
    if (!result.data) return out;
    for (const BarcodeElementPtr& e : result.data->elements()) {
        const std::vector<uint8_t>& bytes = e->bytes()->bytes;
        // The bytes are copied as they are into a std::string, so NUL and high bytes compare
        // exactly.
        out.emplace_back(e->type(), std::string(bytes.begin(), bytes.end()));
    }
    return out;
}

struct DecodeCase {
    const char* name;
    Codewords codewords;
    std::string text;
    Elements elements;
};

// Lets gtest print only the case name when a parameter is reported, not the raw struct.
void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.name;
}

class DecodeTest : public testing::TestWithParam<DecodeCase> {};

// The result is pre-filled with a "stale" element and text, so a pass shows that decode replaces
// both rather than appending to them.
TEST_P(DecodeTest, TextAndSegments) {
    const DecodeCase& c = GetParam();
    BarcodeResult result;
    result.data = new BarcodeData();
    result.addTextElement("stale");
    result.text = "stale";
    int status = -1;
    // The expectations give element types as 0 for text segments and 1 for byte-compaction
    // segments.
    DecodedBitStreamParser::decode(c.codewords, result, status);
    ASSERT_EQ(status, STATUS_SUCCESS);
    EXPECT_EQ(result.text, c.text);
    EXPECT_EQ(elementsOf(result), c.elements);
    std::string all;
    // Holds for every success case: the segments together must spell exactly the text, so no
    // element may be dropped or duplicated.
    for (const auto& e : elementsOf(result)) all += e.second;
    EXPECT_EQ(all, result.text);
}

// The characters that mixed sub-mode values 0 to 24 yield, in order, after the latch value 28.
const std::string kMixed = "0123456789&\r\t,:#-.$/+%*=^";
// The characters that punctuation values 0 to 28 yield, in order, after latching 28 then 25.
const std::string kPunctuation = ";<>@[\\]_`~!\r\t,:\n-.$/\"|*()?{}'";

// Both ends are inclusive: range(0, 24) holds 25 values. It is empty when from exceeds to.
std::vector<int32_t> range(int32_t from, int32_t to) {
    std::vector<int32_t> v;
    for (int32_t i = from; i <= to; ++i) v.push_back(i);
    return v;
}

std::vector<int32_t> join(std::initializer_list<std::vector<int32_t>> parts) {
    std::vector<int32_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

const Codewords kAbcdefIn5 = {109, 326, 368, 127, 330}; // the bytes "ABCDEF" in base 900
const Codewords kTenTo44 = {437, 111, 716, 132, 444, 118, 179, 92, 496, 847, 486, 144, 523, 411, 100};

// Each test is named after its case's name through the lambda, so those names must stay unique and
// valid as identifiers.
INSTANTIATE_TEST_SUITE_P(
    Modes, DecodeTest,
    testing::Values(
        DecodeCase{"LatchToText", {3, 900, 1, 0, 0}, "AB", {{0, "AB"}}},
        DecodeCase{"SingleDataCodewordYieldsNothing", {2, 1, 0, 0}, "", {}},
        DecodeCase{"NegativeLengthYieldsNothing", {-5, 1, 0}, "", {}},
        DecodeCase{"TextWithoutLatch", {6, 1, 29, 27, 66, 899, 0}, "ABA;cg", {{0, "ABA;cg"}}},
        DecodeCase{"ByteRunThenText", {6, 901, 65, 66, 900, 1, 0}, "ABAB", {{1, "AB"}, {0, "AB"}}},
        DecodeCase{"MixedTable", symbol(concat({{900}, textCodewords(join({{28}, range(0, 24)}))})), kMixed,
                   {{0, kMixed}}},
        DecodeCase{"PunctuationTable", symbol(concat({{900}, textCodewords(join({{28, 25}, range(0, 28)}))})),
                   kPunctuation, {{0, kPunctuation}}},
        DecodeCase{"SpacesInEverySubMode", symbol(textCodewords({26, 0, 27, 26, 0, 28, 26, 1, 25, 29, 26})),
                   " A a 1 ", {{0, " A a 1 "}}},
        DecodeCase{"AlphaShiftFromLower", symbol(textCodewords({27, 0, 27, 1, 2})), "aBc", {{0, "aBc"}}},
        DecodeCase{"AlphaShiftEndedByLatchValue", symbol(textCodewords({27, 0, 27, 28, 1})), "ab", {{0, "ab"}}},
        DecodeCase{"PunctuationShiftReturnsToMixed", symbol(textCodewords({28, 1, 29, 3, 2})), "1@2", {{0, "1@2"}}},
        DecodeCase{"PunctuationShiftReturnsToLower", symbol(textCodewords({27, 0, 29, 10, 1})), "a!b", {{0, "a!b"}}},
        DecodeCase{"PunctuationShiftLatchesAlpha", symbol(textCodewords({27, 29, 29, 0})), "A", {{0, "A"}}},
        DecodeCase{"ByteShiftInText", symbol({1, 913, 300, 1}), "AB,AB", {{0, "AB,AB"}}},
        DecodeCase{"ByteShiftInPunctuationShiftReturns", symbol({29, 913, 66, 1}), "ABAB", {{0, "ABAB"}}},
        DecodeCase{"ByteShiftInAlphaShiftIsLost", symbol({27 * 30 + 27, 913, 66, 1}), "ab", {{0, "ab"}}},
        DecodeCase{"ByteShiftOutsideText", symbol({913, 200}), "\xC8", {{0, "\xC8"}}},
        DecodeCase{"EciParameterReadAsText", {4, 927, 3, 1, 0}, "ADAB", {{0, "ADAB"}}},
        DecodeCase{"MacroBlockReadAsText", symbol({1, 928, 1, 2, 3}), "ABABACAD", {{0, "ABABACAD"}}},
        DecodeCase{"Byte901FiveThenLatchIsFiveBytes", symbol({901, 65, 66, 67, 68, 69, 900, 1}), "ABCDEAB",
                   {{1, "ABCDE"}, {0, "AB"}}},
        DecodeCase{"Byte901FiveAtEndIsFiveBytes", symbol({901, 65, 66, 67, 68, 69}), "ABCDE", {{1, "ABCDE"}}},
        DecodeCase{"Byte901SixIsSixBytesAndOne", symbol(concat({{901}, kAbcdefIn5, {71}})), "ABCDEFG",
                   {{1, "ABCDEFG"}}},
        DecodeCase{"Byte901PendingResetAfterGroup", symbol(concat({{901}, kAbcdefIn5, {71, 72}})), "ABCDEFGH",
                   {{1, "ABCDEFGH"}}},
        DecodeCase{"Byte901SkipsReservedCodewords", symbol({901, 65, 925, 66}), "AB", {{1, "AB"}}},
        DecodeCase{"Byte924SixDropsPartialGroup", symbol(concat({{924}, kAbcdefIn5, {71, 72}})), "ABCDEF",
                   {{1, "ABCDEF"}}},
        DecodeCase{"Byte924AllOnes", symbol({924, 429, 11, 71, 222, 855}), std::string(6, '\xFF'),
                   {{1, std::string(6, '\xFF')}}},
        DecodeCase{"Byte901StoppedByMacroTerminator", symbol({901, 65, 922, 1}), "AAB", {{1, "A"}, {0, "AB"}}},
        DecodeCase{"EmptySegmentsAreDropped", {4, 901, 900, 1, 0}, "AB", {{0, "AB"}}},
        DecodeCase{"Numeric", symbol({902, 1, 624, 434, 632, 282, 200}), "000213298174000",
                   {{0, "000213298174000"}}},
        DecodeCase{"NumericSixteenIsFifteenAndOne", symbol(concat({{902}, kTenTo44, {15}})),
                   std::string(44, '0') + "5", {{0, std::string(44, '0') + "5"}}},
        DecodeCase{"NumericEndedByTextLatch", symbol({902, 1, 624, 900, 1}), "524AB", {{0, "524AB"}}},
        DecodeCase{"Numeric902ClosesGroup", symbol({902, 1, 624, 902, 1, 624}), "524524", {{0, "524524"}}},
        DecodeCase{"NumericSkipsByteShift", symbol({902, 1, 624, 913, 1, 624}), "234441524",
                   {{0, "234441524"}}},
        DecodeCase{"TextByteTextSegments", symbol({1, 901, 65, 900, 2, 924, 65}), "ABAAC",
                   {{0, "AB"}, {1, "A"}, {0, "AC"}}},
        // A byte shift whose byte would be error correction ends the data.
        DecodeCase{"ByteShiftWithoutPartnerEndsData", {4, 900, 1, 913, 77, 78}, "AB", {{0, "AB"}}},
        DecodeCase{"ByteShiftWithUnreadPartnerEndsData", {5, 900, 1, 913, -1, 0}, "AB", {{0, "AB"}}},
        DecodeCase{"UnreadCodewordEndsData", {6, 900, 1, -1, 2, 3, 0}, "AB", {{0, "AB"}}},
        DecodeCase{"UnreadFirstCodewordYieldsNothing", {4, -1, 1, 1, 0}, "", {}},
        DecodeCase{"UnreadCodewordInByteMode", {7, 901, 65, 66, -1, 67, 68, 0}, "AB", {{1, "AB"}}},
        DecodeCase{"OutOfRangeCodewordsAreSkipped", symbol({1, 5000, 1, 929, 1}), "ABABAB", {{0, "ABABAB"}}}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

// Holds only the codewords, because every failure is expected to leave the same pre-filled result.
struct FailureCase {
    const char* name;
    Codewords codewords;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class DecodeFailureTest : public testing::TestWithParam<FailureCase> {};

// The result is pre-filled with "kept". A failing decode must report ERROR_STATUS_PDF417_INVALID
// and leave the text and the single text element exactly as they were.
TEST_P(DecodeFailureTest, LeavesResultUnchanged) {
    BarcodeResult result;
    result.data = new BarcodeData();
    result.addTextElement("kept");
    result.text = "kept";
    int status = -1;
    DecodedBitStreamParser::decode(GetParam().codewords, result, status);
    EXPECT_EQ(status, ERROR_STATUS_PDF417_INVALID);
    EXPECT_EQ(result.text, "kept");
    EXPECT_EQ(elementsOf(result), (Elements{{0, "kept"}}));
}

// The malformed inputs are: a descriptor equal to or beyond the array size, an empty array, and
// numeric compaction whose groups do not begin with 1 or that follows text data.
INSTANTIATE_TEST_SUITE_P(
    Malformed, DecodeFailureTest,
    testing::Values(FailureCase{"LengthEqualsArraySize", {3, 900, 1}},
                    FailureCase{"LengthBeyondArray", {40, 900, 1, 0}},
                    FailureCase{"NoLengthDescriptor", {}},
                    FailureCase{"NumericNotBeginningWithOne", symbol({902, 5})},
                    FailureCase{"NumericGroupOf15NotBeginningWithOne", symbol(concat({{902}, Codewords(15, 899)}))},
                    FailureCase{"NumericAfterText", symbol({1, 902, 899, 899})}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// With no BarcodeData attached, decode still succeeds and sets the text. It creates no data
// object.
TEST(DecodedBitStreamParserTest, ResultWithoutDataGetsTextOnly) {
    BarcodeResult result;
    int status = -1;
    DecodedBitStreamParser::decode({3, 900, 1, 0}, result, status);
    EXPECT_EQ(status, STATUS_SUCCESS);
    EXPECT_EQ(result.text, "AB");
    EXPECT_FALSE(result.data);
}

// Five codewords of 899 exceed six bytes; what is left over carries into the
// next group and grows with every such group. Many of them in a row once
// overflowed a signed 64-bit value; found by the fuzzer.
TEST(DecodedBitStreamParserTest, OversizedByteGroupsDoNotOverflow) {
    // Runs both byte modes. Each input has 40 groups of five 899s and then one lone 65, so every
    // group overflows six bytes and its leftover carries forward.
    for (int32_t mode : {901, 924}) {
        Codewords data{mode};
        // Inserts five copies of 899 per group, giving 200 data codewords after the mode codeword.
        for (int group = 0; group < 40; ++group) data.insert(data.end(), 5, 899);
        data.push_back(65);
        BarcodeResult result;
        result.data = new BarcodeData();
        int status = -1;
        DecodedBitStreamParser::decode(symbol(data), result, status);
        ASSERT_EQ(status, STATUS_SUCCESS) << mode;
        // Each group yields six bytes, 240 in all. Mode 901 also emits the lone trailing 65 as one
        // byte, while 924 drops the partial group, as in Byte924SixDropsPartialGroup.
        EXPECT_EQ(result.text.size(), mode == 901 ? 40u * 6 + 1 : 40u * 6) << mode;
        // The first group: 900^5 - 1 = 0x2_190C_2AB1_83FF, its low six bytes.
        EXPECT_EQ(result.text.substr(0, 6), std::string("\x19\x0C\x2A\xB1\x83\xFF", 6)) << mode;
    }
}

// Sends every byte value from 0 to 255 once, in order, and expects the same bytes back in the
// text.
TEST(DecodedBitStreamParserTest, AllByteValuesSurvive) {
    // Every byte through the shift: the text holds the bytes as they are, NUL included.
    Codewords data;
    std::string expected;
    // Each value is preceded by the byte shift 913, so the 512 data codewords give a descriptor of
    // 513 once symbol adds it.
    for (int b = 0; b < 256; ++b) {
        data.push_back(913);
        data.push_back(b);
        expected.push_back(static_cast<char>(b));
    }
    BarcodeResult result;
    result.data = new BarcodeData();
    int status = -1;
    DecodedBitStreamParser::decode(symbol(data), result, status);
    ASSERT_EQ(status, STATUS_SUCCESS);
    EXPECT_EQ(result.text, expected);
    // Shifted bytes stay inside the text segment: the whole run must come back as one text
    // element, not as byte segments.
    ASSERT_EQ(result.data->elementCount(), 1u);
    EXPECT_EQ(result.data->elements()[0]->type(), TEXT_ELEMENT);
}

} // namespace
} // namespace scandor
