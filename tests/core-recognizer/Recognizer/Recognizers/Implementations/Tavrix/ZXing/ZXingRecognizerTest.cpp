#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/ZXing/ZXingRecognizer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include "core-recognizer/Recognizer/RecognitionContext.h"
#include "core-recognizer/Recognizer/Recognizers/Data/ResultKeys.h"
#include "core-recognizer/Recognizer/Recognizers/Detection/PointsDetectorResult.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/ZXing/BarcodeValues.h"
#include "support/RecordingRecognitionCallback.h"
#include "support/Symbols.h"
#include "support/TestFrame.h"

namespace scandor {
namespace {

using test::RecordingRecognitionCallback;
using test::TestFrame;

// The ten format switches in the settings' order.
bool ZXingRecognizerSettings::*const kSwitches[10] = {
    &ZXingRecognizerSettings::scanAztecCode_,      &ZXingRecognizerSettings::scanCode128_,
    &ZXingRecognizerSettings::scanCode39_,         &ZXingRecognizerSettings::scanDataMatrixCode_,
    &ZXingRecognizerSettings::scanEAN13Code_,      &ZXingRecognizerSettings::scanEAN8Code_,
    &ZXingRecognizerSettings::scanITFCode_,        &ZXingRecognizerSettings::scanQRCode_,
    &ZXingRecognizerSettings::scanUPCACode_,       &ZXingRecognizerSettings::scanUPCECode_,
};

struct Symbol {
    const char* name; // as "PaymentDataType"
    int zintType;
    std::string data;
    double moduleSize;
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

cv::Mat frameOf(const Symbol& s) {
    return test::placeOnCanvas(test::drawSymbol(s.zintType, s.data, {}, s.moduleSize, 10), cv::Size(800, 300));
}

struct Pass {
    RecognitionContext context;
    RecordingRecognitionCallback callback;
    bool valid = false;
};

bool run(Recognizer& recognizer, const ImageFrameBase& frame, Pass& r) {
    r.context.frame_ = &frame;
    r.context.callback_ = &r.callback;
    r.context.clear();
    r.valid = recognizer.recognize(r.context);
    return r.valid;
}

bool run(Recognizer& recognizer, const cv::Mat& image, Pass& r) {
    TestFrame frame(image);
    return run(recognizer, frame, r);
}

RecognizerPtr make(const Ref<ZXingRecognizerSettings>& settings) {
    RecognizerCreationContext creation;
    return settings->createRecognizer(creation);
}

std::string elementText(const RecognitionData& data, ResultKey key) {
    const RecognitionValue* value = data.find(key);
    if (value == nullptr || value->asBarcodeElements() == nullptr) return "(none)";
    std::string bytes;
    for (const BarcodeElementPtr& element : *value->asBarcodeElements())
        bytes.append(element->bytes()->bytes.begin(), element->bytes()->bytes.end());
    return bytes;
}

TEST(ZXingRecognizer, NewResultHasAnEmptyName) {
    Ref<ZXingRecognizerSettings> settings(new ZXingRecognizerSettings, false);
    const RecognizerPtr recognizer = make(settings);
    ASSERT_TRUE(recognizer);
    EXPECT_EQ(recognizer->result()->type_, DATA_TYPE_ZXING);
    EXPECT_EQ(recognizer->result()->values().size(), 1u);
    EXPECT_EQ(recognizer->result()->getString(KEY_PAYMENT_DATA_TYPE), "");
}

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
    std::vector<cv::Mat> frames;
    for (const Symbol& s : kSymbols) frames.push_back(frameOf(s));
    for (int on = 0; on < 10; ++on) {
        Ref<ZXingRecognizerSettings> settings(new ZXingRecognizerSettings, false);
        settings->slowThoroughScan_ = false;
        (*settings).*kSwitches[on] = true;
        for (int shown = 0; shown < 10; ++shown) {
            SCOPED_TRACE(std::string(kSymbols[on].name) + " switch, " + kSymbols[shown].name + " symbol");
            const RecognizerPtr recognizer = make(settings);
            Pass r;
            const bool read = run(*recognizer, frames[shown], r);
            const bool upcAsEan = on == 4 && shown == 8;
            EXPECT_EQ(read, on == shown || upcAsEan);
            const RecognitionData& result = *recognizer->result();
            if (on == shown) {
                EXPECT_EQ(result.getString(KEY_PAYMENT_DATA_TYPE), kSymbols[shown].name);
                EXPECT_EQ(result.getString(KEY_BARCODE_DATA), kSymbols[shown].text);
                EXPECT_EQ(elementText(result, KEY_RAW_BARCODE_DATA), kSymbols[shown].text);
                EXPECT_FALSE(result.getBool(KEY_UNCERTAIN, true));
                EXPECT_FALSE(result.containsKey(KEY_BARCODE_LOCATION));
            } else if (upcAsEan) {
                EXPECT_EQ(result.getString(KEY_PAYMENT_DATA_TYPE), "EAN 13");
                EXPECT_EQ(result.getString(KEY_BARCODE_DATA), "0" + kSymbols[8].text);
            } else {
                EXPECT_EQ(result.values().size(), 1u);
            }
        }
    }
}

TEST(ZXingRecognizer, AllSwitchesOffReadsNothingNotEvenAPdf417) {
    Ref<ZXingRecognizerSettings> settings(new ZXingRecognizerSettings, false);
    const RecognizerPtr recognizer = make(settings);
    const cv::Mat pdf417 = test::placeOnCanvas(test::drawSymbol(test::ZINT_PDF417, "PDF417", {}, 3, 10),
                                               cv::Size(800, 300));
    for (const cv::Mat& image : {pdf417, frameOf(kSymbols[7])}) {
        Pass r;
        EXPECT_FALSE(run(*recognizer, image, r));
        EXPECT_EQ(r.callback.names(),
                  (std::vector<std::string>{"onDetectionStarted", "getCoordinateTransform", "onDetectionFinished",
                                            "onRecognitionStarted", "onRecognitionFinished"}));
        EXPECT_EQ(r.callback.last("onDetectionFinished")->detection->detectionStatus_, DETECTION_STATUS_NOT_FOUND);
        EXPECT_EQ(recognizer->result()->values().size(), 1u);
        EXPECT_TRUE(recognizer->result()->empty_);
        ASSERT_EQ(r.context.results_.size(), 1u);
    }
}

TEST(ZXingRecognizer, AQrReadReportsItsCornersAsPointsAndWritesNoLocation) {
    Ref<ZXingRecognizerSettings> settings(new ZXingRecognizerSettings, false);
    settings->scanQRCode_ = true;
    const RecognizerPtr recognizer = make(settings);
    Pass r;
    ASSERT_TRUE(run(*recognizer, frameOf(kSymbols[7]), r));
    EXPECT_EQ(r.callback.names(),
              (std::vector<std::string>{"onDetectionStarted", "getCoordinateTransform", "onDetectionFinished",
                                        "onRecognitionStarted", "onRecognitionFinished"}));
    const DetectorResult& detection = *r.callback.last("onDetectionFinished")->detection;
    ASSERT_EQ(detection.type_, DETECTOR_RESULT_POINTS);
    EXPECT_EQ(static_cast<const PointsDetectorResult&>(detection).points_.size(), 4u);
    EXPECT_EQ(detection.imageWidth_, 800);
    EXPECT_EQ(detection.imageHeight_, 300);
    const RecognitionData& result = *recognizer->result();
    EXPECT_TRUE(result.valid_);
    EXPECT_FALSE(result.empty_);
    EXPECT_EQ(result.getString(KEY_PAYMENT_DATA_TYPE), "QR code");
    EXPECT_FALSE(result.containsKey(KEY_BARCODE_LOCATION));
    EXPECT_EQ(r.callback.last("onRecognitionFinished")->data->getString(KEY_BARCODE_DATA), "QR recognizer");
}

// The switches are taken when the recognizer is made.
TEST(ZXingRecognizer, LaterSwitchChangesReachOnlyANewRecognizer) {
    Ref<ZXingRecognizerSettings> settings(new ZXingRecognizerSettings, false);
    const RecognizerPtr before = make(settings);
    settings->scanQRCode_ = true;
    settings->slowThoroughScan_ = false;
    Pass r;
    EXPECT_FALSE(run(*before, frameOf(kSymbols[7]), r));
    const RecognizerPtr after = make(settings);
    const ZXingRecognizer& made = static_cast<const ZXingRecognizer&>(*after);
    EXPECT_EQ(made.hints().hints(), 1u << QR_CODE);
    EXPECT_TRUE(run(*after, frameOf(kSymbols[7]), r));
}

TEST(ZXingRecognizer, InvertedSymbolsNeedInverseScanningAndTheSecondReadCountsAlone) {
    Ref<ZXingRecognizerSettings> settings(new ZXingRecognizerSettings, false);
    settings->scanQRCode_ = true;
    const RecognizerPtr recognizer = make(settings);
    cv::Mat inverted;
    cv::bitwise_not(frameOf(kSymbols[7]), inverted);

    Pass r;
    EXPECT_FALSE(run(*recognizer, inverted, r));
    EXPECT_EQ(r.callback.count("onDetectionStarted"), 1u);

    settings->inverseScanning_ = true; // read on every frame
    Pass again;
    ASSERT_TRUE(run(*recognizer, inverted, again));
    EXPECT_EQ(recognizer->result()->getString(KEY_BARCODE_DATA), "QR recognizer");
    // Two detections; the second alone found the symbol.
    EXPECT_EQ(again.callback.names(),
              (std::vector<std::string>{"onDetectionStarted", "getCoordinateTransform", "onDetectionFinished",
                                        "onDetectionStarted", "getCoordinateTransform", "onDetectionFinished",
                                        "onRecognitionStarted", "onRecognitionFinished"}));
    EXPECT_EQ(again.callback.calls[2].detection->detectionStatus_, DETECTION_STATUS_NOT_FOUND);
    EXPECT_EQ(again.callback.calls[5].detection->detectionStatus_, DETECTION_STATUS_FOUND);

    // A symbol read at once gets no second run.
    Pass plain;
    ASSERT_TRUE(run(*recognizer, frameOf(kSymbols[7]), plain));
    EXPECT_EQ(plain.callback.count("onDetectionStarted"), 1u);
}

TEST(ZXingRecognizer, Code39ReadsGetTheirFullAsciiText) {
    Ref<ZXingRecognizerSettings> settings(new ZXingRecognizerSettings, false);
    settings->scanCode39_ = true;
    settings->scanQRCode_ = true;
    settings->slowThoroughScan_ = false;
    const RecognizerPtr recognizer = make(settings);
    const RecognitionData& result = *recognizer->result();
    auto code39 = [](const std::string& text) {
        return test::placeOnCanvas(test::drawSymbol(test::ZINT_CODE39, text, {}, 3, 10), cv::Size(640, 200));
    };

    Pass r;
    ASSERT_TRUE(run(*recognizer, code39("+H+E+L+L+O"), r));
    EXPECT_EQ(result.getString(KEY_BARCODE_DATA), "+H+E+L+L+O");
    EXPECT_EQ(result.getString(KEY_BARCODE_EXTENDED_DATA), "hello");
    EXPECT_EQ(elementText(result, KEY_RAW_BARCODE_EXTENDED_DATA), "hello");
    const BarcodeElements* extended = result.find(KEY_RAW_BARCODE_EXTENDED_DATA)->asBarcodeElements();
    ASSERT_EQ(extended->size(), 1u);
    EXPECT_EQ((*extended)[0]->type(), TEXT_ELEMENT);

    // Text the conversion leaves alone is its own extended text.
    ASSERT_TRUE(run(*recognizer, code39("PLAIN 39"), r));
    EXPECT_EQ(result.getString(KEY_BARCODE_EXTENDED_DATA), "PLAIN 39");

    // An unconvertible text keeps the older extended keys, as does a read of
    // another symbology.
    ASSERT_TRUE(run(*recognizer, code39("AB%XCD"), r));
    EXPECT_EQ(result.getString(KEY_BARCODE_DATA), "AB%XCD");
    EXPECT_EQ(result.getString(KEY_BARCODE_EXTENDED_DATA), "PLAIN 39");
    ASSERT_TRUE(run(*recognizer, frameOf(kSymbols[7]), r));
    EXPECT_EQ(result.getString(KEY_PAYMENT_DATA_TYPE), "QR code");
    EXPECT_EQ(result.getString(KEY_BARCODE_EXTENDED_DATA), "PLAIN 39");

    // A fresh recognizer reading the unconvertible text writes no extended keys.
    const RecognizerPtr fresh = make(settings);
    ASSERT_TRUE(run(*fresh, code39("AB%XCD"), r));
    EXPECT_FALSE(fresh->result()->containsKey(KEY_BARCODE_EXTENDED_DATA));
    EXPECT_FALSE(fresh->result()->containsKey(KEY_RAW_BARCODE_EXTENDED_DATA));
}

TEST(ZXingRecognizer, AReadStaysThroughFramesWithoutOne) {
    Ref<ZXingRecognizerSettings> settings(new ZXingRecognizerSettings, false);
    settings->scanDataMatrixCode_ = true;
    const RecognizerPtr recognizer = make(settings);
    Pass r;
    ASSERT_TRUE(run(*recognizer, frameOf(kSymbols[3]), r));
    Pass blank;
    EXPECT_TRUE(run(*recognizer, cv::Mat(300, 800, CV_8UC1, cv::Scalar::all(255)), blank));
    EXPECT_EQ(recognizer->result()->getString(KEY_BARCODE_DATA), "Data Matrix recognizer");
    EXPECT_EQ(blank.callback.names().back(), "onRecognitionFinished");
}

} // namespace
} // namespace scandor
