// decodeWithZXing per format set with try-harder off and on, on camera-sized
// frames holding one zint symbol of each format (and one holding none), and
// over the evaluation corpus folders (../shared/corpus/zxing-samples, or the
// folder given with --corpus=DIR) side by side with zxing-cpp 1.4 reading
// the same ten formats by itself (its own Aztec reader included).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <ZXing/ReadBarcode.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "core-recognizer/ZXingBarcode/ZXingBridge.h"
#include "core-recognizer/ZXingBarcode/ZXingFormatMap.h"
#include "support/CorpusImages.h"
#include "support/Symbols.h"

using namespace scandor;

namespace {

// One image to read and what a correct read must return. When expected is empty, any reported
// symbol counts as a read, so for the blank frame and for unlabelled corpus images the read count
// measures false finds.
struct Frame {
    std::string name;
    cv::Mat grey;
    std::string expected; // text, or bytes when `binary`; empty: nothing to read
    bool binary = false;
};

// A named group of formats, with bit t set for each BarcodeType t to enable.
struct FormatSet {
    const char* name;
    uint32_t bits; // BarcodeType bits
};

// Shifts by the enum value, so each BarcodeType used here must be below 32 for its bit to fit.
constexpr uint32_t bit(BarcodeType t) {
    return 1u << t;
}

// The seven one-dimensional formats; with MATRIX they make the ten formats that both readers are
// compared on.
constexpr uint32_t LINEAR =
    bit(EAN_13) | bit(EAN_8) | bit(UPC_A) | bit(UPC_E) | bit(CODE_39) | bit(CODE_128) | bit(ITF);
constexpr uint32_t MATRIX = bit(QR_CODE) | bit(DATA_MATRIX) | bit(AZTEC);

// Each set runs with try-harder off and on, in the printed table and in the registered benchmarks,
// so there are twelve runs of the synthetic frames.
const FormatSet SETS[] = {
    {"all", LINEAR | MATRIX}, {"matrix", MATRIX},        {"linear", LINEAR},
    {"qr", bit(QR_CODE)},     {"aztec", bit(AZTEC)},     {"code128", bit(CODE_128)},
};

// The arguments must stay in the order of ZXingHints' parameters, which here is alphabetical by
// format; a mismatch would enable the wrong formats without any error.
ZXingHints hintsFor(uint32_t bits, bool tryHarder) {
    auto on = [&](BarcodeType t) { return (bits & bit(t)) != 0; };
    return ZXingHints(on(AZTEC), on(CODE_128), on(CODE_39), on(DATA_MATRIX), on(EAN_13), on(EAN_8), on(ITF),
                      on(QR_CODE), on(UPC_A), on(UPC_E), tryHarder);
}

// A collector whose callbacks do nothing, passed where decodeWithZXing needs a
// DetectionPointCollector.
class Quiet : public DetectionPointCollector {
public:
    void onDetectionStarted() override {}
    void onPointsDetected(const std::vector<cv::Point2f>&) override {}
};

// UPC-E digits as the UPC-A number they stand for.
std::string expandUpcE(const std::string& e) {
    if (e.size() != 8) return e;
    // The six data digits, between the leading number-system digit and the trailing check digit.
    const std::string d = e.substr(1, 6);
    std::string body;
    // The last data digit decides where the run of zeros goes, and each branch yields ten digits.
    switch (d[5]) {
    case '0':
    case '1':
    // For example, d = 123450 gives 12 + 0 + 0000 + 345, that is 1200000345.
    case '2': body = d.substr(0, 2) + d[5] + "0000" + d.substr(2, 3); break;
    case '3': body = d.substr(0, 3) + "00000" + d.substr(3, 2); break;
    case '4': body = d.substr(0, 4) + "00000" + d[4]; break;
    // For example, d = 123456 gives 12345 + 0000 + 6, that is 1234500006.
    default: body = d.substr(0, 5) + "0000" + d[5]; break;
    }
    // Puts the number-system and check digits back around the body, so 01234565 becomes
    // 012345000065.
    return e.substr(0, 1) + body + e.substr(7, 1);
}

// The corpus gives UPC numbers in their EAN-13 form.
bool sameText(int32_t type, const std::string& text, const std::string& expected) {
    // Synthetic frames store the plain UPC text and match here; corpus expectations need the
    // leading 0 added below.
    if (text == expected) return true;
    if (type == UPC_A) return "0" + text == expected;
    if (type == UPC_E) return "0" + expandUpcE(text) == expected;
    return false;
}

// New hints and a new collector are built on each call, so timed runs include that setup as well
// as the decode.
bool bridgeReads(const Frame& frame, uint32_t bits, bool tryHarder) {
    ZXingHints hints = hintsFor(bits, tryHarder);
    Ref<Quiet> collector(new Quiet());
    const BarcodeResult result = decodeWithZXing(hints, frame.grey, collector.get());
    if (frame.expected.empty()) return !result.text.empty();
    if (!frame.binary) return sameText(result.type, result.text, frame.expected);
    // Binary expectations are compared with the raw bytes from getAllData, not with the text.
    const ByteArrayPtr all = result.data->getAllData();
    return std::string(all->bytes.begin(), all->bytes.end()) == frame.expected;
}

bool libraryReads(const Frame& frame, uint32_t bits, bool tryHarder) {
    ZXing::BarcodeFormats formats;
    // Walks BarcodeType from QR_CODE to AZTEC and adds the library format of each enabled type;
    // types outside that range are ignored.
    for (int32_t t = QR_CODE; t <= AZTEC; ++t)
        if (bits & (1u << t)) formats |= zxingFormatOf(t);
    ZXing::DecodeHints hints;
    // Rotation is tried only with try-harder, and reading stops after one symbol.
    hints.setFormats(formats).setTryHarder(tryHarder).setTryRotate(tryHarder).setMaxNumberOfSymbols(1);
    try {
        // Passes the Mat's row step so that padded rows are read correctly; the image must be
        // 8-bit single-channel.
        const ZXing::Result result = ZXing::ReadBarcode(ZXing::ImageView(frame.grey.data, frame.grey.cols,
                                                                          frame.grey.rows, ZXing::ImageFormat::Lum,
                                                                          static_cast<int>(frame.grey.step[0])),
                                                        hints);
        // An invalid result is a miss even on a frame with nothing to read, so a count there means
        // a symbol was found.
        if (!result.isValid()) return false;
        if (frame.expected.empty()) return true;
        if (!frame.binary) return sameText(barcodeTypeOf(result.format()), result.text(), frame.expected);
        return std::string(result.bytes().begin(), result.bytes().end()) == frame.expected;
    } catch (...) {
        return false;
    }
}

// data is what zint encodes and text is what a reader must return; for EAN and UPC zint adds the
// check digit, so 590123412345 is expected back as 5901234123457.
std::vector<Frame> syntheticFrames() {
    const struct {
        const char* name;
        int zint;
        const char* data;
        const char* text;
        double module;
    } symbols[] = {
        {"qr", test::ZINT_QR, "https://example.com/scandor?frame=1", "https://example.com/scandor?frame=1", 4},
        {"datamatrix", test::ZINT_DATAMATRIX, "DATA MATRIX 0123456789", "DATA MATRIX 0123456789", 4},
        {"aztec", test::ZINT_AZTEC, "Aztec in a camera frame", "Aztec in a camera frame", 6},
        {"ean13", test::ZINT_EAN, "590123412345", "5901234123457", 3},
        {"ean8", test::ZINT_EAN, "9638507", "96385074", 3},
        {"upca", test::ZINT_UPCA, "01234567890", "012345678905", 3},
        {"upce", test::ZINT_UPCE, "0123456", "01234565", 3},
        {"code128", test::ZINT_CODE128, "Code 128 frame", "Code 128 frame", 2},
        {"code39", test::ZINT_CODE39, "CODE39 FRAME", "CODE39 FRAME", 2},
        {"itf", test::ZINT_ITF, "12345678901234", "12345678901234", 2},
    };
    std::vector<Frame> frames;
    for (const auto& s : symbols) {
        const cv::Mat symbol = test::drawSymbol(s.zint, s.data, {}, s.module, 4);
        // A symbol that zint cannot draw is left out, so there can be fewer than eleven frames.
        if (symbol.empty()) continue;
        cv::Mat frame = test::placeOnCanvas(symbol, cv::Size(640, 480), 2.0, cv::Point2f(300, 250), 230);
        // Blur and noise make the clean symbol closer to camera input for both readers.
        frame = test::addNoise(test::blur(frame, 0.7), 6, 1);
        frames.push_back(Frame{s.name, frame, s.text, false});
    }
    frames.push_back(Frame{"empty", test::addNoise(cv::Mat(480, 640, CV_8U, cv::Scalar(200)), 10, 2), "", false});
    return frames;
}

// Corpus images without an expected file keep an empty expected, so any read of them counts as a
// found symbol.
std::vector<Frame> folder(const std::string& dir) {
    std::vector<Frame> frames;
    for (bench::CorpusImage& image : bench::corpusImages(dir)) {
        frames.push_back({image.name, image.grey, image.expected, image.binary});
    }
    return frames;
}

// Sorts its own copy; with an even count it returns the upper middle value, so four values give
// the third smallest, and an empty list gives 0.
double medianOf(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <class Reader>
double medianMs(Reader reader, int runs) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        // DoNotOptimize keeps the result in use, so the read cannot be removed from the timed
        // span.
        benchmark::DoNotOptimize(reader());
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return medianOf(times);
}

// Read counts and median ms per frame of the bridge and of the library alone.
void compare(const std::string& name, const std::vector<Frame>& frames, uint32_t bits, bool tryHarder, int runs) {
    // Counts come from one untimed read per frame; times are a median of runs per frame, and the
    // printed figure is the median of those medians over all frames.
    int bridge = 0, library = 0;
    std::vector<double> bridgeMs, libraryMs;
    for (const Frame& frame : frames) {
        bridge += bridgeReads(frame, bits, tryHarder);
        library += libraryReads(frame, bits, tryHarder);
        bridgeMs.push_back(medianMs([&] { return bridgeReads(frame, bits, tryHarder); }, runs));
        libraryMs.push_back(medianMs([&] { return libraryReads(frame, bits, tryHarder); }, runs));
    }
    const double a = medianOf(bridgeMs), b = medianOf(libraryMs);
    // A ratio above 1 means the bridge took longer; it prints 0 when the library median is 0.
    std::printf("%-22s %-5s %6zu %7d %7d %11.3f %11.3f %7.2f\n", name.c_str(), tryHarder ? "on" : "off",
                frames.size(), bridge, library, a, b, b > 0 ? a / b : 0.0);
}

// main replaces this with the value of --corpus=DIR before any folder is read.
std::string corpusRoot = std::string(SCANDOR_CORPUS_DIR) + "/zxing-samples";

// Built once, on first use, and shared by the printed comparison and every registered benchmark.
const std::vector<Frame>& synthetic() {
    static const std::vector<Frame> frames = syntheticFrames();
    return frames;
}

void BM_DecodeWithZXing(benchmark::State& state, uint32_t bits, bool tryHarder) {
    const std::vector<Frame>& frames = synthetic();
    int reads = 0;
    for (auto _ : state) {
        // Reset on each iteration, so the counter reports the reads of a single pass over the
        // frames.
        reads = 0;
        for (const Frame& frame : frames) reads += bridgeReads(frame, bits, tryHarder);
    }
    state.counters["frames"] = double(frames.size());
    state.counters["read"] = reads;
}

void registerBenchmarks() {
    for (const FormatSet& set : SETS)
        for (bool tryHarder : {false, true})
            benchmark::RegisterBenchmark(
                (std::string("BM_DecodeWithZXing/") + set.name + (tryHarder ? "/tryHarder" : "/quick")).c_str(),
                [bits = set.bits, tryHarder](benchmark::State& state) { BM_DecodeWithZXing(state, bits, tryHarder); })
                ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        // --corpus= is taken out before Google Benchmark parses the arguments, because
        // ReportUnrecognizedArguments would otherwise reject it and end the program.
        if (std::strncmp(argv[i], "--corpus=", 9) == 0) {
            corpusRoot = argv[i] + 9;
            continue;
        }
        args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    // Initialize removes its own flags and updates count; anything left over makes main return 1.
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;

    std::printf("decodeWithZXing vs zxing-cpp 1.4 alone, same formats (reads; median ms per frame)\n");
    std::printf("%-22s %-5s %6s %7s %7s %11s %11s %7s\n", "frames / formats", "hard", "frames", "bridge", "zxing",
                "bridge ms", "zxing ms", "ratio");
    for (const FormatSet& set : SETS)
        for (bool tryHarder : {false, true})
            compare(std::string("synthetic / ") + set.name, synthetic(), set.bits, tryHarder, 5);

    // Every folder is read with the ten formats; none of them is PDF417, including for pdf417-1.
    const char* folders[] = {"aztec-1", "qrcode-2", "datamatrix-1", "ean13-1", "upca-1",           "upce-1",
                             "code128-1", "code39-1", "itf-1",     "pdf417-1", "falsepositives-1"};
    bool any = false;
    for (const char* name : folders) {
        const std::vector<Frame> frames = folder(corpusRoot + "/" + name);
        // A missing or empty folder is skipped, and if every folder is skipped a note names the
        // root that was searched.
        if (frames.empty()) continue;
        any = true;
        for (bool tryHarder : {false, true}) compare(std::string(name) + " / all", frames, LINEAR | MATRIX, tryHarder, 3);
    }
    if (!any) std::printf("(no corpus folders under %s)\n", corpusRoot.c_str());
    std::printf("\n");

    // The benchmarks are registered only after the table has printed, so they run after it and
    // with the same synthetic frames.
    registerBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
