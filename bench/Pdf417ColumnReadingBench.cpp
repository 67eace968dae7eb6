// PDF417 column reading and symbol assembly along known column lines (no
// detection): a 17-column, 25-row symbol at 3 px per module, its columns read
// inline or on a worker pool of 2, 4 or 8 threads.

#include <benchmark/benchmark.h>

#include <string>

#include "core-recognizer/BarDecoder/Pdf417/Decoder/Pdf417DecoderState.h"
#include "core-utils/CoreUtils/ThreadPool.h"
#include "platform/LogSink.h"
#include "support/Pdf417Geometry.h"

namespace scandor {
namespace {

const float kNoCorrections[2] = {0.0f, 0.0f};

// Draws the symbol on the first call only, as a function-local static, so every benchmark shares
// one drawing and the drawing cost stays out of the timed loops.
const test::Pdf417Drawing& symbol() {
    static const test::Pdf417Drawing drawing = test::drawPdf417(
        "PDF417 column reading benchmark: 17 data columns by 25 rows at three pixels per module. "
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ",
        {"--cols=17", "--rows=25", "--secure=5"}, 3, 2);
    return drawing;
}

// Succeeds only when the row-indicator read returns exactly the drawing's data-column count.
// BM_DecodeColumns calls this once before its loop, while BM_ReadFrame repeats it on each
// iteration, so the gap between the two cases is the cost of this read.
bool readIndicators(Pdf417DecoderState& decoder) {
    const test::Pdf417Drawing& d = symbol();
    int status = -1;
    return decoder.readRowIndicators(d.image, true, kNoCorrections, d.lines[1], d.lines[2], status) == d.dataColumns;
}

void setUp(benchmark::State& state, int threads) {
    // With threads 0 no pool is acquired and the label reads "inline"; otherwise the pool acquired
    // here is released in finish.
    if (threads > 0) ThreadPool::acquire(threads);
    state.SetLabel(threads > 0 ? "pool of " + std::to_string(threads) : "inline");
}

void finish(benchmark::State& state, int threads) {
    if (threads > 0) ThreadPool::release();
    const test::Pdf417Drawing& d = symbol();
    // kIsIterationInvariantRate multiplies this per-iteration count by the iterations and divides
    // by the elapsed time; for the 17-column, 25-row symbol that is 425 codewords per iteration.
    state.counters["codewords/s"] = benchmark::Counter(static_cast<double>(d.rows * d.dataColumns),
                                                       benchmark::Counter::kIsIterationInvariantRate);
}

// Pdf417DecoderState::decode: every data column sampled and read, then error
// correction and high-level decoding. Arg: pool threads (0 = inline).
void BM_DecodeColumns(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    const test::Pdf417Drawing& d = symbol();
    Pdf417DecoderState decoder;
    // Both checks come before setUp, so a skipped case never acquires a pool that finish would
    // then have to release.
    if (d.image.empty() || !readIndicators(decoder)) {
        state.SkipWithError("symbol not drawn or not read");
        return;
    }
    setUp(state, threads);
    for (auto _ : state) {
        BarcodeResult result;
        int status = -1;
        if (!decoder.decode(d.image, d.lines, false, result, status, false, false)) {
            state.SkipWithError("not decoded");
            // break leaves the loop after the skip, but finish still runs, so an acquired pool is
            // released.
            break;
        }
        benchmark::DoNotOptimize(result.text.data());
    }
    finish(state, threads);
}
// UseRealTime measures wall-clock time, which includes work done on pool threads; each argument
// runs five times and only the aggregates are reported.
BENCHMARK(BM_DecodeColumns)->Arg(0)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond)->UseRealTime()
    ->Repetitions(5)->ReportAggregatesOnly(true);

// One frame as the reader hands it over: the row indicators, then decode.
void BM_ReadFrame(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    const test::Pdf417Drawing& d = symbol();
    if (d.image.empty()) {
        state.SkipWithError("symbol not drawn");
        return;
    }
    setUp(state, threads);
    Pdf417DecoderState decoder;
    for (auto _ : state) {
        BarcodeResult result;
        int status = -1;
        // Thanks to short-circuit evaluation, decode runs only after the indicators have been
        // read.
        if (!readIndicators(decoder) || !decoder.decode(d.image, d.lines, false, result, status, false, false)) {
            state.SkipWithError("not decoded");
            break;
        }
        benchmark::DoNotOptimize(result.text.data());
    }
    finish(state, threads);
}
BENCHMARK(BM_ReadFrame)->Arg(0)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond)->UseRealTime()
    ->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
} // namespace scandor

int main(int argc, char** argv) {
    // The sink is static, so the pointer handed to setLogSink stays valid for the whole run.
    static scandor::platform::NullLogSink quiet;
    scandor::platform::setLogSink(&quiet);
    benchmark::Initialize(&argc, argv);
    // An unrecognised flag ends the program with status 1 before any benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
