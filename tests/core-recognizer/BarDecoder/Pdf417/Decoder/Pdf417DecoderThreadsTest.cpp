// Error correction and high-level decoding share process-wide tables (the
// field, the powers of 900); several recognition threads may use them at once,
// the first numeric group included.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core-recognizer/BarDecoder/Pdf417/Decoder/DecodedBitStreamParser.h"
#include "core-recognizer/BarDecoder/Pdf417/Decoder/Pdf417ErrorCorrection.h"
#include "core-utils/CoreUtils/ErrorStatus.h"

namespace scandor {
namespace {

TEST(Pdf417DecoderThreadsTest, ConcurrentCorrectionAndNumericDecoding) {
    // 902, a group of six, then zeros standing in for the correction codewords.
    const std::vector<int32_t> numeric = {8, 902, 1, 624, 434, 632, 282, 200, 0, 0};
    // The all-zero word with one error, which four correction codewords restore.
    std::vector<int32_t> damaged(40, 0);
    damaged[7] = 100;

    constexpr int kThreads = 8;
    std::vector<std::string> texts(kThreads);
    std::vector<int> statuses(kThreads, -1);
    std::vector<int> corrected(kThreads, 0);
    std::vector<std::vector<int32_t>> words(kThreads, damaged);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i) {
                BarcodeResult result;
                result.data = new BarcodeData();
                DecodedBitStreamParser::decode(numeric, result, statuses[t]);
                texts[t] = result.text;
                std::vector<int32_t> word = damaged;
                corrected[t] += Pdf417ErrorCorrection::correct(word, 4, {}) ? 1 : 0;
                words[t] = word;
            }
        });
    }
    for (std::thread& t : threads) t.join();
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(statuses[t], STATUS_SUCCESS);
        EXPECT_EQ(texts[t], "000213298174000");
        EXPECT_EQ(corrected[t], 20);
        EXPECT_EQ(words[t], std::vector<int32_t>(40, 0));
    }
}

} // namespace
} // namespace scandor
