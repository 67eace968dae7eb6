// A licence scan result reading barcodes of each licence encoding end to end
// (the three parsers tried in turn, every value stored, the derived fields):
// standard texts of versions 1, 4 and 8, compact bytes, magnetic-stripe texts
// with and without sentinels, and the refusal of a barcode that is no licence
// (all three parsers say no).
//
// No peer library parses licence data, so there is no side-by-side run.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/USDLScanResult.h"
#include "core-recognizer/ZXingBarcode/BarcodeResult.h"
#include "support/AamvaCompactGenerator.h"
#include "support/AamvaMagStripeGenerator.h"
#include "support/AamvaTextGenerator.h"

using namespace scandor;

namespace {

// A PDF417 reader's barcode: the text and the same bytes as one element.
BarcodeResult barcodeOf(const std::string& bytes) {
    BarcodeResult barcode;
    barcode.text = bytes;
    barcode.addTextElement(bytes);
    return barcode;
}

// The first generated text of that version without deviations.
std::string standardText(int version) {
    for (uint32_t seed = 0;; ++seed) {
        test::AamvaSample sample = test::makeStandardAamvaSample(seed, false);
        if (sample.values.at("Standard Version Number") == std::to_string(version)) return sample.text;
    }
}

void parse(benchmark::State& state, const std::string& bytes, bool licence) {
    const BarcodeResult barcode = barcodeOf(bytes);
    USDLScanResult result;
    for (auto _ : state) {
        result.reset(false);
        result.parseBarcode(barcode);
        if (result.parsedOk() != licence) {
            state.SkipWithError("unexpected parse outcome");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.counters["values"] = static_cast<double>(result.values().size());
}

void BM_ParseBarcodeStandardVersion1(benchmark::State& state) { parse(state, standardText(1), true); }
void BM_ParseBarcodeStandardVersion4(benchmark::State& state) { parse(state, standardText(4), true); }
void BM_ParseBarcodeStandardVersion8(benchmark::State& state) { parse(state, standardText(8), true); }
void BM_ParseBarcodeCompact(benchmark::State& state) { parse(state, test::makeCompactAamvaSample(2, false).bytes, true); }
void BM_ParseBarcodeMagStripeWithSentinels(benchmark::State& state) {
    parse(state, test::makeMagStripeAamvaSample(1, test::MagStripeLayout::WithSentinels, false).text, true);
}
void BM_ParseBarcodeMagStripeWithoutSentinels(benchmark::State& state) {
    parse(state, test::makeMagStripeAamvaSample(1, test::MagStripeLayout::WithoutSentinels, false).text, true);
}
// A boarding pass (IATA BCBP), as other PDF417s carry them.
void BM_RefuseBoardingPass(benchmark::State& state) {
    parse(state,
          "M1MORGAN/ALEX         EABC123 SFOLAXUA 0123 208Y012A0001 147>5181WW8207BUA              2901623456789012 "
          "UA UA 123456789             *30600000K09         ",
          false);
}

} // namespace

BENCHMARK(BM_ParseBarcodeStandardVersion1);
BENCHMARK(BM_ParseBarcodeStandardVersion4);
BENCHMARK(BM_ParseBarcodeStandardVersion8);
BENCHMARK(BM_ParseBarcodeCompact);
BENCHMARK(BM_ParseBarcodeMagStripeWithSentinels);
BENCHMARK(BM_ParseBarcodeMagStripeWithoutSentinels);
BENCHMARK(BM_RefuseBoardingPass);

BENCHMARK_MAIN();
