// Licence cards through MasterRecognizer with the driver's licence recognizer
// (default settings: symbols without quiet zone allowed, uncertain results
// allowed, no 1D barcodes), side by side with zxing-cpp 1.4 reading the same
// frames as PDF417 (try-harder on) followed by our USDLScanResult::parseBarcode
// on its bytes, in one run:
//
// - single frames (LicenceCards, 1280x720 and 1920x1080, levels easy,
//   moderate, hard): a read is a valid licence result holding every expected
//   value; each card gets a recognizer without state (a reset), as the first
//   frame of a camera session;
// - time per frame, median and 95th percentile, by level and for frames
//   without a licence (the same cards with their PDF417 painted over);
// - occluded sequences (each frame hides too much of the PDF417 for the error
//   correction): the frame at which the result is complete, one recognizer
//   over the frames, while zxing-cpp reads frame by frame.
//
// Frames are grey with a native grey image, as the camera's NV21 frames
// reach the library. Options: --cards=N (default 120), --seed=S,
// --sequences=N (default 16), --frames=N (frames per sequence, default 8),
// --no-tables (only the Google Benchmark cases), --verbose (the frames one
// side reads and the other does not), plus Google Benchmark's own flags.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <ZXing/ReadBarcode.h>
#include <opencv2/imgproc.hpp>

#include "core-recognizer/Recognizer/MasterRecognizer.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/USDLScanResult.h"
#include "core-recognizer/Recognizer/Recognizers/Settings/USDLRecognizerSettings.h"
#include "core-recognizer/ZXingBarcode/BarcodeResult.h"
#include "core-utils/CoreUtils/DeviceInfo.h"
#include "core-utils/CoreUtils/ErrorStatus.h"
#include "platform/LogSink.h"
#include "support/FrameTiming.h"
#include "support/LicenceCards.h"
#include "support/TestFrame.h"

using namespace scandor;
using bench::Timing;
using bench::percentiles;

namespace {

uint32_t seed = 20240617;
int cardCount = 120;
int sequenceCount = 16;
int framesPerSequence = 8;
bool verbose = false;

struct Frame {
    std::string name;
    int level = 0;
    cv::Mat grey;
    std::map<std::string, std::string> values;  // empty: no licence
};

// Every expected value present and equal.
bool holds(const RecognitionData& result, const std::map<std::string, std::string>& values) {
    if (!result.valid_ || values.empty()) return false;
    for (const auto& [key, value] : values) {
        const RecognitionValue* found = result.find(ResultKey(key));
        if (found == nullptr || found->asString() == nullptr || *found->asString() != value) return false;
    }
    return true;
}

Frame toFrame(const test::LicenceCard& card) {
    Frame frame;
    frame.name = card.name;
    frame.level = card.level;
    cv::cvtColor(card.image, frame.grey, cv::COLOR_BGR2GRAY);
    frame.values = card.values;
    return frame;
}

// The driver's licence recognizer in a chain of its own, as an app sets it up.
class Ours {
public:
    Ours() {
        std::vector<RecognizerSettingsPtr> settings{RecognizerSettingsPtr(new USDLRecognizerSettings, false)};
        ErrorStatus status = STATUS_SUCCESS;
        master_ = std::make_unique<MasterRecognizer>(nullptr, DeviceInfo(), settings, false, status);
    }

    // One camera frame; true when the chain returned the complete licence.
    bool read(const Frame& frame) {
        test::TestFrame camera(frame.grey);
        camera.setNativeGrayscale(true);
        const std::vector<RecognitionDataPtr> results = master_->recognize(camera, nullptr);
        for (const RecognitionDataPtr& result : results) {
            if (result->type_ == DATA_TYPE_USDL && holds(*result, frame.values)) return true;
        }
        return false;
    }
    // A frame as the first of a session.
    bool readAlone(const Frame& frame) {
        master_->resetRecognizers(true);
        return read(frame);
    }
    void reset() { master_->resetRecognizers(true); }

private:
    std::unique_ptr<MasterRecognizer> master_;
};

// zxing-cpp's PDF417 reader and our licence parser on its bytes.
class Peer {
public:
    Peer() {
        hints_.setFormats(ZXing::BarcodeFormat::PDF417);
        hints_.setTryHarder(true);
    }

    bool read(const Frame& frame) {
        BarcodeResult barcode;
        try {
            const ZXing::ImageView view(frame.grey.data, frame.grey.cols, frame.grey.rows, ZXing::ImageFormat::Lum,
                                        static_cast<int>(frame.grey.step));
            const ZXing::Result result = ZXing::ReadBarcode(view, hints_);
            if (!result.isValid()) return false;
            barcode.text.assign(result.bytes().begin(), result.bytes().end());
        } catch (...) {
            return false;
        }
        USDLScanResult licence;
        licence.parseBarcode(barcode);
        licence.valid_ = licence.parsedOk();
        return holds(licence, frame.values);
    }

private:
    ZXing::DecodeHints hints_;
};

const std::vector<Frame>& cardFrames() {
    static const std::vector<Frame> frames = [] {
        std::vector<Frame> out;
        for (const test::LicenceCard& card : test::licenceCards(seed, cardCount)) out.push_back(toFrame(card));
        return out;
    }();
    return frames;
}

// The same frames with the PDF417 painted over in the card's light tone:
// what a recognizer costs on frames before the licence is in view.
const std::vector<Frame>& emptyFrames() {
    static const std::vector<Frame> frames = [] {
        std::vector<Frame> out;
        const std::vector<test::LicenceCard> cards = test::licenceCards(seed, std::min(cardCount, 30));
        for (const test::LicenceCard& card : cards) {
            Frame frame = toFrame(card);
            std::vector<cv::Point> corners;
            for (int i : {0, 1, 3, 2}) corners.emplace_back(card.pdf417Corners[static_cast<size_t>(i)]);
            cv::fillConvexPoly(frame.grey, corners, cv::Scalar::all(200));
            frame.values.clear();
            out.push_back(frame);
        }
        return out;
    }();
    return frames;
}

const char* const kLevelNames[] = {"0 easy", "1 moderate", "2 hard"};

void printReadCounts() {
    Ours ours;
    Peer peer;
    int total[3][2] = {}, readOurs[3][2] = {}, readPeer[3][2] = {}, peerOnly[3][2] = {};
    std::vector<std::string> lines;
    for (const Frame& frame : cardFrames()) {
        const int level = std::clamp(frame.level, 0, 2);
        const int large = frame.grey.cols >= 1920 ? 1 : 0;
        const bool a = ours.readAlone(frame);
        const bool z = peer.read(frame);
        ++total[level][large];
        readOurs[level][large] += a;
        readPeer[level][large] += z;
        peerOnly[level][large] += z && !a;
        if (verbose && a != z) lines.push_back(frame.name + ": ours " + (a ? "yes" : "no") + ", zxing " + (z ? "yes" : "no"));
    }
    std::printf("\nLicence cards, seed %u: single frames read with every expected value\n", seed);
    std::printf("%-12s %-9s %6s | %6s %6s | %10s | %s\n", "level", "frame", "cards", "ours", "zxing", "zxing only",
                "ours / zxing");
    int sums[4] = {};
    for (int level = 0; level < 3; ++level) {
        for (int large = 0; large < 2; ++large) {
            const double ratio = readPeer[level][large] > 0
                                     ? static_cast<double>(readOurs[level][large]) / readPeer[level][large]
                                     : 0.0;
            std::printf("%-12s %-9s %6d | %6d %6d | %10d | %.2f\n", kLevelNames[level], large ? "1920x1080" : "1280x720",
                        total[level][large], readOurs[level][large], readPeer[level][large], peerOnly[level][large],
                        ratio);
            sums[0] += total[level][large];
            sums[1] += readOurs[level][large];
            sums[2] += readPeer[level][large];
            sums[3] += peerOnly[level][large];
        }
    }
    std::printf("%-12s %-9s %6d | %6d %6d | %10d | %.2f\n", "all", "", sums[0], sums[1], sums[2], sums[3],
                sums[2] > 0 ? static_cast<double>(sums[1]) / sums[2] : 0.0);
    for (const std::string& line : lines) std::printf("    %s\n", line.c_str());
}

void printTimeRow(const char* label, const std::vector<const Frame*>& frames, Ours& ours, Peer& peer) {
    if (frames.empty()) return;
    const Timing mine = bench::timeEach(frames, [&](const Frame* f) { return ours.readAlone(*f); }, 3);
    const Timing theirs = bench::timeEach(frames, [&](const Frame* f) { return peer.read(*f); }, 3);
    std::printf("%-24s %4zu | %7.2f %7.2f | %7.2f %7.2f | %5.2f\n", label, frames.size(), mine.median, mine.p95,
                theirs.median, theirs.p95, theirs.median > 0 ? mine.median / theirs.median : 0.0);
}

void printTimes() {
    Ours ours;
    Peer peer;
    std::printf("\nTime per frame, ms (each frame the median of 3 runs; then median and p95 over the frames);\n"
                "ours: MasterRecognizer with the licence recognizer, reset before each frame;\n"
                "zxing: ReadBarcode (PDF417, try-harder) and parseBarcode; ratio = ours / zxing, medians\n");
    std::printf("%-24s %4s | %7s %7s | %7s %7s | %5s\n", "frames", "n", "ours", "p95", "zxing", "p95", "ratio");
    std::vector<const Frame*> all;
    for (int level = 0; level < 3; ++level) {
        for (int large = 0; large < 2; ++large) {
            std::vector<const Frame*> frames;
            for (const Frame& f : cardFrames()) {
                if (f.level == level && (f.grey.cols >= 1920) == (large == 1)) frames.push_back(&f);
            }
            char label[48];
            std::snprintf(label, sizeof label, "%s %s", kLevelNames[level], large ? "1920x1080" : "1280x720");
            printTimeRow(label, frames, ours, peer);
        }
    }
    for (const Frame& f : cardFrames()) all.push_back(&f);
    printTimeRow("all cards", all, ours, peer);
    std::vector<const Frame*> none;
    for (const Frame& f : emptyFrames()) none.push_back(&f);
    printTimeRow("cards without PDF417", none, ours, peer);
}

void printSequences() {
    std::printf("\nOccluded sequences of %d frames (no frame shows enough of the PDF417): frame at which the\n"
                "licence is complete; ours: one recognizer over the frames; zxing: each frame alone\n",
                framesPerSequence);
    std::printf("%-28s | %6s %6s\n", "sequence", "ours", "zxing");
    int readOurs = 0, readPeer = 0;
    std::vector<double> framesOurs;
    std::vector<double> msOurs, msPeer;
    for (int s = 0; s < sequenceCount; ++s) {
        std::vector<Frame> frames;
        for (const test::LicenceCard& card : test::licenceCardSequence(seed + static_cast<uint32_t>(s), framesPerSequence)) {
            frames.push_back(toFrame(card));
        }
        Ours ours;
        Peer peer;
        int at[2] = {0, 0};
        for (size_t i = 0; i < frames.size(); ++i) {
            const int n = static_cast<int>(i) + 1;
            auto begin = std::chrono::steady_clock::now();
            const bool a = ours.read(frames[i]);
            msOurs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
            begin = std::chrono::steady_clock::now();
            const bool z = peer.read(frames[i]);
            msPeer.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
            if (at[0] == 0 && a) at[0] = n;
            if (at[1] == 0 && z) at[1] = n;
        }
        readOurs += at[0] != 0;
        readPeer += at[1] != 0;
        if (at[0] != 0) framesOurs.push_back(at[0]);
        char cells[2][16];
        for (int k = 0; k < 2; ++k) {
            if (at[k] == 0) {
                std::snprintf(cells[k], sizeof cells[k], "-");
            } else {
                std::snprintf(cells[k], sizeof cells[k], "%d", at[k]);
            }
        }
        std::printf("%-28s | %6s %6s\n", frames.empty() ? "?" : frames[0].name.c_str(), cells[0], cells[1]);
    }
    const Timing mine = percentiles(msOurs), theirs = percentiles(msPeer);
    std::printf("%-28s | %6d %6d   (median frames to the licence, ours: %.1f)\n", "sequences complete", readOurs,
                readPeer, percentiles(framesOurs).median);
    std::printf("time per sequence frame, ms: ours median %.2f p95 %.2f, zxing median %.2f p95 %.2f\n", mine.median,
                mine.p95, theirs.median, theirs.p95);
}

void BM_OursCards(benchmark::State& state) {
    Ours ours;
    const std::vector<Frame>& frames = cardFrames();
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(ours.readAlone(frames[i++ % frames.size()]));
}

void BM_ZXingCards(benchmark::State& state) {
    Peer peer;
    const std::vector<Frame>& frames = cardFrames();
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(peer.read(frames[i++ % frames.size()]));
}

void BM_OursNoLicence(benchmark::State& state) {
    Ours ours;
    const std::vector<Frame>& frames = emptyFrames();
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(ours.readAlone(frames[i++ % frames.size()]));
}

void BM_ZXingNoLicence(benchmark::State& state) {
    Peer peer;
    const std::vector<Frame>& frames = emptyFrames();
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(peer.read(frames[i++ % frames.size()]));
}

BENCHMARK(BM_OursCards)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZXingCards)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursNoLicence)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZXingNoLicence)->Unit(benchmark::kMillisecond);

bool takeOption(const char* arg, const char* name, int& value) {
    const size_t n = std::strlen(name);
    if (std::strncmp(arg, name, n) != 0) return false;
    value = std::max(0, std::atoi(arg + n));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    static platform::NullLogSink quiet;
    platform::setLogSink(&quiet);
    bool tables = true;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        int number = 0;
        if (takeOption(argv[i], "--cards=", cardCount) || takeOption(argv[i], "--sequences=", sequenceCount) ||
            takeOption(argv[i], "--frames=", framesPerSequence)) {
            continue;
        }
        if (takeOption(argv[i], "--seed=", number)) {
            seed = static_cast<uint32_t>(std::strtoul(argv[i] + 7, nullptr, 10));
        } else if (std::strcmp(argv[i], "--no-tables") == 0) {
            tables = false;
        } else if (std::strcmp(argv[i], "--verbose") == 0) {
            verbose = true;
        } else {
            rest.push_back(argv[i]);
        }
    }
    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (tables) {
        printReadCounts();
        printTimes();
        printSequences();
    }
    return 0;
}
