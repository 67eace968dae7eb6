#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/SimNumber/SimNumberRecognizer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include "core-recognizer/Recognizer/Recognizers/Data/ResultKeys.h"
#include "core-utils/CoreUtils/Log.h"
#include "support/LogCapture.h"
#include "support/RecognizerDriver.h"
#include "support/RecordingRecognitionCallback.h"
#include "support/Symbols.h"

namespace scandor {
namespace {

using test::LogCapture;
using test::RecordingRecognitionCallback;

// ICCIDs with a right Luhn digit, and one with a wrong one.
const std::string kIccid20 = "89014103211118510720";
const std::string kIccid19 = "8944500102198304826";
const std::string kWrongDigit = "89014103211118510721";

TEST(IsValidSimNumber, LengthsAndCheckDigits) {
    struct Case {
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {kIccid20, true},
        {kIccid19, true},
        {"8931440301234567897", true},
        {"89357112345678901234", true},
        {kWrongDigit, false},
        {"8944500102198304825", false},
        // Only the lengths 12, 14, 19 and 20 count; 12 and 14 need no digits.
        {"ABCDEFGHIJKL", true},
        {"12345678901234", true},
        {"1234567890123", false},
        {"123456789012345678", false},
        {"890141032111185107201", false},
        {"", false},
        // Other characters are skipped without switching the weight.
        {"8944 50010219830486", true},
        {"8944 50010219830481", false},
        // A last character that is no digit never matches.
        {"894450010219830482X", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isValidSimNumber(c.text), c.valid) << c.text;
}

cv::Mat frameOf(int zintType, const std::string& text) {
    return test::placeOnCanvas(test::drawSymbol(zintType, text, {}, 3, 10), cv::Size(1280, 240));
}

class SimNumberRecognizerTest : public ::testing::Test {
protected:
    SimNumberRecognizerTest() : driver(RecognizerSettingsPtr(new SimNumberRecognizerSettings, false)) {}

    const RecognitionData& result() { return driver.result(); }
    bool run(const cv::Mat& image) { return driver.run(image); }

    test::RecognizerDriver driver;
    RecordingRecognitionCallback& callback = driver.callback;
};

TEST_F(SimNumberRecognizerTest, NewResult) {
    EXPECT_EQ(result().type_, DATA_TYPE_SIM_NUMBER);
    EXPECT_EQ(result().getString(KEY_PAYMENT_DATA_TYPE), "SimNumber");
    EXPECT_TRUE(result().empty_);
}

// Code 128 first, then Code 39, then zxing-cpp: the first reader that ends
// with status 0 ends the search.
TEST_F(SimNumberRecognizerTest, ReadersInTurn) {
    struct Case {
        const char* name;
        int zintType;
        std::string text;
        size_t detections;
    };
    const Case cases[] = {
        {"Code 128", test::ZINT_CODE128, kIccid20, 1},
        {"Code 39", test::ZINT_CODE39, kIccid19, 2},
        {"ITF", test::ZINT_ITF, kIccid20, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(run(frameOf(c.zintType, c.text)));
        EXPECT_EQ(callback.count("onDetectionStarted"), c.detections);
        EXPECT_EQ(callback.names().back(), "onRecognitionFinished");
        EXPECT_TRUE(result().valid_);
        EXPECT_FALSE(result().empty_);
        EXPECT_EQ(result().getString(KEY_SIM_NUMBER), c.text);
        EXPECT_EQ(result().values().size(), 2u);
    }
}

TEST_F(SimNumberRecognizerTest, AWrongCheckDigitEmptiesTheResultAndTheNumberIsNeverLogged) {
    ASSERT_TRUE(run(frameOf(test::ZINT_CODE128, kIccid20)));
    LogCapture log;
    EXPECT_FALSE(run(frameOf(test::ZINT_CODE128, kWrongDigit)));
    EXPECT_FALSE(result().valid_);
    EXPECT_TRUE(result().empty_);
    // The older number stays among the values of the empty result.
    EXPECT_EQ(result().getString(KEY_SIM_NUMBER), kIccid20);

    bool heard = false;
    for (const auto& entry : log.entries()) {
        EXPECT_EQ(entry.message.find("8901410321"), std::string::npos) << entry.message;
        if (entry.message.find("Add barcode data") != std::string::npos) {
            heard = true;
            EXPECT_EQ(entry.tag, "SimNumberData.cpp:36");
            EXPECT_EQ(entry.message, "Add barcode data of 20 bytes");
            EXPECT_EQ(entry.priority, logPriority(LOG_DEBUG));
        }
    }
    EXPECT_TRUE(heard);

    // A frame without a text leaves the result as it is.
    EXPECT_FALSE(run(cv::Mat(240, 1280, CV_8UC1, cv::Scalar::all(255))));
    EXPECT_TRUE(result().empty_);
    ASSERT_TRUE(run(frameOf(test::ZINT_CODE128, kIccid20)));
    EXPECT_TRUE(run(cv::Mat(240, 1280, CV_8UC1, cv::Scalar::all(255))));
    EXPECT_EQ(result().getString(KEY_SIM_NUMBER), kIccid20);
}

// Located Code 128 patterns that the callback declines end the search with
// status 0 and no text: neither Code 39 nor the library is tried.
TEST_F(SimNumberRecognizerTest, DeclinedCode128EndsTheSearch) {
    callback.detectionAnswer = false;
    EXPECT_FALSE(run(frameOf(test::ZINT_CODE128, kIccid20)));
    EXPECT_EQ(callback.count("onDetectionStarted"), 1u);
    EXPECT_EQ(callback.names().back(), "onRecognitionFinished");
    EXPECT_EQ(result().values().size(), 1u);
    EXPECT_TRUE(result().empty_);
}

} // namespace
} // namespace scandor
