// Reads barcodes from image files and prints one JSON line per image.
//
//   scan_image [--reader pdf417|code128|code39|zxing]
//              [--formats aztec,qr,datamatrix,code128,code39,ean13,ean8,upca,upce,itf]
//              [--try-harder] [--sequence] IMAGE...
//
// pdf417 (the default) is the library's own PDF417 engine, code128 and code39
// its own one-dimensional readers; --formats applies to zxing, --try-harder to
// zxing and the one-dimensional readers. Each image is read as a camera frame. Without
// --sequence every image gets a fresh reader; with it one reader sees the
// images in order, as frames of one camera session, so the PDF417 codeword
// votes carry over from image to image (each image still gets its line).

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <opencv2/imgcodecs.hpp>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core-recognizer/BarDecoder/DecoderCallback.h"
#include "core-recognizer/BarDecoder/OneDimensional/Code128Reader.h"
#include "core-recognizer/BarDecoder/OneDimensional/Code39Reader.h"
#include "core-recognizer/BarDecoder/Pdf417/Pdf417Reader.h"
#include "core-recognizer/ZXingBarcode/ZXingBridge.h"
#include "core-utils/CoreUtils/ErrorStatus.h"
#include "examples/DisplayText.h"

namespace {

using namespace scandor;

struct Options {
    std::string reader = "pdf417";
    uint32_t formats = 0; // BarcodeType bits; 0 means every format
    bool tryHarder = false;
    bool sequence = false;
    std::vector<std::string> images;
};

// What one reader call gave.
struct Outcome {
    int status = ERROR_STATUS_FAIL;
    BarcodeResult result;
    std::vector<cv::Point2f> corners; // upper-left, upper-right, lower-left, lower-right
};

class Engine {
public:
    virtual ~Engine() = default;
    virtual Outcome read(const cv::Mat& grey) = 0;
};

// Keeps the last points the bridge reported.
class LastPoints : public DetectionPointCollector {
public:
    std::vector<cv::Point2f> last;
    void onDetectionStarted() override { last.clear(); }
    void onPointsDetected(const std::vector<cv::Point2f>& points) override { last = points; }
};

class ZXingEngine : public Engine {
public:
    explicit ZXingEngine(const Options& options)
        : hints_(wants(options, AZTEC), wants(options, CODE_128), wants(options, CODE_39), wants(options, DATA_MATRIX),
                 wants(options, EAN_13), wants(options, EAN_8), wants(options, ITF), wants(options, QR_CODE),
                 wants(options, UPC_A), wants(options, UPC_E), options.tryHarder),
          points_(new LastPoints()) {}

    Outcome read(const cv::Mat& grey) override {
        Outcome outcome;
        outcome.result = decodeWithZXing(hints_, grey, points_.get());
        outcome.status = outcome.result.text.empty() ? ERROR_STATUS_FAIL : STATUS_SUCCESS;
        if (points_->last.size() == 4) outcome.corners = points_->last;
        return outcome;
    }

private:
    static bool wants(const Options& options, int32_t type) {
        return options.formats == 0 || (options.formats & (1u << type)) != 0;
    }

    ZXingHints hints_;
    Ref<LastPoints> points_;
};

// Hears nothing and lets every detection be decoded.
class QuietCallback : public DecoderCallback {
public:
    void onDetectionStarted() override {}
    bool onDetection(const std::vector<cv::Point>&, const cv::Size&, bool) override { return true; }
    void onModuleSize(float) override {}
    void onRecognitionStarted() override {}
    void onBarcodeDecoded(const BarcodeResult&) override {}
    cv::Mat* getDebugImage() override { return nullptr; }
    void onDebugImageReady() override {}
};

// The library's own PDF417 engine, set up as the driver's licence recognizer
// runs it on camera frames: codeword votes across frames for symbols read
// only in part (uncertain results), and the second pass for symbols without
// a quiet zone. A located symbol that did not decode still reports corners.
class Pdf417Engine : public Engine {
public:
    Pdf417Engine() : reader_(30) {
        reader_.setUncertainScanning(true);
        reader_.nullQuietZoneAllowed_ = true;
    }

    Outcome read(const cv::Mat& grey) override {
        Outcome outcome;
        QuietCallback callback;
        reader_.recognize(grey, outcome.result, outcome.status, callback, false);
        return outcome;
    }

private:
    Pdf417Reader reader_;
};

// The library's own Code 128 or Code 39 reader. It reports no corners: it
// locates only the start and stop patterns.
template <typename Reader, BarcodeType Type>
class OnedEngine : public Engine {
public:
    explicit OnedEngine(const Options& options) : reader_(30) { reader_.setTryHarder(options.tryHarder); }

    Outcome read(const cv::Mat& grey) override {
        Outcome outcome;
        QuietCallback callback;
        reader_.recognize(grey, outcome.result, outcome.status, callback);
        if (outcome.status == STATUS_SUCCESS) outcome.result.type = Type;
        return outcome;
    }

private:
    Reader reader_;
};

// The readers the program offers; the first is the default.
const struct {
    const char* name;
    std::unique_ptr<Engine> (*make)(const Options&);
} READERS[] = {
    {"pdf417", [](const Options&) -> std::unique_ptr<Engine> { return std::make_unique<Pdf417Engine>(); }},
    {"code128", [](const Options& o) -> std::unique_ptr<Engine> {
         return std::make_unique<OnedEngine<Code128Reader, CODE_128>>(o);
     }},
    {"code39", [](const Options& o) -> std::unique_ptr<Engine> {
         return std::make_unique<OnedEngine<Code39Reader, CODE_39>>(o);
     }},
    {"zxing", [](const Options& o) -> std::unique_ptr<Engine> { return std::make_unique<ZXingEngine>(o); }},
};

const struct {
    const char* name;
    BarcodeType type;
} FORMATS[] = {{"aztec", AZTEC},   {"qr", QR_CODE}, {"datamatrix", DATA_MATRIX}, {"code128", CODE_128},
               {"code39", CODE_39}, {"ean13", EAN_13}, {"ean8", EAN_8},          {"upca", UPC_A},
               {"upce", UPC_E},     {"itf", ITF}};

std::unique_ptr<Engine> makeEngine(const Options& options) {
    for (const auto& reader : READERS)
        if (options.reader == reader.name) return reader.make(options);
    return nullptr;
}

int usage(const char* message) {
    if (message) std::fprintf(stderr, "scan_image: %s\n", message);
    std::fprintf(stderr, "usage: scan_image [--reader");
    for (const auto& reader : READERS) std::fprintf(stderr, " %s", reader.name);
    std::fprintf(stderr, "] [--formats NAME,...] [--try-harder] [--sequence] IMAGE...\nformats:");
    for (const auto& format : FORMATS) std::fprintf(stderr, " %s", format.name);
    std::fprintf(stderr, "\n");
    return 2;
}

bool parseFormats(const std::string& list, uint32_t& bits) {
    bits = 0;
    size_t start = 0;
    while (start <= list.size()) {
        const size_t end = std::min(list.find(',', start), list.size());
        const std::string name = list.substr(start, end - start);
        bool known = false;
        for (const auto& format : FORMATS) {
            if (name == format.name) {
                bits |= 1u << format.type;
                known = true;
            }
        }
        if (!known) return false;
        start = end + 1;
    }
    return bits != 0;
}

void writeLine(const std::string& file, const Outcome& outcome, double ms) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> json(buffer);
    json.StartObject();
    json.Key("file");
    json.String(file.c_str(), static_cast<rapidjson::SizeType>(file.size()));
    json.Key("status");
    json.Int(outcome.status);
    json.Key("type");
    json.Int(outcome.result.type);
    json.Key("text");
    const std::string text = example::displayText(outcome.result.text);
    json.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));

    std::string hex;
    std::vector<int> elements;
    if (outcome.result.data) {
        static const char digits[] = "0123456789abcdef";
        for (const BarcodeElementPtr& element : outcome.result.data->elements()) {
            elements.push_back(element->type());
            for (uint8_t byte : element->bytes()->bytes) {
                hex.push_back(digits[byte >> 4]);
                hex.push_back(digits[byte & 0xF]);
            }
        }
    }
    json.Key("bytes");
    json.String(hex.c_str(), static_cast<rapidjson::SizeType>(hex.size()));
    json.Key("elements");
    json.StartArray();
    for (int type : elements) json.Int(type);
    json.EndArray();
    json.Key("uncertain");
    json.Bool(outcome.result.uncertain);

    json.Key("corners");
    json.StartArray();
    std::vector<cv::Point2f> corners = outcome.corners;
    if (corners.empty() && outcome.result.location.size() == 4)
        for (const cv::Point& p : outcome.result.location) corners.emplace_back(float(p.x), float(p.y));
    for (const cv::Point2f& p : corners) {
        json.StartArray();
        json.Double(p.x);
        json.Double(p.y);
        json.EndArray();
    }
    json.EndArray();
    json.Key("ms");
    json.Double(ms);
    json.EndObject();
    std::printf("%s\n", buffer.GetString());
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--reader" && i + 1 < argc) {
            options.reader = argv[++i];
        } else if (arg == "--formats" && i + 1 < argc) {
            if (!parseFormats(argv[++i], options.formats)) return usage("unknown format in --formats");
        } else if (arg == "--try-harder") {
            options.tryHarder = true;
        } else if (arg == "--sequence") {
            options.sequence = true;
        } else if (arg == "--help" || arg == "-h") {
            return usage(nullptr);
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            return usage(("unknown option " + arg).c_str());
        } else {
            options.images.push_back(arg);
        }
    }
    if (options.images.empty()) return usage("no image given");
    std::unique_ptr<Engine> engine = makeEngine(options);
    if (!engine) return usage(("unknown reader " + options.reader).c_str());

    for (const std::string& file : options.images) {
        if (!options.sequence) engine = makeEngine(options);
        Outcome outcome;
        cv::Mat grey;
        std::error_code ignored;
        if (!std::filesystem::is_regular_file(file, ignored)) {
            outcome.status = ERROR_STATUS_FILE_NOT_FOUND;
        } else {
            try {
                grey = cv::imread(file, cv::IMREAD_GRAYSCALE);
            } catch (...) {
                grey.release();
            }
            if (grey.empty()) outcome.status = ERROR_STATUS_INVALID_IMAGE_FORMAT;
        }
        double ms = 0;
        if (!grey.empty()) {
            const auto start = std::chrono::steady_clock::now();
            outcome = engine->read(grey);
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
        writeLine(file, outcome, ms);
    }
    return 0;
}
