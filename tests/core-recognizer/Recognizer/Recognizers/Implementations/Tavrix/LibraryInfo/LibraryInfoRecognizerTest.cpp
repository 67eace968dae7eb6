/*
 * Checks the library-information recognizer, which answers a PDF417 symbol holding a fixed trigger
 * text with a build-version string. Helpers draw the trigger symbol once, place it on a white
 * 240-row frame and run the recognizer alone through a fresh RecognitionContext. The tests cover
 * where in the frame the symbol may lie, other texts, which frames are read, and how a match held
 * at the head of a MasterRecognizer chain stops later recognizers until a reset. They also cover
 * colour, tiny and empty frames.
 */
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/LibraryInfo/LibraryInfoRecognizer.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core-recognizer/Recognizer/MasterRecognizer.h"
#include "core-recognizer/Recognizer/RecognitionContext.h"
#include "core-recognizer/Recognizer/Recognizers/Data/ResultKeys.h"
#include "support/FakeRecognizerSettings.h"
#include "support/LogCapture.h"
#include "support/RecordingRecognitionCallback.h"
#include "support/Symbols.h"
#include "support/TestFrame.h"

namespace scandor {
namespace {

using test::TestFrame;

// The symbol at 2 px per module with 2 columns: 214 px wide with its quiet
// zone, so that it fits the 250-pixel band.
cv::Mat pdf417(const std::string& text) {
    // The last two arguments are the module size in pixels and the quiet zone in modules, so the
    // quiet zone adds 4 pixels on each side.
    return test::drawSymbol(test::ZINT_PDF417, text, {"--cols=2"}, 2.0, 2);
}

const cv::Mat& triggerSymbol() {
    // Drawn on first use and then shared by every test, since a function-local static is
    // initialised once.
    static const cv::Mat symbol = pdf417(LIBRARY_INFO_TRIGGER);
    return symbol;
}

// A white frame with the symbol's left edge at `left`, vertically centred.
cv::Mat frameWith(const cv::Mat& symbol, int width, int left) {
    cv::Mat frame(240, width, CV_8UC1, cv::Scalar(255));
    // The ROI must lie inside the frame: left plus the symbol's width may not exceed width, and
    // the symbol may be at most 240 rows tall, or OpenCV rejects the rectangle.
    symbol.copyTo(frame(cv::Rect(left, (frame.rows - symbol.rows) / 2, symbol.cols, symbol.rows)));
    return frame;
}

// Runs the recognizer alone on one frame.
bool recognizeOnce(LibraryInfoRecognizer& recognizer, const cv::Mat& image,
                   RecognitionCallback* callback = nullptr) {
    // The context points at this stack frame, so it is only valid during the single recognize call
    // below.
    TestFrame frame(image);
    RecognitionContext context;
    context.frame_ = &frame;
    context.callback_ = callback;
    return recognizer.recognize(context);
}

// The width check matters because a symbol wider than 250 pixels could never lie wholly inside the
// band that is read.
TEST(LibraryInfoRecognizer, TriggerTextIs32Characters) {
    EXPECT_EQ(std::strlen(LIBRARY_INFO_TRIGGER), 32u);
    ASSERT_FALSE(triggerSymbol().empty());
    EXPECT_LE(triggerSymbol().cols, 250);
}

TEST(LibraryInfoRecognizer, ReadsOnlyTheCentralBand) {
    const cv::Mat& symbol = triggerSymbol();
    struct Case {
        const char* name;
        int width;
        int left;
        bool found;
    };
    // Worked case: the 214-pixel symbol centred in 640 starts at 213 and ends at 427, within a
    // centred 250-pixel band from 195 to 445. At left 20, or 20 pixels from the right edge, it
    // lies outside that band.
    const std::vector<Case> cases = {
        {"centred in a wide frame", 640, (640 - symbol.cols) / 2, true},
        {"left part of a wide frame", 640, 20, false},
        {"right part of a wide frame", 640, 640 - symbol.cols - 20, false},
        {"frame of 250 pixels: all of it", 250, 0, true},
        {"frame of 400 pixels, centred", 400, (400 - symbol.cols) / 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LibraryInfoRecognizer recognizer;
        RecognitionContext context;
        EXPECT_EQ(recognizeOnce(recognizer, frameWith(symbol, c.width, c.left)), c.found);
        // A result exists and keeps its type even on a miss; only valid_, empty_ and the text
        // change.
        const RecognitionData& result = *recognizer.result();
        EXPECT_EQ(result.type_, DATA_TYPE_LIBRARY_INFO);
        EXPECT_EQ(result.valid_, c.found);
        EXPECT_EQ(result.empty_, !c.found);
        EXPECT_EQ(result.getString(KEY_LIB_INFO), c.found ? "Build version: v6.3.0" : "");
    }
}

TEST(LibraryInfoRecognizer, OtherTextsAreIgnoredSilently) {
    // Another text of the same 32 characters, so only the content differs from the trigger.
    const cv::Mat symbol = pdf417("SCANDOR-LIBRARY-INFO-REQUEST-V02");
    ASSERT_FALSE(symbol.empty());
    LibraryInfoRecognizer recognizer;
    test::RecordingRecognitionCallback callback;
    EXPECT_FALSE(recognizeOnce(recognizer, frameWith(symbol, 250, 0), &callback));
    EXPECT_FALSE(recognizer.result()->valid_);
    // The miss adds no key: exactly one value remains.
    EXPECT_EQ(recognizer.result()->values().size(), 1u);
    // Not even detection or frame events are reported for an unknown text.
    EXPECT_TRUE(callback.calls.empty());
}

TEST(LibraryInfoRecognizer, ReadsEverySixthFrameFromTheFirst) {
    const cv::Mat blank(240, 320, CV_8UC1, cv::Scalar(255));
    const cv::Mat trigger = frameWith(triggerSymbol(), 320, (320 - triggerSymbol().cols) / 2);
    LibraryInfoRecognizer recognizer;
    // The frame counter starts here, so frames 2 to 6 are skipped even though they hold the
    // trigger, and frame 7 is the next one read.
    EXPECT_FALSE(recognizeOnce(recognizer, blank)); // frame 1 is read
    for (int frame = 2; frame <= 6; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_FALSE(recognizeOnce(recognizer, trigger));
    }
    EXPECT_TRUE(recognizeOnce(recognizer, trigger)); // frame 7
    // A match stays until reset, whatever the frames show.
    EXPECT_TRUE(recognizeOnce(recognizer, blank));

    // A soft reset clears the held match and restarts the frame count, so the very next frame is
    // read.
    recognizer.reset(false);
    EXPECT_FALSE(recognizer.result()->valid_);
    EXPECT_FALSE(recognizer.result()->containsKey(KEY_LIB_INFO));
    EXPECT_TRUE(recognizeOnce(recognizer, trigger)); // the first frame after reset is read
}

TEST(LibraryInfoRecognizer, MatchEndsTheChainUntilReset) {
    std::vector<std::string> journal;
    auto pdf = test::FakeRecognizerSettings::make(RECOGNIZER_PDF417, DATA_TYPE_PDF417, &journal);
    std::vector<RecognizerSettingsPtr> settings{pdf};
    ErrorStatus status = STATUS_SUCCESS;
    auto master = std::make_unique<MasterRecognizer>(nullptr, DeviceInfo(), settings, false, status);
    // Drops entries the fake wrote while the master was being built, so only recognition-time
    // calls are checked.
    journal.clear();

    TestFrame trigger(frameWith(triggerSymbol(), 640, (640 - triggerSymbol().cols) / 2));
    test::RecordingRecognitionCallback callback;
    const auto results = master->recognize(trigger, &callback);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]->type_, DATA_TYPE_LIBRARY_INFO);
    // An empty journal proves the valid library-info head stopped the chain before the fake PDF417
    // recognizer.
    EXPECT_TRUE(journal.empty()) << "the fake after a valid head must not run";
    // Library information reports nothing of its own.
    EXPECT_EQ(callback.names(), (std::vector<std::string>{"onDetectionFailed", "onFrameProcessed"}));

    TestFrame blank(cv::Mat(240, 640, CV_8UC1, cv::Scalar(255)));
    EXPECT_EQ(master->recognize(blank, nullptr).size(), 1u);
    EXPECT_TRUE(journal.empty());

    master->resetRecognizers(true);
    // After the hard reset the head no longer holds its match, so the blank frame reaches the
    // fake, which returns nothing.
    EXPECT_TRUE(master->recognize(blank, nullptr).empty());
    EXPECT_EQ(journal, (std::vector<std::string>{"reset hard 14", "recognize 14"}));
    // Destroys the master explicitly while the journal it writes to is still alive.
    master.reset();
}

TEST(LibraryInfoRecognizer, ColourAndTinyFramesAreSafe) {
    LibraryInfoRecognizer recognizer;
    // Left 213 is the centred position in a 640 frame; the BGRA copy checks that four-channel
    // input is read too.
    EXPECT_TRUE(recognizeOnce(recognizer, test::toBgra(frameWith(triggerSymbol(), 640, 213))));
    test::LogCapture log;
    LibraryInfoRecognizer tiny;
    // Frames too small or empty to hold a symbol must return false rather than fail.
    EXPECT_FALSE(recognizeOnce(tiny, cv::Mat(1, 1, CV_8UC1, cv::Scalar(0))));
    LibraryInfoRecognizer empty;
    EXPECT_FALSE(recognizeOnce(empty, cv::Mat()));
}

} // namespace
} // namespace scandor
