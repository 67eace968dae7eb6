// The start/stop pattern search that every reader of the engine begins with
// (ScanLineGrabber::findPatterns with the PDF417, Code 128 and Code 39
// finders), in milliseconds per frame, on camera-sized frames: empty frames
// (the whole scale plan runs over every scan line) and frames holding one
// symbol (the search stops at the first line that completes a start and a
// stop, and the plan at the first scale with a large enough module).
// zxing-cpp has no separate pattern-search step, so there is no peer to run
// beside it; the readers' own benchmarks compare whole reads.

#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include <opencv2/core.hpp>

#include "core-recognizer/BarDecoder/Patterns/Code128StartStopFinder.h"
#include "core-recognizer/BarDecoder/Patterns/Code39StartStopFinder.h"
#include "core-recognizer/BarDecoder/Patterns/Pdf417StartStopFinder.h"
#include "core-recognizer/BarDecoder/ScanLineGrabber/ScanLineGrabber.h"
#include "platform/LogSink.h"
#include "support/Symbols.h"

using namespace scandor;

namespace {

enum Kind { PDF417, CODE128, CODE39 };

const char* kindName(Kind kind) {
    return kind == PDF417 ? "Pdf417" : kind == CODE128 ? "Code128" : "Code39";
}

StartStopFinderPtr makeFinder(Kind kind) {
    StartStopFinderPtr finder;
    if (kind == PDF417) finder = new Pdf417StartStopFinder();
    if (kind == CODE128) finder = new Code128StartStopFinder();
    if (kind == CODE39) finder = new Code39StartStopFinder();
    // As the readers run it.
    finder->autoScale_ = true;
    return finder;
}

// A camera-like frame: mid grey with sensor noise, and optionally one symbol
// slightly turned and blurred, modules growing with the frame.
const cv::Mat& frame(Kind kind, cv::Size size, bool withSymbol) {
    static std::map<std::string, cv::Mat> cache;
    const std::string key = std::string(kindName(kind)) + std::to_string(size.width) + (withSymbol ? "s" : "e");
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    cv::Mat image(size, CV_8UC1, cv::Scalar(190));
    if (withSymbol) {
        const double module = size.height / 200.0; // 2.4, 3.6, 5.4 pixels
        cv::Mat symbol;
        if (kind == PDF417) {
            symbol = test::drawSymbol(test::ZINT_PDF417, "SCANDOR BENCH 0123456789", {"--cols=3"}, module);
        }
        if (kind == CODE128) symbol = test::drawSymbol(test::ZINT_CODE128, "SCANDOR-128", {}, module);
        if (kind == CODE39) symbol = test::drawSymbol(test::ZINT_CODE39, "SCAN39", {}, module);
        image = test::contrast(test::placeOnCanvas(symbol, size, 8.0), 40, 200);
        image = test::blur(image, 0.4 * module);
    }
    image = test::addNoise(image, 3.0, 7);
    return cache.emplace(key, image).first->second;
}

void findPatterns(benchmark::State& state, Kind kind, cv::Size size, bool withSymbol) {
    static platform::NullLogSink quiet;
    platform::setLogSink(&quiet);
    const cv::Mat& image = frame(kind, size, withSymbol);
    StartStopFinderPtr finder = makeFinder(kind);
    PatternHits hits;
    int status = 0;
    for (auto _ : state) {
        ScanLineGrabber::findPatterns(*finder, image, 30, hits, status);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["found"] = status == 0 ? 1 : 0;
    state.counters["scale"] = hits.scale;
    platform::setLogSink(nullptr);
}

void registerAll() {
    const cv::Size sizes[] = {{640, 480}, {1280, 720}, {1920, 1080}};
    for (Kind kind : {PDF417, CODE128, CODE39}) {
        for (bool withSymbol : {false, true}) {
            for (const cv::Size& size : sizes) {
                const std::string name = std::string("FindPatterns/") + kindName(kind) + "/" +
                                         (withSymbol ? "symbol/" : "empty/") + std::to_string(size.width) + "x" +
                                         std::to_string(size.height);
                benchmark::RegisterBenchmark(name.c_str(), findPatterns, kind, size, withSymbol)
                    ->Unit(benchmark::kMillisecond)
                    ->Repetitions(5)
                    ->ReportAggregatesOnly(true);
            }
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
