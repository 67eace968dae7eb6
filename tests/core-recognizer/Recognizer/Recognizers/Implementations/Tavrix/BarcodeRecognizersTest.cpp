// The barcode recognizers together in one chain.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include "core-recognizer/Recognizer/MasterRecognizer.h"
#include "core-recognizer/Recognizer/Recognizers/Data/ResultKeys.h"
#include "core-recognizer/Recognizer/Recognizers/Settings/BarDecoderRecognizerSettings.h"
#include "core-recognizer/Recognizer/Recognizers/Settings/Pdf417RecognizerSettings.h"
#include "core-recognizer/Recognizer/Recognizers/Settings/SimNumberRecognizerSettings.h"
#include "core-recognizer/Recognizer/Recognizers/Settings/ZXingRecognizerSettings.h"
#include "support/LogCapture.h"
#include "support/RecordingRecognitionCallback.h"
#include "support/Symbols.h"
#include "support/TestFrame.h"

namespace scandor {
namespace {

// Builds four settings in chain order: SIM number, custom 1D, the general reader with QR, Code
// 128, Aztec and ITF switched on, and PDF417. The inverse flag goes to the three that have the
// switch.
std::vector<RecognizerSettingsPtr> everyRecognizer(bool inverse) {
    Ref<Pdf417RecognizerSettings> pdf(new Pdf417RecognizerSettings, false);
    Ref<ZXingRecognizerSettings> zxing(new ZXingRecognizerSettings, false);
    Ref<BarDecoderRecognizerSettings> oned(new BarDecoderRecognizerSettings, false);
    pdf->inverseScanning_ = zxing->inverseScanning_ = oned->inverseScanning_ = inverse;
    zxing->scanQRCode_ = zxing->scanCode128_ = zxing->scanAztecCode_ = zxing->scanITFCode_ = true;
    return {RecognizerSettingsPtr(new SimNumberRecognizerSettings, false), oned, zxing, pdf};
}

// Frames no reader can make sense of pass through every recognizer quietly.
TEST(BarcodeRecognizers, OddFramesReadNothing) {
    struct Case {
        const char* name;
        cv::Mat image;
        bool nativeGrey;
    };
    // Each frame falls outside what the readers read: empty, a single pixel, a small uniform
    // square, a one-pixel row or column, two channels, or floats. nativeGrey is set only for the
    // single-channel 8-bit ones.
    const Case cases[] = {
        {"empty", cv::Mat(), true},
        {"one pixel", cv::Mat(1, 1, CV_8UC1, cv::Scalar::all(0)), true},
        {"below the minimum side", cv::Mat(29, 29, CV_8UC1, cv::Scalar::all(128)), true},
        {"one row", cv::Mat(1, 2000, CV_8UC1, cv::Scalar::all(0)), true},
        {"one column of colour", cv::Mat(2000, 1, CV_8UC3, cv::Scalar::all(90)), false},
        {"two channels", cv::Mat(64, 64, CV_8UC2, cv::Scalar::all(30)), false},
        {"floats", cv::Mat(64, 64, CV_32FC1, cv::Scalar::all(0.5)), false},
    };
    test::LogCapture log; // the readers' complaints
    for (bool inverse : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (inverse ? ", inverse scanning" : ""));
            std::vector<RecognizerSettingsPtr> settings = everyRecognizer(inverse);
            ErrorStatus status = STATUS_SUCCESS;
            MasterRecognizer master(nullptr, DeviceInfo(), settings, true, status);
            // A failed construction would make the frame checks meaningless, so the test stops
            // here.
            ASSERT_EQ(status, STATUS_SUCCESS);
            test::TestFrame frame(c.image);
            frame.setNativeGrayscale(c.nativeGrey);
            test::RecordingRecognitionCallback callback;
            // No results, a finished event from each of the four recognizers, and a detection
            // failure recorded.
            EXPECT_TRUE(master.recognize(frame, &callback).empty());
            EXPECT_EQ(callback.count("onRecognitionFinished"), 4u);
            EXPECT_TRUE(callback.detectionFailed_);
        }
    }
}

// One frame holding a PDF417 and a Code 128 symbol: each recognizer that
// reads one of them returns its result, the custom 1D result first.
TEST(BarcodeRecognizers, EveryReaderOfAFrameReturnsItsResult) {
    // A white 1000 by 480 frame with the PDF417 symbol in the top half and the Code 128 symbol in
    // the bottom half.
    cv::Mat frame(480, 1000, CV_8UC1, cv::Scalar::all(255));
    test::placeOnCanvas(test::drawSymbol(test::ZINT_PDF417, "PDF417 and Code 128", {"--cols=3"}, 3, 4),
                        cv::Size(1000, 240))
        .copyTo(frame(cv::Rect(0, 0, 1000, 240)));
    test::placeOnCanvas(test::drawSymbol(test::ZINT_CODE128, "BOTH-128", {}, 3, 10), cv::Size(1000, 240))
        .copyTo(frame(cv::Rect(0, 240, 1000, 240)));

    std::vector<RecognizerSettingsPtr> settings = everyRecognizer(false);
    ErrorStatus status = STATUS_SUCCESS;
    MasterRecognizer master(nullptr, DeviceInfo(), settings, true, status);
    test::TestFrame still(frame);
    still.setStillImage(true);
    // A null callback is accepted by recognize.
    const std::vector<RecognitionDataPtr> results = master.recognize(still, nullptr);
    // Four recognizers run, but only the three that read a symbol yield a result.
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0]->type_, DATA_TYPE_BAR_DECODER);
    EXPECT_EQ(results[0]->getString(KEY_BARCODE_DATA), "BOTH-128");
    // Of the others, the one holding more values comes first.
    EXPECT_EQ(results[1]->type_, DATA_TYPE_PDF417);
    EXPECT_EQ(results[1]->getString(KEY_BARCODE_DATA), "PDF417 and Code 128");
    EXPECT_EQ(results[2]->type_, DATA_TYPE_ZXING);
    EXPECT_EQ(results[2]->getString(KEY_PAYMENT_DATA_TYPE), "Code 128");
    EXPECT_EQ(results[2]->getString(KEY_BARCODE_DATA), "BOTH-128");
    // "BOTH-128" is no SIM number: an invalid, empty result is dropped.
}

} // namespace
} // namespace scandor
