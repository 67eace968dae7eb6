/*
 * Checks the Galois fields used for Aztec codes and ReedSolomonDecoder::decode. A local systematic
 * encoder builds valid code words for each field. A parameterised suite checks each field's
 * exp/log tables, that exactly ecCount/2 injected errors are corrected, and that a fully corrupted
 * word fails and is left untouched. Separate tests cover zero check words and inputs that cannot
 * be code words.
 */
#include <gtest/gtest.h>

#include <random>

#include "core-recognizer/ZXingBarcode/GaloisField.h"
#include "core-recognizer/ZXingBarcode/ReedSolomonDecoder.h"

namespace scandor {
namespace {

// Systematic encoder: data followed by the remainder of data * x^ec divided by
// the generator prod (x - 2^(b + i)).
std::vector<int> encode(const GaloisField& field, const std::vector<int>& data, int ecCount) {
    // Multiplying by (x - root) equals (x + root) in characteristic 2: the shifted copy goes into
    // next[j], and the copy times root goes into next[j+1]. For example, ecCount 1 gives {1,
    // root}.
    std::vector<int> generator{1}; // highest power first
    for (int i = 0; i < ecCount; ++i) {
        // Roots begin at exp(generatorBase), which is 1 for every field here, so the first root is
        // exp(1).
        const int root = field.exp(i + field.generatorBase());
        std::vector<int> next(generator.size() + 1, 0);
        for (size_t j = 0; j < generator.size(); ++j) {
            next[j] ^= generator[j];
            next[j + 1] ^= field.multiply(generator[j], root);
        }
        generator = next;
    }
    std::vector<int> remainder(data);
    remainder.resize(data.size() + static_cast<size_t>(ecCount), 0);
    // This is long division by the generator, whose leading coefficient is 1. Each step XORs a
    // scaled generator at position i, which zeroes remainder[i]; the last ecCount entries are left
    // as the remainder.
    for (size_t i = 0; i < data.size(); ++i) {
        const int coefficient = remainder[i];
        if (coefficient == 0) continue;
        for (size_t j = 0; j < generator.size(); ++j) remainder[i + j] ^= field.multiply(generator[j], coefficient);
    }
    std::vector<int> codeword(data);
    // The remainder becomes the check words after the unchanged data, which is what makes the code
    // systematic.
    codeword.insert(codeword.end(), remainder.end() - ecCount, remainder.end());
    return codeword;
}

struct FieldCase {
    const char* name;
    // The field is reached through its accessor, which returns a shared reference, so the table
    // can be a constant array.
    const GaloisField& (*field)();
    int primitive;
    int size;
    // In every row, length stays at or below size - 1, the limit the tooLong case below relies on.
    int length; // code word length used for the round trip
    int ecCount;
};

const FieldCase FIELDS[] = {
    {"GF16", &GaloisField::aztecParam, 0x13, 16, 10, 6},
    {"GF64", &GaloisField::aztecData6, 0x43, 64, 40, 12},
    {"GF256", &GaloisField::aztecData8, 0x12D, 256, 76, 20},
    {"GF1024", &GaloisField::aztecData10, 0x409, 1024, 300, 60},
    {"GF4096", &GaloisField::aztecData12, 0x1069, 4096, 1664, 200},
};

class Fields : public ::testing::TestWithParam<FieldCase> {};

TEST_P(Fields, TablesFormAField) {
    const FieldCase& c = GetParam();
    const GaloisField& f = c.field();
    EXPECT_EQ(f.primitive(), c.primitive);
    EXPECT_EQ(f.size(), c.size);
    EXPECT_EQ(f.generatorBase(), 1);
    std::vector<bool> seen(static_cast<size_t>(f.size()), false);
    // exp over 0..size-2 must reach every non-zero element exactly once. Each value must also map
    // back through log and have a working inverse.
    for (int i = 0; i < f.size() - 1; ++i) {
        const int e = f.exp(i);
        ASSERT_GT(e, 0);
        ASSERT_FALSE(seen[static_cast<size_t>(e)]) << "2 is not primitive";
        seen[static_cast<size_t>(e)] = true;
        EXPECT_EQ(f.log(e), i);
        EXPECT_EQ(f.multiply(e, f.inverse(e)), 1);
    }
}

TEST_P(Fields, RoundTripCorrectsUpToHalfTheCheckWords) {
    const FieldCase& c = GetParam();
    const GaloisField& f = c.field();
    // A fixed seed makes the corrupted positions and values the same on every run.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> value(0, f.size() - 1);
    std::vector<int> data(static_cast<size_t>(c.length - c.ecCount));
    for (int& d : data) d = value(random);
    const std::vector<int> sent = encode(f, data, c.ecCount);

    std::vector<int> clean = sent;
    EXPECT_EQ(ReedSolomonDecoder::decode(f, clean, c.ecCount), ReedSolomonDecoder::CORRECTED);
    EXPECT_EQ(clean, sent);

    std::vector<int> received = sent;
    std::uniform_int_distribution<int> position(0, c.length - 1);
    // Exactly ecCount/2 distinct positions are corrupted (ecCount is even in every case); a
    // position that is already changed is skipped.
    for (int errors = 0; errors < c.ecCount / 2;) {
        const size_t p = static_cast<size_t>(position(random));
        if (received[p] != sent[p]) continue;
        // XOR with a value in 1..size-1 always changes the word. Because size is a power of two,
        // the result stays inside the field.
        received[p] ^= 1 + value(random) % (f.size() - 1);
        ++errors;
    }
    EXPECT_EQ(ReedSolomonDecoder::decode(f, received, c.ecCount), ReedSolomonDecoder::CORRECTED);
    EXPECT_EQ(received, sent);
}

TEST_P(Fields, TooManyErrorsFailAndLeaveTheCodewords) {
    const FieldCase& c = GetParam();
    const GaloisField& f = c.field();
    std::mt19937 random(11);
    std::uniform_int_distribution<int> value(0, f.size() - 1);
    std::vector<int> data(static_cast<size_t>(c.length - c.ecCount));
    for (int& d : data) d = value(random);
    std::vector<int> received = encode(f, data, c.ecCount);
    // Every codeword wrong: far beyond what any decoder can place.
    for (int& r : received) r ^= 1 + value(random) % (f.size() - 1);
    const std::vector<int> given = received;
    EXPECT_EQ(ReedSolomonDecoder::decode(f, received, c.ecCount), ReedSolomonDecoder::FAILED);
    // On FAILED the received words must be left exactly as given.
    EXPECT_EQ(received, given);
}

INSTANTIATE_TEST_SUITE_P(Aztec, Fields, ::testing::ValuesIn(FIELDS),
                         [](const ::testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

TEST(ReedSolomonDecoder, NoCheckWordsLeavesTheCodewordsUnchecked) {
    std::vector<int> words{1, 2, 3};
    // With zero check words, decode reports NO_EC_CODEWORDS and changes nothing.
    EXPECT_EQ(ReedSolomonDecoder::decode(GaloisField::aztecData6(), words, 0), ReedSolomonDecoder::NO_EC_CODEWORDS);
    EXPECT_EQ(words, (std::vector<int>{1, 2, 3}));
}

TEST(ReedSolomonDecoder, RejectsInputsThatAreNoCodeWord) {
    const GaloisField& f = GaloisField::aztecData6();
    std::vector<int> tooManyChecks{1, 2, 3};
    // With three check words in a three-word input, no data is left, and decode reports FAILED.
    EXPECT_EQ(ReedSolomonDecoder::decode(f, tooManyChecks, 3), ReedSolomonDecoder::FAILED);
    std::vector<int> valueOutsideField{64, 0, 0, 0};
    // 64 lies outside GF(64), whose values are 0..63.
    EXPECT_EQ(ReedSolomonDecoder::decode(f, valueOutsideField, 2), ReedSolomonDecoder::FAILED);
    // GF(64) has only 63 non-zero positions, so a 64-word input is rejected.
    std::vector<int> tooLong(64, 0); // positions beyond 2^6 - 1 cannot be told apart
    EXPECT_EQ(ReedSolomonDecoder::decode(f, tooLong, 4), ReedSolomonDecoder::FAILED);
}

} // namespace
} // namespace scandor
