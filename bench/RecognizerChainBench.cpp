// One 1280x720 frame through MasterRecognizer with each barcode recognizer
// alone and with all of them, on a frame holding a symbol the recognizer
// reads and on one holding none, beside the engine calls the recognizer makes
// on that frame (the same reader objects' work without the framework).
//
// After the benchmark output a table compares chain and engine: both are
// timed in alternating rounds by the process's CPU time (so that load from
// other processes hits both alike and waiting for the CPU is not counted)
// and the medians are compared. What the chain adds (adapters,
// detection results, result keys, the chain step and the library-information
// recognizer, which reads a 250-pixel band of every sixth frame) should stay
// under 5% of the engine's time on a frame with a symbol.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core-recognizer/BarDecoder/OneDimensional/Code128Reader.h"
#include "core-recognizer/BarDecoder/OneDimensional/Code39Reader.h"
#include "core-recognizer/BarDecoder/Pdf417/Pdf417Reader.h"
#include "core-recognizer/Recognizer/MasterRecognizer.h"
#include "core-recognizer/Recognizer/Recognizers/Settings/BarDecoderRecognizerSettings.h"
#include "core-recognizer/Recognizer/Recognizers/Settings/Pdf417RecognizerSettings.h"
#include "core-recognizer/Recognizer/Recognizers/Settings/SimNumberRecognizerSettings.h"
#include "core-recognizer/Recognizer/Recognizers/Settings/ZXingRecognizerSettings.h"
#include "core-recognizer/ZXingBarcode/ZXingBridge.h"
#include "core-utils/CoreUtils/ErrorStatus.h"
#include "platform/LogSink.h"
#include "support/QuietCallback.h"
#include "support/Symbols.h"
#include "support/TestFrame.h"

using namespace scandor;

namespace {

const cv::Size kFrameSize(1280, 720);

// A camera-like frame: the symbol on a slightly noisy page; none: the page alone.
cv::Mat frameWith(int zintType, const std::string& data, double module) {
    cv::Mat page(kFrameSize, CV_8UC1, cv::Scalar::all(235));
    if (zintType != 0) page = test::placeOnCanvas(test::drawSymbol(zintType, data, {}, module, 10), kFrameSize, 3, {-1, -1}, 235);
    return test::addNoise(test::blur(page, 0.8), 3.0, 7);
}

Ref<ZXingRecognizerSettings> allFormats() {
    Ref<ZXingRecognizerSettings> settings(new ZXingRecognizerSettings, false);
    settings->scanAztecCode_ = settings->scanCode128_ = settings->scanCode39_ = settings->scanDataMatrixCode_ = true;
    settings->scanEAN13Code_ = settings->scanEAN8Code_ = settings->scanITFCode_ = settings->scanQRCode_ = true;
    settings->scanUPCACode_ = settings->scanUPCECode_ = true;
    return settings;
}

ZXingHints allHints() {
    return ZXingHints(true, true, true, true, true, true, true, true, true, true, true);
}

class Quiet : public DetectionPointCollector {
public:
    void onDetectionStarted() override {}
    void onPointsDetected(const std::vector<cv::Point2f>&) override {}
};

// The engine calls a recognizer makes on a frame, on readers of its own.
class Engines {
public:
    // Set up as the recognizers' default settings set up theirs.
    Engines() : pdf417_(30), code39_(30), code128_(30), simCode39_(30), simCode128_(30), hints_(allHints()),
                simHints_(false, true, true, false, false, false, true, false, false, false, true),
                points_(new Quiet) {
        pdf417_.setUncertainScanning(true);
    }

    void pdf417(const cv::Mat& grey) {
        BarcodeResult result;
        int status = 0;
        pdf417_.recognize(grey, result, status, quiet_, true);
    }
    void zxing(const cv::Mat& grey) { benchmark::DoNotOptimize(decodeWithZXing(hints_, grey, points_.get())); }
    void barDecoder(const cv::Mat& grey) {
        for (OnedReader* reader : {static_cast<OnedReader*>(&code39_), static_cast<OnedReader*>(&code128_)}) {
            BarcodeResult result;
            int status = 0;
            reader->recognize(grey, result, status, quiet_);
        }
    }
    void simNumber(const cv::Mat& grey) {
        BarcodeResult result;
        int status = 0;
        simCode128_.recognize(grey, result, status, quiet_);
        if (status != STATUS_SUCCESS) simCode39_.recognize(grey, result, status, quiet_);
        if (status != STATUS_SUCCESS) benchmark::DoNotOptimize(decodeWithZXing(simHints_, grey, points_.get()));
    }

private:
    test::QuietCallback quiet_;
    Pdf417Reader pdf417_;
    Code39Reader code39_;
    Code128Reader code128_;
    Code39Reader simCode39_;
    Code128Reader simCode128_;
    ZXingHints hints_;
    ZXingHints simHints_;
    Ref<Quiet> points_;
};

struct Case {
    std::string name;
    std::function<std::vector<RecognizerSettingsPtr>()> settings;
    std::function<void(Engines&, const cv::Mat&)> engine;
    cv::Mat symbolFrame;
};

template <class Settings>
std::vector<RecognizerSettingsPtr> one() {
    return {RecognizerSettingsPtr(new Settings, false)};
}

const cv::Mat& emptyFrame() {
    static const cv::Mat frame = frameWith(0, "", 0);
    return frame;
}

std::vector<Case>& cases() {
    static std::vector<Case> all = [] {
        const cv::Mat pdf = frameWith(test::ZINT_PDF417, "PDF417 frame 0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ", 3);
        const cv::Mat qr = frameWith(test::ZINT_QR, "https://example.org/recognizer-chain", 5);
        const cv::Mat code128 = frameWith(test::ZINT_CODE128, "CHAIN-128-0042", 3);
        const cv::Mat sim = frameWith(test::ZINT_CODE128, "89014103211118510720", 3);
        std::vector<Case> list;
        list.push_back({"pdf417", one<Pdf417RecognizerSettings>,
                        [](Engines& e, const cv::Mat& g) { e.pdf417(g); }, pdf});
        list.push_back({"zxing", [] { return std::vector<RecognizerSettingsPtr>{allFormats()}; },
                        [](Engines& e, const cv::Mat& g) { e.zxing(g); }, qr});
        list.push_back({"bardecoder", one<BarDecoderRecognizerSettings>,
                        [](Engines& e, const cv::Mat& g) { e.barDecoder(g); }, code128});
        list.push_back({"simnumber", one<SimNumberRecognizerSettings>,
                        [](Engines& e, const cv::Mat& g) { e.simNumber(g); }, sim});
        list.push_back({"all",
                        [] {
                            return std::vector<RecognizerSettingsPtr>{
                                RecognizerSettingsPtr(new Pdf417RecognizerSettings, false), allFormats(),
                                RecognizerSettingsPtr(new BarDecoderRecognizerSettings, false),
                                RecognizerSettingsPtr(new SimNumberRecognizerSettings, false)};
                        },
                        [](Engines& e, const cv::Mat& g) {
                            e.pdf417(g);
                            e.zxing(g);
                            e.barDecoder(g);
                            e.simNumber(g);
                        },
                        pdf});
        return list;
    }();
    return all;
}

// Every recognizer runs on every frame (all results wanted), so "all" does
// the whole chain's work. A read stays valid from frame to frame, but no
// recognizer skips a frame for it: each frame costs the same.
std::unique_ptr<MasterRecognizer> makeChain(const Case& c) {
    std::vector<RecognizerSettingsPtr> settings = c.settings();
    ErrorStatus status = STATUS_SUCCESS;
    return std::make_unique<MasterRecognizer>(nullptr, DeviceInfo(), settings, true, status);
}

void chain(benchmark::State& state, const Case* c, bool withSymbol) {
    test::TestFrame frame(withSymbol ? c->symbolFrame : emptyFrame());
    frame.setStillImage(true);
    std::unique_ptr<MasterRecognizer> master = makeChain(*c);
    size_t valid = 0;
    for (auto _ : state) {
        const std::vector<RecognitionDataPtr> results = master->recognize(frame, nullptr);
        valid = std::count_if(results.begin(), results.end(), [](const RecognitionDataPtr& r) { return r->valid_; });
    }
    state.counters["valid"] = static_cast<double>(valid);
}

void engine(benchmark::State& state, const Case* c, bool withSymbol) {
    test::TestFrame frame(withSymbol ? c->symbolFrame : emptyFrame());
    const cv::Mat& grey = frame.getGrayscaleImage();
    Engines engines;
    for (auto _ : state) c->engine(engines, grey);
}

// CPU time of the whole process (OpenCV may work on threads of its own), in ms.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Engine, chain and a chain of the library-information recognizer alone,
// timed in alternating rounds of six frames (that recognizer reads one frame
// in six); medians per frame.
void printTable() {
    constexpr int kRounds = 31;
    constexpr int kFramesPerRound = 6;
    std::printf("\nCPU ms per frame\n%-12s %-7s | %8s %8s %8s | %8s %8s\n", "recognizers", "frame", "engine", "chain",
                "libinfo", "added", "total");
    for (const Case& c : cases()) {
        for (bool withSymbol : {true, false}) {
            test::TestFrame frame(withSymbol ? c.symbolFrame : emptyFrame());
            frame.setStillImage(true);
            const cv::Mat& grey = frame.getGrayscaleImage();
            Engines engines;
            std::unique_ptr<MasterRecognizer> master = makeChain(c);
            std::vector<RecognizerSettingsPtr> none;
            ErrorStatus status = STATUS_SUCCESS;
            MasterRecognizer libraryInfo(nullptr, DeviceInfo(), none, true, status);
            std::vector<double> engineMs, chainMs, libraryInfoMs;
            for (int r = 0; r < kRounds; ++r) {
                const double t0 = cpuMs();
                for (int f = 0; f < kFramesPerRound; ++f) c.engine(engines, grey);
                const double t1 = cpuMs();
                for (int f = 0; f < kFramesPerRound; ++f) benchmark::DoNotOptimize(master->recognize(frame, nullptr));
                const double t2 = cpuMs();
                for (int f = 0; f < kFramesPerRound; ++f)
                    benchmark::DoNotOptimize(libraryInfo.recognize(frame, nullptr));
                const double t3 = cpuMs();
                engineMs.push_back((t1 - t0) / kFramesPerRound);
                chainMs.push_back((t2 - t1) / kFramesPerRound);
                libraryInfoMs.push_back((t3 - t2) / kFramesPerRound);
            }
            const double e = median(engineMs), ch = median(chainMs), li = median(libraryInfoMs);
            std::printf("%-12s %-7s | %8.3f %8.3f %8.3f | %7.1f%% %7.1f%%\n", c.name.c_str(),
                        withSymbol ? "symbol" : "none", e, ch, li, 100.0 * (ch - li - e) / e, 100.0 * (ch - e) / e);
        }
    }
    std::printf("libinfo: a chain of the library-information recognizer alone, which heads every chain\n");
    std::printf("added: (chain - libinfo - engine) / engine; total: (chain - engine) / engine\n");
    std::printf("medians of %d alternating rounds of %d frames\n", kRounds, kFramesPerRound);
}

} // namespace

int main(int argc, char** argv) {
    static platform::NullLogSink quiet;
    platform::setLogSink(&quiet);
    for (const Case& c : cases()) {
        for (bool withSymbol : {true, false}) {
            const std::string frame = withSymbol ? "/symbol" : "/none";
            benchmark::RegisterBenchmark(("Engine/" + c.name + frame).c_str(), engine, &c, withSymbol)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("Chain/" + c.name + frame).c_str(), chain, &c, withSymbol)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printTable();
    platform::setLogSink(nullptr);
    return 0;
}
