// The engine's own Code 128 and Code 39 readers (OnedReader::recognize, the
// whole read: pattern search, tracing, sampling, voting, text) side by side
// with zxing-cpp 1.4 restricted to the same symbology, on the same frames:
// the deterministic 1280x720 camera-frame corpus (FrameCorpus) and, when
// present, the evaluation folders ../shared/corpus/zxing-samples/code128-1
// and code39-1 (or the folder given with --corpus=DIR).
//
// Each benchmark reads every frame of its set once per iteration and reports
// the time per frame and the number of frames read correctly. A table with
// both readers' counts, misreads (a text other than the expected one) and
// times side by side follows the benchmark output.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <ZXing/ReadBarcode.h>
#include <opencv2/imgcodecs.hpp>

#include "core-recognizer/BarDecoder/OneDimensional/Code128Reader.h"
#include "core-recognizer/BarDecoder/OneDimensional/Code39Reader.h"
#include "core-utils/CoreUtils/ErrorStatus.h"
#include "platform/LogSink.h"
#include "support/CorpusImages.h"
#include "support/FrameCorpus.h"
#include "support/QuietCallback.h"

using namespace scandor;

namespace {

// A fixed seed and frame count make the generated corpus identical on every run, so read counts
// and times can be compared between runs.
constexpr uint32_t kCorpusSeed = 20240601;
constexpr int kCorpusFrames = 200;

enum Symbology { CODE128, CODE39 };

// A read counts only when its text equals expected exactly.
struct Frame {
    std::string name;
    cv::Mat grey;
    std::string expected;
};

struct FrameSet {
    std::string name;
    Symbology symbology;
    std::vector<Frame> frames;
};

// main replaces this from --corpus=DIR before frameSets() is first called; folder names are
// appended to it with a slash.
std::string corpusRoot = SCANDOR_CORPUS_DIR "/zxing-samples";

// A reader run on one frame: the text, empty when nothing was read.
class Reader {
public:
    virtual ~Reader() = default;
    virtual std::string read(const cv::Mat& grey) = 0;
};

class OwnReader : public Reader {
public:
    // The reader is chosen and built once here and reused for every frame this object reads.
    OwnReader(Symbology symbology, bool tryHarder) {
        if (symbology == CODE128) {
            reader_.reset(new Code128Reader(30));
        } else {
            reader_.reset(new Code39Reader(30));
        }
        reader_->setTryHarder(tryHarder);
    }
    std::string read(const cv::Mat& grey) override {
        BarcodeResult result;
        // Starts at failure, so a recognize call that never sets status leaves the frame unread.
        int status = ERROR_STATUS_FAIL;
        reader_->recognize(grey, result, status, callback_);
        // Anything but STATUS_SUCCESS yields empty text, which countReads treats as a miss and
        // countMisreads ignores.
        return status == STATUS_SUCCESS ? result.text : std::string();
    }

private:
    std::unique_ptr<OnedReader> reader_;
    test::QuietCallback callback_;
};

class ZXingReader : public Reader {
public:
    ZXingReader(Symbology symbology, bool tryHarder) {
        hints_.setFormats(symbology == CODE128 ? ZXing::BarcodeFormat::Code128 : ZXing::BarcodeFormat::Code39);
        hints_.setTryHarder(tryHarder);
    }
    std::string read(const cv::Mat& grey) override {
        try {
            // The view is built from the Mat's data pointer and its row step, so rows with padding
            // beyond cols are stepped over correctly; the pixels are read as one byte of luminance
            // each.
            const ZXing::ImageView view(grey.data, grey.cols, grey.rows, ZXing::ImageFormat::Lum,
                                        static_cast<int>(grey.step));
            const ZXing::Result result = ZXing::ReadBarcode(view, hints_);
            return result.isValid() ? result.text() : std::string();
        } catch (...) {
            return std::string();
        }
    }

private:
    ZXing::DecodeHints hints_;
};

// The order must match kEngineNames, and the loops in main and printTable run e from 0 to 3.
// Adding an engine means changing both arrays and those bounds.
enum Engine { OURS, OURS_TRY_HARDER, ZXING, ZXING_FAST };
const char* const kEngineNames[] = {"Ours", "OursTryHarder", "ZXing", "ZXingFast"};

std::unique_ptr<Reader> makeReader(Engine engine, Symbology symbology) {
    switch (engine) {
    case OURS: return std::make_unique<OwnReader>(symbology, false);
    case OURS_TRY_HARDER: return std::make_unique<OwnReader>(symbology, true);
    case ZXING: return std::make_unique<ZXingReader>(symbology, true); // zxing-cpp's default
    case ZXING_FAST: return std::make_unique<ZXingReader>(symbology, false);
    }
    // Reached only for a value outside the four enumerators.
    return nullptr;
}

FrameSet corpusSet(Symbology symbology) {
    FrameSet set;
    set.symbology = symbology;
    set.name = symbology == CODE128 ? "corpus/code128" : "corpus/code39";
    std::vector<test::CorpusFrame> frames = symbology == CODE128 ? test::code128Corpus(kCorpusSeed, kCorpusFrames)
                                                                 : test::code39Corpus(kCorpusSeed, kCorpusFrames);
    // Copies each generated frame's name, image and payload into the bench's own Frame.
    for (test::CorpusFrame& f : frames) set.frames.push_back({f.name, f.image, f.payload});
    return set;
}

// Every image of the folder that has a NAME.txt with its expected text.
FrameSet folderSet(const std::string& folder, Symbology symbology) {
    FrameSet set;
    set.symbology = symbology;
    set.name = "zxing-samples/" + folder;
    for (bench::CorpusImage& image : bench::corpusImages(corpusRoot + "/" + folder)) {
        // Images without an expected text, or flagged binary, are skipped, so a folder can hold
        // other files.
        if (image.hasExpected && !image.binary) set.frames.push_back({image.name, image.grey, image.expected});
    }
    return set;
}

std::vector<FrameSet>& frameSets() {
    // Built lazily, once. The two generated sets always come first; folder sets are added only
    // when non-empty. Benchmarks hold pointers into this vector, so it must not change after
    // construction.
    static std::vector<FrameSet> sets = [] {
        std::vector<FrameSet> all;
        all.push_back(corpusSet(CODE128));
        all.push_back(corpusSet(CODE39));
        for (FrameSet set : {folderSet("code128-1", CODE128), folderSet("code39-1", CODE39)}) {
            if (!set.frames.empty()) all.push_back(std::move(set));
        }
        return all;
    }();
    return sets;
}

int countReads(Reader& reader, const FrameSet& set) {
    int reads = 0;
    // A frame counts only on an exact match. An empty read of a non-empty expected text is a miss.
    for (const Frame& frame : set.frames) reads += reader.read(frame.grey) == frame.expected ? 1 : 0;
    return reads;
}

// Frames read as a text other than the expected one.
int countMisreads(Reader& reader, const FrameSet& set) {
    int misreads = 0;
    for (const Frame& frame : set.frames) {
        const std::string text = reader.read(frame.grey);
        // Empty text means nothing was read, which is not a misread; only a non-empty wrong text
        // counts.
        misreads += !text.empty() && text != frame.expected ? 1 : 0;
    }
    return misreads;
}

void readSet(benchmark::State& state, const FrameSet* set, Engine engine) {
    // The reader is made before the timed loop, so its construction is not timed.
    std::unique_ptr<Reader> reader = makeReader(engine, set->symbology);
    int reads = 0;
    for (auto _ : state) {
        reads = countReads(*reader, *set);
        benchmark::DoNotOptimize(reads);
    }
    const double frames = static_cast<double>(set->frames.size());
    // Only the last iteration's count is reported; every iteration reads the same frames with the
    // same reader.
    state.counters["reads"] = reads;
    state.counters["frames"] = frames;
    // Seconds per frame (shown with an SI prefix, e.g. 2.1m for 2.1 ms).
    state.counters["per_frame"] =
        benchmark::Counter(frames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Median over a few rounds of the time to read the whole set, per frame.
double millisecondsPerFrame(Reader& reader, const FrameSet& set, int rounds) {
    // rounds must be at least 1, since the median is taken by index. With 5 rounds, sorting and
    // taking index 5/2 = 2 gives the third of the five.
    std::vector<double> times;
    for (int r = 0; r < rounds; ++r) {
        const auto begin = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(countReads(reader, set));
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
    }
    std::sort(times.begin(), times.end());
    // max with 1 keeps an empty set from dividing by zero.
    return times[times.size() / 2] / static_cast<double>(std::max<size_t>(1, set.frames.size()));
}

// Runs after the benchmarks. For each set and engine it reads every frame once for reads, once for
// misreads and five more times for timing.
void printTable() {
    std::printf("\n%-26s %6s | %8s %8s %8s %8s | %9s %9s %9s %9s | %7s\n", "frames", "count", "ours", "ours-th",
                "zxing", "zx-fast", "ours ms", "ours-th", "zxing ms", "zx-fast", "ratio");
    for (const FrameSet& set : frameSets()) {
        int reads[4];
        int misreads[4];
        double ms[4];
        for (int e = 0; e < 4; ++e) {
            std::unique_ptr<Reader> reader = makeReader(static_cast<Engine>(e), set.symbology);
            reads[e] = countReads(*reader, set);
            misreads[e] = countMisreads(*reader, set);
            ms[e] = millisecondsPerFrame(*reader, set, 5);
        }
        std::printf("%-26s %6zu | %8d %8d %8d %8d | %9.3f %9.3f %9.3f %9.3f | %7.2f\n", set.name.c_str(),
                    set.frames.size(), reads[0], reads[1], reads[2], reads[3], ms[0], ms[1], ms[2], ms[3],
                    ms[2] > 0 ? ms[0] / ms[2] : 0.0);
        std::printf("%-26s %6s | %8d %8d %8d %8d |\n", "  misread", "", misreads[0], misreads[1], misreads[2],
                    misreads[3]);
        // Frames the peer reads and we do not, by name.
        std::unique_ptr<Reader> ours = makeReader(OURS, set.symbology);
        std::unique_ptr<Reader> peer = makeReader(ZXING, set.symbology);
        for (const Frame& frame : set.frames) {
            const bool peerReads = peer->read(frame.grey) == frame.expected;
            const bool weRead = ours->read(frame.grey) == frame.expected;
            if (peerReads && !weRead) std::printf("    zxing only: %s\n", frame.name.c_str());
            const std::string text = ours->read(frame.grey);
            if (!text.empty() && text != frame.expected) std::printf("    ours misread: %s\n", frame.name.c_str());
        }
    }
    std::printf("misread: a text other than the expected one\n");
    std::printf("ratio: our time per frame / zxing-cpp's (try-harder on, its default)\n");
}

} // namespace

int main(int argc, char** argv) {
    static platform::NullLogSink quiet;
    platform::setLogSink(&quiet);
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        // --corpus= is taken out before benchmark::Initialize sees the arguments, so the library
        // does not reject it as unrecognized. args keeps argv[0].
        if (std::strncmp(argv[i], "--corpus=", 9) == 0) {
            corpusRoot = argv[i] + 9;
        } else {
            args.push_back(argv[i]);
        }
    }
    int count = static_cast<int>(args.size());
    // The first call to frameSets() happens here, after corpusRoot is set, so the folder option
    // takes effect. Names read like "Ours/corpus/code128".
    for (FrameSet& set : frameSets()) {
        for (int e = 0; e < 4; ++e) {
            const std::string name = std::string(kEngineNames[e]) + "/" + set.name;
            benchmark::RegisterBenchmark(name.c_str(), readSet, &set, static_cast<Engine>(e))
                ->Unit(benchmark::kMillisecond);
        }
    }
    // Initialize removes the flags it recognizes from args and updates count, leaving only unknown
    // ones for the check below.
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printTable();
    // The sink is reset only after printTable, so the table's reads also run with logging
    // silenced.
    platform::setLogSink(nullptr);
    return 0;
}
