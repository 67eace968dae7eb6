// Writes generated licence card frames to a folder: one JPEG per frame (the
// frames went through JPEG already; PNG would only be larger) and a
// manifest.jsonl with, per frame, the file, the level, the AAMVA version (0
// for stripe text), the PDF417 bytes in hex, the 1D texts and the values a
// licence result must hold. The people on the cards are invented.
//
//   make_licence_cards [--seed N] [--cards N] [--sequences N] [--frames N] FOLDER
//   make_licence_cards --sample FILE
//
// --sample writes the sample card the README and the Java example read: an
// easy 1280x720 card of the sample seed, grey, as PNG.
// LicenceCardsTest checks that it still reads as the generator's card.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "../tests/support/LicenceCards.h"

using scandor::test::LicenceCard;

namespace {

constexpr uint32_t kDefaultSeed = 20240617;

std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (char c : bytes) {
        const unsigned char b = static_cast<unsigned char>(c);
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

void writeString(rapidjson::Writer<rapidjson::StringBuffer>& json, const std::string& text) {
    json.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
}

bool writeFrame(const std::filesystem::path& folder, const LicenceCard& card, std::ofstream& manifest) {
    const std::string file = card.name + ".jpg";
    bool written = false;
    try {
        written = cv::imwrite((folder / file).string(), card.image, {cv::IMWRITE_JPEG_QUALITY, 95});
    } catch (const cv::Exception&) {
        written = false;
    }
    if (!written) {
        std::fprintf(stderr, "make_licence_cards: cannot write %s\n", (folder / file).c_str());
        return false;
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> json(buffer);
    json.StartObject();
    json.Key("file");
    writeString(json, file);
    json.Key("level");
    json.Int(card.level);
    json.Key("version");
    json.Int(card.aamvaVersion);
    json.Key("pdf417");
    writeString(json, hex(card.pdf417));
    json.Key("code39");
    writeString(json, card.code39);
    json.Key("code128");
    writeString(json, card.code128);
    json.Key("values");
    json.StartObject();
    for (const auto& [key, value] : card.values) {
        writeString(json, key);
        writeString(json, value);
    }
    json.EndObject();
    json.EndObject();
    manifest << buffer.GetString() << '\n';
    return true;
}

int usage(const char* message) {
    if (message != nullptr) std::fprintf(stderr, "make_licence_cards: %s\n", message);
    std::fprintf(stderr,
                 "usage: make_licence_cards [--seed N] [--cards N] [--sequences N] [--frames N] FOLDER\n"
                 "       make_licence_cards --sample FILE\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    uint32_t seed = kDefaultSeed;
    int cards = 30, sequences = 3, frames = 6;
    std::string folder, sample;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto number = [&](int& value) {
            if (i + 1 >= argc) return false;
            value = std::atoi(argv[++i]);
            return value >= 0;
        };
        if (arg == "--seed" && i + 1 < argc) {
            seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--cards") {
            if (!number(cards)) return usage("--cards needs a count");
        } else if (arg == "--sequences") {
            if (!number(sequences)) return usage("--sequences needs a count");
        } else if (arg == "--frames") {
            if (!number(frames)) return usage("--frames needs a count");
        } else if (arg == "--sample" && i + 1 < argc) {
            sample = argv[++i];
        } else if (!arg.empty() && arg[0] == '-') {
            return usage(("unknown option " + arg).c_str());
        } else {
            folder = arg;
        }
    }

    if (!sample.empty()) {
        const LicenceCard card = scandor::test::makeLicenceCard(scandor::test::kSampleCardSeed,
                                                                scandor::test::sampleCardOptions());
        cv::Mat grey;
        cv::cvtColor(card.image, grey, cv::COLOR_BGR2GRAY);
        bool written = false;
        try {
            written = cv::imwrite(sample, grey, {cv::IMWRITE_PNG_COMPRESSION, 9});
        } catch (const cv::Exception&) {
            written = false;
        }
        if (!written) return usage(("cannot write " + sample).c_str());
        std::printf("%s: %s\n", sample.c_str(), card.name.c_str());
        return 0;
    }

    if (folder.empty()) return usage("no folder given");
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::ofstream manifest(std::filesystem::path(folder) / "manifest.jsonl");
    if (!manifest) return usage(("cannot write into " + folder).c_str());
    for (const LicenceCard& card : scandor::test::licenceCards(seed, cards)) {
        if (!writeFrame(folder, card, manifest)) return 1;
    }
    for (int s = 0; s < sequences; ++s) {
        for (const LicenceCard& card :
             scandor::test::licenceCardSequence(seed + static_cast<uint32_t>(s), frames)) {
            if (!writeFrame(folder, card, manifest)) return 1;
        }
    }
    std::printf("%d cards and %d sequences of %d frames in %s\n", cards, sequences, frames, folder.c_str());
    return 0;
}
