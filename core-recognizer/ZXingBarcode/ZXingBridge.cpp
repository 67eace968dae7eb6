/*
 * Drives one decode through the library, one format group at a time. decodeFormats calls readGroup
 * (one library call per group) or readAztec in turn, all filling one Read. A Step of READ or ABORT
 * ends the sequence at once, while NOTHING resets the Read and moves on. decodeWithZXing checks
 * the image and wraps it without copying. It lends the collector to the hints for the call, turns
 * the Read into a BarcodeResult, and clears the hints' collector on every exit.
 */
#include "core-recognizer/ZXingBarcode/ZXingBridge.h"

#include <array>
#include <cstdint>
#include <optional>

#include <ZXing/ReadBarcode.h>

#include "core-recognizer/ZXingBarcode/AztecSymbolReader.h"
#include "core-recognizer/ZXingBarcode/HybridBinarizer.h"
#include "core-recognizer/ZXingBarcode/ZXingFormatMap.h"

namespace scandor {

namespace {

// Used both to tell whether any linear type is wanted and to build the linear format set; it holds
// the same seven types as isLinearType.
constexpr int32_t LINEAR_TYPES[] = {EAN_13, EAN_8, UPC_A, UPC_E, CODE_39, CODE_128, ITF};
// Inclusive bounds on ITF text length: 6 and 50 characters pass, while 5 or 51 are refused.
constexpr size_t ITF_MIN_DIGITS = 6;
constexpr size_t ITF_MAX_DIGITS = 50;

// One read: its type, text, element and corners (upper-left, upper-right,
// lower-left, lower-right).
struct Read {
    int32_t type = NONE;
    std::string text;
    // Filled only by readAztec; when present, it is used instead of bytes.
    std::optional<ByteSegments> segments; // Aztec
    std::vector<uint8_t> bytes;            // every other format
    std::array<cv::Point2f, 4> corners{};
};

// READ means the Read is filled; NOTHING means try the next group; ABORT means the library threw,
// so stop.
enum class Step { READ, NOTHING, ABORT };

// Every switch set: 1.4's defaults (try-harder and rotation on) would make a
// quick scan a slow one. Trying harder also turns the image for 1D symbols.
ZXing::DecodeHints libraryHints(ZXing::BarcodeFormats formats, bool tryHarder) {
    ZXing::DecodeHints hints;
    hints.setFormats(formats);
    hints.setTryHarder(tryHarder);
    hints.setTryRotate(tryHarder);
    hints.setTryDownscale(true);
    hints.setIsPure(false);
    hints.setBinarizer(ZXing::Binarizer::LocalAverage);
    // Only the first symbol found is returned.
    hints.setMaxNumberOfSymbols(1);
    // Code 39 text stays as printed: the recognizers apply full ASCII themselves.
    hints.setTryCode39ExtendedMode(false);
    hints.setValidateCode39CheckSum(false);
    hints.setValidateITFCheckSum(false);
    hints.setEanAddOnSymbol(ZXing::EanAddOnSymbol::Ignore);
    hints.setReturnErrors(false);
    return hints;
}

cv::Point2f point(const ZXing::PointI& p) {
    return cv::Point2f(float(p.x), float(p.y));
}

// One call of the library for a group of formats. Its failures to read are
// "nothing here"; an exception ends the whole decode.
Step readGroup(const ZXing::ImageView& view, ZXing::BarcodeFormats formats, bool tryHarder, Read& read) {
    if (formats.empty()) return Step::NOTHING; // 1.4 reads every format for an empty set
    try {
        const ZXing::Result result = ZXing::ReadBarcode(view, libraryHints(formats, tryHarder));
        if (!result.isValid()) return Step::NOTHING;
        const int32_t type = barcodeTypeOf(result.format());
        // A result of an unmapped format, or of one outside the requested set, counts as nothing
        // here.
        if (type == NONE || !formats.testFlag(result.format())) return Step::NOTHING;
        read.type = type;
        read.text = result.text();
        // Checked after read.type is set, so a refused ITF leaves type ITF behind and readLinear
        // can retry without ITF.
        if (type == ITF && (read.text.size() < ITF_MIN_DIGITS || read.text.size() > ITF_MAX_DIGITS))
            return Step::NOTHING;
        // QR bytes are taken from the decoded text; every other format keeps the library's raw
        // bytes.
        if (type == QR_CODE) {
            read.bytes.assign(read.text.begin(), read.text.end());
        } else {
            const ZXing::ByteArray& bytes = result.bytes();
            read.bytes.assign(bytes.begin(), bytes.end());
        }
        const ZXing::Position& position = result.position();
        read.corners = {point(position.topLeft()), point(position.topRight()), point(position.bottomLeft()),
                        point(position.bottomRight())};
        return Step::READ;
    } catch (...) {
        // Any exception becomes ABORT, which decodeFormats returns at once, so no later group is
        // tried.
        return Step::ABORT;
    }
}

ZXing::BarcodeFormats linearFormats(const ZXingHints& hints, bool withItf) {
    ZXing::BarcodeFormats formats;
    for (int32_t type : LINEAR_TYPES)
        if (hints.wants(type) && (withItf || type != ITF)) formats |= zxingFormatOf(type);
    return formats;
}

Step readLinear(const ZXing::ImageView& view, const ZXingHints& hints, Read& read) {
    Step step = readGroup(view, linearFormats(hints, true), hints.tryHarder(), read);
    // An ITF of a length we refuse must not hide another wanted symbol.
    if (step == Step::NOTHING && read.type == ITF) {
        read = Read();
        step = readGroup(view, linearFormats(hints, false), hints.tryHarder(), read);
    }
    // Clears whatever a refused or aborted read left behind, so the caller sees an empty Read.
    if (step != Step::READ) read = Read();
    return step;
}

Step readAztec(const cv::Mat& grey, Read& read) {
    BitMatrix black;
    // A failed binarization counts as nothing, not as an abort; the Mat's row step is passed as
    // the stride.
    if (!HybridBinarizer::blackMatrix(grey.data, grey.cols, grey.rows, static_cast<int>(grey.step[0]), black))
        return Step::NOTHING;
    AztecReaderResult aztec;
    ReaderFailure failure;
    // The failure reason is not used: any Aztec failure lets the later groups run.
    if (!AztecSymbolReader::decode(black, aztec, failure)) return Step::NOTHING;
    read.type = AZTEC;
    read.text = std::move(aztec.text);
    read.segments = std::move(aztec.segments);
    read.corners = {aztec.topLeft(), aztec.topRight(), aztec.bottomLeft(), aztec.bottomRight()};
    return Step::READ;
}

Step decodeFormats(const ZXingHints& hints, const cv::Mat& grey, const ZXing::ImageView& view, Read& read) {
    bool anyLinear = false;
    for (int32_t type : LINEAR_TYPES) anyLinear = anyLinear || hints.wants(type);
    Step step = Step::NOTHING;
    if (anyLinear && !hints.tryHarder()) {
        step = readLinear(view, hints, read);
        if (step != Step::NOTHING) return step;
    }
    if (hints.wants(QR_CODE)) {
        step = readGroup(view, ZXing::BarcodeFormat::QRCode, hints.tryHarder(), read);
        if (step != Step::NOTHING) return step;
        // Resets so that a half-filled Read never carries into the next group.
        read = Read();
    }
    if (hints.wants(DATA_MATRIX)) {
        step = readGroup(view, ZXing::BarcodeFormat::DataMatrix, hints.tryHarder(), read);
        if (step != Step::NOTHING) return step;
        read = Read();
    }
    if (hints.wants(AZTEC)) {
        step = readAztec(grey, read);
        if (step != Step::NOTHING) return step;
        read = Read();
    }
    if (anyLinear && hints.tryHarder()) return readLinear(view, hints, read);
    return Step::NOTHING;
}

BarcodeResult emptyResult() {
    BarcodeResult result;
    // Failures get a data object too, so their element list is empty rather than absent.
    result.data = new BarcodeData();
    return result;
}

} // namespace

BarcodeResult decodeWithZXing(ZXingHints& hints, const cv::Mat& grey, DetectionPointCollector* collector) {
    auto fail = [&]() {
        // Drops the hints' reference, so the hints do not keep the collector past this call.
        hints.setPointCallback(nullptr);
        if (collector) collector->onPointsDetected({});
        return emptyResult();
    };
    try {
        // The image as the library's luminance source, without a copy.
        if (grey.empty() || grey.dims != 2 || grey.type() != CV_8UC1) return fail();
        const size_t rowLength = grey.step[0] / grey.elemSize();
        // Each row must hold cols pixels within its step, and the step must fit the int stride the
        // view takes; for example, a 640-wide image with step 704 passes.
        if (static_cast<size_t>(grey.cols) > rowLength || grey.step[0] > static_cast<size_t>(INT32_MAX)) return fail();
        const ZXing::ImageView view(grey.data, grey.cols, grey.rows, ZXing::ImageFormat::Lum,
                                    static_cast<int>(grey.step[0]));

        // The hints hold a counted reference during the call; the caller's own reference keeps the
        // collector alive.
        hints.setPointCallback(DetectionPointCollectorPtr(collector));
        if (collector) collector->onDetectionStarted();

        Read read;
        // ABORT fails the same way as NOTHING.
        if (decodeFormats(hints, grey, view, read) != Step::READ) return fail();

        BarcodeResult result = emptyResult();
        result.type = read.type;
        result.text = read.text;
        if (read.segments) {
            result.setFromByteSegments(*read.segments);
        } else if (!read.bytes.empty()) {
            result.data->appendElement(read.type == QR_CODE ? BYTE_ELEMENT : TEXT_ELEMENT,
                                       new ByteArray(std::move(read.bytes)));
        }
        // The library has no point callback: its corners stand for the
        // detection, so that a read frame is reported as detected.
        if (collector) {
            for (const cv::Point2f& p : read.corners) collector->addPoint(p.x, p.y);
            collector->reportPoints();
        }
        hints.setPointCallback(nullptr);
        return result;
    } catch (...) {
        return fail();
    }
}

} // namespace scandor
