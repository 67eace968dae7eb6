// Points per second of the Bresenham walks with the engine's visitors, on a
// 1280x720 frame holding a drawn PDF417 symbol.

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>

#include "core-utils/MVToolset/LinePixelSampler.h"
#include "core-utils/MVToolset/LinePointCollector.h"
#include "core-utils/MVToolset/LinePointPixelSampler.h"
#include "core-utils/MVToolset/LineTraversal.h"
#include "support/Symbols.h"

namespace {

using namespace scandor;

// Built once, on the first call, as a function-local static. The symbol drawing and canvas
// placement therefore stay out of every timed loop, and all benchmarks, including the BGR and BGRA
// copies, start from the same grey image.
const cv::Mat& frame() {
    static const cv::Mat grey = test::placeOnCanvas(
        test::drawSymbol(test::ZINT_PDF417, "LINE TRAVERSAL BENCHMARK 0123456789", {"--cols=6"}, 3.0, 2),
        cv::Size(1280, 720), 12.0);
    return grey;
}

// Oblique segments across the frame, as the detector walks them.
const cv::Point kFrom(40, 100);
// From (40,100) to (1239,619) is dx = 1199 and dy = 519, so x is the major axis. walkSegment
// credits 1200 points per walk, which is the longer side plus one.
const cv::Point kTo(1239, 619);

// The point count per pass is a fixed constant, not read from the visitor, so items processed is
// iterations × 1200. The visitor is built once by the caller and reused for every pass.
template <class Visitor>
void walkSegment(benchmark::State& state, Visitor& visitor) {
    int64_t points = 0;
    for (auto _ : state) {
        traverseLine(kFrom, kTo, visitor);
        points += 1200;
        // Forces memory writes to be treated as observed, so the visitor's stores inside
        // traverseLine cannot be dropped as dead.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(points);
}

void BM_TraverseLine_PointCollector(benchmark::State& state) {
    LinePointCollector collector;
    walkSegment(state, collector);
}
BENCHMARK(BM_TraverseLine_PointCollector);

void BM_TraverseLine_PixelSamplerGrey(benchmark::State& state) {
    LinePixelSampler sampler(frame(), PixelConverterPtr());
    walkSegment(state, sampler);
}
BENCHMARK(BM_TraverseLine_PixelSamplerGrey);

void BM_TraverseLine_PixelSamplerBgr(benchmark::State& state) {
    // Static, so the colour conversion runs once per process and not on each benchmark invocation.
    static const cv::Mat bgr = test::toBgr(frame());
    LinePixelSampler sampler(bgr, PixelConverterPtr());
    walkSegment(state, sampler);
}
BENCHMARK(BM_TraverseLine_PixelSamplerBgr);

void BM_TraverseLine_PixelSamplerBgra(benchmark::State& state) {
    static const cv::Mat bgra = test::toBgra(frame());
    LinePixelSampler sampler(bgra, PixelConverterPtr());
    walkSegment(state, sampler);
}
BENCHMARK(BM_TraverseLine_PixelSamplerBgra);

void BM_TraverseLine_PointPixelSamplerGrey(benchmark::State& state) {
    LinePointPixelSampler sampler(frame(), PixelConverterPtr());
    walkSegment(state, sampler);
}
BENCHMARK(BM_TraverseLine_PointPixelSamplerGrey);

// Walks across a column line: from behind the point to the image border.
void BM_TraverseLineInImage_PointPixelSamplerGrey(benchmark::State& state) {
    LinePointPixelSampler sampler(frame(), PixelConverterPtr());
    int64_t points = 0;
    for (auto _ : state) {
        traverseLineInImage(cv::Point(600, 100), cv::Point(640, 360), cv::Point(630, 600), frame().size(), sampler,
                            2000, 40);
        // The count comes from the sampler after each call, because this walk stops at the image
        // border rather than at a fixed end point, so its length is not a constant.
        points += static_cast<int64_t>(sampler.values_.size());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(points);
}
BENCHMARK(BM_TraverseLineInImage_PointPixelSamplerGrey);

} // namespace

BENCHMARK_MAIN();
