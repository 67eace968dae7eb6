/*
 * Tests the one-dimensional reader base through Code128Reader and Code39Reader: the callback
 * events recognize reports, how it keeps, fills or empties a BarcodeResult, which images it
 * refuses, and how scan regions are clamped. ScriptedReader overrides the symbology hooks with
 * scripts and records what the base asks of them, so decode's single retry and readCharacter's
 * sampling-line order and voting can be checked without drawing real symbols. EndlessCode128 and
 * EndlessCode39 bend the real readers so rows never reach their stop, which shows the row loops
 * are bounded. Each test builds its own reader, callback and result; only constants are shared.
 */
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "core-recognizer/BarDecoder/OneDimensional/Code128Reader.h"
#include "core-recognizer/BarDecoder/OneDimensional/Code39Reader.h"
#include "core-recognizer/BarDecoder/Patterns/Code128StartStopFinder.h"
#include "core-recognizer/BarDecoder/Patterns/Code39StartStopFinder.h"
#include "core-recognizer/BarDecoder/ScanLineGrabber/ScanLineGrabber.h"
#include "core-utils/CoreUtils/ErrorStatus.h"
#include "platform/AndroidLog.h"
#include "support/LogCapture.h"
#include "support/RecordingCallback.h"
#include "support/Symbols.h"

namespace scandor {
namespace {

using test::RecordingCallback;
using Events = std::vector<std::string>;

// The event order RecordingCallback records when a symbol is detected, the callback agrees, and
// the decode runs with a debug image requested. Several tests compare callback.events against it
// whole.
const Events kFound = {"onDetectionStarted", "onModuleSize", "onDetection found", "onRecognitionStarted",
                       "getDebugImage", "onDebugImageReady", "onBarcodeDecoded"};

// Draws "Scandor" at `module` pixels per module and places it on a canvas, turned by `angle`. The
// tests below treat it as sitting in the middle of the frame.
cv::Mat code128Frame(double module = 3.0, double angle = 0, cv::Size canvas = {640, 480}) {
    return test::placeOnCanvas(test::drawSymbol(test::ZINT_CODE128, "Scandor", {}, module), canvas, angle);
}

// Same as code128Frame, but for the Code 39 text "SCAN39".
cv::Mat code39Frame(double module = 3.0, double angle = 0, cv::Size canvas = {640, 480}) {
    return test::placeOnCanvas(test::drawSymbol(test::ZINT_CODE39, "SCAN39", {}, module), canvas, angle);
}

// A result as a caller may hand it in: filled by an earlier run.
BarcodeResult usedResult() {
    // Every field is set away from its default, so a test can tell which fields recognize
    // overwrites. The type is CODE_39 even where Code 128 is read; DecodedSymbol relies on that to
    // show the type is left alone.
    BarcodeResult result;
    result.type = CODE_39;
    result.text = "earlier";
    result.data = BarcodeDataPtr(new BarcodeData());
    result.addTextElement("earlier");
    result.uncertain = true;
    result.location = {{1, 2}, {3, 4}};
    return result;
}

// ------------------------------------------------------- callback sequences

TEST(OnedReader, ImageTooSmallOnBothSides) {
    // Kind 0 is Code128Reader and kind 1 is Code39Reader; both must behave alike here.
    for (int kind = 0; kind < 2; ++kind) {
        std::unique_ptr<OnedReader> reader(kind == 0 ? static_cast<OnedReader*>(new Code128Reader())
                                                     : new Code39Reader());
        test::LogCapture log;
        RecordingCallback callback;
        BarcodeResult result = usedResult();
        int status = -1;
        // 20 rows by 29 columns: neither side reaches 30, so recognize stops after
        // onDetectionStarted, logs one warning and leaves the result untouched.
        reader->recognize(cv::Mat(20, 29, CV_8UC1, cv::Scalar(255)), result, status, callback);
        EXPECT_EQ(status, ERROR_STATUS_FAIL);
        EXPECT_EQ(callback.events, Events{"onDetectionStarted"});
        EXPECT_EQ(result.text, "earlier");
        const auto entries = log.entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].priority, ANDROID_LOG_WARN);
        // The tag is compared as a literal string.
        EXPECT_EQ(entries[0].tag, "OnedReader.cpp:236");
        // The same text for Code 39: rows, then columns.
        EXPECT_EQ(entries[0].message, "Image is too small for detecting Code 128. Size is (20, 29).");

        // One side long enough: searched.
        callback.events.clear();
        // 30 columns are enough to pass the size check, so the blank image is searched and gives
        // the four-event not-found sequence.
        reader->recognize(cv::Mat(20, 30, CV_8UC1, cv::Scalar(255)), result, status, callback);
        EXPECT_EQ(callback.events.size(), 4u);
        EXPECT_EQ(status, ERROR_STATUS_FAIL);
    }
}

TEST(OnedReader, NothingFoundLeavesTheResultAlone) {
    Code128Reader reader;
    RecordingCallback callback;
    callback.answer = false; // ignored
    BarcodeResult result = usedResult();
    int status = -1;
    // A uniform grey frame has no bar edges, so nothing is detected; onBarcodeDecoded still fires,
    // with no points.
    reader.recognize(cv::Mat(480, 640, CV_8UC1, cv::Scalar(200)), result, status, callback);
    EXPECT_EQ(status, ERROR_STATUS_FAIL);
    EXPECT_EQ(callback.events,
              (Events{"onDetectionStarted", "onDetection not found", "onRecognitionStarted", "onBarcodeDecoded"}));
    EXPECT_TRUE(callback.points.empty());
    // The size is reported as width by height; at scale 1 it equals the input frame.
    EXPECT_EQ(callback.imageSize, cv::Size(640, 480));
    EXPECT_EQ(result.text, "earlier");
    ASSERT_TRUE(result.data);
    // The single element is the one usedResult added, so the data was not replaced.
    EXPECT_EQ(result.data->elementCount(), 1u);

    // Under 3 pixels on a side the search itself refuses the image.
    test::LogCapture log;
    callback.events.clear();
    // Two rows pass the 30 check through the 100 columns, but the pattern search refuses the
    // image; the status comes from the search, and the unchanged 100 x 2 size shows the image was
    // not scaled.
    reader.recognize(cv::Mat(2, 100, CV_8UC1, cv::Scalar(200)), result, status, callback);
    EXPECT_EQ(status, ERROR_STATUS_INVALID_IMAGE_FORMAT);
    EXPECT_EQ(callback.events.size(), 4u);
    EXPECT_EQ(callback.imageSize, cv::Size(100, 2));
}

TEST(OnedReader, DetectionRefusedByTheCallback) {
    Code128Reader reader;
    RecordingCallback callback;
    // With false, the callback declines decoding after the detection is reported.
    callback.answer = false;
    BarcodeResult result = usedResult();
    int status = -1;
    reader.recognize(code128Frame(), result, status, callback);
    // Success here stands for the detection alone; getDebugImage and onDebugImageReady are skipped
    // because no decode runs.
    EXPECT_EQ(status, STATUS_SUCCESS);
    EXPECT_EQ(callback.events, (Events{"onDetectionStarted", "onModuleSize", "onDetection found",
                                       "onRecognitionStarted", "onBarcodeDecoded"}));
    // The start's and the stop's outer ends.
    EXPECT_EQ(callback.points.size(), 2u);
    // Not decoded, and the result is left as it was.
    EXPECT_EQ(result.text, "earlier");
    // onBarcodeDecoded is handed the result's text, which still holds the earlier value.
    EXPECT_EQ(callback.decodedText, "earlier");
}

TEST(OnedReader, DecodedSymbol) {
    for (int kind = 0; kind < 2; ++kind) {
        // The static_cast gives both branches of the conditional the common type OnedReader*.
        std::unique_ptr<OnedReader> reader(kind == 0 ? static_cast<OnedReader*>(new Code128Reader())
                                                     : new Code39Reader());
        const std::string expected = kind == 0 ? "Scandor" : "SCAN39";
        RecordingCallback callback;
        BarcodeResult result = usedResult();
        int status = -1;
        // Both frames use 3 px modules, unturned, on 640 x 480.
        reader->recognize(kind == 0 ? code128Frame() : code39Frame(), result, status, callback);
        EXPECT_EQ(status, STATUS_SUCCESS);
        EXPECT_EQ(callback.events, kFound);
        EXPECT_EQ(result.text, expected);
        EXPECT_EQ(callback.decodedText, expected);
        // A new element list of one text element; type, flag and location untouched.
        ASSERT_TRUE(result.data);
        ASSERT_EQ(result.data->elementCount(), 1u);
        // The element's bytes are compared as a string, so the text element carries the decoded
        // characters byte for byte.
        const BarcodeElementPtr& element = result.data->elements()[0];
        EXPECT_EQ(element->type(), TEXT_ELEMENT);
        EXPECT_EQ(std::string(element->bytes()->bytes.begin(), element->bytes()->bytes.end()), expected);
        // The Code 128 read keeps CODE_39: recognize sets text and data but not type, uncertain or
        // location.
        EXPECT_EQ(result.type, CODE_39);
        EXPECT_TRUE(result.uncertain);
        EXPECT_EQ(result.location.size(), 2u);
    }
}

TEST(OnedReader, FailedDecodeEmptiesTheResult) {
    // The patterns are there, the middle of the symbol is not.
    cv::Mat symbol = test::drawSymbol(test::ZINT_CODE128, "Scandor", {}, 3.0);
    // A white band 20 px wide through the middle, about seven 3 px modules, breaks the middle
    // characters while the start and stop patterns stay intact.
    cv::rectangle(symbol, cv::Rect(symbol.cols / 2 - 10, 0, 20, symbol.rows), cv::Scalar(255), cv::FILLED);
    Code128Reader reader;
    RecordingCallback callback;
    BarcodeResult result = usedResult();
    int status = -1;
    reader.recognize(test::placeOnCanvas(symbol, {640, 480}), result, status, callback);
    EXPECT_NE(status, STATUS_SUCCESS);
    // The whole found sequence still fires; only the decode inside it fails.
    EXPECT_EQ(callback.events, kFound);
    EXPECT_EQ(result.text, "");
    EXPECT_FALSE(result.data);
    // A failed decode clears text and data, yet the type stays as the caller left it.
    EXPECT_EQ(result.type, CODE_39);
}

TEST(OnedReader, DetectionPointsAndSizeAreInTheWorkingImage) {
    // 1.5 px modules in a 640 x 480 frame are searched and read at scale 2.
    const cv::Mat image = code128Frame(1.5);
    Code128Reader reader;
    RecordingCallback callback;
    BarcodeResult result;
    int status = -1;
    reader.recognize(image, result, status, callback);
    EXPECT_EQ(status, STATUS_SUCCESS);
    EXPECT_EQ(result.text, "Scandor");

    // The same search, by hand.
    Code128StartStopFinder finder;
    // autoScale_ on matches the reader's default (see Settings), so this search repeats the
    // reader's own.
    finder.autoScale_ = true;
    PatternHits hits;
    int searchStatus = -1;
    // 30 is the same minimum side length the readers use.
    ScanLineGrabber::findPatterns(finder, image, 30, hits, searchStatus);
    ASSERT_EQ(searchStatus, STATUS_SUCCESS);
    ASSERT_EQ(hits.scale, 2.0f);
    ASSERT_FALSE(hits.starts.empty());
    ASSERT_FALSE(hits.stops.empty());
    EXPECT_EQ(callback.imageSize, cv::Size(1280, 960));
    ASSERT_EQ(callback.points.size(), 2u);
    EXPECT_EQ(callback.points[0],
              cv::Point(std::lround(hits.starts[0].x1), std::lround(hits.starts[0].y1))); // start's outer end
    EXPECT_EQ(callback.points[1],
              cv::Point(std::lround(hits.stops[0].x2), std::lround(hits.stops[0].y2))); // stop's outer end
    // The reported module size is the finder's estimate from these hits.
    EXPECT_FLOAT_EQ(callback.moduleSize, finder.moduleSize(hits));
    // The symbol (quiet zone 10 modules) spans 640 +- 93 working pixels.
    const int halfWidth = (test::drawModules(test::ZINT_CODE128, "Scandor").cols * 3) / 2;
    // A tolerance of 4 working pixels, that is two original pixels.
    EXPECT_NEAR(callback.points[0].x, 640 - halfWidth, 4);
    EXPECT_NEAR(callback.points[1].x, 640 + halfWidth, 4);
}

// No quiet zone on one side: the pattern there begins (or ends) with a bar
// that runs up to the image border. The pattern at the other end is found and
// the row is read up to the border, forwards or backwards.
TEST(OnedReader, ReadsASymbolWhoseOuterBarTouchesTheBorder) {
    const struct {
        int zintType;
        const char* text;
    } cases[] = {{test::ZINT_CODE128, "Scandor-128"}, {test::ZINT_CODE39, "SCAN-39"}};
    for (const auto& c : cases) {
        const cv::Mat modules = test::drawModules(c.zintType, c.text);
        ASSERT_FALSE(modules.empty()) << c.text;
        // Each module becomes 3 px wide.
        const cv::Mat symbol = test::scaleModules(modules, 3.0, 10);
        // Cutting 30 columns, ten 3 px modules, off the right or the left end removes that side's
        // quiet zone, so the outer bar runs to the image border.
        const cv::Mat cuts[] = {symbol.colRange(0, symbol.cols - 30), symbol.colRange(30, symbol.cols)};
        for (int side = 0; side < 2; ++side) {
            // -1 leaves the image as cut; 90 degrees makes the bars horizontal and 180 reverses
            // the reading direction. The casts let the enum values share one int list with -1.
            for (int turn : {-1, static_cast<int>(cv::ROTATE_90_CLOCKWISE), static_cast<int>(cv::ROTATE_180)}) {
                cv::Mat image = cuts[side].clone();
                if (turn >= 0) cv::rotate(image, image, turn);
                std::unique_ptr<OnedReader> reader(c.zintType == test::ZINT_CODE128
                                                       ? static_cast<OnedReader*>(new Code128Reader())
                                                       : new Code39Reader());
                RecordingCallback callback;
                BarcodeResult result;
                int status = -1;
                reader->recognize(image, result, status, callback);
                // Just one point: only the pattern that keeps its quiet zone is found.
                EXPECT_EQ(callback.points.size(), 1u) << c.text << " " << side << " " << turn;
                EXPECT_EQ(status, STATUS_SUCCESS) << c.text << " " << side << " " << turn;
                EXPECT_EQ(result.text, c.text) << c.text << " " << side << " " << turn;
            }
        }
    }
}

TEST(OnedReader, ColourImagesReadLikeGrey) {
    const cv::Mat grey = code39Frame(2.5, 10);
    // BGR and BGRA copies of one grey frame with 2.5 px modules turned 10 degrees; both must read
    // the same text.
    for (const cv::Mat& image : {test::toBgr(grey), test::toBgra(grey)}) {
        Code39Reader reader;
        RecordingCallback callback;
        BarcodeResult result;
        int status = -1;
        reader.recognize(image, result, status, callback);
        EXPECT_EQ(status, STATUS_SUCCESS);
        EXPECT_EQ(result.text, "SCAN39");
    }
}

TEST(OnedReader, ImagesOfOtherKindsFailCleanly) {
    const cv::Mat grey = code128Frame();
    cv::Mat wide, floating, twoChannels;
    // 16-bit, float and two-channel versions of a readable frame: same content, types the reader
    // must refuse.
    grey.convertTo(wide, CV_16U, 256);
    grey.convertTo(floating, CV_32F);
    cv::merge(std::vector<cv::Mat>{grey, grey}, twoChannels);
    // Besides those, an empty image and lines one pixel thick; 500 passes the size check, but the
    // one-pixel side is refused by the search.
    const cv::Mat images[] = {cv::Mat(), wide, floating, twoChannels, cv::Mat(1, 500, CV_8UC1, cv::Scalar(0)),
                              cv::Mat(500, 1, CV_8UC1, cv::Scalar(0))};
    test::LogCapture log;
    for (const cv::Mat& image : images) {
        Code128Reader reader;
        RecordingCallback callback;
        BarcodeResult result;
        // Starting from success shows that recognize wrote a failure status itself.
        int status = STATUS_SUCCESS;
        reader.recognize(image, result, status, callback);
        EXPECT_NE(status, STATUS_SUCCESS) << image.type() << " " << image.size();
        EXPECT_EQ(result.text, "");
    }
    // A view into a larger image (rows not adjacent) reads like a copy.
    cv::Mat big(600, 900, CV_8UC1, cv::Scalar(255));
    // The frame is copied into a larger white image so that the view below has a row stride longer
    // than its width.
    grey.copyTo(big(cv::Rect(100, 60, 640, 480)));
    Code128Reader reader;
    RecordingCallback callback;
    BarcodeResult result;
    int status = -1;
    reader.recognize(big(cv::Rect(100, 60, 640, 480)), result, status, callback);
    EXPECT_EQ(status, STATUS_SUCCESS);
    EXPECT_EQ(result.text, "Scandor");
}

// Pixels of the debug image in exactly this colour.
size_t markPixels(const cv::Mat& debug, const cv::Scalar& colour) {
    cv::Mat mask;
    // Equal lower and upper bounds select pixels whose every channel matches the colour exactly.
    cv::inRange(debug, colour, colour, mask);
    return static_cast<size_t>(cv::countNonZero(mask));
}

TEST(OnedReader, DebugMarksAtEveryCharacter) {
    const cv::Mat image = code128Frame(3.0, 0);
    Code128Reader reader;
    RecordingCallback callback;
    // The reader draws its marks into this BGR copy of the frame.
    cv::Mat debug = test::toBgr(image);
    callback.debugImage = &debug;
    BarcodeResult result;
    int status = -1;
    reader.recognize(image, result, status, callback);
    ASSERT_EQ(status, STATUS_SUCCESS);
    // Start, 7 characters, check, stop: ten green marks along the symbol's middle row band.
    cv::Mat green;
    cv::inRange(debug, cv::Scalar(0, 255, 0), cv::Scalar(0, 255, 0), green);
    std::vector<std::vector<cv::Point>> marks;
    // RETR_EXTERNAL counts each separate green mark once, however it is shaped.
    cv::findContours(green, marks, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    EXPECT_EQ(marks.size(), 10u);
    // No red: on this image the first pass succeeds, and red marks appear only on a second pass.
    EXPECT_EQ(markPixels(debug, cv::Scalar(0, 0, 255)), 0u);

    // A debug image OpenCV cannot draw into only loses its marks.
    cv::Mat odd(4, 4, CV_32FC(7), cv::Scalar::all(0));
    callback.debugImage = &odd;
    reader.recognize(image, result, status, callback);
    EXPECT_EQ(status, STATUS_SUCCESS);
}

// --------------------------------------------------- a scripted symbology

// A reader whose symbology is a script: it records what the base asks of it.
class ScriptedReader : public OnedReader {
public:
    // Built on a Code 128 pattern finder with the minimum side 30 and an empty pixel converter.
    ScriptedReader() : OnedReader(StartStopFinderPtr(new Code128StartStopFinder()), 30, PixelConverterPtr()) {}

    // What one matchCharacter call returns: the value, its deviation and the status.
    struct Match {
        int value;
        float deviation;
        int status;
    };
    std::vector<Match> matches; // one per sampling line, in order; then status 1
    mutable size_t matchCalls = 0;
    mutable std::vector<cv::Point> linePoints; // the through point of every line that located
    std::vector<int> rowStatuses;              // readCharacterValues statuses, in order; then 0
    std::vector<bool> rowsFromStart;           // what each readCharacterValues read from
    // Whether secondPass_ was set at each readCharacterValues call.
    std::vector<bool> rowsOnSecondPass;
    // The status decodeText reports, whatever the values.
    int textStatus = STATUS_SUCCESS;

    LocatedCharacter locateCharacter(const std::vector<cv::Point>& points, const std::vector<float>& edges,
                                     int value) const override {
        // Each located character carries one vote, the value it was asked for and the ends of the
        // sampled points.
        LocatedCharacter c;
        c.votes = 1;
        c.value = value;
        // Four samples are taken before the traced edge.
        if (points.size() > 4) linePoints.push_back(points[4]);
        if (!points.empty()) {
            c.x1 = points.front().x;
            c.y1 = points.front().y;
            c.x2 = points.back().x;
            c.y2 = points.back().y;
        }
        c.moduleSize = static_cast<float>(edges.size());
        return c;
    }
    float matchCharacter(const std::vector<float>&, bool, int& value, int& status) const override {
        // Counts calls over the reader's whole life, so one script runs across every sampling
        // line; mutable because the override is const.
        const size_t call = matchCalls++;
        // Past the script's end, every call fails with the largest deviation, so extra lines never
        // vote.
        if (call >= matches.size()) {
            status = ERROR_STATUS_FAIL;
            return std::numeric_limits<float>::max();
        }
        value = matches[call].value;
        status = matches[call].status;
        return matches[call].deviation;
    }
    void readCharacterValues(const cv::Mat&, const PatternHits& hits, std::vector<int>& values, int& status,
                             cv::Mat*) override {
        // The row index is the number of earlier calls, which picks this row's scripted status.
        const size_t row = rowsFromStart.size();
        // Records false when no pattern is selected as well as when a stop is.
        rowsFromStart.push_back(hits.selected && hits.selected->isStart);
        rowsOnSecondPass.push_back(secondPass_);
        // Always three values, so any row that decodes gives the text "3".
        values = {1, 2, 3};
        status = row < rowStatuses.size() ? rowStatuses[row] : STATUS_SUCCESS;
    }
    void decodeText(const std::vector<int>& values, std::string& text, int& status) const override {
        text = std::to_string(values.size());
        status = textStatus;
    }
    // No flags for any row, and every row counts as complete, so only the scripted statuses steer
    // decode.
    CharacterReadFlags rowFlags(bool, bool) const override { return CharacterReadFlags(); }
    bool rowComplete(const std::vector<int>&, bool) const override { return true; }

    using OnedReader::readCharacter;
};

// One default start and one default stop, with one of them selected for the first row.
PatternHits hitsWithBoth(bool startSelected) {
    PatternHits hits;
    FoundPattern start, stop;
    start.isStart = true;
    stop.isStart = false;
    hits.starts.push_back(start);
    hits.stops.push_back(stop);
    if (startSelected) {
        hits.selectFirstStart();
    } else {
        hits.selectFirstStop();
    }
    return hits;
}

TEST(OnedReader, RetriesOnceFromTheOtherKindOfPattern) {
    const cv::Mat image(100, 100, CV_8UC1, cv::Scalar(255));
    struct Case {
        const char* what;
        std::vector<int> rowStatuses;
        int textStatus;
        bool startSelected;
        bool bothKinds;
        std::vector<bool> rowsFromStart;
        int status;
    };
    // Row statuses beyond a list's end are success. A decodeText failure after a good row is
    // treated like an incomplete row and retried; ERROR_STATUS_FAIL from the first row ends the
    // decode at once.
    const Case cases[] = {
        {"first row reads", {STATUS_SUCCESS}, STATUS_SUCCESS, true, true, {true}, STATUS_SUCCESS},
        {"incomplete from the start, read from the stop", {ERROR_STATUS_INCOMPLETE_BARCODE}, STATUS_SUCCESS, true,
         true, {true, false}, STATUS_SUCCESS},
        {"incomplete from the stop, read from the start", {ERROR_STATUS_INCOMPLETE_BARCODE}, STATUS_SUCCESS, false,
         true, {false, true}, STATUS_SUCCESS},
        {"never a third time",
         {ERROR_STATUS_INCOMPLETE_BARCODE, ERROR_STATUS_INCOMPLETE_BARCODE},
         STATUS_SUCCESS,
         true,
         true,
         {true, false},
         ERROR_STATUS_INCOMPLETE_BARCODE},
        {"a failed text is incomplete too", {}, ERROR_STATUS_PDF417_INVALID, true, true, {true, false},
         ERROR_STATUS_INCOMPLETE_BARCODE},
        {"status 1 is final", {ERROR_STATUS_FAIL}, STATUS_SUCCESS, true, true, {true}, ERROR_STATUS_FAIL},
        {"no other kind to try", {ERROR_STATUS_INCOMPLETE_BARCODE}, STATUS_SUCCESS, true, false, {true},
         ERROR_STATUS_INCOMPLETE_BARCODE},
    };
    for (const Case& c : cases) {
        ScriptedReader reader;
        reader.rowStatuses = c.rowStatuses;
        reader.textStatus = c.textStatus;
        PatternHits hits = hitsWithBoth(c.startSelected);
        // Clearing the other kind's list leaves decode nothing to retry from.
        if (!c.bothKinds) {
            (c.startSelected ? hits.stops : hits.starts).clear();
        }
        BarcodeResult result;
        int status = -1;
        // No debug image is passed.
        reader.decode(image, hits, result, status, nullptr);
        EXPECT_EQ(status, c.status) << c.what;
        EXPECT_EQ(reader.rowsFromStart, c.rowsFromStart) << c.what;
        for (size_t i = 0; i < reader.rowsOnSecondPass.size(); ++i) {
            // Only the second row, the retry, runs with secondPass_ set.
            EXPECT_EQ(reader.rowsOnSecondPass[i], i == 1) << c.what;
        }
        if (c.status == STATUS_SUCCESS) {
            EXPECT_EQ(result.text, "3") << c.what;
        }
    }
}

TEST(OnedReader, ReadsFromTheStopAfterAStrayStart) {
    // The symbol's own start has a mark in its quiet zone and is not found; a
    // lone START B further left is. Its bars printed thin make the stop's
    // correction the larger, so the stray start is read first: it fails after
    // one character, and the one retry reads the symbol from its stop.
    const cv::Mat modules = test::drawModules(test::ZINT_CODE128, "Scandor");
    ASSERT_FALSE(modules.empty());
    cv::Mat symbol = test::scaleModules(modules, 3.0, 10);
    // Dilation takes the lighter of two neighbouring pixels, so every dark bar of the symbol loses
    // one column and its spaces gain one; the stray start below is scaled from the undilated
    // modules.
    cv::dilate(symbol, symbol, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(2, 1)));
    // Darkens columns 18 to 23, modules 6 and 7 at 3 px; this is the mark before the symbol's own
    // start.
    cv::rectangle(symbol, cv::Rect(3 * 6, 0, 3 * 2, symbol.rows), cv::Scalar(0), cv::FILLED);
    cv::Mat canvas(480, 960, CV_8UC1, cv::Scalar(255));
    // The symbol sits 20 px from the right edge, centred on row 240.
    symbol.copyTo(canvas(cv::Rect(canvas.cols - symbol.cols - 20, 240 - symbol.rows / 2, symbol.cols, symbol.rows)));
    // The first 11 module columns, scaled the same way, placed at x 40 on the same centre row.
    const cv::Mat stray = test::scaleModules(modules.colRange(0, 11), 3.0, 10);
    stray.copyTo(canvas(cv::Rect(40, 240 - stray.rows / 2, stray.cols, stray.rows)));

    Code128Reader reader;
    RecordingCallback callback;
    cv::Mat debug = test::toBgr(canvas);
    callback.debugImage = &debug;
    BarcodeResult result;
    int status = -1;
    reader.recognize(canvas, result, status, callback);
    EXPECT_EQ(status, STATUS_SUCCESS);
    EXPECT_EQ(result.text, "Scandor");
    ASSERT_EQ(callback.points.size(), 2u);
    // The first detection point lies at the stray, which begins at x 40.
    EXPECT_LT(callback.points[0].x, 100); // the stray start
    // Green marks on the first pass, at the stray start only; red ones on the second.
    cv::Mat firstPass;
    cv::inRange(debug, cv::Scalar(0, 255, 0), cv::Scalar(0, 255, 0), firstPass);
    const cv::Rect firstMarks = cv::boundingRect(firstPass);
    // All green marks end before the stray's right edge: the first pass read only the stray.
    EXPECT_LT(firstMarks.br().x, 40 + stray.cols);
    // Red marks show that a second pass ran and drew.
    EXPECT_GT(markPixels(debug, cv::Scalar(0, 0, 255)), 0u);
    EXPECT_EQ(callback.events, kFound);
}

// A dark rectangle on white: its left side is a vertical bar edge.
cv::Mat barImage(int top, int height) {
    // A 200 x 120 light frame with a dark block at columns 100 to 139; its left side is the edge
    // traced from (100, y).
    cv::Mat image(120, 200, CV_8UC1, cv::Scalar(230));
    cv::rectangle(image, cv::Rect(100, top, 40, height), cv::Scalar(20), cv::FILLED);
    return image;
}

// Trace parameters of a symbol read left to right.
EdgeTraceParams leftToRight() {
    // The values readCharacter gets for a character read left to right with 3 px modules.
    EdgeTraceParams params;
    params.traceAcrossRows = 1;
    params.reverseOrder = 0;
    params.searchRadius = 1;
    params.moduleSize = 3.0f;
    params.step = 9;
    return params;
}

TEST(OnedReader, SamplingLinesFromTheMiddleOutwards) {
    const cv::Mat image = barImage(10, 100); // rows 10 .. 109
    for (bool tryHarder : {false, true}) {
        ScriptedReader reader;
        // Try harder changes how many sampling lines are taken and how far apart they lie.
        reader.setTryHarder(tryHarder);
        // Every line reads a value of its own, so each one is located.
        for (int i = 0; i < 200; ++i) reader.matches.push_back({i, 0.1f, STATUS_SUCCESS});
        EdgeTraceParams params = leftToRight();
        LocatedCharacter c;
        int status = -1;
        // Starts on the bar's left edge at row 60, the middle of rows 10 to 109.
        reader.readCharacter(image, 100, 60, 3.0f, params, CharacterReadFlags(), c, status);
        ASSERT_EQ(status, STATUS_SUCCESS);
        const std::vector<cv::Point>& lines = reader.linePoints;
        const size_t n = 100; // one traced point per row of the bar
        // Without try harder, 11 lines; with it, one line for each of the 100 rows.
        ASSERT_EQ(lines.size(), tryHarder ? n : 11u);
        // Middle first, then below before above: m, m - d, m + d, m - 2d, ...
        const int d = tryHarder ? 1 : static_cast<int>(std::roundf(n * 0.08f)); // 8
        const int middleRow = 10 + static_cast<int>(n / 2);
        for (size_t i = 0; i < lines.size(); ++i) {
            const int k = static_cast<int>((i + 1) / 2);
            const int offset = (i % 2 == 1 ? -k : k) * d;
            EXPECT_EQ(lines[i].y, middleRow + offset) << i;
            EXPECT_NEAR(lines[i].x, 100, 1) << i;
        }
        // All lines voted once each; the tie goes to the smallest value.
        EXPECT_EQ(c.value, 0);
        EXPECT_EQ(c.votes, 1u);
        // The trace left its angle in the parameters for the next character.
        EXPECT_EQ(params.searchRadius, 1);
    }
}

TEST(OnedReader, ShortEdgeGivesElevenLinesThroughItsMiddle) {
    // A six-row bar, rows 50 to 55, started at its middle row 53.
    const cv::Mat image = barImage(50, 6);
    ScriptedReader reader;
    // All eleven lines match 42, with deviations 0, 0.1, ..., 1.0.
    for (int i = 0; i < 11; ++i) reader.matches.push_back({42, 0.1f * static_cast<float>(i), STATUS_SUCCESS});
    EdgeTraceParams params = leftToRight();
    LocatedCharacter c;
    int status = -1;
    reader.readCharacter(image, 100, 53, 3.0f, params, CharacterReadFlags(), c, status);
    ASSERT_EQ(status, STATUS_SUCCESS);
    // One matchCharacter call for each of the eleven lines.
    EXPECT_EQ(reader.matchCalls, 11u);
    EXPECT_EQ(c.value, 42);
    EXPECT_EQ(c.votes, 11u);
    EXPECT_NEAR(c.deviation, 0.5f, 1e-5f); // the mean of 0 .. 1
    ASSERT_EQ(reader.linePoints.size(), 1u); // located once, on the first line
    EXPECT_EQ(reader.linePoints[0].y, 53);
}

TEST(OnedReader, VotesDecideByCountThenDeviationThenValue) {
    const cv::Mat image = barImage(50, 6);
    struct Case {
        const char* what;
        std::vector<ScriptedReader::Match> matches;
        int value;
        uint32_t votes;
        int status;
    };
    using M = ScriptedReader::Match;
    // In the second case 7 has mean deviation 0.2 and 3 has (0.3 + 0.05) / 2 = 0.175, so 3 wins at
    // two votes each. Lines with a failed status cast no vote, and an empty script makes every
    // line fail.
    const Case cases[] = {
        {"most votes", {{7, 0.4f, 0}, {3, 0.1f, 0}, {7, 0.4f, 0}}, 7, 2, STATUS_SUCCESS},
        {"equal votes, lower mean deviation", {{7, 0.2f, 0}, {3, 0.3f, 0}, {7, 0.2f, 0}, {3, 0.05f, 0}}, 3, 2,
         STATUS_SUCCESS},
        {"equal votes and deviations, smaller value", {{9, 0.2f, 0}, {4, 0.2f, 0}}, 4, 1, STATUS_SUCCESS},
        {"failed matches do not vote", {{5, 0.1f, 1}, {5, 0.1f, 1}, {6, 0.3f, 0}}, 6, 1, STATUS_SUCCESS},
        {"no line matches", std::vector<M>{}, -1, 0, ERROR_STATUS_INCOMPLETE_BARCODE},
    };
    for (const Case& c : cases) {
        ScriptedReader reader;
        reader.matches = c.matches;
        EdgeTraceParams params = leftToRight();
        LocatedCharacter located;
        int status = -1;
        reader.readCharacter(image, 100, 53, 3.0f, params, CharacterReadFlags(), located, status);
        EXPECT_EQ(status, c.status) << c.what;
        // A failed read has no value or votes to compare.
        if (c.status != STATUS_SUCCESS) continue;
        EXPECT_EQ(located.value, c.value) << c.what;
        EXPECT_EQ(located.votes, c.votes) << c.what;
    }
}

TEST(OnedReader, ReadCharacterFailures) {
    const cv::Mat image = barImage(10, 100);
    ScriptedReader reader;
    // Eleven successful matches, enough for one call of readCharacter.
    for (int i = 0; i < 11; ++i) reader.matches.push_back({1, 0.1f, STATUS_SUCCESS});
    EdgeTraceParams params = leftToRight();
    LocatedCharacter c;
    int status = -1;

    // No edge at the start point: the trace is the start alone.
    reader.readCharacter(image, 30, 60, 3.0f, params, CharacterReadFlags(), c, status);
    EXPECT_EQ(status, ERROR_STATUS_INCOMPLETE_BARCODE);
    // Outside the image.
    reader.readCharacter(image, -500, 1e9f, 3.0f, params, CharacterReadFlags(), c, status);
    EXPECT_EQ(status, ERROR_STATUS_INCOMPLETE_BARCODE);
    reader.readCharacter(image, std::nanf(""), 60, 3.0f, params, CharacterReadFlags(), c, status);
    EXPECT_EQ(status, ERROR_STATUS_INCOMPLETE_BARCODE);
    // None of the failures above got as far as matching a line.
    EXPECT_EQ(reader.matchCalls, 0u);

    // Both ends of the traced edge outside the scan region: status 1.
    reader.setScanRegion({0.0f, 0.0f, 0.4f, 1.0f});
    // The region covers x from 0 to 0.4 * 200 = 80, left of the edge at x 100.
    reader.readCharacter(image, 100, 60, 3.0f, params, CharacterReadFlags(), c, status);
    EXPECT_EQ(status, ERROR_STATUS_FAIL);
    // One end inside is enough.
    reader.setScanRegion({0.0f, 0.5f, 1.0f, 0.5f});
    // This region covers rows 60 to 119, full width; the edge runs through rows 10 to 109, so part
    // of it lies inside.
    reader.readCharacter(image, 100, 60, 3.0f, params, CharacterReadFlags(), c, status);
    EXPECT_EQ(status, STATUS_SUCCESS);
}

// ------------------------------------------------------------ settings

TEST(OnedReader, Settings) {
    // Defaults: try harder off, automatic scaling on in the finder.
    Code128Reader reader;
    EXPECT_FALSE(reader.tryHarder());
    EXPECT_TRUE(reader.finder().autoScale_);
    // The reader's setting writes straight into its finder.
    reader.setAutoScaleDetection(false);
    EXPECT_FALSE(reader.finder().autoScale_);
    reader.setTryHarder(true);
    EXPECT_TRUE(reader.tryHarder());

    struct Case {
        ScanRegion given, stored;
    };
    const float nan = std::nanf("");
    // Stored regions are clamped into the unit square. x 0.5 with width 0.8 keeps width 0.5, so x
    // + width stays at 1; y -0.2 becomes 0 and height 1.5 becomes 1; NaN becomes 0, y 2 becomes 1
    // and height -1 becomes 0.
    const Case cases[] = {
        {{0.5f, -0.2f, 0.8f, 1.5f}, {0.5f, 0.0f, 0.5f, 1.0f}},
        {{0.25f, 0.25f, 0.5f, 0.5f}, {0.25f, 0.25f, 0.5f, 0.5f}},
        {{nan, 2.0f, nan, -1.0f}, {0.0f, 1.0f, 0.0f, 0.0f}},
        {{-1.0f, 0.9f, 3.0f, 0.05f}, {0.0f, 0.9f, 1.0f, 0.05f}},
    };
    for (const Case& c : cases) {
        reader.setScanRegion(c.given);
        const ScanRegion& r = reader.scanRegion();
        EXPECT_EQ(r.x, c.stored.x);
        EXPECT_EQ(r.y, c.stored.y);
        // Width and height are compared as floats because they may be computed from the position
        // rather than copied.
        EXPECT_FLOAT_EQ(r.width, c.stored.width);
        EXPECT_FLOAT_EQ(r.height, c.stored.height);
        // The finder corrects its own copy the same way.
        EXPECT_EQ(reader.finder().scanRegion_[0], c.stored.x);
        EXPECT_EQ(reader.finder().scanRegion_[1], c.stored.y);
        EXPECT_FLOAT_EQ(reader.finder().scanRegion_[2], c.stored.width);
        EXPECT_FLOAT_EQ(reader.finder().scanRegion_[3], c.stored.height);
    }
}

TEST(OnedReader, ScanRegionThatExcludesTheSymbol) {
    // The symbol sits in the left half of the frame.
    const cv::Mat image = test::placeOnCanvas(test::drawSymbol(test::ZINT_CODE39, "SCAN39", {}, 2.0), {800, 480},
                                              0, cv::Point2f(200, 240));
    for (bool excluded : {false, true}) {
        Code39Reader reader;
        // The right half excludes the symbol centred at x 200 of 800; the left half holds it.
        reader.setScanRegion(excluded ? ScanRegion{0.5f, 0.0f, 0.5f, 1.0f} : ScanRegion{0.0f, 0.0f, 0.5f, 1.0f});
        RecordingCallback callback;
        BarcodeResult result;
        int status = -1;
        reader.recognize(image, result, status, callback);
        if (excluded) {
            EXPECT_EQ(status, ERROR_STATUS_FAIL);
            // The second event is the detection result, reported as not found.
            EXPECT_EQ(callback.events[1], "onDetection not found");
        } else {
            EXPECT_EQ(status, STATUS_SUCCESS);
            EXPECT_EQ(result.text, "SCAN39");
        }
    }
}

// ------------------------------------------------------- bounded row loops

// A Code 128 reader whose characters never end the row.
class EndlessCode128 : public Code128Reader {
public:
    bool stayPut = false;                        // every character ends where it began
    std::vector<cv::Point> alternate;            // the next character begins at these points in turn
    // Counts locateCharacter calls to cycle through `alternate`; mutable because the override is
    // const.
    mutable size_t located = 0;

    LocatedCharacter locateCharacter(const std::vector<cv::Point>& points, const std::vector<float>& edges,
                                     int value) const override {
        // Keeps the real location and overwrites only where the character ends, that is, where the
        // next one begins.
        LocatedCharacter c = Code128Reader::locateCharacter(points, edges, value);
        // Four samples lie before the line's through point, the start of this character.
        const cv::Point through = points.size() > 4 ? points[4] : points.front();
        if (stayPut) {
            c.x2 = through.x;
            c.y2 = through.y;
        } else if (!alternate.empty()) {
            const cv::Point& next = alternate[located % alternate.size()];
            c.x2 = next.x;
            c.y2 = next.y;
        }
        ++located;
        return c;
    }
    float matchCharacter(const std::vector<float>& edges, bool reversed, int& value, int& status) const override {
        const float deviation = Code128Reader::matchCharacter(edges, reversed, value, status);
        // Any value at or above kStartA becomes 0, so no character can be the stop and only the
        // reader's own bound can end the row.
        if (status == STATUS_SUCCESS && value >= kStartA) value = 0;
        return deviation;
    }
};

TEST(OnedReader, RowsThatDoNotAdvanceEnd) {
    const cv::Mat image = code128Frame(3.0, 0);
    EndlessCode128 reader;
    Code128StartStopFinder finder;
    PatternHits hits;
    int status = -1;
    finder.autoScale_ = true;
    // The same search the reader makes, so hits describe the real symbol.
    ScanLineGrabber::findPatterns(finder, image, 30, hits, status);
    ASSERT_EQ(status, STATUS_SUCCESS);
    // The row is read from the start pattern.
    hits.selectFirstStart();
    std::vector<int> values;

    // The next character begins where this one did: the row stops at once.
    reader.stayPut = true;
    // Each character ends where it began, so the row cannot move.
    reader.readCharacterValues(image, hits, values, status, nullptr);
    EXPECT_EQ(status, ERROR_STATUS_INCOMPLETE_BARCODE);
    // The row stops after at most two values.
    EXPECT_LE(values.size(), 2u);

    // Back and forth between two bar edges: the row stops after as many
    // characters as the image could hold.
    reader.stayPut = false;
    const cv::Point start(std::lround(hits.starts[0].x1), std::lround(hits.starts[0].y1));
    // The ends alternate between two points 10 rows apart, so the row moves without advancing
    // along the symbol.
    reader.alternate = {start + cv::Point(0, 10), start};
    reader.located = 0;
    reader.readCharacterValues(image, hits, values, status, nullptr);
    EXPECT_EQ(status, ERROR_STATUS_INCOMPLETE_BARCODE);
    const double diagonal = std::hypot(640.0, 480.0);
    // The 640 x 480 diagonal is 800, so 2 * 800 / 11 = 145.45, truncated to 145, plus 2 gives 147
    // values.
    EXPECT_EQ(values.size(), static_cast<size_t>(2.0 * diagonal / 11.0) + 2);
}

// A Code 39 reader whose characters are never the stop.
class EndlessCode39 : public Code39Reader {
public:
    std::vector<cv::Point> alternate;
    // Counts calls to cycle through `alternate`.
    mutable size_t located = 0;

    LocatedCharacter locateCharacter(const std::vector<cv::Point>& points, const std::vector<float>& edges,
                                     int value) const override {
        LocatedCharacter c = Code39Reader::locateCharacter(points, edges, value);
        // Each character ends at the next point of `alternate`, in turn.
        const cv::Point& next = alternate[located++ % alternate.size()];
        c.x2 = next.x;
        c.y2 = next.y;
        return c;
    }
    float matchCharacter(const std::vector<float>& edges, bool reversed, int& value, int& status) const override {
        const float deviation = Code39Reader::matchCharacter(edges, reversed, value, status);
        // Every successful match becomes 'A', so no character is ever the stop.
        if (status == STATUS_SUCCESS) value = 'A';
        return deviation;
    }
};

TEST(OnedReader, Code39RowsAreBoundedToo) {
    const cv::Mat image = code39Frame(3.0, 0);
    EndlessCode39 reader;
    Code39StartStopFinder finder;
    PatternHits hits;
    int status = -1;
    finder.autoScale_ = true;
    ScanLineGrabber::findPatterns(finder, image, 30, hits, status);
    ASSERT_EQ(status, STATUS_SUCCESS);
    hits.selectFirstStart();
    const cv::Point start(std::lround(hits.starts[0].x1), std::lround(hits.starts[0].y1));
    std::vector<int> values;

    // One point: every character ends at the start pattern itself, so the row stays put.
    reader.alternate = {start};
    reader.readCharacterValues(image, hits, values, status, nullptr);
    EXPECT_EQ(status, ERROR_STATUS_INCOMPLETE_BARCODE);

    reader.alternate = {start + cv::Point(0, 10), start};
    reader.located = 0;
    reader.readCharacterValues(image, hits, values, status, nullptr);
    EXPECT_EQ(status, ERROR_STATUS_INCOMPLETE_BARCODE);
    // 2 * 800 / 12 = 133.33, truncated to 133, plus 2 gives 135 values.
    EXPECT_EQ(values.size(), static_cast<size_t>(2.0 * std::hypot(640.0, 480.0) / 12.0) + 2);
}

} // namespace
} // namespace scandor
