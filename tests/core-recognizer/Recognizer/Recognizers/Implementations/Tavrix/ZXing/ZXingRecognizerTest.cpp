/*
 * Tests ZXingRecognizer by running it through RecognizerDriver on frames drawn with drawSymbol and
 * placed on a canvas by placeOnCanvas. kSwitches and kSymbols share one index order, so switch i
 * is meant to read symbol i. The tests check the result keys each read writes and the order of
 * callback calls. They also check which settings the recognizer takes once at creation and which
 * it reads on every run. A driver's result persists across runs, so several tests depend on what
 * an earlier run left behind.
 */
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/ZXing/ZXingRecognizer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include "core-recognizer/Recognizer/Recognizers/Data/ResultKeys.h"
#include "core-recognizer/Recognizer/Recognizers/Detection/PointsDetectorResult.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/ZXing/BarcodeValues.h"
#include "support/RecognizerDriver.h"
#include "support/Symbols.h"

namespace scandor {
namespace {

using test::RecognizerDriver;
using test::elementBytes;

// The ten format switches in the settings' order.
bool ZXingRecognizerSettings::*const kSwitches[10] = {
    &ZXingRecognizerSettings::scanAztecCode_,      &ZXingRecognizerSettings::scanCode128_,
    &ZXingRecognizerSettings::scanCode39_,         &ZXingRecognizerSettings::scanDataMatrixCode_,
    &ZXingRecognizerSettings::scanEAN13Code_,      &ZXingRecognizerSettings::scanEAN8Code_,
    &ZXingRecognizerSettings::scanITFCode_,        &ZXingRecognizerSettings::scanQRCode_,
    &ZXingRecognizerSettings::scanUPCACode_,       &ZXingRecognizerSettings::scanUPCECode_,
};

// One test symbol: what drawSymbol is given, and the text a read of it should report.
struct Symbol {
    // This value is compared with KEY_PAYMENT_DATA_TYPE after a read, so it must match the
    // recognizer's own type name exactly.
    const char* name; // as "PaymentDataType"
    // The symbology constant handed to drawSymbol.
    int zintType;
    // The encoded input. For EAN and UPC it leaves out the final check digit, which the symbology
    // adds when drawing.
    std::string data;
    // The module size handed to drawSymbol; the 2D symbols use larger modules than the linear
    // ones.
    double moduleSize;
    // Expected read text. It differs from data only where a check digit is added, e.g.
    // "590123412345" is read as "5901234123457".
    std::string text;
};

// One symbol per switch, in the switches' order.
const Symbol kSymbols[10] = {
    {"Aztec", test::ZINT_AZTEC, "Aztec recognizer", 5, "Aztec recognizer"},
    {"Code 128", test::ZINT_CODE128, "Code 128 zx", 3, "Code 128 zx"},
    {"Code 39", test::ZINT_CODE39, "CODE39 ZX", 3, "CODE39 ZX"},
    {"Data Matrix", test::ZINT_DATAMATRIX, "Data Matrix recognizer", 4, "Data Matrix recognizer"},
    {"EAN 13", test::ZINT_EAN, "590123412345", 3, "5901234123457"},
    {"EAN 8", test::ZINT_EAN, "9638507", 3, "96385074"},
    {"ITF", test::ZINT_ITF, "12345678", 3, "12345678"},
    {"QR code", test::ZINT_QR, "QR recognizer", 4, "QR recognizer"},
    {"UPC A", test::ZINT_UPCA, "01234567890", 3, "012345678905"},
    {"UPC E", test::ZINT_UPCE, "0123456", 3, "01234565"},
};

// Draws the symbol with default options and places it on an 800x300 canvas. The QR test checks
// these sizes as the detection's image width and height.
cv::Mat frameOf(const Symbol& s) {
    return test::placeOnCanvas(test::drawSymbol(s.zintType, s.data, {}, s.moduleSize, 10), cv::Size(800, 300));
}

// Before any run, the result already holds exactly one value: an empty payment data type.
TEST(ZXingRecognizer, NewResultHasAnEmptyName) {
    Ref<ZXingRecognizerSettings> settings(new ZXingRecognizerSettings, false);
    RecognizerDriver driver(settings);
    ASSERT_TRUE(driver.recognizer);
    EXPECT_EQ(driver.result().type_, DATA_TYPE_ZXING);
    EXPECT_EQ(driver.result().values().size(), 1u);
    EXPECT_EQ(driver.result().getString(KEY_PAYMENT_DATA_TYPE), "");
}

// zxingTypeName gives a name for each known format. NONE and numbers outside the table, such as 11
// or -1, all give "Unknown".
TEST(ZXingRecognizer, TypeNames) {
    EXPECT_STREQ(zxingTypeName(NONE), "Unknown");
    EXPECT_STREQ(zxingTypeName(QR_CODE), "QR code");
    EXPECT_STREQ(zxingTypeName(UPC_E), "UPC E");
    EXPECT_STREQ(zxingTypeName(AZTEC), "Aztec");
    EXPECT_STREQ(zxingTypeName(11), "Unknown");
    EXPECT_STREQ(zxingTypeName(-1), "Unknown");
}

// Each switch alone reads its own symbology and nothing else. A UPC-A symbol
// is an EAN-13 one with a leading 0, so the EAN-13 switch reads it too.
TEST(ZXingRecognizer, EachSwitchAloneReadsItsOwnFormat) {
    // Each frame is drawn once and reused for all 100 switch/symbol pairs.
    std::vector<cv::Mat> frames;
    for (const Symbol& s : kSymbols) frames.push_back(frameOf(s));
    for (int on = 0; on < 10; ++on) {
        Ref<ZXingRecognizerSettings> settings(new ZXingRecognizerSettings, false);
        // slowThoroughScan_ starts on by default and is turned off here for every pair.
        settings->slowThoroughScan_ = false;
        (*settings).*kSwitches[on] = true;
        for (int shown = 0; shown < 10; ++shown) {
            SCOPED_TRACE(std::string(kSymbols[on].name) + " switch, " + kSymbols[shown].name + " symbol");
            // A new driver for each pair, since a read persists into later runs and would
            // otherwise leak into the next pair's result.
            RecognizerDriver driver(settings);
            const bool read = driver.run(frames[shown]);
            // Index 4 is the EAN 13 switch and index 8 is the UPC A symbol; this pair is the
            // single expected cross-read.
            const bool upcAsEan = on == 4 && shown == 8;
            EXPECT_EQ(read, on == shown || upcAsEan);
            const RecognitionData& result = driver.result();
            if (on == shown) {
                EXPECT_EQ(result.getString(KEY_PAYMENT_DATA_TYPE), kSymbols[shown].name);
                EXPECT_EQ(result.getString(KEY_BARCODE_DATA), kSymbols[shown].text);
                EXPECT_EQ(elementBytes(result, KEY_RAW_BARCODE_DATA), kSymbols[shown].text);
                // The fallback is true, so the check fails both when the key is missing and when
                // it is set to true.
                EXPECT_FALSE(result.getBool(KEY_UNCERTAIN, true));
                EXPECT_FALSE(result.containsKey(KEY_BARCODE_LOCATION));
            } else if (upcAsEan) {
                EXPECT_EQ(result.getString(KEY_PAYMENT_DATA_TYPE), "EAN 13");
                // The EAN-13 read carries the leading 0 that the UPC-A text lacks, e.g. "0" +
                // "012345678905".
                EXPECT_EQ(result.getString(KEY_BARCODE_DATA), "0" + kSymbols[8].text);
            } else {
                // A miss leaves only the starting payment-type value.
                EXPECT_EQ(result.values().size(), 1u);
            }
        }
    }
}

// PDF417 has no switch among the ten, so it is not read. With every switch off, a QR frame is not
// read either.
TEST(ZXingRecognizer, AllSwitchesOffReadsNothingNotEvenAPdf417) {
    Ref<ZXingRecognizerSettings> settings(new ZXingRecognizerSettings, false);
    RecognizerDriver driver(settings);
    const cv::Mat pdf417 = test::placeOnCanvas(test::drawSymbol(test::ZINT_PDF417, "PDF417", {}, 3, 10),
                                               cv::Size(800, 300));
    for (const cv::Mat& image : {pdf417, frameOf(kSymbols[7])}) {
        EXPECT_FALSE(driver.run(image));
        // Even when nothing is found, detection finishes and recognition still starts and
        // finishes.
        EXPECT_EQ(driver.callback.names(),
                  (std::vector<std::string>{"onDetectionStarted", "getCoordinateTransform", "onDetectionFinished",
                                            "onRecognitionStarted", "onRecognitionFinished"}));
        EXPECT_EQ(driver.callback.last("onDetectionFinished")->detection->detectionStatus_,
                  DETECTION_STATUS_NOT_FOUND);
        EXPECT_EQ(driver.result().values().size(), 1u);
        EXPECT_TRUE(driver.result().empty_);
        // The context holds one result entry after each run, although nothing was read.
        ASSERT_EQ(driver.context.results_.size(), 1u);
    }
}

// A QR read reports its detection as a four-point result sized to the whole frame. Its text
// reaches onRecognitionFinished, and it writes no barcode location key.
TEST(ZXingRecognizer, AQrReadReportsItsCornersAsPointsAndWritesNoLocation) {
    Ref<ZXingRecognizerSettings> settings(new ZXingRecognizerSettings, false);
    settings->scanQRCode_ = true;
    RecognizerDriver driver(settings);
    ASSERT_TRUE(driver.run(frameOf(kSymbols[7])));
    EXPECT_EQ(driver.callback.names(),
              (std::vector<std::string>{"onDetectionStarted", "getCoordinateTransform", "onDetectionFinished",
                                        "onRecognitionStarted", "onRecognitionFinished"}));
    const DetectorResult& detection = *driver.callback.last("onDetectionFinished")->detection;
    ASSERT_EQ(detection.type_, DETECTOR_RESULT_POINTS);
    EXPECT_EQ(static_cast<const PointsDetectorResult&>(detection).points_.size(), 4u);
    EXPECT_EQ(detection.imageWidth_, 800);
    EXPECT_EQ(detection.imageHeight_, 300);
    const RecognitionData& result = driver.result();
    EXPECT_TRUE(result.valid_);
    EXPECT_FALSE(result.empty_);
    EXPECT_EQ(result.getString(KEY_PAYMENT_DATA_TYPE), "QR code");
    EXPECT_FALSE(result.containsKey(KEY_BARCODE_LOCATION));
    EXPECT_EQ(driver.callback.last("onRecognitionFinished")->data->getString(KEY_BARCODE_DATA), "QR recognizer");
}

// The switches are taken when the recognizer is made.
TEST(ZXingRecognizer, LaterSwitchChangesReachOnlyANewRecognizer) {
    Ref<ZXingRecognizerSettings> settings(new ZXingRecognizerSettings, false);
    RecognizerDriver driver(settings);
    // These switches change after the driver built its recognizer, so the run below still reads
    // nothing.
    settings->scanQRCode_ = true;
    settings->slowThoroughScan_ = false;
    EXPECT_FALSE(driver.run(frameOf(kSymbols[7])));
    // Rebuilding from the same settings picks up the changes.
    driver.make(settings);
    // With slowThoroughScan_ off and only QR enabled, the hint bits are the QR_CODE bit alone.
    EXPECT_EQ(static_cast<const ZXingRecognizer&>(*driver.recognizer).hints().hints(), 1u << QR_CODE);
    EXPECT_TRUE(driver.run(frameOf(kSymbols[7])));
}

TEST(ZXingRecognizer, InvertedSymbolsNeedInverseScanningAndTheSecondReadCountsAlone) {
    Ref<ZXingRecognizerSettings> settings(new ZXingRecognizerSettings, false);
    settings->scanQRCode_ = true;
    RecognizerDriver driver(settings);
    cv::Mat inverted;
    // Inverting turns the dark modules light, so a normal scan misses the symbol.
    cv::bitwise_not(frameOf(kSymbols[7]), inverted);

    // Without inverse scanning, a miss costs a single detection.
    EXPECT_FALSE(driver.run(inverted));
    EXPECT_EQ(driver.callback.count("onDetectionStarted"), 1u);

    // Unlike the format switches, this is honoured without rebuilding the recognizer.
    settings->inverseScanning_ = true; // read on every frame
    ASSERT_TRUE(driver.run(inverted));
    EXPECT_EQ(driver.result().getString(KEY_BARCODE_DATA), "QR recognizer");
    // Two detections; the second alone found the symbol.
    EXPECT_EQ(driver.callback.names(),
              (std::vector<std::string>{"onDetectionStarted", "getCoordinateTransform", "onDetectionFinished",
                                        "onDetectionStarted", "getCoordinateTransform", "onDetectionFinished",
                                        "onRecognitionStarted", "onRecognitionFinished"}));
    // calls[2] and calls[5] are the two onDetectionFinished entries in the sequence above; the
    // first pass misses and the second finds the symbol.
    EXPECT_EQ(driver.callback.calls[2].detection->detectionStatus_, DETECTION_STATUS_NOT_FOUND);
    EXPECT_EQ(driver.callback.calls[5].detection->detectionStatus_, DETECTION_STATUS_FOUND);

    // A symbol read at once gets no second run.
    ASSERT_TRUE(driver.run(frameOf(kSymbols[7])));
    // The count covers this run alone; a frame read on the first pass needs only one detection.
    EXPECT_EQ(driver.callback.count("onDetectionStarted"), 1u);
}

// A Code 39 read keeps its raw text in KEY_BARCODE_DATA and writes the code39FullAscii conversion
// to the extended keys, e.g. "+H+E+L+L+O" gives "hello".
TEST(ZXingRecognizer, Code39ReadsGetTheirFullAsciiText) {
    Ref<ZXingRecognizerSettings> settings(new ZXingRecognizerSettings, false);
    settings->scanCode39_ = true;
    settings->scanQRCode_ = true;
    settings->slowThoroughScan_ = false;
    RecognizerDriver driver(settings);
    // Bound once and checked after each run, which works because the same result object carries
    // over between runs.
    const RecognitionData& result = driver.result();
    auto code39 = [](const std::string& text) {
        // Code 39 frames use a smaller 640x200 canvas.
        return test::placeOnCanvas(test::drawSymbol(test::ZINT_CODE39, text, {}, 3, 10), cv::Size(640, 200));
    };

    ASSERT_TRUE(driver.run(code39("+H+E+L+L+O")));
    EXPECT_EQ(result.getString(KEY_BARCODE_DATA), "+H+E+L+L+O");
    EXPECT_EQ(result.getString(KEY_BARCODE_EXTENDED_DATA), "hello");
    EXPECT_EQ(elementBytes(result, KEY_RAW_BARCODE_EXTENDED_DATA), "hello");
    // The raw extended data holds a single text element carrying the converted bytes.
    const BarcodeElements* extended = result.find(KEY_RAW_BARCODE_EXTENDED_DATA)->asBarcodeElements();
    ASSERT_EQ(extended->size(), 1u);
    EXPECT_EQ((*extended)[0]->type(), TEXT_ELEMENT);

    // Text the conversion leaves alone is its own extended text.
    ASSERT_TRUE(driver.run(code39("PLAIN 39")));
    EXPECT_EQ(result.getString(KEY_BARCODE_EXTENDED_DATA), "PLAIN 39");

    // An unconvertible text keeps the older extended keys, as does a read of
    // another symbology.
    ASSERT_TRUE(driver.run(code39("AB%XCD")));
    // The raw text is still written even though the conversion fails.
    EXPECT_EQ(result.getString(KEY_BARCODE_DATA), "AB%XCD");
    EXPECT_EQ(result.getString(KEY_BARCODE_EXTENDED_DATA), "PLAIN 39");
    ASSERT_TRUE(driver.run(frameOf(kSymbols[7])));
    EXPECT_EQ(result.getString(KEY_PAYMENT_DATA_TYPE), "QR code");
    EXPECT_EQ(result.getString(KEY_BARCODE_EXTENDED_DATA), "PLAIN 39");

    // A fresh recognizer reading the unconvertible text writes no extended keys.
    RecognizerDriver fresh(settings);
    ASSERT_TRUE(fresh.run(code39("AB%XCD")));
    EXPECT_FALSE(fresh.result().containsKey(KEY_BARCODE_EXTENDED_DATA));
    EXPECT_FALSE(fresh.result().containsKey(KEY_RAW_BARCODE_EXTENDED_DATA));
}

// After a Data Matrix read, an all-white 800x300 frame still returns true and keeps the earlier
// text. The last callback is onRecognitionFinished, so recognition still reports.
TEST(ZXingRecognizer, AReadStaysThroughFramesWithoutOne) {
    Ref<ZXingRecognizerSettings> settings(new ZXingRecognizerSettings, false);
    settings->scanDataMatrixCode_ = true;
    RecognizerDriver driver(settings);
    ASSERT_TRUE(driver.run(frameOf(kSymbols[3])));
    EXPECT_TRUE(driver.run(cv::Mat(300, 800, CV_8UC1, cv::Scalar::all(255))));
    EXPECT_EQ(driver.result().getString(KEY_BARCODE_DATA), "Data Matrix recognizer");
    EXPECT_EQ(driver.callback.names().back(), "onRecognitionFinished");
}

} // namespace
} // namespace scandor
