// Our Aztec reader against zxing-cpp 1.4's own Aztec reader on the same
// images: zint symbols of every size class (at a few module sizes, and at
// module sizes from 2 to 8 pixels in quarter steps), camera-like
// degradations, and the evaluation corpus (../shared/corpus/zxing-samples/aztec-1, or the
// folder given with --corpus=DIR). Before the timed benchmarks a table gives,
// per image set, the read counts and the median time per image of both
// readers, and lists the images only one of them reads (with our reader's
// failure for those only zxing-cpp reads).
//
// zxing-cpp runs with the hints the bridge would give it for Aztec alone
// (try-harder off); our reader gets the same grey image.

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
#include <ZXing/ZXVersion.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "core-recognizer/ZXingBarcode/AztecSymbolReader.h"
#include "core-recognizer/ZXingBarcode/HybridBinarizer.h"
#include "support/CorpusImages.h"
#include "support/Symbols.h"

using namespace scandor;

namespace {

// One test image with what a correct read must return: compared as text, or as raw bytes when
// binary is set.
struct Sample {
    std::string name;
    cv::Mat grey;
    std::string expected; // text, or bytes when `binary`
    bool binary = false;
};

// The outcome of one reader on one image. Reads by zxing-cpp leave failure empty.
struct Read {
    bool ok = false;
    std::string text;
    std::string bytes;
    std::string failure; // our reader's failure message
};

// Binarises with HybridBinarizer, then decodes with AztecSymbolReader. If binarisation fails, ok
// stays false with no failure message. step[0] passes the row stride instead of assuming it equals
// cols.
Read ours(const cv::Mat& grey) {
    Read read;
    BitMatrix black;
    if (!HybridBinarizer::blackMatrix(grey.data, grey.cols, grey.rows, static_cast<int>(grey.step[0]), black))
        return read;
    AztecReaderResult result;
    ReaderFailure failure;
    read.ok = AztecSymbolReader::decode(black, result, failure);
    // Text, bytes and failure are copied even when decoding fails; correct() checks ok before
    // looking at them.
    read.failure = failure.message;
    read.text = result.text;
    read.bytes.assign(result.rawBytes.begin(), result.rawBytes.end());
    return read;
}

Read theirs(const cv::Mat& grey) {
    Read read;
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::Aztec).setTryHarder(false).setTryRotate(false);
    // Any exception from zxing-cpp counts as a failed read, leaving ok false.
    try {
        const ZXing::Result result = ZXing::ReadBarcode(
            ZXing::ImageView(grey.data, grey.cols, grey.rows, ZXing::ImageFormat::Lum, static_cast<int>(grey.step[0])),
            hints);
        read.ok = result.isValid();
        read.text = result.text();
        read.bytes.assign(result.bytes().begin(), result.bytes().end());
    } catch (...) {
    }
    return read;
}

// A read counts only when it decoded and its contents equal the expected ones; a decode with other
// contents is a miss.
bool correct(const Sample& sample, const Read& read) {
    return read.ok && (sample.binary ? read.bytes == sample.expected : read.text == sample.expected);
}

// The text length follows bits = (base + 16·layers)·layers, with base 88 for compact and 112 for
// full, divided by 12 with at least 3 characters. For example, compact 1 gives 104 bits and 8
// characters; full 32 gives 19968 bits and 1664 characters. The pool string repeats to fill it.
std::string textFor(bool compact, int layers) {
    const int bits = ((compact ? 88 : 112) + 16 * layers) * layers;
    const int chars = std::max(3, bits / 12);
    const std::string pool = "Aztec Code 2024 reads: HELLO world, 0123456789! ";
    std::string text;
    for (int i = 0; i < chars; ++i) text.push_back(pool[static_cast<size_t>(i) % pool.size()]);
    return text;
}

// The size classes drawn: every compact size and full sizes across the range.
struct SymbolSize {
    bool compact;
    int layers;
};
// Compact symbols with 1 to 4 layers; full symbols with 1, 4, 5, 12, 20, 27 and 32 layers.
const SymbolSize kSizes[] = {{true, 1},  {true, 2},  {true, 3},   {true, 4},   {false, 1}, {false, 4},
                             {false, 5}, {false, 12}, {false, 20}, {false, 27}, {false, 32}};

std::vector<Sample> zintSizes() {
    std::vector<Sample> samples;
    for (const SymbolSize& s : kSizes) {
        const std::string text = textFor(s.compact, s.layers);
        // Compact layers map to --vers 1 to 4, and full layers n to n+4; for example, full 12
        // becomes --vers=16.
        const std::string vers = "--vers=" + std::to_string(s.compact ? s.layers : s.layers + 4);
        for (double module : {3.0, 4.0, 5.5, 8.0}) {
            Sample sample;
            // substr(0, 3) trims to_string's six decimals: 5.5 gives "5.5" and 3.0 gives "3.0".
            sample.name = std::string(s.compact ? "compact" : "full") + std::to_string(s.layers) + "-m" +
                          std::to_string(module).substr(0, 3);
            sample.grey = test::drawSymbol(test::ZINT_AZTEC, text, {vers}, module, 6);
            sample.expected = text;
            // An empty image (zint drew nothing) is dropped, so the set can hold fewer than 11 × 4
            // = 44 images.
            if (!sample.grey.empty()) samples.push_back(sample);
        }
    }
    return samples;
}

// Every size class at module sizes from 2 to 8 pixels in quarter-pixel steps:
// fractional sizes put the module edges anywhere between pixels.
std::vector<Sample> zintScales() {
    std::vector<Sample> samples;
    for (const SymbolSize& s : kSizes) {
        const std::string text = textFor(s.compact, s.layers);
        const std::string vers = "--vers=" + std::to_string(s.compact ? s.layers : s.layers + 4);
        const cv::Mat modules = test::drawModules(test::ZINT_AZTEC, text, {vers});
        if (modules.empty()) continue;
        // Quarters 8 to 32 give module sizes 2.00 to 8.00, so there are 25 images per size class.
        for (int quarters = 8; quarters <= 32; ++quarters) {
            const double module = quarters / 4.0;
            char name[64];
            std::snprintf(name, sizeof name, "%s%d-m%.2f", s.compact ? "compact" : "full", s.layers, module);
            samples.push_back(Sample{name, test::scaleModules(modules, module, 4), text, false});
        }
    }
    return samples;
}

// One pixel per module, as small generated symbols are often saved: every
// size class with a few different texts (the modules around the bullseye
// differ), without quiet zone and with one of 2 modules.
std::vector<Sample> zintOnePixel() {
    std::vector<Sample> samples;
    const char* const variants[] = {"", "x", "Aztec 1px!"};
    for (const SymbolSize& s : kSizes) {
        const std::string vers = "--vers=" + std::to_string(s.compact ? s.layers : s.layers + 4);
        for (size_t v = 0; v < std::size(variants); ++v) {
            std::string text = textFor(s.compact, s.layers);
            // Overwrites the start of the text with the variant and otherwise keeps it. "x" turns
            // "Aztec Code…" into "xztec Code…", and "" leaves it alone. For compact 1's 8
            // characters, the 10-character variant replaces the whole text.
            text.replace(0, std::strlen(variants[v]), variants[v]);
            const cv::Mat modules = test::drawModules(test::ZINT_AZTEC, text, {vers});
            if (modules.empty()) continue;
            for (int quiet : {0, 2}) {
                char name[64];
                std::snprintf(name, sizeof name, "%s%d-v%zu-q%d", s.compact ? "compact" : "full", s.layers, v, quiet);
                samples.push_back(Sample{name, test::scaleModules(modules, 1.0, quiet), text, false});
            }
        }
    }
    return samples;
}

std::vector<Sample> zintDegraded() {
    std::vector<Sample> samples;
    const SymbolSize sizes[] = {{true, 2}, {true, 4}, {false, 5}, {false, 12}};
    for (const SymbolSize& s : sizes) {
        const std::string text = textFor(s.compact, s.layers);
        const std::string vers = "--vers=" + std::to_string(s.compact ? s.layers : s.layers + 4);
        const cv::Mat symbol = test::drawSymbol(test::ZINT_AZTEC, text, {vers}, 6.0, 6);
        if (symbol.empty()) continue;
        const std::string base = std::string(s.compact ? "compact" : "full") + std::to_string(s.layers);
        // A canvas 120 pixels larger than the symbol in each dimension, for the copies placed at
        // an angle.
        const cv::Size canvas(symbol.cols + 120, symbol.rows + 120);
        auto add = [&](const std::string& what, const cv::Mat& grey) {
            samples.push_back(Sample{base + "-" + what, grey, text, false});
        };
        for (double angle : {3.0, 8.0, 15.0, 30.0, 45.0}) add("angle" + std::to_string(int(angle)), test::placeOnCanvas(symbol, canvas, angle));
        cv::Mat turned;
        // An exact quarter turn with no resampling, unlike the angled copies.
        cv::rotate(symbol, turned, cv::ROTATE_90_CLOCKWISE);
        add("rot90", turned);
        add("blur1.0", test::blur(symbol, 1.0));
        add("blur2.0", test::blur(symbol, 2.0));
        add("noise25", test::addNoise(symbol, 25, 1));
        add("contrast", test::contrast(symbol, 90, 160));
        add("light", test::unevenLight(symbol, 0.4));
        add("jpeg30", test::jpeg(symbol, 30));
        // Corner offsets scale with the symbol's width, so every size gets the same relative
        // distortion: 0.04·w is 12 pixels when w is 300.
        const float w = float(symbol.cols);
        add("perspective", test::perspective(symbol, {{0.04f * w, 0}, {-0.04f * w, 0.02f * w}, {0, 0}, {0, 0}}));
    }
    return samples;
}

// Each corpus image is copied with its binary flag, which decides whether correct() compares text
// or bytes.
std::vector<Sample> corpus(const std::string& dir) {
    std::vector<Sample> samples;
    for (bench::CorpusImage& image : bench::corpusImages(dir)) {
        samples.push_back({image.name, image.grey, image.expected, image.binary});
    }
    return samples;
}

// Times runs calls, sorts the times and takes the element at size/2. For 5 runs that is the third,
// the true median. runs must be at least 1.
template <class Reader>
double medianMs(Reader reader, const cv::Mat& grey, int runs) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        // DoNotOptimize keeps the call from being dropped, since its result is otherwise unused.
        benchmark::DoNotOptimize(reader(grey));
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// An empty list gives 0, which the ratio guard in the printed row turns into a ratio of 0.
double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Each image is decoded once per reader for correctness, then five more times per reader for
// timing. Read counts and times therefore come from separate calls.
void compare(const char* set, const std::vector<Sample>& samples) {
    int oursRead = 0, theirsRead = 0;
    std::vector<double> oursMs, theirsMs;
    std::vector<std::string> onlyTheirs, onlyOurs;
    for (const Sample& sample : samples) {
        const Read mine = ours(sample.grey);
        const bool a = correct(sample, mine);
        const bool b = correct(sample, theirs(sample.grey));
        oursRead += a;
        theirsRead += b;
        // Why ours missed it: the detector's or decoder's failure, or other contents.
        if (b && !a) onlyTheirs.push_back(sample.name + " (" + (mine.ok ? "other contents" : mine.failure) + ")");
        if (a && !b) onlyOurs.push_back(sample.name);
        oursMs.push_back(medianMs(ours, sample.grey, 5));
        theirsMs.push_back(medianMs(theirs, sample.grey, 5));
    }
    // Medians of the per-image medians. The ratio is ours over zxing, so above 1 means ours is
    // slower; it is 0 when zxing's median is 0, as for an empty set.
    const double a = median(oursMs), b = median(theirsMs);
    std::printf("%-16s %6zu %9d %9d %12.3f %12.3f %8.2f\n", set, samples.size(), oursRead, theirsRead, a, b,
                b > 0 ? a / b : 0.0);
    auto list = [](const char* what, const std::vector<std::string>& names) {
        if (names.empty()) return;
        std::printf("    %s:", what);
        for (const std::string& n : names) std::printf(" %s", n.c_str());
        std::printf("\n");
    };
    list("read by zxing-cpp only", onlyTheirs);
    list("read by ours only", onlyOurs);
}

// Images without an Aztec symbol: what a failed search costs, and whether
// anything is read where nothing is.
void compareEmpty(const char* set, const std::vector<Sample>& samples) {
    int oursRead = 0, theirsRead = 0;
    std::vector<double> oursMs, theirsMs;
    std::vector<std::string> falseReads;
    for (const Sample& sample : samples) {
        const bool a = ours(sample.grey).ok;
        oursRead += a;
        theirsRead += theirs(sample.grey).ok;
        if (a) falseReads.push_back(sample.name);
        oursMs.push_back(medianMs(ours, sample.grey, 5));
        theirsMs.push_back(medianMs(theirs, sample.grey, 5));
    }
    const double a = median(oursMs), b = median(theirsMs);
    std::printf("%-16s %6zu %9d %9d %12.3f %12.3f %8.2f   (reads are false reads)\n", set, samples.size(), oursRead,
                theirsRead, a, b, b > 0 ? a / b : 0.0);
    if (!falseReads.empty()) {
        std::printf("    read by ours:");
        for (const std::string& n : falseReads) std::printf(" %s", n.c_str());
        std::printf("\n");
    }
}

// The default comes from the build's SCANDOR_CORPUS_DIR. main must replace it before corpusSet or
// emptySet first runs, because both keep what they built.
std::string corpusDir = std::string(SCANDOR_CORPUS_DIR) + "/zxing-samples/aztec-1";

// Each set is a function-local static: drawn once on first use and shared by the table and the
// timed benchmarks.
const std::vector<Sample>& sizesSet() {
    static const std::vector<Sample> samples = zintSizes();
    return samples;
}

const std::vector<Sample>& scalesSet() {
    static const std::vector<Sample> samples = zintScales();
    return samples;
}

const std::vector<Sample>& onePixelSet() {
    static const std::vector<Sample> samples = zintOnePixel();
    return samples;
}

const std::vector<Sample>& degradedSet() {
    static const std::vector<Sample> samples = zintDegraded();
    return samples;
}

// Frames of other symbologies and none: the evaluation folders beside the
// Aztec one (false positives, QR Code, Data Matrix, PDF417 photographs) and a
// blank and a noise camera frame.
const std::vector<Sample>& emptySet() {
    static const std::vector<Sample> samples = [] {
        std::vector<Sample> all;
        // The parent of corpusDir, so --corpus also moves these folders. --corpus=/data/aztec
        // looks in /data/falsepositives-1 and the others.
        const std::string root = std::filesystem::path(corpusDir).parent_path().string();
        for (const char* folder : {"falsepositives-1", "qrcode-2", "datamatrix-1", "pdf417-1"}) {
            for (const Sample& s : corpus(root + "/" + folder))
                all.push_back(Sample{std::string(folder) + "/" + s.name, s.grey, "", false});
        }
        // A uniform 1280×720 frame of grey 200, as a camera frame with nothing in it.
        all.push_back(Sample{"blank", cv::Mat(720, 1280, CV_8UC1, cv::Scalar(200)), "", false});
        cv::Mat noise(720, 1280, CV_8UC1);
        // randu's upper bound is exclusive, so pixels take every value from 0 to 255.
        cv::randu(noise, 0, 256);
        all.push_back(Sample{"noise", noise, "", false});
        return all;
    }();
    return samples;
}

const std::vector<Sample>& corpusSet() {
    static const std::vector<Sample> samples = corpus(corpusDir);
    return samples;
}

// The set is fetched before the loop, so drawing is never timed. reads restarts each iteration, so
// the counter reports one pass over the set.
void BM_Aztec(benchmark::State& state, Read (*reader)(const cv::Mat&), const std::vector<Sample>& (*set)()) {
    const std::vector<Sample>& samples = set();
    int reads = 0;
    for (auto _ : state) {
        reads = 0;
        for (const Sample& sample : samples) reads += correct(sample, reader(sample.grey));
    }
    state.counters["images"] = double(samples.size());
    state.counters["read"] = reads;
}

// Each set runs once with our reader and once with zxing-cpp, with times in milliseconds.
BENCHMARK_CAPTURE(BM_Aztec, Ours_ZintSizes, &ours, &sizesSet)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Aztec, ZXing_ZintSizes, &theirs, &sizesSet)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Aztec, Ours_ZintOnePixel, &ours, &onePixelSet)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Aztec, ZXing_ZintOnePixel, &theirs, &onePixelSet)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Aztec, Ours_ZintDegraded, &ours, &degradedSet)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Aztec, ZXing_ZintDegraded, &theirs, &degradedSet)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Aztec, Ours_NoAztec, &ours, &emptySet)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Aztec, ZXing_NoAztec, &theirs, &emptySet)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Aztec, Ours_Corpus, &ours, &corpusSet)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Aztec, ZXing_Corpus, &theirs, &corpusSet)->Unit(benchmark::kMillisecond);

} // namespace

// --corpus= is taken out before benchmark::Initialize, which would otherwise leave it unrecognised
// and make main return 1.
int main(int argc, char** argv) {
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--corpus=", 9) == 0) {
            // Skips the 9 characters of "--corpus=".
            corpusDir = argv[i] + 9;
            continue;
        }
        args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;

    // The comparison table is printed before the timed runs. It is also where most sets are first
    // built.
    std::printf("Aztec: our reader vs zxing-cpp %d.%d (median ms per image over 5 runs)\n", ZXING_VERSION_MAJOR,
                ZXING_VERSION_MINOR);
    std::printf("%-16s %6s %9s %9s %12s %12s %8s\n", "set", "images", "ours", "zxing", "ours ms", "zxing ms",
                "ratio");
    compare("zint sizes", sizesSet());
    compare("zint scales", scalesSet());
    compare("zint 1 px", onePixelSet());
    compare("zint degraded", degradedSet());
    // An empty corpus gets a one-line note instead of a row of zeros.
    if (corpusSet().empty())
        std::printf("%-16s (no images in %s)\n", "corpus", corpusDir.c_str());
    else
        compare("corpus aztec-1", corpusSet());
    compareEmpty("no Aztec", emptySet());
    std::printf("\n");

    // These timed runs reuse the sets the table already built.
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
