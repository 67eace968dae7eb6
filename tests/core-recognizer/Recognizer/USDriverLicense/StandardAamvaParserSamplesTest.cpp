// Generated licence texts of every version and layout, and damaged ones.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>

#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/AamvaParseResult.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/StandardAamvaParser.h"
#include "core-recognizer/ZXingBarcode/BarcodeResult.h"
#include "core-utils/CoreUtils/ErrorStatus.h"
#include "support/AamvaResultValues.h"
#include "support/AamvaTextGenerator.h"

namespace scandor {
namespace {

// Fixture whose parse wraps the parser with checks that hold for any input, so every test below
// fails on a broken invariant even when it asserts nothing itself.
class StandardAamvaParserSamples : public ::testing::Test {
protected:
    // Parses and checks what must hold for any input: status 0 or 1, and
    // accepted exactly with status 0, then with at least one element.
    bool parse(const std::string& text, AamvaParseResult& result) {
        BarcodeResult barcode;
        barcode.text = text;
        // 77 is neither status the check below allows, so a parse that leaves the status unset
        // fails that check.
        int status = 77;
        const bool accepted = parser_.parse(barcode, result, status);
        EXPECT_TRUE(status == STATUS_SUCCESS || status == ERROR_STATUS_FAIL) << status;
        EXPECT_EQ(accepted, status == STATUS_SUCCESS);
        if (accepted) {
            // An accepted parse must hold at least one element across all its subfiles.
            size_t elements = 0;
            for (const AamvaSubfile& subfile : result.subfiles) elements += subfile.elements.size();
            EXPECT_GT(elements, 0u);
        }
        return accepted;
    }

    StandardAamvaParser parser_;
};

TEST_F(StandardAamvaParserSamples, EveryElementLandsUnderItsKey) {
    std::set<std::string> versions;
    // Runs 2000 seeds with deviations and every tenth seed also without. Each sample's values must
    // match the parsed ones exactly, and together the samples must cover ten distinct standard
    // versions.
    for (uint32_t seed = 0; seed < 2000; ++seed) {
        for (bool deviations : {true, false}) {
            if (!deviations && seed % 10 != 0) continue;
            const test::AamvaSample sample = test::makeStandardAamvaSample(seed, deviations);
            SCOPED_TRACE("seed " + std::to_string(seed) + (deviations ? "" : " without deviations") + ": " + sample.layout);
            AamvaParseResult result;
            ASSERT_TRUE(parse(sample.text, result));
            // Compares the whole map of values, so both missing and extra elements fail.
            ASSERT_EQ(test::aamvaResultValues(result), sample.values);
            versions.insert(sample.values.at("Standard Version Number"));
        }
    }
    EXPECT_EQ(versions.size(), 10u);
}

TEST_F(StandardAamvaParserSamples, SameSeedSameText) {
    // The generator must be deterministic per seed, and distinct seeds must give distinct texts.
    for (uint32_t seed : {0u, 1u, 977u}) {
        EXPECT_EQ(test::makeStandardAamvaSample(seed).text, test::makeStandardAamvaSample(seed).text);
    }
    EXPECT_NE(test::makeStandardAamvaSample(1).text, test::makeStandardAamvaSample(2).text);
}

TEST_F(StandardAamvaParserSamples, EveryPrefixIsReadOrRefused) {
    for (uint32_t seed = 0; seed < 25; ++seed) {
        const std::string text = test::makeStandardAamvaSample(seed).text;
        // Runs up to and including the full text; only the invariants inside parse are checked.
        for (size_t length = 0; length <= text.size(); ++length) {
            AamvaParseResult result;
            parse(text.substr(0, length), result);
        }
    }
}

TEST_F(StandardAamvaParserSamples, EveryByteOfTheHeaderChangedIsReadOrRefused) {
    // Bytes the header reading tells apart, and a few it does not.
    const std::string bytes = std::string("0123456789@ADILNSVZ\r\n\x1e ~") + std::string("\0\x80\xff", 3);
    for (uint32_t seed = 0; seed < 6; ++seed) {
        const std::string text = test::makeStandardAamvaSample(seed).text;
        // The header, the designators and the first bytes of the first subfile.
        const size_t end = std::min<size_t>(text.size(), 60);
        for (size_t position = 0; position < end; ++position) {
            std::string changed = text;
            for (char byte : bytes) {
                // Each byte is tried at this one position while the rest of the text stays intact.
                changed[position] = byte;
                AamvaParseResult result;
                parse(changed, result);
            }
        }
    }
}

TEST_F(StandardAamvaParserSamples, RandomBytesAfterAValidHeaderAreReadOrRefused) {
    // Bytes that mean something to the parser come often.
    const std::string meaningful = "DLIDZCAQSBP0123456789\r\n \x1e@";
    // Fixed seed, so every run sees the same noise.
    std::mt19937 random(15);
    for (int round = 0; round < 1500; ++round) {
        const std::string text = test::makeStandardAamvaSample(static_cast<uint32_t>(round % 50)).text;
        // Keep the header and perhaps some designators, then noise.
        const size_t keep = std::min<size_t>(text.size(), 12 + random() % 40);
        std::string noisy = text.substr(0, keep);
        const size_t noise = random() % 300;
        for (size_t i = 0; i < noise; ++i) {
            // Half the noise bytes come from the meaningful set, half from any byte value.
            noisy += random() % 2 == 0 ? meaningful[random() % meaningful.size()] : static_cast<char>(random() % 256);
        }
        AamvaParseResult result;
        parse(noisy, result);
    }
}

} // namespace
} // namespace scandor
