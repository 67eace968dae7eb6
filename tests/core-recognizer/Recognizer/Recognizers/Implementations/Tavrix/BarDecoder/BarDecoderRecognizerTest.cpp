/*
 * Tests BarDecoderRecognizer, which reads Code 39 and Code 128 symbols in frames built from drawn
 * symbols. The fixture keeps the settings, lets test::RecognizerDriver make the recognizer on the
 * first run when none exists, and records the callback events of each run. The tests cover
 * settings taken at construction, and the result keys written per symbology, including Code 39
 * full-ASCII text. They also cover both symbols in one frame, the switches and an earlier Code 39
 * result that decide which passes run, and inverse scanning that retries a failed pass on the
 * inverted image. The last tests cover declined decoding and a read that stays across frames with
 * no symbol.
 */
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/BarDecoder/BarDecoderRecognizer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include "core-recognizer/Recognizer/RecognitionContext.h"
#include "core-recognizer/Recognizer/Recognizers/Data/ResultKeys.h"
#include "support/RecognizerDriver.h"
#include "support/RecordingRecognitionCallback.h"
#include "support/Symbols.h"
#include "support/TestFrame.h"

namespace scandor {
namespace {

using test::RecordingRecognitionCallback;
using test::TestFrame;
using test::elementBytes;

cv::Mat code39(const std::string& text) {
    // Both helpers place the drawn symbol on a 720 by 240 canvas, the half-frame size that
    // BothSymbolsInOneFrame stacks two of.
    return test::placeOnCanvas(test::drawSymbol(test::ZINT_CODE39, text, {}, 3, 10), cv::Size(720, 240));
}

cv::Mat code128(const std::string& text) {
    return test::placeOnCanvas(test::drawSymbol(test::ZINT_CODE128, text, {}, 3, 10), cv::Size(720, 240));
}

class BarDecoderRecognizerTest : public ::testing::Test {
protected:
    BarDecoderRecognizerTest() : settings(new BarDecoderRecognizerSettings, false) {}

    const RecognitionData& result() { return driver.result(); }

    // `earlier`: results of recognizers before this one in the frame.
    bool run(const cv::Mat& image, const std::vector<RecognitionDataPtr>& earlier = {}) {
        // A recognizer is made only when none exists, so a case that changes settings must reset
        // it first.
        if (!recognizer) driver.make(settings);
        TestFrame frame(image);
        return driver.run(frame, earlier);
    }

    Ref<BarDecoderRecognizerSettings> settings;
    test::RecognizerDriver driver;
    // References to the driver's members let tests reset the recognizer and read the callback
    // directly.
    RecognizerPtr& recognizer = driver.recognizer;
    RecordingRecognitionCallback& callback = driver.callback;
};

TEST_F(BarDecoderRecognizerTest, ResultAndTryHarderFromTheSettings) {
    settings->tryHarder_ = true;
    driver.make(settings);
    ASSERT_TRUE(recognizer);
    const auto& made = static_cast<const BarDecoderRecognizer&>(*recognizer);
    EXPECT_TRUE(made.code39Reader().tryHarder());
    EXPECT_TRUE(made.code128Reader().tryHarder());
    EXPECT_EQ(result().type_, DATA_TYPE_BAR_DECODER);
    // Before any read, the result already reports "UNKNOWN BARCODE" as its payment data type.
    EXPECT_EQ(result().getString(KEY_PAYMENT_DATA_TYPE), "UNKNOWN BARCODE");
    // Taken once: a later change reaches only a new recognizer.
    settings->tryHarder_ = false;
    EXPECT_TRUE(made.code39Reader().tryHarder());
}

TEST_F(BarDecoderRecognizerTest, Code128ReadAndItsKeys) {
    ASSERT_TRUE(run(code128("Custom 1D 128")));
    EXPECT_TRUE(result().valid_);
    EXPECT_FALSE(result().empty_);
    EXPECT_EQ(result().getString(KEY_PAYMENT_DATA_TYPE), "Code 128");
    EXPECT_EQ(result().getString(KEY_BARCODE_DATA), "Custom 1D 128");
    EXPECT_EQ(elementBytes(result(), KEY_RAW_BARCODE_DATA), "Custom 1D 128");
    // The default passed is true, so a false result proves the key was written as false.
    EXPECT_FALSE(result().getBool(KEY_UNCERTAIN, true));
    EXPECT_FALSE(result().containsKey(KEY_BARCODE_EXTENDED_DATA));
    // Both passes ran; the callback heard the finished result once.
    EXPECT_EQ(callback.count("onDetectionStarted"), 2u);
    EXPECT_EQ(callback.names().back(), "onRecognitionFinished");
    EXPECT_EQ(callback.count("onRecognitionFinished"), 1u);
}

TEST_F(BarDecoderRecognizerTest, Code39ReadsGetTheirFullAsciiText) {
    struct Case {
        std::string text;
        // elementBytes reports "(none)" when the raw extended key is missing.
        std::string extended; // "(none)": no extended keys written
    };
    // "+H+E+L+L+O" reads in full ASCII as "hello"; plain text keeps its form; a trailing "%" has
    // no pair, so no extended keys are written.
    const Case cases[] = {
        {"+H+E+L+L+O", "hello"},
        {"CODE 39", "CODE 39"},
        {"ABC%", "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Resetting gives each case a fresh recognizer and result.
        recognizer.reset();
        ASSERT_TRUE(run(code39(c.text)));
        EXPECT_EQ(result().getString(KEY_PAYMENT_DATA_TYPE), "Code 39");
        EXPECT_EQ(result().getString(KEY_BARCODE_DATA), c.text);
        EXPECT_EQ(elementBytes(result(), KEY_RAW_BARCODE_DATA), c.text);
        EXPECT_EQ(elementBytes(result(), KEY_RAW_BARCODE_EXTENDED_DATA), c.extended);
        if (c.extended == "(none)") {
            EXPECT_FALSE(result().containsKey(KEY_BARCODE_EXTENDED_DATA));
        } else {
            EXPECT_EQ(result().getString(KEY_BARCODE_EXTENDED_DATA), c.extended);
        }
    }
}

// Code 128 overwrites the common keys of a Code 39 read of the same frame;
// the extended keys of the Code 39 read stay.
TEST_F(BarDecoderRecognizerTest, BothSymbolsInOneFrame) {
    // A white 480 by 720 frame with the Code 39 symbol in the top half and the Code 128 symbol in
    // the bottom half.
    cv::Mat frame(480, 720, CV_8UC1, cv::Scalar::all(255));
    code39("+A+B+C")(cv::Rect(0, 0, 720, 240)).copyTo(frame(cv::Rect(0, 0, 720, 240)));
    code128("ONE TWO 128")(cv::Rect(0, 0, 720, 240)).copyTo(frame(cv::Rect(0, 240, 720, 240)));
    ASSERT_TRUE(run(frame));
    EXPECT_EQ(result().getString(KEY_PAYMENT_DATA_TYPE), "Code 128");
    EXPECT_EQ(result().getString(KEY_BARCODE_DATA), "ONE TWO 128");
    EXPECT_EQ(elementBytes(result(), KEY_RAW_BARCODE_DATA), "ONE TWO 128");
    // The Code 39 full-ASCII reading "abc" of "+A+B+C" stays next to the Code 128 common keys.
    EXPECT_EQ(result().getString(KEY_BARCODE_EXTENDED_DATA), "abc");
    EXPECT_EQ(elementBytes(result(), KEY_RAW_BARCODE_EXTENDED_DATA), "abc");
}

TEST_F(BarDecoderRecognizerTest, SwitchesAndAnEarlierCode39ResultChooseThePasses) {
    const cv::Mat image = code39("SKIPPED");
    struct Case {
        const char* name;
        bool scan39, scan128, earlier39;
        size_t detections;
        bool valid;
    };
    // Both switches on: two passes and a read. Both off: no pass. Only Code 128: one pass that
    // cannot read this Code 39 image. An earlier Code 39 result skips the Code 39 pass, leaving
    // one unread Code 128 pass.
    const Case cases[] = {
        {"both", true, true, false, 2, true},
        {"both off", false, false, false, 0, false},
        {"only 128", false, true, false, 1, false},
        {"earlier Code 39 result", true, true, true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings->scanCode39_ = c.scan39;
        settings->scanCode128_ = c.scan128;
        recognizer.reset();
        std::vector<RecognitionDataPtr> earlier;
        // The earlier list also holds a null entry, which the run must pass over.
        if (c.earlier39) earlier = {RecognitionDataPtr(new RecognitionData(DATA_TYPE_USDL, "Code 39")), nullptr};
        EXPECT_EQ(run(image, earlier), c.valid);
        EXPECT_EQ(callback.count("onDetectionStarted"), c.detections);
        // The finished event comes once even when no pass ran.
        EXPECT_EQ(callback.count("onRecognitionFinished"), 1u);
        EXPECT_EQ(result().valid_, c.valid);
    }
}

TEST_F(BarDecoderRecognizerTest, InverseScanningRetriesAFailedPassInverted) {
    cv::Mat inverted;
    // Inverting gives light bars on a dark ground.
    cv::bitwise_not(code128("INVERTED 128"), inverted);
    settings->scanCode39_ = false;
    // Without inverse scanning, the single Code 128 pass fails on the inverted symbol.
    EXPECT_FALSE(run(inverted));
    EXPECT_EQ(callback.count("onDetectionStarted"), 1u);

    settings->inverseScanning_ = true;
    ASSERT_TRUE(run(inverted));
    // The counts cover the latest run only: the normal pass plus the inverted retry.
    EXPECT_EQ(callback.count("onDetectionStarted"), 2u);
    EXPECT_EQ(result().getString(KEY_BARCODE_DATA), "INVERTED 128");

    // Read at once: no second run.
    ASSERT_TRUE(run(code128("PLAIN 128")));
    // A symbol read on the first pass triggers no inverted retry, so the count is back to 1.
    EXPECT_EQ(callback.count("onDetectionStarted"), 1u);
}

// Any failure of the first run leads to the inverted one, not only "nothing
// found": above an inverted symbol, one whose middle is wiped is located but
// not read.
TEST_F(BarDecoderRecognizerTest, InverseScanningRetriesAfterAnyFailure) {
    cv::Mat wiped = test::drawSymbol(test::ZINT_CODE128, "WIPED 128", {}, 3, 10);
    // The middle fifth of the symbol is painted white; for a 500-pixel-wide symbol that is columns
    // 200 to 299.
    wiped(cv::Rect(wiped.cols * 2 / 5, 0, wiped.cols / 5, wiped.rows)).setTo(cv::Scalar::all(255));
    cv::Mat inverted;
    cv::bitwise_not(test::drawSymbol(test::ZINT_CODE128, "INVERTED 128", {}, 3, 10), inverted);
    cv::Mat image(480, 720, CV_8UC1, cv::Scalar::all(255));
    // The wiped symbol sits centred 30 rows from the top; the inverted one is centred and ends at
    // row 470.
    wiped.copyTo(image(cv::Rect((720 - wiped.cols) / 2, 30, wiped.cols, wiped.rows)));
    inverted.copyTo(image(cv::Rect((720 - inverted.cols) / 2, 470 - inverted.rows, inverted.cols, inverted.rows)));
    settings->scanCode39_ = false;

    EXPECT_FALSE(run(image));
    ASSERT_EQ(callback.count("onDetectionFinished"), 1u);
    // The wiped symbol is located, so detection reports found, yet nothing is read.
    EXPECT_EQ(callback.last("onDetectionFinished")->detection->detectionStatus_, DETECTION_STATUS_FOUND);

    settings->inverseScanning_ = true;
    ASSERT_TRUE(run(image));
    EXPECT_EQ(callback.count("onDetectionStarted"), 2u);
    EXPECT_EQ(result().getString(KEY_BARCODE_DATA), "INVERTED 128");
}

// Located patterns whose decoding the callback declines end the pass with
// status 0 and no text: no inverted run, nothing written.
TEST_F(BarDecoderRecognizerTest, DeclinedDecodingWritesNothing) {
    settings->inverseScanning_ = true;
    settings->scanCode39_ = false;
    callback.detectionAnswer = false;
    // The recording callback answers false, declining to decode the located patterns.
    EXPECT_FALSE(run(code128("DECLINED")));
    EXPECT_EQ(callback.count("onDetectionStarted"), 1u);
    ASSERT_NE(callback.last("onDetectionFinished"), nullptr);
    EXPECT_EQ(callback.last("onDetectionFinished")->detection->detectionStatus_, DETECTION_STATUS_FOUND);
    EXPECT_FALSE(result().valid_);
    // Only the one value present before any read remains.
    EXPECT_EQ(result().values().size(), 1u);
}

TEST_F(BarDecoderRecognizerTest, AReadStaysThroughFramesWithoutOne) {
    ASSERT_TRUE(run(code128("STAYS")));
    // A blank frame still returns true, and the earlier text is kept.
    EXPECT_TRUE(run(cv::Mat(240, 720, CV_8UC1, cv::Scalar::all(255))));
    EXPECT_EQ(result().getString(KEY_BARCODE_DATA), "STAYS");
}

} // namespace
} // namespace scandor
