// The engine's PDF417 reader (Pdf417Reader::recognize: pattern search,
// column lines, row indicators, codeword columns, error correction, decoding)
// side by side with zxing-cpp 1.4's ReadBarcode restricted to PDF417
// (try-harder on), on the same frames in one run:
//
// - the deterministic 1280x720 camera-frame corpus (FrameCorpus), read counts
//   per difficulty level (a read is the exact payload bytes);
// - time per frame, median and 95th percentile, for frames with a symbol and
//   frames without one (the Code 128 corpus: labels and cards, no PDF417);
//   ours inline and with a worker pool of 2 and 4 threads;
// - multi-frame sequences in which no single frame shows enough of the
//   symbol: frames until the votes release it (one reader over the frames),
//   while zxing-cpp reads frame by frame;
// - when present, the evaluation folders ../shared/corpus/zxing-samples/
//   pdf417-1 and pdf417-3 (or the folder given with --corpus=DIR), and
//   falsepositives-1, where every read is a false one.
//
// "ours" is the reader as the PDF417 recognizer builds it (second pass off);
// "ours+2nd" has the null-quiet-zone second pass on, as the driver's licence
// recognizer runs it. --profile=LEVEL,ROUNDS only reads the frames of one
// level ROUNDS times (a fixed amount of work for perf stat or a profiler;
// level -1 is the frames without a PDF417; under callgrind with
// --instr-atstart=no only the reads are measured). Options: --frames=N (corpus size, default 200),
// --seed=S, --sequences=N, --no-tables (only the Google Benchmark cases), --verbose (names of the frames we miss and zxing-cpp reads, or one
// pass reads and the other misses),
// plus Google Benchmark's own flags for the timed cases.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define SCANDOR_BENCH_CALLGRIND 1
#endif

#include <ZXing/ReadBarcode.h>
#include <opencv2/imgcodecs.hpp>

#include "core-recognizer/BarDecoder/Pdf417/Pdf417Reader.h"
#include "core-utils/CoreUtils/ErrorStatus.h"
#include "core-utils/CoreUtils/ThreadPool.h"
#include "platform/LogSink.h"
#include "support/CorpusImages.h"
#include "support/FrameCorpus.h"
#include "support/FrameTiming.h"
#include "support/QuietCallback.h"
#include "support/ResultBytes.h"

using namespace scandor;
using test::allBytes;
using bench::Timing;
using bench::percentiles;

namespace {

uint32_t corpusSeed = 20240601;
int corpusSize = 200;
int sequenceCount = 10;
bool verbose = false;
std::string corpusRoot = SCANDOR_CORPUS_DIR "/zxing-samples";

struct Frame {
    std::string name;
    int level = -1; // corpus level, -1 for other images
    cv::Mat grey;
    std::string expected; // empty: no symbol
    bool largeClean = false; // easy frame, modules of 2.5 px or more, 4 to 13 columns
};

// Our reader; a frame read alone (a still image) unless `sequence`.
class Ours {
public:
    explicit Ours(bool secondPass) : reader_(30) {
        reader_.nullQuietZoneAllowed_ = secondPass;
        reader_.setUncertainScanning(true);
    }
    bool read(const Frame& frame, bool sequence = false) {
        BarcodeResult result;
        int status = ERROR_STATUS_FAIL;
        if (!sequence) reader_.reset();
        reader_.recognize(frame.grey, result, status, callback_, !sequence);
        if (status != STATUS_SUCCESS) return false;
        return allBytes(result) == frame.expected || result.text == frame.expected;
    }
    // Any symbol at all (for images that hold none).
    bool readsAnything(const cv::Mat& grey) {
        BarcodeResult result;
        int status = ERROR_STATUS_FAIL;
        reader_.reset();
        reader_.recognize(grey, result, status, callback_, true);
        return status == STATUS_SUCCESS;
    }
    void reset() { reader_.reset(); }

private:
    Pdf417Reader reader_;
    test::QuietCallback callback_;
};

class Peer {
public:
    Peer() {
        hints_.setFormats(ZXing::BarcodeFormat::PDF417);
        hints_.setTryHarder(true);
    }
    bool readsAnything(const cv::Mat& grey) {
        try {
            const ZXing::ImageView view(grey.data, grey.cols, grey.rows, ZXing::ImageFormat::Lum,
                                        static_cast<int>(grey.step));
            return ZXing::ReadBarcode(view, hints_).isValid();
        } catch (...) {
            return false;
        }
    }
    bool read(const Frame& frame) {
        try {
            const ZXing::ImageView view(frame.grey.data, frame.grey.cols, frame.grey.rows, ZXing::ImageFormat::Lum,
                                        static_cast<int>(frame.grey.step));
            const ZXing::Result result = ZXing::ReadBarcode(view, hints_);
            if (!result.isValid()) return false;
            const ZXing::ByteArray& bytes = result.bytes();
            return std::string(bytes.begin(), bytes.end()) == frame.expected || result.text() == frame.expected;
        } catch (...) {
            return false;
        }
    }

private:
    ZXing::DecodeHints hints_;
};

std::vector<Frame> toFrames(std::vector<test::CorpusFrame>&& corpus, bool keepPayload) {
    std::vector<Frame> frames;
    frames.reserve(corpus.size());
    for (test::CorpusFrame& f : corpus) {
        bool large = false;
        if (f.level == 0 && f.moduleSize >= 2.5 && keepPayload) {
            const test::Pdf417Layout layout = test::pdf417Layout(f);
            large = layout.columns >= 4 && layout.columns <= 13;
        }
        frames.push_back({f.name, f.level, f.image, keepPayload ? f.payload : std::string(), large});
    }
    return frames;
}

const std::vector<Frame>& corpusFrames() {
    static const std::vector<Frame> frames = toFrames(test::pdf417Corpus(corpusSeed, corpusSize), true);
    return frames;
}

// Camera frames without a PDF417 symbol.
const std::vector<Frame>& emptyFrames() {
    static const std::vector<Frame> frames = toFrames(test::code128Corpus(corpusSeed, 60), false);
    return frames;
}

// Every image of the folder that has an expected content (several
// photographs of one symbol share the file named up to the first '-').
std::vector<Frame> folderFrames(const std::string& folder) {
    std::vector<Frame> frames;
    for (bench::CorpusImage& image : bench::corpusImages(corpusRoot + "/" + folder, true)) {
        if (image.hasExpected) frames.push_back({folder + "/" + image.name, -1, image.grey, image.expected});
    }
    return frames;
}

template <class Read>
Timing timeFrames(const std::vector<Frame>& frames, Read read) {
    std::vector<double> ms;
    ms.reserve(frames.size());
    for (const Frame& frame : frames) {
        const auto begin = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(read(frame));
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
    }
    return percentiles(ms);
}

// Median over rounds of each frame's time: one slow round does not count.
template <class Read>
Timing timeFramesRounds(const std::vector<Frame>& frames, Read read, int rounds) {
    return bench::timeEach(frames, read, rounds);
}

void printReadCounts() {
    const std::vector<Frame>& frames = corpusFrames();
    Ours ours(false), oursSecond(true);
    Peer peer;
    int total[4] = {}, readOurs[4] = {}, readSecond[4] = {}, readPeer[4] = {}, peerOnly[4] = {};
    std::vector<std::string> missed;
    for (const Frame& frame : frames) {
        const int level = std::clamp(frame.level, 0, 3);
        const bool a = ours.read(frame);
        const bool b = oursSecond.read(frame);
        const bool z = peer.read(frame);
        ++total[level];
        readOurs[level] += a;
        readSecond[level] += b;
        readPeer[level] += z;
        peerOnly[level] += z && !a;
        if (verbose && ((z && !a) || a != b)) {
            missed.push_back(frame.name + ": ours " + (a ? "yes" : "no") + ", ours+2nd " + (b ? "yes" : "no") +
                             ", zxing " + (z ? "yes" : "no"));
        }
    }
    std::printf("\nPDF417 corpus, seed %u, %zu frames of 1280x720: frames read with the exact bytes\n", corpusSeed,
                frames.size());
    std::printf("%-14s %6s | %6s %9s %6s | %10s\n", "level", "frames", "ours", "ours+2nd", "zxing", "zxing only");
    const char* names[4] = {"0 easy", "1 moderate", "2 hard", "3 occluded"};
    int sums[5] = {};
    for (int l = 0; l < 4; ++l) {
        std::printf("%-14s %6d | %6d %9d %6d | %10d\n", names[l], total[l], readOurs[l], readSecond[l], readPeer[l],
                    peerOnly[l]);
        sums[0] += total[l];
        sums[1] += readOurs[l];
        sums[2] += readSecond[l];
        sums[3] += readPeer[l];
        sums[4] += peerOnly[l];
    }
    std::printf("%-14s %6d | %6d %9d %6d | %10d\n", "all", sums[0], sums[1], sums[2], sums[3], sums[4]);
    for (const std::string& line : missed) std::printf("    %s\n", line.c_str());
}

// Two readers timed on each frame in turn, each frame's time the median of
// its rounds: on a shared machine both meet the same load, so their ratio
// holds even when the load changes during the run.
template <class ReadA, class ReadB>
void timePaired(const std::vector<Frame>& frames, ReadA readA, ReadB readB, int rounds, Timing& a, Timing& b) {
    std::vector<std::vector<double>> timesA(frames.size()), timesB(frames.size());
    for (int r = 0; r < rounds; ++r) {
        for (size_t i = 0; i < frames.size(); ++i) {
            auto begin = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(readA(frames[i]));
            auto end = std::chrono::steady_clock::now();
            timesA[i].push_back(std::chrono::duration<double, std::milli>(end - begin).count());
            begin = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(readB(frames[i]));
            end = std::chrono::steady_clock::now();
            timesB[i].push_back(std::chrono::duration<double, std::milli>(end - begin).count());
        }
    }
    std::vector<double> msA, msB;
    for (size_t i = 0; i < frames.size(); ++i) {
        msA.push_back(percentiles(timesA[i]).median);
        msB.push_back(percentiles(timesB[i]).median);
    }
    a = percentiles(msA);
    b = percentiles(msB);
}

// Time per frame for one set of frames: ours inline and on pools of 2 and 4
// threads, zxing-cpp, and our inline median over zxing-cpp's.
void printTimeRow(const char* label, const std::vector<Frame>& frames, Ours& ours, Peer& peer) {
    if (frames.empty()) return;
    Timing t[4];
    timePaired(frames, [&](const Frame& f) { return ours.read(f); }, [&](const Frame& f) { return peer.read(f); }, 5,
               t[0], t[3]);
    for (int k = 1; k <= 2; ++k) {
        ThreadPool::acquire(k == 1 ? 2 : 4);
        t[k] = timeFramesRounds(frames, [&](const Frame& f) { return ours.read(f); }, 3);
        ThreadPool::release();
    }
    char cells[4][32];
    for (int k = 0; k < 4; ++k) std::snprintf(cells[k], sizeof cells[k], "%.2f / %.2f", t[k].median, t[k].p95);
    const double ratio = t[3].median > 0 ? t[0].median / t[3].median : 0.0;
    std::printf("%-22s %4zu | %15s %15s %15s | %15s | %5.2f\n", label, frames.size(), cells[0], cells[1], cells[2],
                cells[3], ratio);
}

void printTimes() {
    Ours ours(false);
    Peer peer;
    std::printf("\nTime per 1280x720 frame, ms (median / p95 over the frames; each frame the median of its runs:\n"
                "ours inline and zxing 5, in turn frame by frame; pools 3); ratio = ours inline / zxing, medians\n");
    std::printf("%-22s %4s | %15s %15s %15s | %15s | %5s\n", "frames", "n", "ours inline", "ours pool 2",
                "ours pool 4", "zxing", "ratio");
    const std::vector<Frame>& corpus = corpusFrames();
    const char* names[4] = {"level 0 easy", "level 1 moderate", "level 2 hard", "level 3 occluded"};
    for (int level = 0; level < 4; ++level) {
        std::vector<Frame> frames;
        for (const Frame& f : corpus) {
            if (f.level == level) frames.push_back(f);
        }
        printTimeRow(names[level], frames, ours, peer);
    }
    std::vector<Frame> large;
    for (const Frame& f : corpus) {
        if (f.largeClean) large.push_back(f);
    }
    printTimeRow("easy, large modules", large, ours, peer);
    printTimeRow("all with a PDF417", corpus, ours, peer);
    printTimeRow("without (Code 128)", emptyFrames(), ours, peer);
}

void printSequences() {
    std::printf("\nSequences of 6 occluded frames (no single frame holds enough codewords): frame that reads\n");
    std::printf("%-22s | %8s %9s | %10s\n", "sequence", "ours", "ours+2nd", "zxing");
    int readOurs = 0, readSecond = 0, readPeer = 0;
    for (int s = 0; s < sequenceCount; ++s) {
        std::vector<test::CorpusFrame> corpus = test::pdf417Sequence(corpusSeed + static_cast<uint32_t>(s), 6);
        std::vector<Frame> frames = toFrames(std::move(corpus), true);
        int at[3] = {0, 0, 0};
        Ours ours(false), oursSecond(true);
        Peer peer;
        for (size_t i = 0; i < frames.size(); ++i) {
            const int n = static_cast<int>(i) + 1;
            if (at[0] == 0 && ours.read(frames[i], true)) at[0] = n;
            if (at[1] == 0 && oursSecond.read(frames[i], true)) at[1] = n;
            if (at[2] == 0 && peer.read(frames[i])) at[2] = n;
        }
        readOurs += at[0] != 0;
        readSecond += at[1] != 0;
        readPeer += at[2] != 0;
        char cells[3][16];
        for (int k = 0; k < 3; ++k) {
            if (at[k] == 0) {
                std::snprintf(cells[k], sizeof cells[k], "-");
            } else {
                std::snprintf(cells[k], sizeof cells[k], "%d", at[k]);
            }
        }
        std::printf("%-22s | %8s %9s | %10s\n", frames.empty() ? "?" : frames[0].name.c_str(), cells[0], cells[1],
                    cells[2]);
    }
    std::printf("%-22s | %8d %9d | %10d\n", "sequences read", readOurs, readSecond, readPeer);
}

void printFolders() {
    for (const std::string& folder : {std::string("pdf417-1"), std::string("pdf417-3")}) {
        const std::vector<Frame> frames = folderFrames(folder);
        if (frames.empty()) continue;
        Ours ours(false), oursSecond(true);
        Peer peer;
        int counts[3] = {};
        std::vector<std::string> lines;
        for (const Frame& frame : frames) {
            const bool a = ours.read(frame);
            const bool b = oursSecond.read(frame);
            const bool z = peer.read(frame);
            counts[0] += a;
            counts[1] += b;
            counts[2] += z;
            if (verbose && (a != z || a != b)) {
                lines.push_back(frame.name + ": ours " + (a ? "yes" : "no") + ", ours+2nd " + (b ? "yes" : "no") +
                                ", zxing " + (z ? "yes" : "no"));
            }
        }
        const Timing mine = timeFrames(frames, [&](const Frame& f) { return ours.read(f); });
        const Timing theirs = timeFrames(frames, [&](const Frame& f) { return peer.read(f); });
        std::printf("\nzxing-samples/%s: %zu images; read by ours %d, ours+2nd %d, zxing %d; "
                    "median ms ours %.2f, zxing %.2f\n",
                    folder.c_str(), frames.size(), counts[0], counts[1], counts[2], mine.median, theirs.median);
        for (const std::string& line : lines) std::printf("    %s\n", line.c_str());
    }
}

// Images that hold no PDF417: how many give a read at all.
void printFalsePositives() {
    const std::vector<bench::CorpusImage> images = bench::corpusImages(corpusRoot + "/falsepositives-1");
    if (images.empty()) return;
    Ours ours(false), oursSecond(true);
    Peer peer;
    int counts[3] = {};
    for (const bench::CorpusImage& image : images) {
        counts[0] += ours.readsAnything(image.grey);
        counts[1] += oursSecond.readsAnything(image.grey);
        counts[2] += peer.readsAnything(image.grey);
    }
    std::printf("\nzxing-samples/falsepositives-1: %zu images; false reads by ours %d, ours+2nd %d, zxing %d\n",
                images.size(), counts[0], counts[1], counts[2]);
}

// Timed cases: one reader over all corpus frames, per frame.
void BM_OursCorpus(benchmark::State& state) {
    Ours ours(false);
    const std::vector<Frame>& frames = corpusFrames();
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(ours.read(frames[i++ % frames.size()]));
}

void BM_ZXingCorpus(benchmark::State& state) {
    Peer peer;
    const std::vector<Frame>& frames = corpusFrames();
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(peer.read(frames[i++ % frames.size()]));
}

void BM_OursEmpty(benchmark::State& state) {
    Ours ours(false);
    const std::vector<Frame>& frames = emptyFrames();
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(ours.read(frames[i++ % frames.size()]));
}

void BM_ZXingEmpty(benchmark::State& state) {
    Peer peer;
    const std::vector<Frame>& frames = emptyFrames();
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(peer.read(frames[i++ % frames.size()]));
}

// The easy frames with large modules (the frames where the per-codeword work dominates).
const std::vector<Frame>& largeCleanFrames() {
    static const std::vector<Frame> frames = [] {
        std::vector<Frame> out;
        for (const Frame& f : corpusFrames()) {
            if (f.largeClean) out.push_back(f);
        }
        return out;
    }();
    return frames;
}

void BM_OursLargeClean(benchmark::State& state) {
    Ours ours(false);
    const std::vector<Frame>& frames = largeCleanFrames();
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(ours.read(frames[i++ % frames.size()]));
}

void BM_ZXingLargeClean(benchmark::State& state) {
    Peer peer;
    const std::vector<Frame>& frames = largeCleanFrames();
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(peer.read(frames[i++ % frames.size()]));
}

// The corpus frames of one difficulty level (state.range(0)).
std::vector<Frame> levelFrames(int level) {
    std::vector<Frame> out;
    for (const Frame& f : corpusFrames()) {
        if (f.level == level) out.push_back(f);
    }
    return out;
}

void BM_OursLevel(benchmark::State& state) {
    Ours ours(false);
    const std::vector<Frame> frames = levelFrames(static_cast<int>(state.range(0)));
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(ours.read(frames[i++ % frames.size()]));
}

void BM_ZXingLevel(benchmark::State& state) {
    Peer peer;
    const std::vector<Frame> frames = levelFrames(static_cast<int>(state.range(0)));
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(peer.read(frames[i++ % frames.size()]));
}

BENCHMARK(BM_OursCorpus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursLevel)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZXingLevel)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursLargeClean)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZXingLargeClean)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZXingCorpus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursEmpty)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZXingEmpty)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    static platform::NullLogSink quiet;
    platform::setLogSink(&quiet);
    std::vector<char*> args;
    bool timed = false;
    bool tables = true;
    int profileLevel = -2, profileRounds = 0;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--corpus=", 9) == 0) {
            corpusRoot = argv[i] + 9;
        } else if (std::strncmp(argv[i], "--frames=", 9) == 0) {
            corpusSize = std::max(4, std::atoi(argv[i] + 9));
        } else if (std::strncmp(argv[i], "--seed=", 7) == 0) {
            corpusSeed = static_cast<uint32_t>(std::strtoul(argv[i] + 7, nullptr, 10));
        } else if (std::strncmp(argv[i], "--sequences=", 12) == 0) {
            sequenceCount = std::max(0, std::atoi(argv[i] + 12));
        } else if (std::strncmp(argv[i], "--profile=", 10) == 0) {
            if (std::sscanf(argv[i] + 10, "%d,%d", &profileLevel, &profileRounds) != 2) return 1;
        } else if (std::strcmp(argv[i], "--no-tables") == 0) {
            tables = false;
        } else if (std::strcmp(argv[i], "--verbose") == 0) {
            verbose = true;
        } else {
            if (i > 0 && std::strncmp(argv[i], "--benchmark", 11) == 0) timed = true;
            args.push_back(argv[i]);
        }
    }
    if (profileRounds > 0) {
        const std::vector<Frame> frames = profileLevel == -1 ? emptyFrames() : levelFrames(profileLevel);
        Ours ours(false);
        int reads = 0;
        double fastest = 0.0;
#ifdef SCANDOR_BENCH_CALLGRIND
        // Under valgrind --instr-atstart=no only the reads are counted, not the frames' drawing.
        CALLGRIND_START_INSTRUMENTATION;
#endif
        for (int r = 0; r < profileRounds; ++r) {
            const auto begin = std::chrono::steady_clock::now();
            for (const Frame& f : frames) reads += ours.read(f);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
            if (r == 0 || ms < fastest) fastest = ms;
        }
        std::printf("%d reads of %zu frames; fastest round %.3f ms per frame\n", reads,
                    frames.size() * static_cast<size_t>(profileRounds), frames.empty() ? 0.0 : fastest / frames.size());
        platform::setLogSink(nullptr);
        return 0;
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    // The Google Benchmark cases run only when asked for (--benchmark_filter=...).
    if (timed) benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (tables) {
        printReadCounts();
        printTimes();
        printSequences();
        printFolders();
        printFalsePositives();
    }
    platform::setLogSink(nullptr);
    return 0;
}
