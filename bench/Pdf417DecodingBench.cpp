// PDF417 codewords to data: GF(929) error correction at several code sizes
// and error counts, and high-level decoding of a symbol of about 900
// codewords that mixes text, numeric and byte compaction.
//
// zxing-cpp 1.4 offers no public entry to its PDF417 error correction or
// high-level decoding, so there is no peer run here.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core-recognizer/BarDecoder/Pdf417/Decoder/DecodedBitStreamParser.h"
#include "core-recognizer/BarDecoder/Pdf417/Decoder/Pdf417CodewordTable.h"
#include "core-recognizer/BarDecoder/Pdf417/Decoder/Pdf417ErrorCorrection.h"
#include "core-utils/CoreUtils/ErrorStatus.h"
#include "support/Pdf417Geometry.h"
#include "support/Symbols.h"

using namespace scandor;

namespace {

using Codewords = std::vector<int32_t>;

// Args: numEC, and errors in halves of the capacity numEC / 2 (0 none, 1
// half, rounded up, 2 full). Every symbol has the largest size, 928 codewords.
void BM_Pdf417ErrorCorrection(benchmark::State& state) {
    const int numEC = static_cast<int>(state.range(0));
    const int errors = (numEC / 2 * static_cast<int>(state.range(1)) + 1) / 2;
    const int n = 928;
    std::mt19937 rng(numEC * 31 + errors);
    Codewords data(static_cast<size_t>(n - numEC));
    for (int32_t& c : data) c = static_cast<int32_t>(rng() % 929);
    data[0] = n - numEC;
    const Codewords original = test::withCorrectionCodewords(data, numEC);
    Codewords damaged = original;
    std::vector<size_t> positions(damaged.size());
    std::iota(positions.begin(), positions.end(), 0);
    std::shuffle(positions.begin(), positions.end(), rng);
    for (int i = 0; i < errors; ++i) {
        size_t p = positions[static_cast<size_t>(i)];
        damaged[p] = (damaged[p] + 1 + i) % 929;
    }

    Codewords word;
    for (auto _ : state) {
        word = damaged;
        bool ok = Pdf417ErrorCorrection::correct(word, numEC, {});
        benchmark::DoNotOptimize(ok);
    }
    if (word != original) state.SkipWithError("correction failed");
    state.counters["errors"] = errors;
}
BENCHMARK(BM_Pdf417ErrorCorrection)
    ->ArgsProduct({{2, 16, 64, 512}, {0, 1, 2}})
    ->ArgNames({"numEC", "halves"})
    ->Unit(benchmark::kMicrosecond);

// The data and correction codewords of a zint-drawn symbol, in row order.
Codewords zintCodewords(const std::string& data, const std::vector<std::string>& args) {
    std::string input = test::tempDirectory() + "/data.bin";
    std::ofstream(input, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
    std::vector<std::string> argv = {SCANDOR_ZINT, "-b", "55", "--dump", "-i", input};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string out;
    if (test::runProgram(argv, &out) != 0) return {};
    Codewords codewords;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<bool> bits;
        std::istringstream hex(line);
        unsigned byte;
        while (hex >> std::hex >> byte) {
            for (int b = 7; b >= 0; --b) bits.push_back((byte >> b) & 1);
        }
        if (bits.size() < 69 + 17) continue;
        size_t columns = (bits.size() - 69) / 17;
        for (size_t c = 0; c < columns; ++c) {
            uint32_t pattern = 0;
            for (size_t i = 0; i < 17; ++i) pattern = (pattern << 1) | (bits[34 + 17 * c + i] ? 1u : 0u);
            codewords.push_back(Pdf417CodewordTable::find(pattern));
        }
    }
    return codewords;
}

// Ten rounds of a text run, sixty digits and forty arbitrary bytes.
std::string mixedPayload() {
    std::mt19937 rng(1);
    std::string out;
    for (int i = 0; i < 10; ++i) {
        out += "Licence holder record " + std::to_string(10 + i) + ": Main Street, Springfield. ";
        for (int k = 0; k < 60; ++k) out.push_back(static_cast<char>('0' + rng() % 10));
        for (int k = 0; k < 40; ++k) out.push_back(static_cast<char>(rng() & 0xFF));
    }
    return out;
}

void BM_Pdf417DecodeMixed(benchmark::State& state) {
    const std::string payload = mixedPayload();
    const Codewords codewords = zintCodewords(payload, {"--binary", "--secure=3"});
    if (codewords.empty()) {
        state.SkipWithError("zint failed");
        return;
    }
    int status = -1;
    for (auto _ : state) {
        BarcodeResult result;
        result.data = new BarcodeData();
        DecodedBitStreamParser::decode(codewords, result, status);
        benchmark::DoNotOptimize(result.text.data());
        if (status != STATUS_SUCCESS || result.text != payload) {
            state.SkipWithError("decoding failed");
            break;
        }
    }
    state.counters["codewords"] = static_cast<double>(codewords.size());
    state.counters["dataCodewords"] = codewords[0];
}
BENCHMARK(BM_Pdf417DecodeMixed)->Unit(benchmark::kMicrosecond);

// Correction and decoding together, as a symbol read without errors costs.
void BM_Pdf417CorrectAndDecodeMixed(benchmark::State& state) {
    const Codewords codewords = zintCodewords(mixedPayload(), {"--binary", "--secure=3"});
    if (codewords.empty()) {
        state.SkipWithError("zint failed");
        return;
    }
    int status = -1;
    for (auto _ : state) {
        Codewords word = codewords;
        bool ok = Pdf417ErrorCorrection::correct(word, 16, {});
        BarcodeResult result;
        result.data = new BarcodeData();
        DecodedBitStreamParser::decode(word, result, status);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_Pdf417CorrectAndDecodeMixed)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
