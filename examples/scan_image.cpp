// Reads barcodes from image files and prints JSON lines.
//
//   scan_image [--reader pdf417|code128|code39|zxing]
//              [--formats aztec,qr,datamatrix,code128,code39,ean13,ean8,upca,upce,itf]
//              [--try-harder] [--sequence] IMAGE...
//   scan_image --recognizers usdl,pdf417,zxing,bardecoder,simnumber [--formats ...] [--sequence] IMAGE...
//
// --reader runs one engine reader and prints one line per image: pdf417 (the
// default) is the library's own PDF417 engine, code128 and code39 its own
// one-dimensional readers; --formats applies to zxing, --try-harder to zxing
// and the one-dimensional readers. Each image is read as a camera frame.
//
// --recognizers runs the recognition chain (MasterRecognizer, every result of
// a frame returned) built from the named recognizers' settings with their
// defaults, and prints one line per returned result:
//   {"file", "type": result type id, "name", "valid", "values": {key: value}}
// or {"file", "results": 0} when a frame returned none. The zxing recognizer
// reads no format by default: name them with --formats. Each image is a still
// image (each read on its own) unless --sequence is given.
//
// Without --sequence every image gets a fresh reader or chain; with it one
// sees the images in order, as frames of one camera session, so the PDF417
// codeword votes (and the recognizers' results) carry over from image to
// image.

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core-recognizer/BarDecoder/DecoderCallback.h"
#include "core-recognizer/BarDecoder/OneDimensional/Code128Reader.h"
#include "core-recognizer/BarDecoder/OneDimensional/Code39Reader.h"
#include "core-recognizer/BarDecoder/Pdf417/Pdf417Reader.h"
#include "core-recognizer/Recognizer/MasterRecognizer.h"
#include "core-recognizer/Recognizer/Recognizers/Settings/BarDecoderRecognizerSettings.h"
#include "core-recognizer/Recognizer/Recognizers/Settings/Pdf417RecognizerSettings.h"
#include "core-recognizer/Recognizer/Recognizers/Settings/SimNumberRecognizerSettings.h"
#include "core-recognizer/Recognizer/Recognizers/Settings/USDLRecognizerSettings.h"
#include "core-recognizer/Recognizer/Recognizers/Settings/ZXingRecognizerSettings.h"
#include "core-recognizer/ZXingBarcode/ZXingBridge.h"
#include "core-utils/CoreUtils/DeviceInfo.h"
#include "core-utils/CoreUtils/ErrorStatus.h"
#include "core-utils/MVToolset/ImageFrameBase.h"
#include "core-utils/MVToolset/ImageProcessing.h"
#include "examples/DisplayText.h"

namespace {

using namespace scandor;

// Filled by main from the command line. A non-empty recognizers string sends the run to
// runRecognizers, and then reader and tryHarder are not used. Each bit of formats sits at the
// position given by a BarcodeType value, set by parseFormats.
struct Options {
    std::string reader = "pdf417";
    std::string recognizers; // comma-separated names; set: the chain runs instead of a reader
    // Only ZXingEngine reads 0 as every format; the zxing entry in RECOGNIZERS reads 0 as none.
    uint32_t formats = 0; // BarcodeType bits; 0 means every format
    bool tryHarder = false;
    bool sequence = false;
    std::vector<std::string> images;
};

// What one reader call gave.
struct Outcome {
    // Starts as a failure, so an Outcome that no reader filled still prints as failed; main
    // overwrites it with a file or image error where that applies.
    int status = ERROR_STATUS_FAIL;
    BarcodeResult result;
    // Filled only by ZXingEngine. When it stays empty, writeLine falls back to result.location.
    std::vector<cv::Point2f> corners; // upper-left, upper-right, lower-left, lower-right
};

// One read call per image. main either keeps one engine for all images (--sequence) or builds a
// fresh one before each image, so any state a reader keeps between calls lasts only as long as its
// engine.
class Engine {
public:
    virtual ~Engine() = default;
    virtual Outcome read(const cv::Mat& grey) = 0;
};

// Keeps the last points the bridge reported.
class LastPoints : public DetectionPointCollector {
public:
    std::vector<cv::Point2f> last;
    // Clearing here keeps points from an earlier read out of this one.
    void onDetectionStarted() override { last.clear(); }
    // Each report replaces the previous one, so only the latest batch of points is kept.
    void onPointsDetected(const std::vector<cv::Point2f>& points) override { last = points; }
};

class ZXingEngine : public Engine {
public:
    // The flags are passed by position: one per format in this order, then tryHarder. Reordering
    // them would switch formats on or off silently.
    explicit ZXingEngine(const Options& options)
        : hints_(wants(options, AZTEC), wants(options, CODE_128), wants(options, CODE_39), wants(options, DATA_MATRIX),
                 wants(options, EAN_13), wants(options, EAN_8), wants(options, ITF), wants(options, QR_CODE),
                 wants(options, UPC_A), wants(options, UPC_E), options.tryHarder),
          points_(new LastPoints()) {}

    Outcome read(const cv::Mat& grey) override {
        Outcome outcome;
        outcome.result = decodeWithZXing(hints_, grey, points_.get());
        // The bridge gives back only a result, so success is judged from the text: an empty
        // decoded text counts as a failed read.
        outcome.status = outcome.result.text.empty() ? ERROR_STATUS_FAIL : STATUS_SUCCESS;
        // Any other point count leaves corners empty, and writeLine then tries result.location.
        if (points_->last.size() == 4) outcome.corners = points_->last;
        return outcome;
    }

private:
    // With --formats qr,ean8, only the QR_CODE and EAN_8 bits are set, so wants(options, QR_CODE)
    // is true and wants(options, AZTEC) is false. With formats 0, every call returns true.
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
    // The reader is a member rather than a local, so what it keeps across recognize calls (the
    // codeword votes) lives as long as this engine.
    Pdf417Engine() : reader_(30) {
        reader_.setUncertainScanning(true);
        reader_.nullQuietZoneAllowed_ = true;
    }

    Outcome read(const cv::Mat& grey) override {
        Outcome outcome;
        // A new callback for each call is enough, since it keeps no state.
        QuietCallback callback;
        // The result and status are written through the references into outcome.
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
        // The type is written only on success, so a failed read keeps whatever type the reader
        // left.
        if (outcome.status == STATUS_SUCCESS) outcome.result.type = Type;
        return outcome;
    }

private:
    Reader reader_;
};

// The readers the program offers; the first is the default.
const struct {
    const char* name;
    // Builds an engine from the parsed options. makeEngine calls it once up front, and again for
    // every image unless --sequence is set.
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
    // Used as a bit position (1u << type), so each of these values has to be below 32.
    BarcodeType type;
} FORMATS[] = {{"aztec", AZTEC},   {"qr", QR_CODE}, {"datamatrix", DATA_MATRIX}, {"code128", CODE_128},
               {"code39", CODE_39}, {"ean13", EAN_13}, {"ean8", EAN_8},          {"upca", UPC_A},
               {"upce", UPC_E},     {"itf", ITF}};

// Looks up the name in READERS. It returns nullptr for an unknown name, and main turns that into a
// usage error with exit status 2.
std::unique_ptr<Engine> makeEngine(const Options& options) {
    for (const auto& reader : READERS)
        if (options.reader == reader.name) return reader.make(options);
    return nullptr;
}

// The recognizers --recognizers offers, by name, each with its settings.
const struct {
    const char* name;
    RecognizerSettingsPtr (*make)(const Options&);
} RECOGNIZERS[] = {
    {"usdl", [](const Options&) { return RecognizerSettingsPtr(new USDLRecognizerSettings, false); }},
    {"pdf417", [](const Options&) { return RecognizerSettingsPtr(new Pdf417RecognizerSettings, false); }},
    {"zxing",
     [](const Options& o) {
         Ref<ZXingRecognizerSettings> settings(new ZXingRecognizerSettings, false);
         // Unlike ZXingEngine::wants, this has no "0 means all" case. Without --formats every scan
         // flag is false, so the recognizer looks for nothing.
         auto wants = [&](int32_t type) { return (o.formats & (1u << type)) != 0; };
         settings->scanAztecCode_ = wants(AZTEC);
         settings->scanCode128_ = wants(CODE_128);
         settings->scanCode39_ = wants(CODE_39);
         settings->scanDataMatrixCode_ = wants(DATA_MATRIX);
         settings->scanEAN13Code_ = wants(EAN_13);
         settings->scanEAN8Code_ = wants(EAN_8);
         settings->scanITFCode_ = wants(ITF);
         settings->scanQRCode_ = wants(QR_CODE);
         settings->scanUPCACode_ = wants(UPC_A);
         settings->scanUPCECode_ = wants(UPC_E);
         // The pointer is built from the Ref here, not from a raw pointer with the extra false
         // argument as in the other entries.
         return RecognizerSettingsPtr(settings);
     }},
    {"bardecoder", [](const Options&) { return RecognizerSettingsPtr(new BarDecoderRecognizerSettings, false); }},
    {"simnumber", [](const Options&) { return RecognizerSettingsPtr(new SimNumberRecognizerSettings, false); }},
};

// Prints the optional message, then the reader, recognizer and format names taken from the tables,
// so the help stays in step with them. It returns 2 for every caller, including --help.
int usage(const char* message) {
    if (message) std::fprintf(stderr, "scan_image: %s\n", message);
    std::fprintf(stderr, "usage: scan_image [--reader");
    for (const auto& reader : READERS) std::fprintf(stderr, " %s", reader.name);
    std::fprintf(stderr, "] [--formats NAME,...] [--try-harder] [--sequence] IMAGE...\n");
    std::fprintf(stderr, "       scan_image --recognizers NAME,... [--formats NAME,...] [--sequence] IMAGE...\n");
    std::fprintf(stderr, "recognizers:");
    for (const auto& recognizer : RECOGNIZERS) std::fprintf(stderr, " %s", recognizer.name);
    std::fprintf(stderr, "\nformats:");
    for (const auto& format : FORMATS) std::fprintf(stderr, " %s", format.name);
    std::fprintf(stderr, "\n");
    return 2;
}

// Splits on commas and ORs in one bit per name. For "qr,ean8": the first piece ends at index 2 and
// gives "qr", then start is 3; find returns npos, clamped to 7, which gives "ean8"; start becomes
// 8 > 7 and the loop ends. Because the loop runs while start <= size, an empty list or a trailing
// comma yields an empty name, which is unknown, so the call returns false. A repeated name just
// sets the same bit again.
bool parseFormats(const std::string& list, uint32_t& bits) {
    // Resetting here means a later --formats replaces an earlier one instead of adding to it.
    bits = 0;
    size_t start = 0;
    while (start <= list.size()) {
        // find gives npos when no comma is left; the min turns that into the end of the string.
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

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// The length is passed explicitly, so the writer takes the whole string shown rather than stopping
// at a zero byte.
void writeString(JsonWriter& json, const std::string& text) {
    const std::string shown = example::displayText(text);
    json.String(shown.c_str(), static_cast<rapidjson::SizeType>(shown.size()));
}

// Appends two lowercase digits per byte, high nibble first: 0x3A becomes "3a". It never clears
// hex, which lets writeElements collect every element into one string.
void appendHex(std::string& hex, const std::vector<uint8_t>& bytes) {
    static const char digits[] = "0123456789abcdef";
    for (uint8_t byte : bytes) {
        hex.push_back(digits[byte >> 4]);
        hex.push_back(digits[byte & 0xF]);
    }
}

// "bytes": all element bytes in lowercase hex, "elements": their types.
void writeElements(JsonWriter& json, const std::vector<BarcodeElementPtr>& elements) {
    std::string hex;
    // The bytes of all elements run together with no separator; the "elements" array gives one
    // type per element in the same order.
    for (const BarcodeElementPtr& element : elements) appendHex(hex, element->bytes()->bytes);
    json.Key("bytes");
    json.String(hex.c_str(), static_cast<rapidjson::SizeType>(hex.size()));
    json.Key("elements");
    json.StartArray();
    for (const BarcodeElementPtr& element : elements) json.Int(element->type());
    json.EndArray();
}

// Prints one JSON line per image, even when no read happened. The keys appear in this order: file,
// status, type, text, bytes, elements, uncertain, corners, ms.
void writeLine(const std::string& file, const Outcome& outcome, double ms) {
    rapidjson::StringBuffer buffer;
    JsonWriter json(buffer);
    json.StartObject();
    json.Key("file");
    json.String(file.c_str(), static_cast<rapidjson::SizeType>(file.size()));
    json.Key("status");
    json.Int(outcome.status);
    json.Key("type");
    json.Int(outcome.result.type);
    json.Key("text");
    writeString(json, outcome.result.text);
    // A result without data still prints "bytes": "" and an empty "elements" array, so every line
    // has the same keys.
    writeElements(json, outcome.result.data ? outcome.result.data->elements() : std::vector<BarcodeElementPtr>());
    json.Key("uncertain");
    json.Bool(outcome.result.uncertain);

    json.Key("corners");
    json.StartArray();
    std::vector<cv::Point2f> corners = outcome.corners;
    // Corners from the engine win. Otherwise the result's location is used only when it has
    // exactly four points, converted to float. In every other case "corners" is an empty array.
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
    // Stays 0 when the file was missing or unreadable, because no reader ran.
    json.Double(ms);
    json.EndObject();
    std::printf("%s\n", buffer.GetString());
}

// An image file as the chain sees a frame: a still image, or with
// `camera` a focused frame of a camera session.
class FileFrame : public ImageFrameBase {
public:
    // The grey copy is made once, here, and getGrayscaleImage returns it from then on.
    FileFrame(const cv::Mat& bgr, bool camera) : ImageFrameBase(nullptr, nullptr), bgr_(bgr), camera_(camera) {
        ErrorStatus status = STATUS_SUCCESS;
        convertToGrayscale(bgr_, grey_, status);
    }

    cv::Size getSize() const override { return bgr_.size(); }
    cv::Size getOriginalSize() const override { return bgr_.size(); }
    const cv::Mat& getBgrImage() const override { return bgr_; }
    // Converted on the first call only and cached in the mutable member, which lets this const
    // getter fill it.
    const cv::Mat& getBgraImage() const override {
        if (bgra_.empty()) cv::cvtColor(bgr_, bgra_, cv::COLOR_BGR2BGRA);
        return bgra_;
    }
    const cv::Mat& getColorImage() const override { return bgr_; }
    const cv::Mat& getGrayscaleImage() const override { return grey_; }
    // True without --sequence, since runRecognizers passes options.sequence as camera.
    bool isStillImage() const override { return !camera_; }
    bool hasNativeGrayscale() const override { return false; }
    // Each frame claims to be in focus and not focusing, so no frame is passed over for lack of
    // focus.
    bool isFocused() const override { return true; }
    bool isCameraFocused() const override { return true; }
    bool isCameraFocusing() const override { return false; }
    int getOrientation() const override { return 0; }

private:
    cv::Mat bgr_;
    cv::Mat grey_;
    mutable cv::Mat bgra_;
    bool camera_;
};

// The name each result type is made with.
const char* resultName(int32_t type) {
    switch (type) {
    case DATA_TYPE_BAR_DECODER: return "UNKNOWN BARCODE";
    case DATA_TYPE_PDF417: return "PDF417";
    case DATA_TYPE_USDL: return "US Driver's License";
    case DATA_TYPE_ZXING: return "";
    case DATA_TYPE_SIM_NUMBER: return "SimNumber";
    case DATA_TYPE_LIBRARY_INFO: return "LibInfo";
    default: return "";
    }
}

// Splits the list the same way parseFormats does. An empty piece, such as one after a trailing
// comma, is unknown and makes the call return false. A repeated name is not rejected here:
// "usdl,usdl" adds two settings entries.
bool parseRecognizers(const Options& options, std::vector<RecognizerSettingsPtr>& settings) {
    settings.clear();
    size_t start = 0;
    while (start <= options.recognizers.size()) {
        const size_t end = std::min(options.recognizers.find(',', start), options.recognizers.size());
        const std::string name = options.recognizers.substr(start, end - start);
        bool known = false;
        for (const auto& recognizer : RECOGNIZERS) {
            if (name == recognizer.name) {
                // The options are passed on so the zxing entry can read the --formats bits.
                settings.push_back(recognizer.make(options));
                known = true;
            }
        }
        if (!known) return false;
        start = end + 1;
    }
    return true;
}

// Picks the JSON form from the value's type tag and reads it through the matching accessor.
// Quadrangle points are written as integer pairs in the same corner order as Outcome::corners.
// Byte arrays get the same {"bytes": hex} shape as barcode data, but without "elements". Any other
// type falls back to its string form.
void writeValue(JsonWriter& json, const RecognitionValue& value) {
    switch (value.type()) {
    case VALUE_NULL: json.Null(); break;
    case VALUE_BOOL: json.Bool(*value.asBool()); break;
    case VALUE_INT: json.Int(*value.asInt()); break;
    case VALUE_STRING: writeString(json, *value.asString()); break;
    case VALUE_BARCODE_DATA:
        json.StartObject();
        writeElements(json, *value.asBarcodeElements());
        json.EndObject();
        break;
    case VALUE_QUADRANGLE: {
        const Quadrangle& q = *value.asQuadrangle();
        json.StartArray();
        for (const cv::Point& p : {q.upperLeft, q.upperRight, q.lowerLeft, q.lowerRight}) {
            json.StartArray();
            json.Int(p.x);
            json.Int(p.y);
            json.EndArray();
        }
        json.EndArray();
        break;
    }
    case VALUE_BYTE_ARRAY: {
        std::string hex;
        appendHex(hex, *value.asByteArray());
        json.StartObject();
        json.Key("bytes");
        json.String(hex.c_str(), static_cast<rapidjson::SizeType>(hex.size()));
        json.EndObject();
        break;
    }
    default: writeString(json, value.toString()); break;
    }
}

void printResults(const std::string& file, const std::vector<RecognitionDataPtr>& results, const char* error) {
    // Each line is its own JSON document. The buffer is cleared and the writer reset before each
    // line, because a rapidjson Writer takes only one root value until Reset is called.
    auto start = [&](rapidjson::StringBuffer& buffer, JsonWriter& json) {
        buffer.Clear();
        json.Reset(buffer);
        json.StartObject();
        json.Key("file");
        json.String(file.c_str(), static_cast<rapidjson::SizeType>(file.size()));
    };
    rapidjson::StringBuffer buffer;
    JsonWriter json(buffer);
    // A frame with no results still prints one line, carrying the load error when there was one.
    if (results.empty()) {
        start(buffer, json);
        json.Key("results");
        json.Int(0);
        if (error != nullptr) {
            json.Key("error");
            json.String(error);
        }
        json.EndObject();
        std::printf("%s\n", buffer.GetString());
        return;
    }
    for (const RecognitionDataPtr& result : results) {
        start(buffer, json);
        json.Key("type");
        json.Int(result->type_);
        json.Key("name");
        json.String(resultName(result->type_));
        json.Key("valid");
        json.Bool(result->valid_);
        json.Key("values");
        json.StartObject();
        // Keys and values are printed in the order values() yields them.
        for (const auto& [key, value] : result->values()) {
            writeString(json, key.str());
            writeValue(json, value);
        }
        json.EndObject();
        json.EndObject();
        std::printf("%s\n", buffer.GetString());
    }
}

// Returns nullptr either when a name in --recognizers is unknown or when the chain reports a
// failing status while it is built.
std::unique_ptr<MasterRecognizer> makeChain(const Options& options) {
    std::vector<RecognizerSettingsPtr> settings;
    if (!parseRecognizers(options, settings)) return nullptr;
    ErrorStatus status = STATUS_SUCCESS;
    // Every recognizer's reading of a frame, not only the first valid one.
    auto chain = std::make_unique<MasterRecognizer>(nullptr, DeviceInfo(), settings, true, status);
    // The std::move is needed: without it, the conditional would try to copy the unique_ptr.
    return status == STATUS_SUCCESS ? std::move(chain) : nullptr;
}

// The chain built first serves to validate the recognizer list. Without --sequence it is replaced
// before the first image, so each image gets a fresh chain; with it, one chain sees every image in
// order.
int runRecognizers(const Options& options) {
    std::unique_ptr<MasterRecognizer> chain = makeChain(options);
    if (!chain) return usage("unknown or repeated recognizer in --recognizers");
    for (const std::string& file : options.images) {
        if (!options.sequence) chain = makeChain(options);
        cv::Mat bgr;
        std::error_code ignored;
        const char* error = nullptr;
        // The error_code overload keeps filesystem errors from throwing. A path that is not a
        // regular file, such as a directory, is reported as "file not found".
        if (!std::filesystem::is_regular_file(file, ignored)) {
            error = "file not found";
        } else {
            try {
                // Loaded in colour because FileFrame needs the BGR image and derives the grey one
                // itself. If imread throws, the matrix is released so the empty check below
                // reports "not an image".
                bgr = cv::imread(file, cv::IMREAD_COLOR);
            } catch (...) {
                bgr.release();
            }
            if (bgr.empty()) error = "not an image";
        }
        if (error != nullptr) {
            printResults(file, {}, error);
            continue;
        }
        // Built anew for each image. Under --sequence it is marked as a camera frame rather than a
        // still image.
        const FileFrame frame(bgr, options.sequence);
        printResults(file, chain->recognize(frame, nullptr), nullptr);
    }
    return 0;
}

} // namespace

// Options that take a value match only when a value follows. A trailing "--reader" with nothing
// after it falls through to the unknown-option branch. A lone "-" is taken as an image path. When
// an option is given twice, the later value wins.
int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--reader" && i + 1 < argc) {
            options.reader = argv[++i];
        } else if (arg == "--recognizers" && i + 1 < argc) {
            options.recognizers = argv[++i];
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
    // --recognizers takes precedence wherever it appears; --reader and --try-harder are then
    // ignored.
    if (!options.recognizers.empty()) return runRecognizers(options);
    std::unique_ptr<Engine> engine = makeEngine(options);
    // An unknown reader name is caught once, before any image is read.
    if (!engine) return usage(("unknown reader " + options.reader).c_str());

    for (const std::string& file : options.images) {
        // Without --sequence this replaces even the engine built above, so no state passes from
        // one image to the next.
        if (!options.sequence) engine = makeEngine(options);
        Outcome outcome;
        cv::Mat grey;
        std::error_code ignored;
        if (!std::filesystem::is_regular_file(file, ignored)) {
            outcome.status = ERROR_STATUS_FILE_NOT_FOUND;
        } else {
            try {
                // The engine readers get a single-channel image straight from the file, while the
                // chain path loads colour instead.
                grey = cv::imread(file, cv::IMREAD_GRAYSCALE);
            } catch (...) {
                grey.release();
            }
            // An unreadable file or a failed decode of the image leaves grey empty, so the read is
            // skipped and the status is printed as set here.
            if (grey.empty()) outcome.status = ERROR_STATUS_INVALID_IMAGE_FORMAT;
        }
        double ms = 0;
        if (!grey.empty()) {
            const auto start = std::chrono::steady_clock::now();
            // Only the read is timed, not loading the file or writing the line. The whole outcome,
            // status included, is replaced by the engine's.
            outcome = engine->read(grey);
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
        writeLine(file, outcome, ms);
    }
    return 0;
}
