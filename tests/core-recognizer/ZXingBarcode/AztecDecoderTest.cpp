// The Aztec decoder's steps on hand-built bit lists and matrices.
#include <gtest/gtest.h>

#include "core-recognizer/ZXingBarcode/AztecDecoder.h"
#include "core-recognizer/ZXingBarcode/GaloisField.h"

namespace scandor {
namespace {

// Builds a decoder input bit list: each call appends its value most significant bit first and
// returns the same object, so a whole bit stream is written as one chain of calls.
struct Bits {
    std::vector<bool> bits;
    Bits& add(int value, int count) {
        // Only the low count bits of value are used: add(5, 3) pushes 1, 0, 1, and add(40 - 31,
        // 11) pushes 9 as 00000001001.
        for (int i = count - 1; i >= 0; --i) bits.push_back(((value >> i) & 1) != 0);
        return *this;
    }
    // code writes the 5-bit codes used for upper, lower, mixed and punct characters, digit the
    // 4-bit codes of the digit table, and byte the 8-bit values that follow a binary-shift length.
    Bits& code(int value) { return add(value, 5); }
    Bits& digit(int value) { return add(value, 4); }
    Bits& byte(int value) { return add(value, 8); }
};

// Upper and lower codes for letters, and the mode changes.
int upper(char c) { return c == ' ' ? 1 : c - 'A' + 2; }
// Space is code 1 in both tables and letters start at 2, so upper('A') is 2, upper('Z') is 27 and
// lower('b') is 3.
int lower(char c) { return c == ' ' ? 1 : c - 'a' + 2; }
constexpr int PS = 0, LL = 28, ML = 29, DL = 30, BS = 31; // upper table
constexpr int US = 28;                                     // lower table
constexpr int MIXED_UL = 29;                               // mixed table
// In the digit table the digit n is code n + 2: digit(3) decodes as '1' in
// DigitLatchUsesFourBitCodes. That is why the ECI cases write designator digits as digit(2 + n).
// These two values are written with digit(), not code().
constexpr int DIGIT_UL = 14, DIGIT_US = 15;                // digit table

// Builds the expected segment. Every element starts as flag and those after the first are
// overwritten with the bytes, so index 0 holds the flag and the rest holds the bytes. The flag is
// 0 for a text run and 1 for binary-shift bytes in these cases; segment(1, "Q") is {1, 'Q'}.
ByteSegment segment(uint8_t flag, const std::string& bytes) {
    ByteSegment s(1 + bytes.size(), flag);
    for (size_t i = 0; i < bytes.size(); ++i) s[i + 1] = static_cast<uint8_t>(bytes[i]);
    return s;
}

// One hand-built stream and what decodeBits must give for it. text is the UTF-8 result, bytes are
// the raw bytes in stream order, and segments are the text and byte runs split at each binary
// shift.
struct CharacterCase {
    const char* name;
    Bits bits;
    std::string text;
    std::string bytes;
    ByteSegments segments;
};

// A binary shift whose 5-bit length is 0 takes an 11-bit length that counts bytes beyond 31. So 40
// - 31 = 9 here announces the 40 bytes 0x30 to 0x57 written below.
Bits longBinary() {
    Bits b;
    b.code(upper('A')).code(BS).add(0, 5).add(40 - 31, 11);
    for (int i = 0; i < 40; ++i) b.byte(0x30 + i);
    return b;
}

// The same 40 bytes that longBinary writes after its length, expected both in the text and in the
// raw bytes.
std::string longBinaryBytes() {
    std::string s;
    for (int i = 0; i < 40; ++i) s.push_back(static_cast<char>(0x30 + i));
    return s;
}

class Characters : public ::testing::TestWithParam<CharacterCase> {};

// The return value of decodeBits is not checked: the truncated cases still expect the text, bytes
// and segments decoded before the bits ran out.
TEST_P(Characters, Decode) {
    const CharacterCase& c = GetParam();
    AztecDecoderResult result;
    AztecDecoder::decodeBits(c.bits.bits, result);
    EXPECT_EQ(result.text, c.text);
    EXPECT_EQ(std::string(result.rawBytes.begin(), result.rawBytes.end()), c.bytes);
    EXPECT_EQ(result.segments, c.segments);
}

// Cases cut off inside a length, flag or ECI keep what came before the cut. A byte above 0x7F with
// no ECI shows up in text as its two-byte UTF-8 form. A zero byte appears only in raw bytes and
// segments. Text runs around a punct shift, latch or FLG(0) stay one segment.
INSTANTIATE_TEST_SUITE_P(
    HandBuilt, Characters,
    ::testing::Values(
        CharacterCase{"UpperAndLowerGiveOneTextSegment",
                      Bits().code(upper('A')).code(LL).code(lower('b')).code(lower(' ')).code(lower('c')),
                      "Ab c", "Ab c", {segment(0, "Ab c")}},
        CharacterCase{"BinaryShiftBetweenTextRuns",
                      Bits().code(upper('A')).code(BS).code(1).byte(0xE9).code(upper('B')), "A\xC3\xA9"
                                                                                            "B",
                      "A\xE9"
                      "B",
                      {segment(0, "A"), segment(1, "\xE9"), segment(0, "B")}},
        CharacterCase{"BinaryShiftReturnsToTheModeBefore",
                      Bits().code(LL).code(lower('a')).code(BS).code(1).byte('Q').code(lower('b')), "aQb", "aQb",
                      {segment(0, "a"), segment(1, "Q"), segment(0, "b")}},
        CharacterCase{"LongBinaryTakesElevenBitLength", longBinary(), "A" + longBinaryBytes(),
                      "A" + longBinaryBytes(), {segment(0, "A"), segment(1, longBinaryBytes())}},
        CharacterCase{"BinaryBytesRunningOutEndDecoding",
                      Bits().code(BS).code(3).byte('1').byte('2').add(0x1F, 5), "12", "12", {segment(1, "12")}},
        CharacterCase{"BinaryLengthCutOffEndsDecoding", Bits().code(upper('A')).code(BS).add(0, 3), "A", "A",
                      {segment(0, "A")}},
        CharacterCase{"LongLengthCutOffEndsDecoding", Bits().code(upper('A')).code(BS).code(0).add(0, 10), "A", "A",
                      {segment(0, "A")}},
        CharacterCase{"ZeroByteStaysInBytesOnly", Bits().code(BS).code(1).byte(0).code(upper('Z')), "Z",
                      std::string("\0Z", 2), {segment(1, std::string(1, '\0')), segment(0, "Z")}},
        CharacterCase{"PunctShiftIsOneCharacter",
                      Bits().code(upper('A')).code(PS).code(2).code(upper('B')), "A\r\nB", "A\r\nB",
                      {segment(0, "A\r\nB")}},
        // Punct code 0 is FLG(n), n in the next 3 bits.
        CharacterCase{"Fnc1FirstMarksGs1Data", Bits().code(PS).code(0).add(0, 3).code(upper('A')), "A", "A",
                      {segment(0, "A")}},
        CharacterCase{"Fnc1LaterIsAGroupSeparator",
                      Bits().code(upper('A')).code(PS).code(0).add(0, 3).code(upper('B')), "A\x1d"
                                                                                           "B",
                      "A\x1d"
                      "B",
                      {segment(0, "A\x1d"
                                  "B")}},
        CharacterCase{"EciDesignatorDigitsArePassedOver",
                      Bits().code(PS).code(0).add(3, 3).digit(2 + 0).digit(2 + 2).digit(2 + 6).code(upper('A')), "A",
                      "A", {segment(0, "A")}},
        CharacterCase{"EciSetsTheTextCharacterSet",
                      Bits().code(PS).code(0).add(1, 3).digit(2 + 7).code(BS).code(1).byte(0xB6).code(upper('A')),
                      "\xD0\x96"
                      "A",
                      "\xB6"
                      "A",
                      {segment(1, "\xB6"), segment(0, "A")}},
        CharacterCase{"BytesInvalidUnderTheirEciStayIso88591",
                      Bits().code(PS).code(0).add(2, 3).digit(2 + 2).digit(2 + 6).code(BS).code(1).byte(0xE9),
                      "\xC3\xA9", "\xE9", {segment(1, "\xE9")}},
        CharacterCase{"FlagCutShortEndsDecoding", Bits().code(upper('A')).code(PS).code(0).add(0, 2), "A", "A",
                      {segment(0, "A")}},
        CharacterCase{"EciCutShortEndsDecoding",
                      Bits().code(upper('A')).code(PS).code(0).add(2, 3).digit(2 + 2).add(1, 3), "A", "A",
                      {segment(0, "A")}},
        // U/S then B/S: after the bytes decoding goes on in Upper, not in Digit.
        CharacterCase{"BinaryShiftAfterUpperShiftGoesOnInUpper",
                      Bits().code(DL).digit(2 + 3).digit(2 + 3).digit(DIGIT_US).code(BS).code(2).byte('h').byte('3')
                          .code(upper('I')).code(upper('T')),
                      "33h3IT", "33h3IT", {segment(0, "33"), segment(1, "h3"), segment(0, "IT")}},
        CharacterCase{"DigitLatchUsesFourBitCodes",
                      Bits().code(DL).digit(3).digit(4).digit(13).digit(DIGIT_UL).code(upper('C')), "12.C", "12.C",
                      {segment(0, "12.C")}},
        CharacterCase{"MixedLatch", Bits().code(ML).code(20).code(2).code(MIXED_UL).code(upper('A')), "@\x01"
                                                                                                     "A",
                      "@\x01"
                      "A",
                      {segment(0, "@\x01"
                                  "A")}},
        CharacterCase{"UpperShiftFromLower",
                      Bits().code(LL).code(lower('a')).code(US).code(upper('B')).code(lower('c')), "aBc", "aBc",
                      {segment(0, "aBc")}},
        CharacterCase{"PaddingShorterThanACodeIsIgnored", Bits().code(upper('A')).add(7, 3), "A", "A",
                      {segment(0, "A")}},
        CharacterCase{"NothingGivesNoSegment", Bits(), "", "", {}}),
    [](const ::testing::TestParamInfo<CharacterCase>& info) { return std::string(info.param.name); });

// Compact, one layer: 104 bits, 17 codewords of 6 bits after 2 leftover bits.
std::vector<bool> compactOneLayer(const std::vector<int>& codewords) {
    Bits b;
    // The two leading zero bits are the 104 - 17 × 6 leftover bits before the first codeword, so
    // codeword k occupies bits 2 + 6k to 7 + 6k.
    b.add(0, 2);
    for (int c : codewords) b.add(c, 6);
    return b.bits;
}

// Each case must fail with a FORMAT failure and exactly that message. The cases are FLG(7), and
// the designator digit codes 12 and 0, which lie outside the 2 to 11 that digit(2 + n) uses for
// the digits 0 to 9.
TEST(AztecDecoder, ReservedFlagAndNonDigitEciFail) {
    const struct {
        Bits bits;
        const char* message;
    } cases[] = {
        {Bits().code(upper('A')).code(PS).code(0).add(7, 3).code(upper('B')), "reserved flag FLG(7)"},
        {Bits().code(PS).code(0).add(2, 3).digit(2 + 2).digit(12).code(upper('B')),
         "ECI designator digit out of range"},
        {Bits().code(PS).code(0).add(1, 3).digit(0).code(upper('B')), "ECI designator digit out of range"},
    };
    for (const auto& c : cases) {
        AztecDecoderResult result;
        ReaderFailure failure;
        // The failure record is passed by pointer here; the CharacterCase test leaves it out.
        EXPECT_FALSE(AztecDecoder::decodeBits(c.bits.bits, result, &failure));
        EXPECT_EQ(failure.kind, ReaderFailure::FORMAT);
        EXPECT_STREQ(failure.message, c.message);
    }
}

TEST(AztecDecoder, ReaderInitialisationFlagIsNoPartOfTheCount) {
    // Compact one-layer and full up-to-22-layer symbols carry the flag in the
    // top bit of the count field (32 and 1024 added to D).
    EXPECT_EQ(AztecDecoder::announcedDataCodewords(true, 1, 32 + 5), 5);
    // The flag is the 1024 bit on full symbols: 1024 + 5 on one layer gives 5, and 1024 + 900 on
    // 22 layers gives 900.
    EXPECT_EQ(AztecDecoder::announcedDataCodewords(false, 1, 1024 + 5), 5);
    EXPECT_EQ(AztecDecoder::announcedDataCodewords(false, 22, 1024 + 900), 900);
    // Counts the symbol can hold, or sizes that cannot carry the flag, stay.
    EXPECT_EQ(AztecDecoder::announcedDataCodewords(true, 1, 17), 17);
    // Compact two layers hold 40 codewords, so 33 fits. 60 is over that and has its 32 bit set,
    // yet it comes back unchanged because this size carries no flag.
    EXPECT_EQ(AztecDecoder::announcedDataCodewords(true, 2, 33), 33);
    EXPECT_EQ(AztecDecoder::announcedDataCodewords(true, 2, 60), 60);
    // At 23 layers the 1024 bit stays part of the count.
    EXPECT_EQ(AztecDecoder::announcedDataCodewords(false, 23, 1024 + 5), 1024 + 5);
    // Too many even without the flag bit: still too many.
    EXPECT_EQ(AztecDecoder::announcedDataCodewords(true, 1, 20), 20);
}

// Totals follow (88 + 16L)L bits for compact and (112 + 16L)L for full symbols; compact 4 gives
// 152 × 4 = 608. The expected codeword counts equal those bits divided by codewordSize, rest
// dropped: compact 1 gives 104 / 6 = 17 with 2 bits left over.
TEST(AztecDecoder, CapacityTables) {
    EXPECT_EQ(AztecDecoder::totalBits(true, 1), 104);
    EXPECT_EQ(AztecDecoder::totalBits(true, 4), 608);
    EXPECT_EQ(AztecDecoder::totalBits(false, 1), 128);
    EXPECT_EQ(AztecDecoder::totalBits(false, 32), 19968);
    const int compact[] = {17, 40, 51, 76};
    for (int l = 1; l <= 4; ++l) EXPECT_EQ(AztecDecoder::totalCodewords(true, l), compact[l - 1]);
    const int full[] = {21, 48, 60, 88, 120, 156, 196, 240, 230, 272};
    // Full 8 and 9 layers show the step to 10-bit codewords: 1920 / 8 = 240, but 2304 / 10 = 230.
    for (int l = 1; l <= 10; ++l) EXPECT_EQ(AztecDecoder::totalCodewords(false, l), full[l - 1]);
    // (112 + 512) × 32 = 19968 bits in 12-bit codewords gives 1664.
    EXPECT_EQ(AztecDecoder::totalCodewords(false, 32), 1664);
    // Together with the tables above, codewords are 6 bits up to 2 layers, 8 up to 8, 10 up to 22
    // and 12 beyond.
    EXPECT_EQ(AztecDecoder::codewordSize(2), 6);
    EXPECT_EQ(AztecDecoder::codewordSize(8), 8);
    EXPECT_EQ(AztecDecoder::codewordSize(22), 10);
    EXPECT_EQ(AztecDecoder::codewordSize(23), 12);
}

// With 17 data codewords in a compact one-layer symbol there are no check words, so correctBits
// only removes stuffed bits.
TEST(AztecDecoder, StuffedBitIsDropped) {
    // No check codewords (D = total): read as they are.
    std::vector<int> words(17, 0b101010);
    // A codeword whose first five bits are equal must end in the opposite bit, and that bit is
    // dropped: 111110 gives 11111 and 000001 gives 00000. A word like 101010 keeps all six bits.
    words[0] = 0b111110;
    words[1] = 0b000001;
    std::vector<bool> data;
    ReaderFailure failure;
    ASSERT_TRUE(AztecDecoder::correctBits(compactOneLayer(words), true, 1, 17, data, failure));
    // Two stuffed words lose a bit each: 17 × 6 - 2 = 100 bits.
    EXPECT_EQ(data.size(), 17u * 6 - 2);
    const std::vector<bool> head(data.begin(), data.begin() + 16);
    EXPECT_EQ(head, Bits().add(0b11111, 5).add(0b00000, 5).add(0b101010, 6).bits);
}

// A codeword of six equal bits breaks the stuffing rule wherever it stands; word 3 is used here.
TEST(AztecDecoder, UninvertedStuffedBitFails) {
    for (int word : {0b111111, 0b000000}) {
        std::vector<int> words(17, 0b101010);
        words[3] = word;
        std::vector<bool> data;
        ReaderFailure failure;
        EXPECT_FALSE(AztecDecoder::correctBits(compactOneLayer(words), true, 1, 17, data, failure));
        EXPECT_EQ(failure.kind, ReaderFailure::FORMAT);
        EXPECT_STREQ(failure.message, "bit was not inverted");
    }
}

// Announcing 18 data codewords, where a compact one-layer symbol holds 17, must fail in
// correctBits. It must also fail in decode, here given an all-light 15 × 15 matrix, the size of
// that symbol.
TEST(AztecDecoder, MoreDataCodewordsThanTheSymbolHoldsFail) {
    std::vector<bool> data;
    ReaderFailure failure;
    EXPECT_FALSE(AztecDecoder::correctBits(compactOneLayer(std::vector<int>(17, 0b101010)), true, 1, 18, data, failure));
    EXPECT_EQ(failure.kind, ReaderFailure::FORMAT);

    AztecDetectionResult detection;
    detection.compact = true;
    detection.layers = 1;
    detection.dataCodewords = 18;
    detection.bits = BitMatrix(15, 15);
    AztecDecoderResult result;
    failure = ReaderFailure();
    EXPECT_FALSE(AztecDecoder::decode(detection, result, failure));
    EXPECT_EQ(failure.kind, ReaderFailure::FORMAT);
}

// Codewords with check words appended, as a symbol carries them.
std::vector<int> withCheckWords(const GaloisField& field, std::vector<int> data, int ecCount) {
    // Reed-Solomon encoding over the given field. It builds the generator polynomial with roots
    // exp(1) to exp(ecCount), coefficients highest first. It then divides data times x^ecCount by
    // it and appends the remainder. 5 data words plus 12 check words make the 17 codewords of a
    // compact one-layer symbol.
    std::vector<int> generator{1};
    for (int i = 0; i < ecCount; ++i) {
        const int root = field.exp(i + 1);
        std::vector<int> next(generator.size() + 1, 0);
        for (size_t j = 0; j < generator.size(); ++j) {
            // Multiplies the generator by (x + root). Each coefficient moves to the same index of
            // the one-longer list, and root times it adds into the next index. Addition in the
            // field is XOR.
            next[j] ^= generator[j];
            next[j + 1] ^= field.multiply(generator[j], root);
        }
        generator = next;
    }
    std::vector<int> remainder = data;
    remainder.resize(data.size() + static_cast<size_t>(ecCount), 0);
    // Long division: the generator's leading coefficient is 1, so subtracting coefficient times
    // the generator clears remainder[i]. After data.size() steps only the last ecCount entries can
    // be nonzero.
    for (size_t i = 0; i < data.size(); ++i) {
        const int coefficient = remainder[i];
        for (size_t j = 0; j < generator.size(); ++j) remainder[i + j] ^= field.multiply(generator[j], coefficient);
    }
    // Those last ecCount entries are the check words, appended after the unchanged data.
    data.insert(data.end(), remainder.end() - ecCount, remainder.end());
    return data;
}

// Three corrupted codewords (0, 7 and 16) are within the 12 / 2 = 6 errors that 12 check words can
// correct. The second pass alters nine more words, leaving ten wrong, and must fail.
TEST(AztecDecoder, CorrectsCodewordsAndFailsBeyondCapacity) {
    const std::vector<int> data{0b101010, 0b010101, 0b110011, 0b001100, 0b100101};
    std::vector<int> words = withCheckWords(GaloisField::aztecData6(), data, 12);
    words[0] ^= 0b111000;
    words[7] ^= 0b000111;
    words[16] ^= 0b010010;
    std::vector<bool> corrected;
    ReaderFailure failure;
    // Only the 5 data codewords come back, as 30 bits; check words are dropped.
    ASSERT_TRUE(AztecDecoder::correctBits(compactOneLayer(words), true, 1, 5, corrected, failure)) << failure.message;
    Bits expected;
    for (int d : data) expected.add(d, 6);
    EXPECT_EQ(corrected, expected.bits);

    for (int i = 0; i < 17; i += 2) words[static_cast<size_t>(i)] ^= 0b100001;
    EXPECT_FALSE(AztecDecoder::correctBits(compactOneLayer(words), true, 1, 5, corrected, failure));
    EXPECT_EQ(failure.kind, ReaderFailure::FORMAT);
    EXPECT_STREQ(failure.message, "rs decoding failed");
}

// Grid lines lie at centre offsets that are multiples of 16. For 37 modules the centre is 18, so
// the lines at 2, 18 and 34 go, leaving 34. 67 loses 5 lines, and 131 and 151 lose 9 each. An
// all-light result of that size shows exactly the dark lines were taken out.
TEST(AztecDecoder, ReferenceGridRowsAndColumnsAreRemoved) {
    for (const auto& [dim, reduced] : {std::pair<int, int>{37, 34}, {67, 62}, {131, 122}, {151, 142}}) {
        BitMatrix matrix(dim, dim);
        // Dark grid lines every 16 modules from the centre, light elsewhere.
        for (int i = 0; i < dim; ++i)
            for (int j = 0; j < dim; ++j)
                if ((dim / 2 - i) % 16 == 0 || (dim / 2 - j) % 16 == 0) matrix.set(i, j);
        const BitMatrix without = AztecDecoder::removeReferenceGrid(matrix);
        EXPECT_EQ(without.width(), reduced);
        EXPECT_EQ(without.height(), reduced);
        EXPECT_EQ(without, BitMatrix(reduced, reduced)) << dim;
    }
}

// extractBits fails unless the matrix matches the given size with grid lines removed. That is 15
// for compact one layer, and 122 (131 less 9 lines) for 27 layers, whose (112 + 16 × 27) × 27 =
// 14688 bits it returns.
TEST(AztecDecoder, LayersAreReadOnlyFromAMatrixOfTheirSize) {
    std::vector<bool> bits;
    EXPECT_TRUE(AztecDecoder::extractBits(BitMatrix(15, 15), true, 1, bits));
    EXPECT_EQ(bits.size(), 104u);
    EXPECT_TRUE(AztecDecoder::extractBits(BitMatrix(122, 122), false, 27, bits));
    EXPECT_EQ(bits.size(), 14688u);
    EXPECT_FALSE(AztecDecoder::extractBits(BitMatrix(120, 120), false, 27, bits));
    EXPECT_FALSE(AztecDecoder::extractBits(BitMatrix(15, 15), true, 2, bits));
    EXPECT_FALSE(AztecDecoder::extractBits(BitMatrix(15, 15), true, 5, bits));
}

// Set bits 0 and 3 show the first four bits are the pair (0, 0), (1, 0) and then (0, 1), (1, 1).
// The count of 2 shows each of these modules is read only once.
TEST(AztecDecoder, OutermostLayerIsReadFirstClockwiseFromTheTopLeft) {
    // Compact, one layer: the first two bits are the two outermost-left modules of row 0.
    BitMatrix matrix(15, 15);
    matrix.set(0, 0);
    matrix.set(1, 1);
    std::vector<bool> bits;
    ASSERT_TRUE(AztecDecoder::extractBits(matrix, true, 1, bits));
    EXPECT_TRUE(bits[0]);
    EXPECT_FALSE(bits[1]);
    EXPECT_FALSE(bits[2]);
    EXPECT_TRUE(bits[3]);
    EXPECT_EQ(std::count(bits.begin(), bits.end(), true), 2);
}

} // namespace
} // namespace scandor
