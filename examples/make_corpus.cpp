// Writes the generated test corpus to a folder: one PNG per frame and a
// manifest.tsv (name, level, zint type, payload in hex, the symbol's corners,
// zint arguments, module size, angle), so the frames can be looked at and fed
// to benchmarks and scan_image.
//
//   make_corpus [--seed N] [--pdf417 N] [--code128 N] [--code39 N]
//               [--sequences N] [--frames N] FOLDER
//   make_corpus --samples FOLDER
//
// --samples writes the README's sample images instead: licence-pdf417.png (an
// easy frame of a fictional licence) and code128.png, the first easy frames of
// the sample seed (--seed changes it) whose PNG stays under 300 KB.
// FrameCorpusTest checks that the committed ones still come out of the generator.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <opencv2/imgcodecs.hpp>

#include "../tests/support/FrameCorpus.h"
#include "../tests/support/Symbols.h"

using scandor::test::CorpusFrame;

namespace {

// Used when --seed is absent: kDefaultSeed for the full corpus and kSampleSeed for --samples.
constexpr uint32_t kDefaultSeed = 20240611;
constexpr uint32_t kSampleSeed = 11;
// 307200 bytes, compared against the PNG size at compression level 9.
constexpr size_t kSampleLimit = 300 * 1024;

// Two lowercase digits per byte, high nibble first, so 0x4A gives "4a". The unsigned cast keeps
// bytes at or above 0x80 from giving a negative shift and index.
std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (char c : bytes) {
        unsigned char b = static_cast<unsigned char>(c);
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// A type without a name is written as its number, so every manifest row still has a type column.
std::string typeName(int zintType) {
    switch (zintType) {
    case scandor::test::ZINT_PDF417: return "pdf417";
    case scandor::test::ZINT_CODE128: return "code128";
    case scandor::test::ZINT_CODE39: return "code39";
    default: return std::to_string(zintType);
    }
}

// imencode can throw cv::Exception. The exception is turned into false so the caller counts one
// failed frame instead of stopping the whole run.
bool encodePng(const cv::Mat& image, std::vector<uint8_t>& png, int compression) {
    try {
        return cv::imencode(".png", image, png, {cv::IMWRITE_PNG_COMPRESSION, compression});
    } catch (const cv::Exception&) {
        return false;
    }
}

// An open failure also gives false, because a write on a failed stream leaves it failed.
bool writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& data) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    return static_cast<bool>(file);
}

// Every frame that cannot be encoded or written is left out of the manifest and counted. The count
// becomes the exit status in main.
int writeCorpus(const std::filesystem::path& folder, const std::vector<CorpusFrame>& frames) {
    std::ofstream manifest(folder / "manifest.tsv");
    manifest << "name\tlevel\ttype\tpayload_hex\tcorners\tzint_args\tmodule_px\tangle_deg\n";
    int failures = 0;
    for (const CorpusFrame& f : frames) {
        std::vector<uint8_t> png;
        // An empty image is rejected before encoding. Compression level 1 trades file size for
        // speed across the many frames.
        if (f.image.empty() || !encodePng(f.image, png, 1) || !writeFile(folder / (f.name + ".png"), png)) {
            std::fprintf(stderr, "make_corpus: could not make %s\n", f.name.c_str());
            ++failures;
            continue;
        }
        std::string corners, args;
        char buffer[64];
        // Corners are written as x,y pairs with two decimals, separated by spaces, for example
        // "10.00,20.50 30.00,20.50".
        for (const cv::Point2f& p : f.corners) {
            std::snprintf(buffer, sizeof buffer, "%s%.2f,%.2f", corners.empty() ? "" : " ", p.x, p.y);
            corners += buffer;
        }
        for (const std::string& a : f.zintArgs) args += (args.empty() ? "" : " ") + a;
        // The buffer is reused to fill the last two columns, joined by a tab.
        std::snprintf(buffer, sizeof buffer, "%.3f\t%.2f", f.moduleSize, f.angleDegrees);
        manifest << f.name << '\t' << f.level << '\t' << typeName(f.zintType) << '\t' << hex(f.payload) << '\t'
                 << corners << '\t' << args << '\t' << buffer << '\n';
    }
    return failures;
}

// The first easy frame of one of the payload kinds asked for whose PNG stays small.
bool writeSample(const std::filesystem::path& path, const std::vector<CorpusFrame>& frames,
                 const std::vector<std::string>& kinds) {
    for (const CorpusFrame& f : frames) {
        bool wanted = false;
        for (const std::string& kind : kinds) {
            // Kind must end the name. For "x-licence" and "-licence", rfind gives 1, and 1 + 8
            // equals the size 9, so the frame is wanted.
            size_t at = f.name.rfind(kind);
            wanted = wanted || (at != std::string::npos && at + kind.size() == f.name.size());
        }
        // Only level-0 frames qualify as easy.
        if (f.level != 0 || !wanted) continue;
        std::vector<uint8_t> png;
        // A frame that fails to encode or is too large only moves the search on. A write failure
        // at the next step ends it.
        if (!encodePng(f.image, png, 9) || png.size() > kSampleLimit) continue;
        if (!writeFile(path, png)) return false;
        std::printf("%s: %s, %zu bytes\n", path.string().c_str(), f.name.c_str(), png.size());
        return true;
    }
    std::fprintf(stderr, "make_corpus: no easy frame small enough for %s\n", path.string().c_str());
    return false;
}

// Rejects text with no digits, text with trailing characters such as "12x", negative values and
// values above maximum. On failure value keeps its old content.
bool parseCount(const char* text, long maximum, long& value) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < 0 || v > maximum) return false;
    value = v;
    return true;
}

int usage() {
    std::fprintf(stderr,
                 "usage: make_corpus [--seed N] [--pdf417 N] [--code128 N] [--code39 N] [--sequences N] "
                 "[--frames N] FOLDER\n"
                 "       make_corpus --samples FOLDER\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // A seed of -1 means "not given", so each mode can pick its own default seed later.
    long seed = -1, pdf417 = 40, code128 = 30, code39 = 30, sequences = 2, frames = 4;
    bool samples = false;
    std::string folder;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        long* target = arg == "--seed"        ? &seed
                       : arg == "--pdf417"    ? &pdf417
                       : arg == "--code128"   ? &code128
                       : arg == "--code39"    ? &code39
                       : arg == "--sequences" ? &sequences
                       : arg == "--frames"    ? &frames
                                              : nullptr;
        if (target) {
            // The seed may use the whole uint32_t range, while counts are capped at 10000.
            long maximum = target == &seed ? 0xffffffffL : 10000;
            // ++i consumes the value, so the loop skips it. An option with no value that follows
            // leads to usage.
            if (i + 1 >= argc || !parseCount(argv[++i], maximum, *target)) return usage();
        } else if (arg == "--samples") {
            samples = true;
        } else if (!arg.empty() && arg[0] != '-' && folder.empty()) {
            folder = arg;
        } else {
            return usage();
        }
    }
    if (folder.empty()) return usage();
    std::error_code error;
    // The error_code form reports failure without throwing, and a folder that already exists is
    // not an error.
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "make_corpus: cannot create %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }

    if (samples) {
        uint32_t s = static_cast<uint32_t>(seed < 0 ? kSampleSeed : seed);
        bool ok = writeSample(std::filesystem::path(folder) / "licence-pdf417.png",
                              scandor::test::pdf417Corpus(s, 12), {"-licence"});
        // The call is placed before && ok so the second sample is still attempted when the first
        // one failed.
        ok = writeSample(std::filesystem::path(folder) / "code128.png", scandor::test::code128Corpus(s, 4),
                         {"-setb", "-mixed"}) &&
             ok;
        return ok ? 0 : 1;
    }

    // The timing covers only generation, not PNG encoding or writing.
    auto start = std::chrono::steady_clock::now();
    uint32_t s = static_cast<uint32_t>(seed < 0 ? kDefaultSeed : seed);
    std::vector<CorpusFrame> all = scandor::test::pdf417Corpus(s, static_cast<int>(pdf417));
    // Takes the batch by value and moves each frame in, so frames are not copied.
    auto append = [&all](std::vector<CorpusFrame> more) {
        for (CorpusFrame& f : more) all.push_back(std::move(f));
    };
    append(scandor::test::code128Corpus(s, static_cast<int>(code128)));
    append(scandor::test::code39Corpus(s, static_cast<int>(code39)));
    // Sequence k uses seed s + k, so the sequences differ from one another; the sum wraps in
    // uint32_t.
    for (long k = 0; k < sequences; ++k)
        append(scandor::test::pdf417Sequence(s + static_cast<uint32_t>(k), static_cast<int>(frames)));
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    int failures = writeCorpus(folder, all);
    std::printf("%zu frames generated in %.2f s, written to %s\n", all.size(), seconds, folder.c_str());
    return failures ? 1 : 0;
}
