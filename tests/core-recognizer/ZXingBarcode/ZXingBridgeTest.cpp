// The bridge to zxing-cpp on zint-drawn symbols of every format it reads.
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "core-recognizer/ZXingBarcode/ZXingBridge.h"
#include "core-recognizer/ZXingBarcode/ZXingFormatMap.h"
#include "support/Symbols.h"

namespace scandor {
namespace {

// Test double for the detection callback: counts how often a detection starts and keeps a copy of
// every point list it is handed, so tests can check what decodeWithZXing reported and how often.
class RecordingCollector : public DetectionPointCollector {
public:
    int started = 0;
    std::vector<std::vector<cv::Point2f>> reports;
    void onDetectionStarted() override { ++started; }
    void onPointsDetected(const std::vector<cv::Point2f>& points) override { reports.push_back(points); }
};

// Turns on all ten format switches; the eleventh constructor argument is the try-harder flag.
ZXingHints allFormats(bool tryHarder = false) {
    return ZXingHints(true, true, true, true, true, true, true, true, true, true, tryHarder);
}

// Turns on exactly the one switch whose type equals the argument, so a type outside the ten leaves
// every switch off. The argument order here is the constructor's switch order, which the bit test
// below relies on.
ZXingHints onlyType(int32_t type, bool tryHarder = false) {
    return ZXingHints(type == AZTEC, type == CODE_128, type == CODE_39, type == DATA_MATRIX, type == EAN_13,
                      type == EAN_8, type == ITF, type == QR_CODE, type == UPC_A, type == UPC_E, tryHarder);
}

// Copies the raw bytes of one decoded element into a string so they can be compared with expected
// text; the caller must make sure data is non-null and index is below elementCount.
std::string elementBytes(const BarcodeResult& result, size_t index) {
    const std::vector<uint8_t>& bytes = result.data->elements()[index]->bytes()->bytes;
    return std::string(bytes.begin(), bytes.end());
}

TEST(ZXingHints, SwitchesSetTheTypeBits) {
    // Each switch owns one bit from 0x2 up to 0x400, so all ten together give 0x7FE; try-harder
    // adds the top bit, giving 0x800007FE.
    EXPECT_EQ(allFormats().hints(), 0x7FEu);
    EXPECT_EQ(allFormats(true).hints(), 0x800007FEu);
    EXPECT_TRUE(allFormats(true).tryHarder());
    // Bits are listed in constructor argument order: the first switch (the one onlyType ties to
    // AZTEC) sets 0x400, the eighth (QR_CODE) sets 0x2, and so on.
    const uint32_t bits[] = {0x400, 0x80, 0x100, 0x4, 0x40, 0x20, 0x200, 0x2, 0x10, 0x8};
    for (int i = 0; i < 10; ++i) {
        bool on[10] = {};
        on[i] = true;
        const ZXingHints hints(on[0], on[1], on[2], on[3], on[4], on[5], on[6], on[7], on[8], on[9], false);
        EXPECT_EQ(hints.hints(), bits[i]) << i;
        EXPECT_FALSE(hints.tryHarder());
    }
    // Hints start with no point callback attached; the decode tests check that none is left
    // attached after each call.
    EXPECT_FALSE(allFormats().pointCallback());
}

TEST(ZXingFormatMap, TenFormatsBothWays) {
    // The ten types form a contiguous range from QR_CODE to AZTEC, and each must map to a real
    // format and back to itself.
    for (int32_t type = QR_CODE; type <= AZTEC; ++type) {
        const ZXing::BarcodeFormat format = zxingFormatOf(type);
        EXPECT_NE(format, ZXing::BarcodeFormat::None) << type;
        EXPECT_EQ(barcodeTypeOf(format), type);
    }
    EXPECT_EQ(zxingFormatOf(ITF), ZXing::BarcodeFormat::ITF);
    EXPECT_EQ(zxingFormatOf(UPC_E), ZXing::BarcodeFormat::UPCE);
    // Formats the library can read but that have no type here come back as NONE.
    EXPECT_EQ(barcodeTypeOf(ZXing::BarcodeFormat::PDF417), NONE);
    EXPECT_EQ(barcodeTypeOf(ZXing::BarcodeFormat::MicroQRCode), NONE);
    EXPECT_EQ(barcodeTypeOf(ZXing::BarcodeFormat::Codabar), NONE);
    EXPECT_EQ(zxingFormatOf(NONE), ZXing::BarcodeFormat::None);
    // One past the range maps to None, the same as NONE itself.
    EXPECT_EQ(zxingFormatOf(11), ZXing::BarcodeFormat::None);
}

TEST(DetectionPointCollector, ReportsAtMostTwentyPoints) {
    Ref<RecordingCollector> collector(new RecordingCollector());
    // Exactly twenty points, the limit the name gives: all are passed on unchanged, the last being
    // (19, 38).
    for (int i = 0; i < 20; ++i) collector->addPoint(float(i), float(2 * i));
    collector->reportPoints();
    ASSERT_EQ(collector->reports.size(), 1u);
    ASSERT_EQ(collector->reports[0].size(), 20u);
    EXPECT_EQ(collector->reports[0][19], cv::Point2f(19, 38));
    // Reporting empties the buffer, so the next batch starts fresh.
    EXPECT_TRUE(collector->points().empty());

    // One point over the limit: a report still goes out, but with no points, and the buffer is
    // cleared just the same.
    for (int i = 0; i < 21; ++i) collector->addPoint(float(i), 0);
    collector->reportPoints();
    ASSERT_EQ(collector->reports.size(), 2u);
    EXPECT_TRUE(collector->reports[1].empty());
    EXPECT_TRUE(collector->points().empty());
}

// One drawn symbol and what reading it must yield: zintType and args drive the drawing, data is
// the input, moduleSize the pixel size of a module, and type, text and elementType the expected
// result. For EAN and UPC the text carries the check digit zint appends, e.g. 590123412345 reads
// back as 5901234123457.
struct FormatCase {
    const char* name;
    int zintType;
    std::string data;
    std::vector<std::string> args;
    double moduleSize;
    int32_t type;
    std::string text;
    int32_t elementType;
};

class Formats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(Formats, ReadAndMapped) {
    const FormatCase& c = GetParam();
    const cv::Mat image = test::drawSymbol(c.zintType, c.data, c.args, c.moduleSize, 10);
    ASSERT_FALSE(image.empty());
    // Each symbol is decoded twice, once with every format enabled and once with only its own, and
    // both runs must give the same result.
    for (bool only : {false, true}) {
        ZXingHints hints = only ? onlyType(c.type) : allFormats();
        Ref<RecordingCollector> collector(new RecordingCollector());
        const BarcodeResult result = decodeWithZXing(hints, image, collector.get());
        EXPECT_EQ(result.type, c.type);
        EXPECT_EQ(result.text, c.text);
        EXPECT_FALSE(result.uncertain);
        // No location is filled in; the corners go to the collector instead.
        EXPECT_TRUE(result.location.empty());
        ASSERT_TRUE(result.data);
        ASSERT_EQ(result.data->elementCount(), 1u);
        EXPECT_EQ(result.data->elements()[0]->type(), c.elementType);
        // With a single element, its bytes equal the whole text.
        EXPECT_EQ(elementBytes(result, 0), c.text);

        // The read is reported as a detection: the symbol's four corners.
        EXPECT_EQ(collector->started, 1);
        ASSERT_EQ(collector->reports.size(), 1u);
        ASSERT_EQ(collector->reports[0].size(), 4u);
        for (const cv::Point2f& p : collector->reports[0]) {
            EXPECT_GE(p.x, 0);
            EXPECT_LT(p.x, image.cols);
            EXPECT_GE(p.y, 0);
            EXPECT_LT(p.y, image.rows);
        }
        // After the call the hints no longer refer to the collector, and a count of 1 shows the
        // decode kept no extra reference to it.
        EXPECT_FALSE(hints.pointCallback());
        EXPECT_EQ(collector->refCount(), 1);
    }
}

// Each test name suffix comes from FormatCase::name. The QR case carries non-ASCII UTF-8 bytes and
// is the only one expected as a byte element; every other format yields a text element.
INSTANTIATE_TEST_SUITE_P(
    Zint, Formats,
    ::testing::Values(
        FormatCase{"QrCode", test::ZINT_QR, "Bridge \xC3\xA9t\xC3\xA9 QR", {}, 4, QR_CODE,
                   "Bridge \xC3\xA9t\xC3\xA9 QR", BYTE_ELEMENT},
        FormatCase{"DataMatrix", test::ZINT_DATAMATRIX, "Data Matrix 2024", {}, 4, DATA_MATRIX, "Data Matrix 2024",
                   TEXT_ELEMENT},
        FormatCase{"Aztec", test::ZINT_AZTEC, "Aztec via the bridge", {}, 6, AZTEC, "Aztec via the bridge",
                   TEXT_ELEMENT},
        FormatCase{"Ean13", test::ZINT_EAN, "590123412345", {}, 3, EAN_13, "5901234123457", TEXT_ELEMENT},
        FormatCase{"Ean8", test::ZINT_EAN, "9638507", {}, 3, EAN_8, "96385074", TEXT_ELEMENT},
        FormatCase{"UpcA", test::ZINT_UPCA, "01234567890", {}, 3, UPC_A, "012345678905", TEXT_ELEMENT},
        FormatCase{"UpcE", test::ZINT_UPCE, "0123456", {}, 3, UPC_E, "01234565", TEXT_ELEMENT},
        FormatCase{"Code128", test::ZINT_CODE128, "Code 128 bridge", {}, 3, CODE_128, "Code 128 bridge",
                   TEXT_ELEMENT},
        FormatCase{"Code39", test::ZINT_CODE39, "CODE39 BRIDGE", {}, 3, CODE_39, "CODE39 BRIDGE", TEXT_ELEMENT},
        FormatCase{"Itf", test::ZINT_ITF, "12345678", {}, 3, ITF, "12345678", TEXT_ELEMENT}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

TEST(DecodeWithZXing, AztecBinaryShiftGivesThreeElements) {
    // The input holds one byte above 0x7F between two ASCII runs, and "--binary" has zint encode
    // it in a binary-shift segment.
    const cv::Mat image = test::drawSymbol(test::ZINT_AZTEC, "ABCDEF\xE9GHIJKL", {"--binary"}, 6, 10);
    ZXingHints hints = onlyType(AZTEC);
    const BarcodeResult result = decodeWithZXing(hints, image, nullptr);
    EXPECT_EQ(result.type, AZTEC);
    // The text shows that byte re-encoded as a two-byte UTF-8 sequence, while the byte element
    // below keeps the single raw byte.
    EXPECT_EQ(result.text, "ABCDEF\xC3\xA9GHIJKL");
    // The segments come back as three elements split at the binary shift: text, one byte, text.
    ASSERT_EQ(result.data->elementCount(), 3u);
    EXPECT_EQ(result.data->elements()[0]->type(), TEXT_ELEMENT);
    EXPECT_EQ(elementBytes(result, 0), "ABCDEF");
    EXPECT_EQ(result.data->elements()[1]->type(), BYTE_ELEMENT);
    EXPECT_EQ(elementBytes(result, 1), "\xE9");
    EXPECT_EQ(result.data->elements()[2]->type(), TEXT_ELEMENT);
    EXPECT_EQ(elementBytes(result, 2), "GHIJKL");
}

// The shape of "nothing read": type NONE, empty text, a data object that exists but has no
// elements, not uncertain and no location.
void expectEmpty(const BarcodeResult& result) {
    EXPECT_EQ(result.type, NONE);
    EXPECT_TRUE(result.text.empty());
    ASSERT_TRUE(result.data);
    EXPECT_EQ(result.data->elementCount(), 0u);
    EXPECT_FALSE(result.uncertain);
    EXPECT_TRUE(result.location.empty());
}

TEST(DecodeWithZXing, AllSwitchesOffReadsNothingNotEvenPdf417) {
    const cv::Mat pdf417 = test::drawSymbol(test::ZINT_PDF417, "PDF417 must not be read here", {}, 3, 10);
    ASSERT_FALSE(pdf417.empty());
    const cv::Mat qr = test::drawSymbol(test::ZINT_QR, "QR", {}, 4, 10);
    for (const cv::Mat& image : {pdf417, qr}) {
        for (bool tryHarder : {false, true}) {
            // With no switch on nothing is read, whatever the image, yet the collector is still
            // told a detection started and gets one empty report.
            ZXingHints hints(false, false, false, false, false, false, false, false, false, false, tryHarder);
            Ref<RecordingCollector> collector(new RecordingCollector());
            expectEmpty(decodeWithZXing(hints, image, collector.get()));
            EXPECT_EQ(collector->started, 1);
            ASSERT_EQ(collector->reports.size(), 1u);
            EXPECT_TRUE(collector->reports[0].empty());
        }
    }
    // Even with every format on, PDF417 is not one of ours.
    ZXingHints hints = allFormats(true);
    // PDF417 has no type here, so even with every switch on and try-harder the result stays empty.
    expectEmpty(decodeWithZXing(hints, pdf417, nullptr));
}

TEST(DecodeWithZXing, ItfFromSixToFiftyDigits) {
    const struct {
        size_t digits;
        // Accepted lengths run from 6 to 50 digits; 4 and 52 sit just outside. All counts are even
        // because ITF encodes digits in pairs.
        bool accepted;
    } cases[] = {{4, false}, {6, true}, {50, true}, {52, false}};
    for (const auto& c : cases) {
        std::string digits;
        // Digits follow (i * 7 + 3) % 10, giving 3, 0, 7, 4, 1, 8, ..., so the data is not one
        // repeated digit.
        for (size_t i = 0; i < c.digits; ++i) digits.push_back(static_cast<char>('0' + (i * 7 + 3) % 10));
        const cv::Mat image = test::drawSymbol(test::ZINT_ITF, digits, {}, 2, 10);
        ASSERT_FALSE(image.empty());
        for (bool tryHarder : {false, true}) {
            ZXingHints hints = onlyType(ITF, tryHarder);
            const BarcodeResult result = decodeWithZXing(hints, image, nullptr);
            if (c.accepted) {
                EXPECT_EQ(result.type, ITF) << c.digits;
                EXPECT_EQ(result.text, digits);
            } else {
                // A refused ITF gives the empty result, in both quick and try-harder mode.
                expectEmpty(result);
            }
        }
    }
}

TEST(DecodeWithZXing, RefusedItfDoesNotHideAnotherSymbol) {
    // The library scans rows from the middle outwards: it meets the long ITF
    // (lower 60%) first and the Code 128 (upper 40%) a few rows later.
    cv::Mat itf = test::drawSymbol(test::ZINT_ITF, std::string(52, '5'), {}, 2, 10);
    cv::Mat code128 = test::drawSymbol(test::ZINT_CODE128, "BESIDE", {}, 2, 10);
    ASSERT_FALSE(itf.empty());
    ASSERT_FALSE(code128.empty());
    // Stretching only the height with nearest-neighbour keeps the bars sharp and gives 300 rows of
    // ITF under 200 of Code 128, the 60/40 split the comment above relies on.
    cv::resize(itf, itf, cv::Size(itf.cols, 300), 0, 0, cv::INTER_NEAREST);
    cv::resize(code128, code128, cv::Size(code128.cols, 200), 0, 0, cv::INTER_NEAREST);
    cv::Mat frame(itf.rows + code128.rows, std::max(itf.cols, code128.cols), CV_8U, cv::Scalar(255));
    code128.copyTo(frame(cv::Rect(0, 0, code128.cols, code128.rows)));
    itf.copyTo(frame(cv::Rect(0, code128.rows, itf.cols, itf.rows)));
    // Only the Code 128 and ITF switches are on (second and seventh arguments).
    ZXingHints hints(false, true, false, false, false, false, true, false, false, false, false);
    const BarcodeResult result = decodeWithZXing(hints, frame, nullptr);
    // The 52-digit ITF is refused, yet the scan goes on and finds the Code 128.
    EXPECT_EQ(result.type, CODE_128);
    EXPECT_EQ(result.text, "BESIDE");
}

TEST(DecodeWithZXing, OneDimensionalFirstUnlessTryingHarder) {
    const cv::Mat qr = test::drawSymbol(test::ZINT_QR, "QR IN THE FRAME", {}, 4, 8);
    const cv::Mat code128 = test::drawSymbol(test::ZINT_CODE128, "CODE 128 IN THE FRAME", {}, 2, 8);
    ASSERT_FALSE(qr.empty());
    ASSERT_FALSE(code128.empty());
    // QR on the left, Code 128 on the right, both top-aligned on a white frame as wide as the two
    // together.
    cv::Mat frame(std::max(qr.rows, code128.rows), qr.cols + code128.cols, CV_8U, cv::Scalar(255));
    qr.copyTo(frame(cv::Rect(0, 0, qr.cols, qr.rows)));
    code128.copyTo(frame(cv::Rect(qr.cols, 0, code128.cols, code128.rows)));

    ZXingHints quick = allFormats(false);
    const BarcodeResult first = decodeWithZXing(quick, frame, nullptr);
    // Without try-harder the one-dimensional read is returned and the QR is not.
    EXPECT_EQ(first.type, CODE_128);
    EXPECT_EQ(first.text, "CODE 128 IN THE FRAME");

    ZXingHints thorough = allFormats(true);
    const BarcodeResult second = decodeWithZXing(thorough, frame, nullptr);
    // With try-harder the QR is returned instead, so which symbol wins depends on that flag.
    EXPECT_EQ(second.type, QR_CODE);
    EXPECT_EQ(second.text, "QR IN THE FRAME");
}

TEST(DecodeWithZXing, UnusableImagesGiveTheEmptyResult) {
    const cv::Mat qr = test::drawSymbol(test::ZINT_QR, "COLOUR", {}, 4, 8);
    // An empty Mat, a three-channel copy, a 16-bit image, a 1x1 image and a 3-row strip: none may
    // yield a read.
    const cv::Mat images[] = {cv::Mat(), test::toBgr(qr), cv::Mat(qr.size(), CV_16U, cv::Scalar(0)),
                              cv::Mat(1, 1, CV_8U, cv::Scalar(0)), cv::Mat(3, 2000, CV_8U, cv::Scalar(255))};
    for (const cv::Mat& image : images) {
        ZXingHints hints = allFormats(true);
        Ref<RecordingCollector> collector(new RecordingCollector());
        expectEmpty(decodeWithZXing(hints, image, collector.get()));
        // Even an unusable image produces exactly one empty report for the collector.
        ASSERT_EQ(collector->reports.size(), 1u);
        EXPECT_TRUE(collector->reports[0].empty());
        EXPECT_FALSE(hints.pointCallback());
        EXPECT_EQ(collector->refCount(), 1);
    }
}

TEST(DecodeWithZXing, ReadsThroughARoiView) {
    const cv::Mat qr = test::drawSymbol(test::ZINT_QR, "ROI", {}, 4, 8);
    cv::Mat big(qr.rows + 40, qr.cols + 77, CV_8U, cv::Scalar(255));
    qr.copyTo(big(cv::Rect(20, 20, qr.cols, qr.rows)));
    // A region of a wider Mat, so its rows are not stored back to back and the row step must be
    // honoured; the QR sits 10 pixels inside the view on each side.
    const cv::Mat view = big(cv::Rect(10, 10, qr.cols + 20, qr.rows + 20));
    ASSERT_FALSE(view.isContinuous());
    ZXingHints hints = onlyType(QR_CODE);
    EXPECT_EQ(decodeWithZXing(hints, view, nullptr).text, "ROI");
}

} // namespace
} // namespace scandor
