// Image toolkit costs: grey conversion per pixel, the first call of each frame
// cache, and frame quality inline versus on the worker pool.

#include <map>
#include <memory>

#include <benchmark/benchmark.h>
#include <opencv2/imgproc.hpp>

#include "core-utils/CoreUtils/ThreadPool.h"
#include "core-utils/FrameQuality/BrennerQualityEstimator.h"
#include "core-utils/MVToolset/GreyWorldContrastStretchAnalyzer.h"
#include "core-utils/MVToolset/ImageProcessing.h"
#include "core-utils/MVToolset/PixelConverter.h"
#include "platform/LogSink.h"
#include "support/Symbols.h"
#include "support/TestFrame.h"

namespace {

using namespace scandor;

// A camera-like colour frame: a PDF417 on a warm, unevenly lit, noisy background.
const cv::Mat& sceneBgr(int width, int height) {
    static std::map<std::pair<int, int>, cv::Mat> scenes;
    cv::Mat& scene = scenes[{width, height}];
    if (scene.empty()) {
        cv::Mat symbol = test::drawSymbol(test::ZINT_PDF417, "SCANDOR image toolkit benchmark 0123456789",
                                          {"--cols=6"}, height / 200.0, 2);
        cv::Mat grey = test::placeOnCanvas(symbol, cv::Size(width, height), 7, cv::Point2f(-1, -1), 190);
        grey = test::unevenLight(grey, 0.7);
        cv::Mat bgr = test::toBgr(grey);
        bgr.forEach<cv::Vec3b>([](cv::Vec3b& p, const int*) {
            p[0] = cv::saturate_cast<uint8_t>(p[0] * 0.8);
            p[2] = cv::saturate_cast<uint8_t>(p[2] * 1.1 + 5);
        });
        scene = test::addNoise(bgr, 4, 42);
    }
    return scene;
}

cv::Mat scene(int width, int height, int channels) {
    const cv::Mat& bgr = sceneBgr(width, height);
    if (channels == 3) return bgr;
    cv::Mat out;
    cv::cvtColor(bgr, out, channels == 4 ? cv::COLOR_BGR2BGRA : cv::COLOR_BGR2GRAY);
    return out;
}

void setPixelCounter(benchmark::State& state, const cv::Mat& image) {
    // Seconds per pixel; shown with an SI prefix (n = nanoseconds).
    state.counters["s/px"] = benchmark::Counter(static_cast<double>(image.total()),
                                                benchmark::Counter::kIsIterationInvariantRate |
                                                    benchmark::Counter::kInvert);
}

// args: height (720 or 1080), channels (3 or 4)
void BM_ConvertToGrayscale(benchmark::State& state) {
    // The frame is 16:9 at the given height, so 720 gives 1280x720 and 1080 gives 1920x1080.
    const int height = static_cast<int>(state.range(0));
    const cv::Mat colour = scene(height * 16 / 9, height, static_cast<int>(state.range(1)));
    cv::Mat grey;
    // The status is passed by reference on every call and is never read, so a failed conversion
    // would still be timed.
    ErrorStatus status = STATUS_SUCCESS;
    for (auto _ : state) {
        convertToGrayscale(colour, grey, status);
        // Keeps the output buffer live so the conversion is not optimised away.
        benchmark::DoNotOptimize(grey.data);
    }
    setPixelCounter(state, colour);
}
BENCHMARK(BM_ConvertToGrayscale)
    ->ArgsProduct({{720, 1080}, {3, 4}})
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// OpenCV's own conversion (other weights, same job; it runs on its own threads), for scale.
void BM_OpenCvCvtColorGrey(benchmark::State& state) {
    const int height = static_cast<int>(state.range(0));
    const cv::Mat colour = scene(height * 16 / 9, height, static_cast<int>(state.range(1)));
    cv::Mat grey;
    for (auto _ : state) {
        // The conversion code follows the channel argument: 3 means BGR and 4 means BGRA.
        cv::cvtColor(colour, grey, state.range(1) == 3 ? cv::COLOR_BGR2GRAY : cv::COLOR_BGRA2GRAY);
        benchmark::DoNotOptimize(grey.data);
    }
    setPixelCounter(state, colour);
}
BENCHMARK(BM_OpenCvCvtColorGrey)
    ->ArgsProduct({{720, 1080}, {3, 4}})
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Each value is a benchmark argument and also an index into names, so the order here must match
// that array.
enum Cache { kInverted, kAnalysis, kWhiteBalanced, kConverted, kConvertedBalanced, kQuality };

// First call of one frame cache on a fresh 1080p frame; args: cache, channels.
void BM_FrameCacheFirstCall(benchmark::State& state) {
    // state.range(0) is one of the enumerators listed in the registration below, so the cast
    // always gives a valid Cache.
    const Cache cache = static_cast<Cache>(state.range(0));
    const cv::Mat colour = scene(1920, 1080, static_cast<int>(state.range(1)));
    GreyWorldContrastStretchAnalyzer analyzer;
    BrennerQualityEstimator estimator;
    PixelConverter converter;
    // A gain of one in every channel is used to time the conversion cache with no balancing.
    const float neutral[3] = {1.0f, 1.0f, 1.0f};
    const float gains[3] = {1.0f, 0.9f, 1.1f};
    for (auto _ : state) {
        // Making the frame and its own views is left out of the time, so only the first call into
        // one derived cache is measured.
        state.PauseTiming();
        // A new frame on each pass means every cache starts empty. A frame reused across passes
        // would time a cached lookup instead.
        auto frame = std::make_unique<test::TestFrame>(colour, &analyzer, &estimator);
        // The frame's own views exist before the base derives anything from them.
        frame->getGrayscaleImage();
        frame->getColorImage();
        state.ResumeTiming();
        // Exactly one getter runs per pass, chosen by the cache argument, and its result is kept
        // live with DoNotOptimize.
        switch (cache) {
        case kInverted: benchmark::DoNotOptimize(frame->getInvertedGrayscaleImage().data); break;
        case kAnalysis: benchmark::DoNotOptimize(frame->getWhiteBalanceAnalysis()); break;
        case kWhiteBalanced: benchmark::DoNotOptimize(frame->getWhiteBalancedImage(gains).data); break;
        case kConverted: benchmark::DoNotOptimize(frame->getConvertedImage(&converter, neutral).data); break;
        case kConvertedBalanced: benchmark::DoNotOptimize(frame->getConvertedImage(&converter, gains).data); break;
        case kQuality: benchmark::DoNotOptimize(frame->getQuality()); break;
        }
        // Destroying the frame, and whatever it cached, is also kept out of the timing.
        state.PauseTiming();
        frame.reset();
        state.ResumeTiming();
    }
    static const char* const names[] = {"inverted grey", "white-balance analysis", "white-balanced image",
                                        "converted image", "converted white-balanced image", "quality (inline)"};
    state.SetLabel(names[cache]);
}
BENCHMARK(BM_FrameCacheFirstCall)
    ->ArgsProduct({{kInverted, kAnalysis, kWhiteBalanced, kConverted, kConvertedBalanced, kQuality}, {3, 4}})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// estimateQuality; args: height, channels (1 = native grey), pool threads (0 = inline).
void BM_EstimateQuality(benchmark::State& state) {
    const int height = static_cast<int>(state.range(0));
    // A channel argument of 1 makes scene return the grey conversion, so the frame starts out
    // native grey.
    const test::TestFrame frame(scene(height * 16 / 9, height, static_cast<int>(state.range(1))));
    const int threads = static_cast<int>(state.range(2));
    // The pool is acquired before the loop and released after it, so each pool size is measured
    // with its threads already running. A thread count of 0 skips both calls and runs inline.
    if (threads > 0) ThreadPool::acquire(threads);
    BrennerQualityEstimator estimator;
    for (auto _ : state) benchmark::DoNotOptimize(estimator.estimateQuality(frame, nullptr));
    if (threads > 0) ThreadPool::release();
    // The label tells inline and pooled runs apart in the report, because the thread count is
    // otherwise only a numeric argument.
    state.SetLabel(threads > 0 ? "pool of " + std::to_string(threads) : "inline");
}
BENCHMARK(BM_EstimateQuality)
    ->ArgsProduct({{720, 1080}, {1, 3}, {0, 2, 4, 8}})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    // Logging goes to a sink that discards it, so log output does not add to the measured time.
    static platform::NullLogSink quiet;
    platform::setLogSink(&quiet);
    benchmark::Initialize(&argc, argv);
    // Exits with status 1 when the command line holds arguments the benchmark library does not
    // recognise.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
