/*
 * Tests the correction of codeword words modulo 929 against helpers that share no code with the
 * decoder. Each word comes from the reference encoder test::withCorrectionCodewords. corrupt
 * damages it at chosen positions, and Pdf417ErrorCorrection::correct then repairs it. A test
 * passes when the result equals the undamaged word or, where another codeword could be reached,
 * when syndromesAreZero holds. Every test seeds its own rng with a fixed value, so each run sees
 * the same words and damage.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "core-recognizer/BarDecoder/Pdf417/Decoder/Pdf417ErrorCorrection.h"
#include "support/Pdf417Geometry.h"

namespace scandor {
namespace {

using Codewords = std::vector<int32_t>;

// Plain integer arithmetic, independent of the decoder's field classes, as
// the reference encoder (test::withCorrectionCodewords) works.
int32_t mod929(int64_t v) {
    // Adding 929 before the second remainder maps negative sums into 0..928: -1 % 929 is -1, and
    // (-1 + 929) % 929 is 928.
    return static_cast<int32_t>(((v % 929) + 929) % 929);
}

int32_t power3(int k) {
    int64_t p = 1;
    // Reducing after each step keeps p below 929, so p * 3 cannot overflow for any k.
    for (int i = 0; i < k; ++i) p = p * 3 % 929;
    return static_cast<int32_t>(p);
}

bool syndromesAreZero(const Codewords& word, int numEC) {
    for (int k = 1; k <= numEC; ++k) {
        int64_t x = power3(k), value = 0;
        // Horner's rule makes word[0] the highest coefficient, so word[i] multiplies x^(n-1-i).
        // The word counts as a codeword only when this value is zero at each of 3^1 through
        // 3^numEC.
        for (int32_t c : word) value = (value * x + c) % 929;
        if (value != 0) return false;
    }
    return true;
}

Codewords randomWord(std::mt19937& rng, int n, int numEC) {
    std::uniform_int_distribution<int32_t> value(0, 928);
    Codewords data(static_cast<size_t>(n - numEC));
    for (int32_t& c : data) c = value(rng);
    // n must exceed numEC so that data has a first element to hold the descriptor.
    data[0] = n - numEC; // a length descriptor, as in a symbol
    return test::withCorrectionCodewords(data, numEC);
}

// Changes `count` distinct positions (always position 0 when `includeFirst`)
// to other values; every third one to 0, as an unread codeword arrives.
std::vector<int32_t> corrupt(Codewords& word, int count, bool includeFirst, std::mt19937& rng) {
    std::vector<int32_t> positions(word.size());
    std::iota(positions.begin(), positions.end(), 0);
    // Position 0 stays in front while the rest are shuffled, so the first count entries contain it
    // when includeFirst is set.
    std::shuffle(positions.begin() + 1, positions.end(), rng);
    // Otherwise position 0 moves to the end, where resize drops it whenever count is below the
    // word length.
    if (!includeFirst) std::swap(positions[0], positions[positions.size() - 1]);
    positions.resize(static_cast<size_t>(count));
    std::uniform_int_distribution<int32_t> delta(1, 928);
    for (size_t i = 0; i < positions.size(); ++i) {
        int32_t& c = word[static_cast<size_t>(positions[i])];
        // Every chosen position really changes. A codeword that is already zero in a zeroing slot
        // gets a delta of 1 to 928 instead, and no such delta leaves a value unchanged modulo 929.
        c = (i % 3 == 2 && c != 0) ? 0 : mod929(c + delta(rng));
    }
    return positions;
}

// numEC values: every small one, every power of two up to 512, and a spread
// of others; all 511 would take minutes under the sanitizers.
std::vector<int> sampledNumEC() {
    std::vector<int> values;
    for (int k = 2; k <= 40; ++k) values.push_back(k);
    for (int k = 48; k <= 512; k += 48) values.push_back(k);
    for (int k : {64, 128, 255, 256, 257, 511, 512}) values.push_back(k);
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

TEST(Pdf417ErrorCorrectionTest, ReferenceEncoderMakesCodewords) {
    std::mt19937 rng(1);
    for (int numEC : {2, 8, 512}) {
        // 600 codewords with 512 correction codewords leave 88 data codewords for the largest
        // size.
        Codewords word = randomWord(rng, 600, numEC);
        EXPECT_TRUE(syndromesAreZero(word, numEC));
    }
}

TEST(Pdf417ErrorCorrectionTest, CorrectsUpToCapacityForEveryCodeSize) {
    std::mt19937 rng(2);
    for (int numEC : sampledNumEC()) {
        // This is integer division, so numEC 5 gives capacity 2, the same as numEC 4. With numEC
        // 2, capacity / 2 is 0, so the zero-error case runs twice.
        int capacity = numEC / 2;
        std::uniform_int_distribution<int> length(numEC + 1, 928);
        for (int errors : {0, 1, capacity / 2, capacity}) {
            for (bool includeFirst : {true, false}) {
                // Zero errors exclude no position, so only the full-length case runs.
                if (errors == 0 && !includeFirst) continue;
                // Damage that includes position 0 uses the longest word, where that position
                // carries x^927.
                int n = includeFirst ? 928 : length(rng);
                Codewords original = randomWord(rng, n, numEC);
                Codewords word = original;
                std::vector<int32_t> positions = corrupt(word, errors, includeFirst && errors > 0, rng);
                const char* failure = nullptr;
                ASSERT_TRUE(Pdf417ErrorCorrection::correct(word, numEC, {}, &failure))
                    << "numEC " << numEC << ", n " << n << ", errors " << errors << ": " << failure;
                ASSERT_EQ(word, original) << "numEC " << numEC << ", n " << n << ", errors " << errors;
            }
        }
    }
}

TEST(Pdf417ErrorCorrectionTest, EveryPositionAndValueOfOneErrorIsRestored) {
    std::mt19937 rng(3);
    const int numEC = 2;
    Codewords original = randomWord(rng, 12, numEC);
    for (size_t position = 0; position < original.size(); ++position) {
        // With 12 codewords this runs 12 × 928 = 11136 single-error cases, covering every wrong
        // value at every position.
        for (int32_t value = 0; value < 929; ++value) {
            if (value == original[position]) continue;
            Codewords word = original;
            word[position] = value;
            ASSERT_TRUE(Pdf417ErrorCorrection::correct(word, numEC, {}));
            ASSERT_EQ(word, original) << "position " << position << " value " << value;
        }
    }
}

TEST(Pdf417ErrorCorrectionTest, BeyondCapacityNeverReportsSuccessOnAWrongWord) {
    std::mt19937 rng(4);
    for (int numEC : sampledNumEC()) {
        int capacity = numEC / 2;
        std::uniform_int_distribution<int> length(numEC + 1, 928);
        for (int extra : {1, 2, capacity}) {
            int n = length(rng);
            // Since extra <= capacity, capacity + extra <= 2 * capacity <= numEC < n. The error
            // count therefore stays below the word length, and corrupt can still leave position 0
            // out.
            int errors = std::min(capacity + extra, n);
            Codewords word = randomWord(rng, n, numEC);
            corrupt(word, errors, extra == 1, rng);
            if (Pdf417ErrorCorrection::correct(word, numEC, {})) {
                // A miscorrection into another codeword cannot be seen; a
                // word that is no codeword must never pass.
                ASSERT_TRUE(syndromesAreZero(word, numEC)) << "numEC " << numEC << ", errors " << errors;
            }
        }
    }
}

// With two correction codewords about one double error in 929 leaves
// syndromes of which only the last is non-zero: the Euclidean loop is skipped
// and no error is located. That must fail, not pass the word on unchanged.
TEST(Pdf417ErrorCorrectionTest, SyndromesOfLowDegreeWithoutLocatedErrorFail) {
    std::mt19937 rng(5);
    const int numEC = 2;
    Codewords original = randomWord(rng, 20, numEC);
    // E(x) = e x^a + f x^b with E(3^2) = 0 and E(3) != 0.
    int a = 7, b = 3;
    int32_t e = 100;
    int32_t f = 0;
    // The condition is linear in candidate, and 3^(2b) is invertible modulo 929. Exactly one value
    // therefore solves it, and because e is non-zero that value is non-zero too.
    for (int32_t candidate = 1; candidate < 929; ++candidate) {
        if (mod929(static_cast<int64_t>(e) * power3(2 * a) + static_cast<int64_t>(candidate) * power3(2 * b)) == 0) {
            f = candidate;
        }
    }
    ASSERT_NE(f, 0);
    Codewords word = original;
    size_t n = word.size();
    // Position n-1-a carries x^a in syndromesAreZero's ordering, so these two lines add E(x) to
    // the word.
    word[n - 1 - a] = mod929(word[n - 1 - a] + e);
    word[n - 1 - b] = mod929(word[n - 1 - b] + f);
    // Evaluation at 3^2 is zero by the choice of f, so this confirms that evaluation at 3^1 is
    // not, and the word really is damaged.
    ASSERT_FALSE(syndromesAreZero(word, numEC));

    const char* failure = nullptr;
    EXPECT_FALSE(Pdf417ErrorCorrection::correct(word, numEC, {}, &failure));
    EXPECT_STREQ(failure, "No error located!");
}

TEST(Pdf417ErrorCorrectionTest, RandomDoubleErrorsWithTwoCorrectionCodewordsNeverPassSilently) {
    std::mt19937 rng(6);
    int passedWrong = 0, failed = 0, noneLocated = 0;
    // At about one such case per 929 double errors, 6000 trials yield roughly six, which the last
    // expectation relies on for this seed.
    for (int trial = 0; trial < 6000; ++trial) {
        Codewords word = randomWord(rng, 30, 2);
        // With only two positions neither one is zeroed, since zeroing applies only to the third
        // chosen position and every third after it.
        corrupt(word, 2, false, rng);
        const char* failure = nullptr;
        if (Pdf417ErrorCorrection::correct(word, 2, {}, &failure)) {
            if (!syndromesAreZero(word, 2)) ++passedWrong;
        } else {
            ++failed;
            if (std::string(failure) == "No error located!") ++noneLocated;
        }
    }
    EXPECT_EQ(passedWrong, 0);
    EXPECT_GT(failed, 0);
    EXPECT_GT(noneLocated, 0); // the case above does occur in random damage
}

TEST(Pdf417ErrorCorrectionTest, ConsistentCodewordsPassUnchanged) {
    std::mt19937 rng(7);
    // 512 correction codewords in 928 leave 416 data codewords, and a consistent word must come
    // back untouched.
    Codewords word = randomWord(rng, 928, 512);
    Codewords copy = word;
    EXPECT_TRUE(Pdf417ErrorCorrection::correct(word, 512, {}));
    EXPECT_EQ(word, copy);
    // The all-zero word evaluates to zero at every point, so it is a codeword for any numEC.
    Codewords zeros(100, 0);
    EXPECT_TRUE(Pdf417ErrorCorrection::correct(zeros, 8, {}));
}

TEST(Pdf417ErrorCorrectionTest, ErasuresDoNotChangeTheResult) {
    std::mt19937 rng(8);
    Codewords original = randomWord(rng, 50, 8);
    Codewords word = original;
    word[5] = 0;
    word[9] = 0;
    // Two zeroed codewords and one shifted codeword make at most three errors, within the capacity
    // of 4 for numEC 8. Correction must therefore succeed with or without the erasure positions,
    // and both runs must give the same word.
    word[20] = mod929(word[20] + 1);
    Codewords withErasures = word;
    ASSERT_TRUE(Pdf417ErrorCorrection::correct(word, 8, {}));
    ASSERT_TRUE(Pdf417ErrorCorrection::correct(withErasures, 8, {5, 9}));
    EXPECT_EQ(word, original);
    EXPECT_EQ(withErasures, original);
}

TEST(Pdf417ErrorCorrectionTest, InvalidInputFailsBeforeAnyChange) {
    std::mt19937 rng(9);
    Codewords valid = randomWord(rng, 40, 4);
    valid[3] = mod929(valid[3] + 5); // correctable, so a change would show

    struct Case {
        const char* name;
        size_t position;
        int32_t value;
    };
    // The cases cover the first and last of the 40 positions, as well as values just outside
    // 0..928 on both sides.
    for (const Case& c : {Case{"minus one", 10, -1}, Case{"minus two", 0, -2}, Case{"929", 39, 929},
                          Case{"huge", 20, 1 << 30}}) {
        Codewords word = valid;
        word[c.position] = c.value;
        Codewords before = word;
        EXPECT_FALSE(Pdf417ErrorCorrection::correct(word, 4, {})) << c.name;
        EXPECT_EQ(word, before) << c.name;
    }

    // Each of these counts must be rejected with the word left exactly as it was, including counts
    // larger than the 40-codeword word.
    for (int numEC : {-2, 0, 929, 100000}) {
        Codewords word = valid;
        EXPECT_FALSE(Pdf417ErrorCorrection::correct(word, numEC, {})) << numEC;
        EXPECT_EQ(word, valid);
    }
    Codewords empty;
    EXPECT_FALSE(Pdf417ErrorCorrection::correct(empty, 2, {}));
}

// 929 and more codewords cannot be a symbol: positions n-1-log X would
// collide modulo the field's 928 logarithms.
TEST(Pdf417ErrorCorrectionTest, MoreThan928CodewordsFail) {
    // These words have all syndromes zero, so only their length can make correction fail.
    Codewords word(929, 0);
    EXPECT_FALSE(Pdf417ErrorCorrection::correct(word, 2, {}));
    Codewords longer(2000, 0);
    EXPECT_FALSE(Pdf417ErrorCorrection::correct(longer, 512, {}));

    std::mt19937 rng(10);
    Codewords original = randomWord(rng, 928, 2);
    Codewords word928 = original;
    // Position 0 of a 928-codeword word carries x^927, the highest power the length allows.
    // Correcting it shows that the limit still accepts 928.
    word928[0] = mod929(word928[0] + 17);
    EXPECT_TRUE(Pdf417ErrorCorrection::correct(word928, 2, {}));
    EXPECT_EQ(word928, original);
}

} // namespace
} // namespace scandor
