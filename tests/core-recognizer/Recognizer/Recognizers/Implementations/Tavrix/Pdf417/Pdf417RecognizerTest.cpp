/*
 * Checks Pdf417Recognizer: how its settings create it, how a read fills the result keys and is
 * shared through the RecognitionContext, and the second run on the inverted grey image. It also
 * covers declined or failed decodes, reads held across frames, shared reads taken without
 * decoding, the rule on quiet zones and focus, and the codeword votes that complete a symbol over
 * several frames. A fixture wraps RecognizerDriver and creates the recognizer lazily on its first
 * run from a settings object that tests change between runs. ScriptedPdf417Recognizer replaces the
 * engine with a list of statuses, and SharingRecognizer shares a read from earlier in a
 * MasterRecognizer chain. Pdf417ReaderTestAccess reaches into the reader's decoder state to count
 * votes.
 */
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/Pdf417/Pdf417Recognizer.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include "core-recognizer/Recognizer/MasterRecognizer.h"
#include "core-recognizer/Recognizer/Recognizers/Data/ResultKeys.h"
#include "core-recognizer/Recognizer/Recognizers/Detection/QuadDetectorResult.h"
#include "support/FrameCorpus.h"
#include "support/LogCapture.h"
#include "support/RecognizerDriver.h"
#include "support/RecordingRecognitionCallback.h"
#include "support/Symbols.h"
#include "support/TestFrame.h"

namespace scandor {

// What these tests reach of a reader: its first and second vote lists and symbol state.
struct Pdf417ReaderTestAccess {
    // Counts the frames recorded in the second-pass vote list when secondPass is set, otherwise in
    // the first-pass list; both are 0 after a reset.
    static int32_t votedFrames(const Pdf417Reader& reader, bool secondPass) {
        return (secondPass ? reader.decoderState_.secondPassVotes_ : reader.decoderState_.firstPassVotes_).frames_;
    }
    // -1 once a reset has forgotten the symbol's geometry.
    static int32_t symbolRows(const Pdf417Reader& reader) { return reader.decoderState_.symbol_.rows_; }
};

namespace {

using Access = Pdf417ReaderTestAccess;

using test::LogCapture;
using test::RecordingRecognitionCallback;
using test::TestFrame;
using test::elementBytes;

// Letters, digits and spaces, so the test is not limited to one kind of character.
const std::string kPayload = "PDF417 recognizer 0123456789 abcdefgh";
// With 3 pixels per module and a 4-module quiet zone, the outer modules start 12 pixels inside the
// symbol image; the corner test relies on this.
constexpr double kModule = 3.0;
constexpr int kQuiet = 4;

const cv::Mat& symbolImage() {
    // In zint's options this asks for 4 data columns and error correction level 3; the image is
    // drawn once and shared.
    static const cv::Mat symbol = test::drawSymbol(test::ZINT_PDF417, kPayload, {"--cols=4", "--secure=3"}, kModule, kQuiet);
    return symbol;
}

cv::Mat symbolFrame(double angle = 0) {
    return test::placeOnCanvas(symbolImage(), cv::Size(640, 480), angle);
}

cv::Mat blankFrame() {
    return cv::Mat(480, 640, CV_8UC1, cv::Scalar::all(255));
}

class Pdf417RecognizerTest : public ::testing::Test {
protected:
    // The Ref takes the new settings without an extra reference, so the test holds the only count
    // until a recognizer is made.
    Pdf417RecognizerTest() : settings(new Pdf417RecognizerSettings, false) {}

    void make() { driver.make(settings); }
    Pdf417Recognizer& pdf() { return static_cast<Pdf417Recognizer&>(*recognizer); }
    const RecognitionData& result() { return driver.result(); }

    // Creating the recognizer on the first run lets a test change settings beforehand; later
    // changes reach the same recognizer through the shared settings object.
    bool run(const ImageFrameBase& frame) {
        if (!recognizer) make();
        return driver.run(frame);
    }
    bool run(const cv::Mat& image, bool still = true) {
        if (!recognizer) make();
        return driver.run(image, still);
    }

    Ref<Pdf417RecognizerSettings> settings;
    test::RecognizerDriver driver;
    // These alias the driver's members so that tests reach its recognizer, context and callback
    // directly.
    RecognizerPtr& recognizer = driver.recognizer;
    RecognitionContext& context = driver.context;
    RecordingRecognitionCallback& callback = driver.callback;
};

TEST_F(Pdf417RecognizerTest, SettingsMakeARecognizerThatHoldsThem) {
    make();
    // Two references: the fixture's and the recognizer's; releasing the recognizer drops the count
    // back to 1.
    EXPECT_EQ(settings->refCount(), 2);
    EXPECT_EQ(result().type_, DATA_TYPE_PDF417);
    EXPECT_EQ(result().getString(KEY_PAYMENT_DATA_TYPE), "PDF417");
    EXPECT_FALSE(result().valid_);
    recognizer.reset();
    EXPECT_EQ(settings->refCount(), 1);
}

TEST_F(Pdf417RecognizerTest, ReadsASymbolIntoItsKeysAndSharesTheRead) {
    // The callback order is onDetectionStarted, getCoordinateTransform and onDetectionFinished,
    // then the recognition events; later tests index these calls.
    EXPECT_TRUE(run(symbolFrame()));
    EXPECT_EQ(callback.names(), (std::vector<std::string>{"onDetectionStarted", "getCoordinateTransform",
                                                          "onDetectionFinished", "onRecognitionStarted",
                                                          "onRecognitionFinished"}));
    EXPECT_TRUE(result().valid_);
    EXPECT_FALSE(result().empty_);
    EXPECT_EQ(result().getString(KEY_BARCODE_DATA), kPayload);
    EXPECT_EQ(elementBytes(result(), KEY_RAW_BARCODE_DATA), kPayload);
    EXPECT_FALSE(result().getBool(KEY_UNCERTAIN, true));
    EXPECT_EQ(result().getString(KEY_PAYMENT_DATA_TYPE), "PDF417");
    ASSERT_NE(result().find(KEY_BARCODE_LOCATION), nullptr);
    ASSERT_NE(result().find(KEY_BARCODE_LOCATION)->asQuadrangle(), nullptr);
    // Keys in the order Java receives them.
    std::vector<std::string> keys;
    for (const auto& entry : result().values()) keys.push_back(entry.first.str());
    // The expected keys are in byte order, with lower-case "uncertain" after the capitalised
    // names.
    EXPECT_EQ(keys, (std::vector<std::string>{"BarcodeData", "BarcodeLocation", "PaymentDataType", "RawBarcodeData",
                                              "uncertain"}));
    // What the callback heard is the result after the read.
    EXPECT_EQ(callback.last("onRecognitionFinished")->data->getString(KEY_BARCODE_DATA), kPayload);

    // The read is also left in the context for later recognizers, and this recognizer's result is
    // the context's only entry.
    const BarcodeResultPtr shared = sharedPdf417Barcode(context);
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->text, kPayload);
    EXPECT_EQ(context.results_.size(), 1u);
}

// The location keeps each of the engine's corners under its own name: on a
// turned symbol every corner lies at the symbol's corner of that name.
TEST_F(Pdf417RecognizerTest, LocationCornersKeepTheirNamesOnATurnedSymbol) {
    const double angle = 20; // counter-clockwise
    ASSERT_TRUE(run(symbolFrame(angle)));
    const Quadrangle* q = result().find(KEY_BARCODE_LOCATION)->asQuadrangle();
    ASSERT_NE(q, nullptr);

    // The symbol's own corners (its outer modules' edges) where placeOnCanvas put them.
    const cv::Mat& symbol = symbolImage();
    // Takes the middle of a W-pixel row as (W-1)/2, the pixel-centre convention.
    const cv::Point2f centre((symbol.cols - 1) / 2.0f, (symbol.rows - 1) / 2.0f);
    cv::Mat m = cv::getRotationMatrix2D(centre, angle, 1.0);
    // Shifts the rotation so that the symbol's centre lands at (320, 240), the middle of the
    // 640x480 canvas.
    m.at<double>(0, 2) += 320 - centre.x;
    m.at<double>(1, 2) += 240 - centre.y;
    // 12 pixels: the quiet zone of 4 modules at 3 pixels each, which lies outside the symbol's
    // true corners.
    const float e = kQuiet * kModule;
    const std::vector<cv::Point2f> own = {{e, e},
                                          {symbol.cols - e, e},
                                          {e, symbol.rows - e},
                                          {symbol.cols - e, symbol.rows - e}};
    std::vector<cv::Point2f> expected;
    cv::transform(own, expected, m);

    const cv::Point got[4] = {q->upperLeft, q->upperRight, q->lowerLeft, q->lowerRight};
    const char* names[4] = {"upper left", "upper right", "lower left", "lower right"};
    // Each corner must lie within 8 pixels of the expected point of the same name, so a corner
    // that is swapped or turned fails even if the quadrangle covers the same area.
    for (int i = 0; i < 4; ++i) {
        EXPECT_LT(cv::norm(cv::Point2f(got[i]) - expected[i]), 8.0)
            << names[i] << " at " << got[i] << ", expected " << expected[i];
    }
}

TEST_F(Pdf417RecognizerTest, InvertedSymbolsReadOnlyWithInverseScanning) {
    cv::Mat inverted;
    cv::bitwise_not(symbolFrame(), inverted);

    // Without inverse scanning only one detection is tried, and a light-on-dark symbol is not
    // found.
    EXPECT_FALSE(run(inverted));
    EXPECT_FALSE(result().valid_);
    EXPECT_EQ(callback.count("onDetectionStarted"), 1u);

    settings->inverseScanning_ = true; // read on every frame
    callback.clear();
    // With inverse scanning a failed first run is followed by a run on the inverted image: two
    // detections, but one recognition result.
    EXPECT_TRUE(run(inverted));
    EXPECT_EQ(result().getString(KEY_BARCODE_DATA), kPayload);
    EXPECT_EQ(callback.count("onDetectionStarted"), 2u);
    EXPECT_EQ(callback.count("onRecognitionFinished"), 1u);

    // A plain symbol is read by the first run alone.
    callback.clear();
    EXPECT_TRUE(run(symbolFrame()));
    EXPECT_EQ(callback.count("onDetectionStarted"), 1u);
}

// Stands in for the engine, whose failures all read 1: each run answers with
// the next of the given statuses (a successful one with kPayload) and notes
// the pixels it was given.
class ScriptedPdf417Recognizer : public Pdf417Recognizer {
public:
    ScriptedPdf417Recognizer(Ref<Pdf417RecognizerSettings> settings, std::vector<int> statuses)
        : Pdf417Recognizer(std::move(settings)), statuses_(std::move(statuses)) {}

    std::vector<const uint8_t*> images;

protected:
    void readImage(const cv::Mat& image, BarcodeResult& barcode, int& status, DecoderCallback&, bool) override {
        // The call index is the number of earlier calls, so the Nth run takes the Nth status; runs
        // beyond the script fail.
        status = images.size() < statuses_.size() ? statuses_[images.size()] : ERROR_STATUS_FAIL;
        // Records the buffer's address so that tests can tell the grey image from the inverted
        // one.
        images.push_back(image.data);
        if (status != STATUS_SUCCESS) return;
        barcode.text = kPayload;
        barcode.location = {{10, 10}, {90, 10}, {10, 40}, {90, 40}};
    }

private:
    std::vector<int> statuses_;
};

// Only "nothing found" is worth a second run on the inverted grey image; a
// symbol that was located but failed is not read again.
TEST(Pdf417RecognizerInverseRun, FollowsOnlyAFirstRunThatFoundNothing) {
    struct Case {
        int firstStatus;
        bool inverseScanning;
        size_t runs;
    };
    // Only a plain "nothing found" with inverse scanning enabled gets a second run.
    // Located-but-failed statuses, success, and a disabled setting all stop after one run.
    const Case cases[] = {
        {ERROR_STATUS_FAIL, true, 2},
        {ERROR_STATUS_PDF417_INVALID, true, 1},
        {ERROR_STATUS_PDF417_EC_FAILD, true, 1},
        {ERROR_STATUS_INCOMPLETE_BARCODE, true, 1},
        {ERROR_STATUS_INVALID_IMAGE_FORMAT, true, 1},
        {STATUS_SUCCESS, true, 1},
        {ERROR_STATUS_FAIL, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "status " << c.firstStatus << (c.inverseScanning ? ", inverse" : ""));
        Ref<Pdf417RecognizerSettings> settings(new Pdf417RecognizerSettings, false);
        settings->inverseScanning_ = c.inverseScanning;
        Ref<ScriptedPdf417Recognizer> recognizer(
            new ScriptedPdf417Recognizer(settings, {c.firstStatus, STATUS_SUCCESS}));
        TestFrame frame(blankFrame());
        frame.setNativeGrayscale(true);
        RecognitionContext context;
        RecordingRecognitionCallback callback;
        context.frame_ = &frame;
        context.callback_ = &callback;
        const bool valid = recognizer->recognize(context);

        ASSERT_EQ(recognizer->images.size(), c.runs);
        // The first run always reads the frame's grey image.
        EXPECT_EQ(recognizer->images[0], frame.getGrayscaleImage().data);
        if (c.runs == 2) {
            EXPECT_EQ(recognizer->images[1], frame.getInvertedGrayscaleImage().data);
        }
        // The last run's read is the frame's.
        const bool read = c.runs == 2 || c.firstStatus == STATUS_SUCCESS;
        EXPECT_EQ(valid, read);
        EXPECT_EQ(recognizer->result()->getString(KEY_BARCODE_DATA), read ? kPayload : "");
        EXPECT_EQ(static_cast<bool>(sharedPdf417Barcode(context)), read);
        // Whether the frame was read once or twice, the callback hears exactly one recognition
        // end.
        EXPECT_EQ(callback.count("onRecognitionFinished"), 1u);
        context.frame_ = nullptr;
    }
}

// A located symbol that does not decode leaves the result alone and shares nothing.
TEST_F(Pdf417RecognizerTest, AnUndecodableSymbolChangesNothing) {
    settings->inverseScanning_ = true;
    cv::Mat damaged = symbolFrame();
    // Most of the data columns gone: located by its guard patterns, not decodable.
    const cv::Rect symbolRect((640 - symbolImage().cols) / 2, (480 - symbolImage().rows) / 2, symbolImage().cols,
                              symbolImage().rows);
    // Whites out the middle third of the symbol's width, keeping 14 pixels at the top and bottom,
    // so that the outer guard patterns are left to locate it.
    damaged(cv::Rect(symbolRect.x + symbolRect.width / 3, symbolRect.y + 14, symbolRect.width / 3,
                     symbolRect.height - 28))
        .setTo(cv::Scalar::all(255));
    EXPECT_FALSE(run(damaged));
    ASSERT_GE(callback.count("onDetectionFinished"), 1u);
    // The third callback entry is onDetectionFinished, per the event order above; its status shows
    // that the symbol was located even though decoding failed.
    EXPECT_EQ(callback.calls[2].detection->detectionStatus_, DETECTION_STATUS_FOUND);
    EXPECT_FALSE(result().valid_);
    EXPECT_EQ(result().values().size(), 1u);
    EXPECT_FALSE(sharedPdf417Barcode(context));
    EXPECT_EQ(callback.count("onRecognitionFinished"), 1u);
}

TEST_F(Pdf417RecognizerTest, DeclinedDecodingStillMakesAValidResultWithTheLocation) {
    ASSERT_TRUE(run(symbolFrame()));
    const Quadrangle first = *result().find(KEY_BARCODE_LOCATION)->asQuadrangle();

    // A later frame, located but not decoded: the text is emptied, the older
    // element list stays, the new location replaces the old one.
    callback.clear();
    // With detectionAnswer false the callback declines decoding after detection, so the location
    // is kept but no text is produced.
    callback.detectionAnswer = false;
    // Centring at (250, 200) instead of (320, 240) moves the symbol by (-70, -40), which is the
    // shift expected of the new upper-left corner.
    EXPECT_TRUE(run(test::placeOnCanvas(symbolImage(), cv::Size(640, 480), 0, cv::Point2f(250, 200))));
    EXPECT_TRUE(result().valid_);
    EXPECT_EQ(result().getString(KEY_BARCODE_DATA), "");
    EXPECT_EQ(elementBytes(result(), KEY_RAW_BARCODE_DATA), kPayload);
    const Quadrangle moved = *result().find(KEY_BARCODE_LOCATION)->asQuadrangle();
    EXPECT_NEAR(moved.upperLeft.x, first.upperLeft.x - 70, 4);
    EXPECT_NEAR(moved.upperLeft.y, first.upperLeft.y - 40, 4);
    ASSERT_TRUE(sharedPdf417Barcode(context));
    // Even a declined decode shares a read with an empty text, so later recognizers still see the
    // location.
    EXPECT_TRUE(sharedPdf417Barcode(context)->text.empty());
}

TEST_F(Pdf417RecognizerTest, DeclinedDecodingOnAFreshRecognizerHasNoElements) {
    callback.detectionAnswer = false;
    EXPECT_TRUE(run(symbolFrame()));
    EXPECT_TRUE(result().valid_);
    EXPECT_EQ(result().getString(KEY_BARCODE_DATA), "");
    EXPECT_FALSE(result().containsKey(KEY_RAW_BARCODE_DATA));
    EXPECT_TRUE(result().containsKey(KEY_BARCODE_LOCATION));
}

TEST_F(Pdf417RecognizerTest, AReadStaysUntilReplacedAndResetKeepsIt) {
    ASSERT_TRUE(run(symbolFrame()));
    for (int i = 0; i < 2; ++i) {
        callback.clear();
        // Non-still blank frames find nothing; the earlier read stays valid, but nothing is shared
        // for these frames.
        EXPECT_TRUE(run(blankFrame(), false));
        EXPECT_TRUE(result().valid_);
        EXPECT_EQ(result().getString(KEY_BARCODE_DATA), kPayload);
        EXPECT_FALSE(sharedPdf417Barcode(context));
        EXPECT_EQ(callback.names().back(), "onRecognitionFinished");
    }
    // The recognizer's own reset forgets reader state only; MasterRecognizer resets results.
    recognizer->reset(true);
    EXPECT_TRUE(result().valid_);
    EXPECT_EQ(result().getString(KEY_BARCODE_DATA), kPayload);
}

TEST_F(Pdf417RecognizerTest, SharedReadIsTakenWithoutReadingTheFrame) {
    make();
    BarcodeResultPtr shared(new BarcodeResult);
    shared->text = "shared text";
    shared->addTextElement("shared text");
    shared->uncertain = true;
    shared->location = {{10, 10}, {90, 12}, {11, 50}, {91, 52}};

    TestFrame frame(symbolFrame()); // holds another symbol: must not be read
    context.frame_ = &frame;
    context.callback_ = &callback;
    sharePdf417Barcode(context, shared);
    EXPECT_TRUE(recognizer->recognize(context));
    // A shared read skips detection entirely: the only callback event is onRecognitionFinished.
    EXPECT_EQ(callback.names(), (std::vector<std::string>{"onRecognitionFinished"}));
    EXPECT_EQ(result().getString(KEY_BARCODE_DATA), "shared text");
    EXPECT_EQ(elementBytes(result(), KEY_RAW_BARCODE_DATA), "shared text");
    EXPECT_TRUE(result().getBool(KEY_UNCERTAIN, false));
    const Quadrangle* q = result().find(KEY_BARCODE_LOCATION)->asQuadrangle();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->upperRight, cv::Point(90, 12));
    EXPECT_EQ(q->lowerLeft, cv::Point(11, 50));
    EXPECT_EQ(sharedPdf417Barcode(context), shared);

    // A shared read of three points: logged, valid, the older location stays.
    LogCapture log;
    BarcodeResultPtr partial(new BarcodeResult);
    // Only three points, so the read has no quadrangle; its text is still applied (empty here),
    // while the location and the element list from before remain.
    partial->location = {{1, 1}, {2, 2}, {3, 3}};
    sharePdf417Barcode(context, partial);
    EXPECT_TRUE(recognizer->recognize(context));
    EXPECT_TRUE(log.contains("PDF417 barcode doesn't have a quadrangle location!"));
    EXPECT_EQ(result().find(KEY_BARCODE_LOCATION)->asQuadrangle()->upperRight, cv::Point(90, 12));
    EXPECT_EQ(result().getString(KEY_BARCODE_DATA), "");
    EXPECT_EQ(elementBytes(result(), KEY_RAW_BARCODE_DATA), "shared text");
    EXPECT_TRUE(result().valid_);
}

TEST_F(Pdf417RecognizerTest, WithoutQuietZoneUnfocusedFramesAreSkipped) {
    settings->nullQuietZoneAllowed_ = true;
    // The symbol printed to the edge of a dark card.
    const cv::Mat bare = test::drawSymbol(test::ZINT_PDF417, kPayload, {"--cols=4", "--secure=3"}, kModule, 0);
    // The quiet zone is 0 modules, and the canvas is placed on a dark background instead of white.
    const cv::Mat image = test::placeOnCanvas(bare, cv::Size(640, 480), 0, cv::Point2f(-1, -1), 40);

    TestFrame unfocused(image);
    unfocused.setFocused(false).setStillImage(true);
    // When a null quiet zone is allowed, an unfocused frame is skipped before detection: no
    // callback calls, yet the recognizer still adds its result to the context.
    EXPECT_FALSE(run(unfocused));
    EXPECT_TRUE(callback.calls.empty());
    EXPECT_EQ(context.results_.size(), 1u); // the chain step still ran
    EXPECT_FALSE(result().valid_);

    TestFrame focused(image);
    focused.setStillImage(true);
    EXPECT_TRUE(run(focused));
    EXPECT_EQ(result().getString(KEY_BARCODE_DATA), kPayload);
    // The reader's flag mirrors the setting as of the last run.
    EXPECT_TRUE(pdf().reader().nullQuietZoneAllowed_);

    // With the setting off, unfocused frames are read.
    settings->nullQuietZoneAllowed_ = false;
    callback.clear();
    // With the setting off the same unfocused frame is read, with one detection.
    EXPECT_TRUE(run(unfocused));
    EXPECT_EQ(callback.count("onDetectionStarted"), 1u);
    EXPECT_FALSE(pdf().reader().nullQuietZoneAllowed_);
}

TEST_F(Pdf417RecognizerTest, UncertainScanningFollowsTheSettingOnEveryFrame) {
    // A run is needed to pass the settings on to the reader; uncertain scanning starts enabled.
    run(blankFrame());
    EXPECT_TRUE(pdf().reader().uncertainScanning());
    settings->uncertainScanning_ = false;
    run(blankFrame());
    EXPECT_FALSE(pdf().reader().uncertainScanning());
}

// Frames that each hide too much of the symbol complete it through the
// codeword votes; a reset or a settings update forgets them.
TEST_F(Pdf417RecognizerTest, OccludedCameraFramesCompleteThroughTheVotes) {
    const std::vector<test::CorpusFrame> frames = test::pdf417Sequence(20240603, 5);
    ASSERT_EQ(frames.size(), 5u);

    int readAt = -1;
    for (size_t i = 0; i < frames.size() && readAt < 0; ++i) {
        if (run(frames[i].image, false)) readAt = static_cast<int>(i);
    }
    // Index 1 or later: the first frame alone does not complete the symbol, so later frames must
    // add votes.
    ASSERT_GE(readAt, 1);
    EXPECT_EQ(elementBytes(result(), KEY_RAW_BARCODE_DATA), frames[0].payload);

    // Votes of unread frames stay until reset.
    Pdf417Recognizer& first = pdf();
    RecognitionData& data = *recognizer->result();
    // Clearing the result data alone leaves the reader's votes in place.
    data.reset(true);
    run(frames[0].image, false);
    run(frames[1].image, false);
    EXPECT_FALSE(data.valid_);
    EXPECT_GT(Access::votedFrames(first.reader(), false), 0);
    // A soft reset of the recognizer clears both vote lists and forgets the symbol's rows.
    recognizer->reset(false);
    EXPECT_EQ(Access::votedFrames(first.reader(), false), 0);
    EXPECT_EQ(Access::votedFrames(first.reader(), true), 0);
    EXPECT_EQ(Access::symbolRows(first.reader()), -1);

    // Through MasterRecognizer: an update makes a new recognizer without votes.
    std::vector<RecognizerSettingsPtr> list{settings};
    ErrorStatus status = STATUS_SUCCESS;
    MasterRecognizer master(nullptr, DeviceInfo(), list, false, status);
    ASSERT_EQ(status, STATUS_SUCCESS);
    // Looked up on every call, so after update it returns the newly made recognizer instead of a
    // stale reference; the PDF417 recognizer is the chain's second entry.
    auto chainPdf = [&]() -> const Pdf417Recognizer& {
        return static_cast<const Pdf417Recognizer&>(*master.firstRecognizer()->next());
    };
    TestFrame camera0(frames[0].image), camera1(frames[1].image);
    master.recognize(camera0, nullptr);
    master.recognize(camera1, nullptr);
    EXPECT_GT(Access::votedFrames(chainPdf().reader(), false), 0);
    // Updating with the same settings list builds a fresh recognizer, whose vote lists start
    // empty.
    master.update(list, false, status);
    EXPECT_EQ(Access::votedFrames(chainPdf().reader(), false), 0);
    master.recognize(camera0, nullptr);
    master.recognize(camera1, nullptr);
    EXPECT_GT(Access::votedFrames(chainPdf().reader(), false), 0);
    master.resetRecognizers(true);
    EXPECT_EQ(Access::votedFrames(chainPdf().reader(), false), 0);
}

// An earlier recognizer of the chain (in the driver's licence place) shares
// the frame's read; the PDF417 recognizer takes it, every frame anew.
class SharingRecognizer : public Recognizer {
public:
    explicit SharingRecognizer(std::string text) : Recognizer(new RecognitionData(DATA_TYPE_USDL, "")), text_(text) {}
    bool recognize(RecognitionContext& context) override {
        BarcodeResultPtr read(new BarcodeResult);
        // Numbers each frame's text, "frame 1" then "frame 2", so the test can see the read being
        // taken anew on each frame.
        read->text = text_ + std::to_string(++frames_);
        read->location = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
        sharePdf417Barcode(context, read);
        // Passes control on down the chain so that the PDF417 recognizer runs after this one in
        // the same frame.
        return finishAndContinue(context, result());
    }

private:
    std::string text_;
    int frames_ = 0;
};

class SharingSettings : public RecognizerSettings {
public:
    SharingSettings() : RecognizerSettings(RECOGNIZER_USDL) {}
    Ref<Recognizer> createRecognizer(RecognizerCreationContext&) override { return new SharingRecognizer("frame "); }
};

TEST(Pdf417RecognizerChain, TakesWhatAnEarlierRecognizerShared) {
    // The PDF417 settings come first in the list, yet the sharing recognizer runs before it in the
    // chain, as the shared text on a blank frame shows.
    std::vector<RecognizerSettingsPtr> list{RecognizerSettingsPtr(new Pdf417RecognizerSettings, false),
                                            RecognizerSettingsPtr(new SharingSettings, false)};
    ErrorStatus status = STATUS_SUCCESS;
    MasterRecognizer master(nullptr, DeviceInfo(), list, true, status);
    ASSERT_EQ(status, STATUS_SUCCESS);
    RecordingRecognitionCallback callback;
    TestFrame frame(blankFrame());
    for (int i = 1; i <= 2; ++i) {
        callback.clear();
        const std::vector<RecognitionDataPtr> results = master.recognize(frame, &callback);
        // Only the PDF417 result is returned; the sharing recognizer's own result is not among
        // them.
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0]->type_, DATA_TYPE_PDF417);
        EXPECT_EQ(results[0]->getString(KEY_BARCODE_DATA), "frame " + std::to_string(i));
        EXPECT_EQ(results[0]->find(KEY_BARCODE_LOCATION)->asQuadrangle()->lowerRight, cv::Point(7, 8));
        // Nothing was read from the image.
        EXPECT_EQ(callback.count("onDetectionStarted"), 0u);
        EXPECT_EQ(callback.count("onRecognitionFinished"), 1u);
    }
}

} // namespace
} // namespace scandor
