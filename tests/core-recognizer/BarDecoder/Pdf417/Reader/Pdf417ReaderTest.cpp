#include "core-recognizer/BarDecoder/Pdf417/Pdf417Reader.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "core-utils/CoreUtils/ErrorStatus.h"
#include "support/BandedFrames.h"
#include "support/FrameCorpus.h"
#include "support/LicenceCards.h"
#include "support/LogCapture.h"
#include "support/Pdf417Geometry.h"
#include "support/RecordingCallback.h"
#include "support/ResultBytes.h"
#include "support/Symbols.h"

namespace scandor {

// What the tests reach of a reader's parts: the detection as the reader runs
// it, the decoding of given lines, the vote lists and the symbol state.
struct Pdf417ReaderTestAccess {
    static int detect(Pdf417Reader& reader, const cv::Mat& image, cv::Mat& working, ColumnLines& lines,
                      float& scaleBack, int& status) {
        return reader.detector_.detect(image, reader.decoderState_, working, lines, scaleBack, status, nullptr);
    }
    static void decode(Pdf417Reader& reader, const cv::Mat& working, const ColumnLines& lines, bool reversed,
                       BarcodeResult& result, int& status) {
        reader.decoderState_.decode(working, lines, reversed, result, status, false, true);
    }
    static float moduleSize(const Pdf417Reader& reader) { return reader.detector_.moduleSize_; }
    static const CodewordVotes& votes(const Pdf417Reader& reader, bool secondPass) {
        return secondPass ? reader.decoderState_.secondPassVotes_ : reader.decoderState_.firstPassVotes_;
    }
    static const Pdf417Symbol& symbol(const Pdf417Reader& reader) { return reader.decoderState_.symbol_; }
};

namespace {

using Access = Pdf417ReaderTestAccess;
using test::Pdf417Drawing;
using test::RecordingCallback;
using test::allBytes;

const std::vector<std::string> kNothingFound = {"onDetectionStarted",    "getDebugImage",        "onDebugImageReady",
                                                "onDetection not found", "onRecognitionStarted", "onBarcodeDecoded"};
const std::vector<std::string> kFound = {"onDetectionStarted", "getDebugImage", "onDebugImageReady", "onModuleSize",
                                         "onDetection found", "onRecognitionStarted", "onBarcodeDecoded"};

const std::string kPayload = "PDF417 reader test 0123456789 ABCDEFGH";

// The drawing pasted into a larger white canvas at (left, top).
cv::Mat onCanvas(const cv::Mat& drawing, cv::Size canvas, int left, int top) {
    cv::Mat out(canvas, CV_8UC1, cv::Scalar::all(255));
    drawing.copyTo(out(cv::Rect(left, top, drawing.cols, drawing.rows)));
    return out;
}

const Pdf417Drawing& symbol() {
    static const Pdf417Drawing d = test::drawPdf417(kPayload, {"--cols=4", "--secure=3"}, 3, 4);
    return d;
}

struct Read {
    int status = -1;
    BarcodeResult result;
    RecordingCallback callback;
};

void read(Pdf417Reader& reader, const cv::Mat& image, Read& out, bool still = true) {
    reader.recognize(image, out.result, out.status, out.callback, still);
}

TEST(Pdf417ReaderTest, ImagesTooSmallInBothDirectionsAreRefused) {
    test::LogCapture log;
    Pdf417Reader reader(30);
    Read r;
    read(reader, cv::Mat(29, 29, CV_8UC1, cv::Scalar::all(255)), r);
    EXPECT_EQ(r.status, ERROR_STATUS_FAIL);
    EXPECT_EQ(r.callback.events, kNothingFound);
    EXPECT_TRUE(r.callback.points.empty());
    EXPECT_FALSE(r.callback.found);
    EXPECT_EQ(r.callback.imageSize, cv::Size(29, 29));
    EXPECT_TRUE(log.contains("Image is too small for detecting PDF 417. Size is (29, 29)."));

    // One side long enough: searched (and nothing found on a blank image).
    log.clear();
    Read wide;
    read(reader, cv::Mat(29, 30, CV_8UC1, cv::Scalar::all(255)), wide);
    EXPECT_EQ(wide.status, ERROR_STATUS_FAIL);
    EXPECT_EQ(wide.callback.events, kNothingFound);
    EXPECT_FALSE(log.contains("too small"));
}

TEST(Pdf417ReaderTest, ReadsADrawnSymbolWithTheFullCallbackSequence) {
    const Pdf417Drawing& d = symbol();
    ASSERT_FALSE(d.image.empty());
    const cv::Mat image = onCanvas(d.image, cv::Size(500, 300), 40, 50);
    Pdf417Reader reader(30);
    Read r;
    read(reader, image, r);
    ASSERT_EQ(r.status, STATUS_SUCCESS);
    EXPECT_EQ(r.callback.events, kFound);
    EXPECT_EQ(r.result.text, kPayload);
    EXPECT_EQ(allBytes(r.result), kPayload);
    EXPECT_EQ(r.callback.decodedText, kPayload);
    EXPECT_FALSE(r.result.uncertain);
    EXPECT_TRUE(r.callback.found);
    EXPECT_EQ(r.callback.imageSize, cv::Size(500, 300));
    EXPECT_NEAR(r.callback.moduleSize, 3.0f, 0.3f);
    EXPECT_NEAR(Access::moduleSize(reader), 3.0f, 0.3f);
    ASSERT_EQ(r.callback.points.size(), 4u);
    EXPECT_EQ(r.result.location, r.callback.points);

    // Corners: upper-left, upper-right, lower-left, lower-right of the symbol
    // (its outer edges; the quiet zone is 4 modules of 3 pixels).
    const int left = 40 + 12, top = 50 + 12;
    const int right = left + d.modules.cols * 3, bottom = top + d.modules.rows * 3;
    const cv::Point expected[4] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(r.callback.points[i].x, expected[i].x, 3) << "corner " << i;
        EXPECT_NEAR(r.callback.points[i].y, expected[i].y, 3) << "corner " << i;
    }
}

TEST(Pdf417ReaderTest, ADeclinedDetectionDecodesNothingButKeepsTheLocation) {
    const cv::Mat image = onCanvas(symbol().image, cv::Size(500, 300), 40, 50);
    Pdf417Reader reader(30);
    Read r;
    r.callback.answer = false;
    read(reader, image, r);
    EXPECT_EQ(r.status, STATUS_SUCCESS);
    EXPECT_EQ(r.callback.events, kFound);
    EXPECT_TRUE(r.result.text.empty());
    EXPECT_FALSE(r.result.data);
    ASSERT_EQ(r.result.location.size(), 4u);
    EXPECT_EQ(r.result.location, r.callback.points);
}

TEST(Pdf417ReaderTest, NothingFoundStillHearsTheWholeSequence) {
    Pdf417Reader reader(30);
    Read r;
    cv::Mat noise(240, 320, CV_8UC1);
    cv::randu(noise, 100, 140);
    read(reader, noise, r);
    EXPECT_EQ(r.status, ERROR_STATUS_FAIL);
    EXPECT_EQ(r.callback.events, kNothingFound);
    EXPECT_TRUE(r.result.location.empty());
}

TEST(Pdf417ReaderTest, DebugMarksGoIntoTheCallbacksImageOnly) {
    const cv::Mat image = onCanvas(symbol().image, cv::Size(500, 300), 40, 50);
    Pdf417Reader plain(30);
    Read without;
    read(plain, image, without);
    ASSERT_EQ(without.status, STATUS_SUCCESS);

    cv::Mat debug;
    cv::cvtColor(image, debug, cv::COLOR_GRAY2BGR);
    const cv::Mat before = debug.clone();
    Pdf417Reader marked(30);
    Read with;
    with.callback.debugImage = &debug;
    read(marked, image, with);
    EXPECT_EQ(with.status, STATUS_SUCCESS);
    EXPECT_EQ(with.result.text, without.result.text);
    EXPECT_EQ(with.result.location, without.result.location);
    EXPECT_EQ(with.callback.events, without.callback.events);
    // A line's first point is marked cyan (255, 255, 0), its last yellow (0, 255, 255).
    const cv::Point first = with.result.location[0];
    EXPECT_EQ(debug.at<cv::Vec3b>(first.y, first.x + 2), cv::Vec3b(255, 255, 0));
    const cv::Point last = with.result.location[2];
    EXPECT_EQ(debug.at<cv::Vec3b>(last.y, last.x + 2), cv::Vec3b(0, 255, 255));
    EXPECT_GT(cv::norm(debug, before, cv::NORM_L1), 0.0);

    // An image OpenCV cannot draw on stays as it is; nothing is thrown.
    const int sizes[3] = {4, 4, 4};
    cv::Mat cube(3, sizes, CV_8UC1, cv::Scalar::all(7));
    Pdf417Reader other(30);
    Read odd;
    odd.callback.debugImage = &cube;
    other.nullQuietZoneAllowed_ = true;
    read(other, image, odd);
    EXPECT_EQ(odd.status, STATUS_SUCCESS);
    EXPECT_EQ(odd.result.text, without.result.text);
}

TEST(Pdf417ReaderTest, ColourImagesReadLikeGrey) {
    const cv::Mat grey = onCanvas(symbol().image, cv::Size(500, 300), 40, 50);
    Pdf417Reader reader(30);
    Read g;
    read(reader, grey, g);
    ASSERT_EQ(g.status, STATUS_SUCCESS);
    for (const cv::Mat& colour : {test::toBgr(grey), test::toBgra(grey)}) {
        Pdf417Reader other(30);
        Read c;
        read(other, colour, c);
        EXPECT_EQ(c.status, STATUS_SUCCESS) << colour.channels() << " channels";
        EXPECT_EQ(c.result.text, kPayload) << colour.channels() << " channels";
        EXPECT_EQ(c.result.location, g.result.location) << colour.channels() << " channels";
    }
}

// The corners follow the symbol whichever guard pattern the detection starts
// from: with only one kind of pattern visible the detection starts there.
TEST(Pdf417ReaderTest, CornerOrderIsTheSameFromEitherGuardPattern) {
    const Pdf417Drawing& d = symbol();
    const int m = 3, q = 4, left = 40, top = 50;
    const int symbolLeft = left + q * m, symbolTop = top + q * m;
    const int symbolRight = symbolLeft + d.modules.cols * m, symbolBottom = symbolTop + d.modules.rows * m;
    struct Case {
        const char* name;
        cv::Rect erased; // in canvas pixels
        int detection;
        int upperLeftX, upperRightX; // the outermost lines the detection reaches
    };
    const Case cases[] = {
        // Without the stop pattern the lines end at the right row indicator's start.
        {"start only", cv::Rect(symbolRight - 18 * m, 0, 18 * m + q * m, 300), Pdf417Detector::FROM_START, symbolLeft,
         symbolRight - 35 * m},
        // Without the start pattern they end at the first data column's start.
        {"stop only", cv::Rect(0, 0, symbolLeft + 17 * m, 300), Pdf417Detector::FROM_STOP, symbolLeft + 34 * m,
         symbolRight},
    };
    for (const Case& c : cases) {
        cv::Mat image = onCanvas(d.image, cv::Size(500, 300), left, top);
        image(c.erased).setTo(cv::Scalar::all(255));
        Pdf417Reader reader(30);
        cv::Mat working;
        ColumnLines lines;
        float scaleBack = 0;
        int status = -1;
        EXPECT_EQ(Access::detect(reader, image, working, lines, scaleBack, status), c.detection)
            << c.name;
        EXPECT_EQ(lines.size(), static_cast<size_t>(d.dataColumns + 3)) << c.name;

        Read r;
        read(reader, image, r);
        ASSERT_EQ(r.callback.points.size(), 4u) << c.name;
        const std::vector<cv::Point>& p = r.callback.points;
        EXPECT_NEAR(p[0].x, c.upperLeftX, 3) << c.name;
        EXPECT_NEAR(p[2].x, c.upperLeftX, 3) << c.name;
        EXPECT_NEAR(p[1].x, c.upperRightX, 3) << c.name;
        EXPECT_NEAR(p[3].x, c.upperRightX, 3) << c.name;
        EXPECT_NEAR(p[0].y, symbolTop, 3) << c.name;
        EXPECT_NEAR(p[1].y, symbolTop, 3) << c.name;
        EXPECT_NEAR(p[2].y, symbolBottom, 3) << c.name;
        EXPECT_NEAR(p[3].y, symbolBottom, 3) << c.name;
        // One row indicator and every data column are there: it still decodes.
        EXPECT_EQ(r.status, STATUS_SUCCESS) << c.name;
        EXPECT_EQ(r.result.text, kPayload) << c.name;
    }

    // Turned upside down, the upper-left corner is the symbol's own: at the
    // image's lower right.
    const Pdf417Drawing t = test::turned(d);
    const cv::Mat image = onCanvas(t.image, cv::Size(500, 300), left, top);
    Pdf417Reader reader(30);
    Read r;
    read(reader, image, r);
    ASSERT_EQ(r.status, STATUS_SUCCESS);
    const int width = d.image.cols, height = d.image.rows;
    const cv::Point upperLeft(left + width - q * m, top + height - q * m);
    EXPECT_NEAR(r.result.location[0].x, upperLeft.x, 3);
    EXPECT_NEAR(r.result.location[0].y, upperLeft.y, 3);
    EXPECT_LT(r.result.location[1].x, r.result.location[0].x);
    EXPECT_LT(r.result.location[2].y, r.result.location[0].y);
}

TEST(Pdf417ReaderTest, VotesCarryOverUntilASymbolDecodesOrTheReaderIsReset) {
    const std::vector<test::CorpusFrame> frames = test::pdf417Sequence(20240603, 5);
    ASSERT_EQ(frames.size(), 5u);
    Pdf417Reader reader(30);
    reader.setUncertainScanning(true);

    // Alone, no frame holds enough of the symbol.
    for (const test::CorpusFrame& frame : frames) {
        Pdf417Reader single(30);
        Read r;
        read(single, frame.image, r, true);
        EXPECT_FALSE(r.status == STATUS_SUCCESS && r.result.text == frame.payload) << frame.name;
    }

    int readAt = -1;
    for (size_t i = 0; i < frames.size() && readAt < 0; ++i) {
        Read r;
        read(reader, frames[i].image, r, false);
        if (r.status == STATUS_SUCCESS) {
            EXPECT_EQ(allBytes(r.result), frames[i].payload) << frames[i].name;
            EXPECT_TRUE(r.result.uncertain);
            readAt = static_cast<int>(i);
        } else if (i >= 1) {
            EXPECT_GT(Access::votes(reader, false).frames_, 0) << frames[i].name;
        }
    }
    EXPECT_GE(readAt, 2);
    // A released sequence empties the votes.
    EXPECT_EQ(Access::votes(reader, false).frames_, 0);

    // Votes of failed frames stay for the next call; reset forgets them.
    Read r;
    read(reader, frames[1].image, r, false);
    read(reader, frames[2].image, r, false);
    EXPECT_GT(Access::votes(reader, false).frames_, 0);
    reader.reset();
    EXPECT_EQ(Access::votes(reader, false).frames_, 0);
    EXPECT_TRUE(Access::votes(reader, false).positions_.empty());
    EXPECT_EQ(Access::votes(reader, true).frames_, 0);
    EXPECT_EQ(Access::symbol(reader).rows_, -1);
    EXPECT_EQ(Access::symbol(reader).columns_, -1);
}

// Licences scanned one after the other: two symbols of one size, each frame
// showing part of one of them. A frame whose codewords contradict the votes
// starts them afresh, so no frame decodes a text mixing the two (before,
// the third frame decoded one with status 0); the second symbol still reads
// from its own three frames.
TEST(Pdf417ReaderTest, VotesNeverMixTwoSymbols) {
    std::string a = test::fictionalLicenceText(11), b = test::fictionalLicenceText(12);
    const size_t n = std::min(a.size(), b.size());
    a.resize(n);
    b.resize(n);
    const Pdf417Drawing da = test::drawPdf417(a, {"--cols=6", "--secure=3"}, 3, 4);
    const Pdf417Drawing db = test::drawPdf417(b, {"--cols=6", "--secure=3"}, 3, 4);
    ASSERT_EQ(da.rows, db.rows);
    ASSERT_EQ(da.dataColumns, 6);
    ASSERT_EQ(da.rows, 26);
    const int last = da.dataColumns - 1;
    // A glare over the data cells from (row0, column0) to (row1, column1),
    // sparing the first bar of column0 (the boundary stays traceable). Rows
    // hide only from the bottom up and row 0 (the length descriptor) never.
    auto frame = [](const Pdf417Drawing& d, int row0, int column0, int row1, int column1) {
        cv::Mat image = onCanvas(d.image, cv::Size(d.image.cols + 80, d.image.rows + 80), 40, 40);
        cv::Rect hidden = test::cellRect(d, row0, column0) | test::cellRect(d, row1, column1);
        hidden.x += 2 * d.moduleSize;
        hidden.width -= 2 * d.moduleSize;
        image(hidden + cv::Point(40, 40)).setTo(cv::Scalar::all(255));
        return image;
    };
    struct Frame {
        const char* name;
        cv::Mat image;
    };
    const Frame frames[] = {
        {"A top", frame(da, 13, 0, 25, last)}, {"B left", frame(db, 0, 3, 25, last)},
        {"A left", frame(da, 0, 3, 25, last)}, {"B top", frame(db, 13, 0, 25, last)},
        {"B left", frame(db, 0, 3, 25, last)}, {"B right", frame(db, 0, 1, 25, 2)},
    };
    Pdf417Reader reader(30);
    reader.setUncertainScanning(true);
    int readB = -1;
    for (size_t i = 0; i < std::size(frames); ++i) {
        Read r;
        read(reader, frames[i].image, r, false);
        if (r.status != STATUS_SUCCESS) continue;
        const std::string bytes = allBytes(r.result);
        EXPECT_TRUE(bytes == a || bytes == b) << frames[i].name << ": a mixed text";
        if (bytes == b && readB < 0) readB = static_cast<int>(i);
    }
    EXPECT_EQ(readB, 5);
}

// A zint symbol as zint writes it (2-pixel modules, no quiet zone) with a
// white margin of any width around it, as a new user first tries the
// reader: every margin reads, none (the bars touching the image border
// all round) included, and so does a symbol touching the left and the right
// border only. Before, margins of 0, 1 and 3 pixels read nothing: the outer
// bars had no outer edge, and the edge tracer could not search past the
// border. The corners stay inside the image.
TEST(Pdf417ReaderTest, ASymbolWithAnyMarginReads) {
    const std::string payload = "Margins from zero up 0123456789";
    for (const int columns : {2, 4}) {
        const cv::Mat modules =
            test::drawModules(test::ZINT_PDF417, payload, {"--cols=" + std::to_string(columns), "--secure=2"});
        ASSERT_FALSE(modules.empty());
        const cv::Mat symbol = test::scaleModules(modules, 2.0, 0);
        struct Margin {
            int sides, topBottom;
        };
        std::vector<Margin> margins;
        for (int m = 0; m <= 12; ++m) margins.push_back({m, m});
        margins.push_back({0, 10});
        for (const Margin& margin : margins) {
            cv::Mat image;
            cv::copyMakeBorder(symbol, image, margin.topBottom, margin.topBottom, margin.sides, margin.sides,
                               cv::BORDER_CONSTANT, cv::Scalar::all(255));
            const std::string name = std::to_string(columns) + " columns, margin " + std::to_string(margin.sides) +
                                     " / " + std::to_string(margin.topBottom);
            Pdf417Reader reader(30);
            Read r;
            read(reader, image, r);
            ASSERT_EQ(r.status, STATUS_SUCCESS) << name;
            EXPECT_EQ(allBytes(r.result), payload) << name;
            ASSERT_EQ(r.result.location.size(), 4u) << name;
            const cv::Point expected[4] = {{margin.sides, margin.topBottom},
                                           {margin.sides + symbol.cols - 1, margin.topBottom},
                                           {margin.sides, margin.topBottom + symbol.rows - 1},
                                           {margin.sides + symbol.cols - 1, margin.topBottom + symbol.rows - 1}};
            for (int i = 0; i < 4; ++i) {
                const cv::Point& p = r.result.location[i];
                EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x < image.cols && p.y < image.rows) << name << " corner " << i;
                EXPECT_NEAR(p.x, expected[i].x, 3) << name << " corner " << i;
                EXPECT_NEAR(p.y, expected[i].y, 3) << name << " corner " << i;
            }
        }
    }
}

// Every easy frame of the camera-frame corpus reads with the exact bytes, and
// its corners land on the symbol's.
TEST(Pdf417ReaderTest, EveryEasyCorpusFrameReads) {
    const std::vector<test::CorpusFrame> frames = test::pdf417Corpus(7, 29);
    int easy = 0;
    for (const test::CorpusFrame& frame : frames) {
        if (frame.level != 0) continue;
        ++easy;
        Pdf417Reader reader(30);
        Read r;
        read(reader, frame.image, r, false);
        ASSERT_EQ(r.status, STATUS_SUCCESS) << frame.name;
        EXPECT_EQ(allBytes(r.result), frame.payload) << frame.name;
        ASSERT_EQ(r.result.location.size(), 4u) << frame.name;
        for (int i = 0; i < 4; ++i) {
            const double tolerance = 2.0 * frame.moduleSize + 2.0;
            EXPECT_NEAR(r.result.location[i].x, frame.corners[i].x, tolerance) << frame.name << " corner " << i;
            EXPECT_NEAR(r.result.location[i].y, frame.corners[i].y, tolerance) << frame.name << " corner " << i;
        }
    }
    EXPECT_EQ(easy, 8);
}

// Occlusions the error correction can repair, on one frame: rows of a column
// hidden under a finger or a glare, among them a whole triple of rows (which
// the row repair's cluster cycle cannot see), rows at the very top, and a
// finger over a whole column (its rows and those of the column beside it
// become erasures), a stain over three columns.
TEST(Pdf417ReaderTest, OcclusionsWithinTheCorrectionsReachRead) {
    const std::string payload = "Occluded but within the error correction's reach 0123456789 abcdefghij";
    const Pdf417Drawing d5 = test::drawPdf417(payload, {"--cols=5", "--secure=5"}, 3, 4);
    const Pdf417Drawing d6 = test::drawPdf417(payload, {"--cols=5", "--secure=6"}, 3, 4);
    ASSERT_EQ(d5.dataColumns, 5);
    ASSERT_GE(d5.rows, 12);
    ASSERT_EQ(d6.dataColumns, 5);
    const Pdf417Drawing d8 = test::drawPdf417(payload, {"--cols=10", "--secure=8"}, 3, 4);
    ASSERT_EQ(d8.dataColumns, 10);
    struct Case {
        const char* name;
        const Pdf417Drawing& d;
        cv::Rect hidden; // in drawing pixels
        uint8_t value;
    };
    const Case cases[] = {
        {"rows 3 to 5 of column 1, a finger", d5, test::cellRect(d5, 3, 1) | test::cellRect(d5, 5, 1), 90},
        {"rows 3 to 5 of column 1, a glare", d5, test::cellRect(d5, 3, 1) | test::cellRect(d5, 5, 1), 255},
        {"rows 0 to 2 of column 3, a finger", d5, test::cellRect(d5, 0, 3) | test::cellRect(d5, 2, 3), 90},
        {"rows 6 to 11 of column 2, a glare", d5, test::cellRect(d5, 6, 2) | test::cellRect(d5, 11, 2), 255},
        {"all of column 2, a finger", d6, test::cellRect(d6, 0, 2) | test::cellRect(d6, d6.rows - 1, 2), 90},
        // Wider than the detector's cross row: the columns beyond it are still
        // found (the three beside the two covered boundaries are erasures).
        {"the middle rows of columns 3 to 5, a stain", d8,
         test::cellRect(d8, d8.rows * 3 / 10, 3) | test::cellRect(d8, d8.rows * 7 / 10, 5), 20},
    };
    for (const Case& c : cases) {
        cv::Mat image = onCanvas(c.d.image, cv::Size(c.d.image.cols + 80, c.d.image.rows + 80), 40, 40);
        image(c.hidden + cv::Point(40, 40)).setTo(cv::Scalar::all(c.value));
        Pdf417Reader reader(30);
        Read r;
        read(reader, image, r);
        EXPECT_EQ(r.status, STATUS_SUCCESS) << c.name;
        EXPECT_EQ(allBytes(r.result), payload) << c.name;
        EXPECT_FALSE(r.result.uncertain) << c.name;
    }
}

// Row indicators that disagree with the rows the symbol shows. Each
// indicator codeword also carries its row's number, which places the rows
// where the cluster cycle cannot: top rows cut off (the columns, aligned from
// their first row, held the rows below and the whole symbol failed), or a
// row count in the indicators that the columns contradict (the columns were
// cut to the claimed count). Read when the error correction carries the rest.
TEST(Pdf417ReaderTest, RowsPlacedByTheIndicatorsRowNumbers) {
    const std::string payload = "SIX ROWS BUT FOUR";
    const Pdf417Drawing six = test::drawPdf417(payload, {"--cols=3", "--rows=6", "--secure=2"}, 3, 4);
    const Pdf417Drawing four = test::drawPdf417("AB", {"--cols=3", "--rows=4", "--secure=2"}, 3, 4);
    ASSERT_EQ(six.rows, 6);
    ASSERT_EQ(four.rows, 4);
    ASSERT_EQ(four.dataColumns, six.dataColumns);
    // Six rows whose first four indicator pairs claim four rows: the votes tie and the smaller count wins.
    cv::Mat claimsFour = six.image.clone();
    for (int row = 0; row < 4; ++row) {
        for (const int column : {-1, six.dataColumns}) {
            four.image(test::cellRect(four, row, column)).copyTo(claimsFour(test::cellRect(six, row, column)));
        }
    }

    const std::string longer = "The top rows of this symbol were cut off 0123456789 abcdefghijklmnopqrstuvwxyz";
    const Pdf417Drawing tall = test::drawPdf417(longer, {"--cols=2", "--secure=4"}, 3, 4);
    ASSERT_GE(tall.rows, 12);
    // The symbol from row `first` down, with a white margin above as on a cut print.
    auto cutTop = [](const Pdf417Drawing& d, int first) {
        const int top = test::rowsRect(d, first, first).y;
        cv::Mat out;
        // Isolated: the rows above the cut must not form the margin.
        cv::copyMakeBorder(d.image.rowRange(top, d.image.rows), out, 4 * d.moduleSize, 0, 0, 0,
                           cv::BORDER_CONSTANT | cv::BORDER_ISOLATED, cv::Scalar::all(255));
        return out;
    };
    cv::Mat cutThree = cutTop(tall, 3), cutSix = cutTop(tall, 6), cutFour = cutTop(tall, 4), upsideDown;
    cv::rotate(cutThree, upsideDown, cv::ROTATE_180);

    struct Case {
        const char* name;
        cv::Mat image;
        const std::string& payload;
    };
    const Case cases[] = {
        {"six rows, indicators claim four", claimsFour, payload},
        {"top row triple cut off", cutThree, longer},
        {"top two triples cut off", cutSix, longer},
        {"cut off within the second triple", cutFour, longer},
        {"top triple cut off, upside down", upsideDown, longer},
    };
    for (const Case& c : cases) {
        Pdf417Reader reader(30);
        reader.setUncertainScanning(true);
        Read r;
        read(reader, c.image, r);
        EXPECT_EQ(r.status, STATUS_SUCCESS) << c.name;
        EXPECT_EQ(allBytes(r.result), c.payload) << c.name;
        EXPECT_FALSE(r.result.uncertain) << c.name;
    }
}

// A print with light lines between the symbol's rows (some printers leave
// one): every edge trace stopped at the first gap, and no column followed
// the guard pattern, or the lines found were too short for the symbol's
// rows. Gaps of 1 and 2 pixels, upright, sideways and tilted. (Gaps of 2
// pixels at a tilt still hide the guard patterns from the scan lines.)
TEST(Pdf417ReaderTest, LightGapsBetweenRowsRead) {
    const std::string payload = "Gaps between the rows 0123456789";
    const Pdf417Drawing d = test::drawPdf417(payload, {"--cols=3", "--secure=4"}, 2, 4);
    auto withGaps = [&d](int gap) {
        cv::Mat out = d.image.clone();
        for (int row = 1; row < d.rows; ++row) {
            const int y = test::rowsRect(d, row, row).y;
            out.rowRange(y - gap, y).setTo(cv::Scalar::all(255));
        }
        return out;
    };
    const cv::Mat one = withGaps(1), two = withGaps(2);
    cv::Mat sideways;
    cv::rotate(two, sideways, cv::ROTATE_90_CLOCKWISE);
    struct Case {
        const char* name;
        cv::Mat image;
    };
    const Case cases[] = {
        {"1 pixel gaps", one},
        {"2 pixel gaps", two},
        {"2 pixel gaps, sideways", sideways},
        {"2 pixel gaps, tilted by 4 degrees", test::placeOnCanvas(two, cv::Size(one.cols + 60, one.rows + 60), 4)},
        {"1 pixel gaps, tilted by 3 degrees", test::placeOnCanvas(one, cv::Size(one.cols + 60, one.rows + 60), 3)},
        // Tilted further, the traces cross some gaps and stop at others: a
        // symbol is found, with lines too short for its rows.
        {"1 pixel gaps, tilted by 8 degrees", test::placeOnCanvas(one, cv::Size(one.cols + 60, one.rows + 60), 8)},
        {"1 pixel gaps, tilted by -12 degrees", test::placeOnCanvas(one, cv::Size(one.cols + 60, one.rows + 60), -12)},
    };
    for (const Case& c : cases) {
        Pdf417Reader reader(30);
        Read r;
        read(reader, c.image, r);
        EXPECT_EQ(r.status, STATUS_SUCCESS) << c.name;
        EXPECT_EQ(allBytes(r.result), payload) << c.name;
    }
}

// A live frame with light gaps between the rows and rows 12 to 22 hidden:
// too few rows for the correction, so the first decoding votes what it read
// and fails, and the retry with the gaps closed decodes the same frame again.
// Before, the retry voted a second time, the two copies agreed and the one
// frame released a text (often cut short) from the votes; a frame counts once.
TEST(Pdf417ReaderTest, ARetryOfTheSameFrameDoesNotVoteAgain) {
    auto symbol = [](size_t length, int quietZone) {
        std::string payload;
        while (payload.size() < length) payload += "Gaps between the rows 0123456789 ";
        payload.resize(length);
        return test::drawPdf417(payload, {"--cols=3", "--secure=4"}, 2, quietZone);
    };
    const Pdf417Drawing d23 = symbol(62, 4), d26 = symbol(78, 4), d26Narrow = symbol(78, 2);
    ASSERT_EQ(d23.rows, 23);
    ASSERT_EQ(d26.rows, 26);
    ASSERT_EQ(d26Narrow.rows, 26);
    // Rows 12 to 22 hidden across the whole image, or only from one row
    // indicator to the other; then tilted.
    auto frame = [](const Pdf417Drawing& d, bool wholeWidth, double degrees) {
        cv::Mat out = d.image.clone();
        for (int row = 1; row < d.rows; ++row) {
            const int y = test::rowsRect(d, row, row).y;
            out.rowRange(y - 1, y).setTo(cv::Scalar::all(255));
        }
        const cv::Rect rows = test::rowsRect(d, 12, 22);
        out(wholeWidth ? cv::Rect(0, rows.y, out.cols, rows.height) : rows).setTo(cv::Scalar::all(255));
        return test::placeOnCanvas(out, cv::Size(out.cols + 60, out.rows + 60), degrees);
    };
    struct Case {
        const char* name;
        cv::Mat image;
    };
    const Case cases[] = {
        {"23 rows, tilted by 3 degrees", frame(d23, true, 3)},
        {"23 rows, tilted by -12 degrees", frame(d23, true, -12)},
        {"26 rows, tilted by 8 degrees", frame(d26, true, 8)},
        {"26 rows, indicators to indicators, tilted by -12 degrees", frame(d26Narrow, false, -12)},
    };
    for (const bool secondPass : {false, true}) {
        for (const Case& c : cases) {
            Pdf417Reader reader(30);
            reader.setUncertainScanning(true);
            reader.nullQuietZoneAllowed_ = secondPass;
            Read r;
            read(reader, c.image, r, false);
            EXPECT_NE(r.status, STATUS_SUCCESS) << c.name << ", second pass " << secondPass;
            EXPECT_EQ(Access::votes(reader, false).frames_, 1) << c.name << ", second pass " << secondPass;
        }
    }
}

// One symbol seen in parts over camera frames, no frame enough alone: the
// frames give the symbol's exact bytes, or nothing yet. Before, the sample
// card with a quarter of its columns painted over in turn gave, on the fourth
// frame, a text wrong from its 121st byte: a codeword half painted over in
// one frame read as another valid codeword, hidden in the next, and tied
// with the right reading in the third, and the smaller won. Bands across
// the rows of the data made the lines stop at the band's edge, and the rows
// below it were voted into the places of the top rows.
TEST(Pdf417ReaderTest, ASymbolSeenInPartsGivesItsExactBytesOrNothing) {
    const cv::Mat card = test::sampleCardImage();
    ASSERT_FALSE(card.empty());
    const std::string cardBytes = test::makeLicenceCard(test::kSampleCardSeed, test::sampleCardOptions()).pdf417;
    // The card's PDF417 and its surroundings; the data columns only.
    const cv::Rect symbol(545, 370, 512, 240), data(590, 370, 425, 240);
    struct Case {
        const char* name;
        std::vector<cv::Mat> frames;
        std::string bytes;
        bool assembles;
    };
    // A generated licence, each frame with a glare over another band of
    // columns. Its frames come out a little different from one compiler to
    // another, and with them the frame that completes it (the fourth here).
    Case licence{"a licence under a glare", {}, {}, false};
    for (const test::LicenceCard& frame : test::licenceCardSequence(20240621, 5)) {
        cv::Mat grey;
        cv::cvtColor(frame.image, grey, cv::COLOR_BGR2GRAY);
        licence.frames.push_back(grey);
        licence.bytes = frame.pdf417;
    }
    const Case cases[] = {
        {"four bands over the columns", test::bandedFrames(card, symbol, 4, 4, false, 255), cardBytes, true},
        {"three bands over the columns, twice", test::bandedFrames(card, symbol, 3, 6, false, 255), cardBytes, true},
        {"four grey bands over the columns", test::bandedFrames(card, symbol, 4, 4, false, 230), cardBytes, true},
        {"four bands across the rows, twice", test::bandedFrames(card, data, 4, 8, true, 255), cardBytes, false},
        licence,
    };
    for (const Case& c : cases) {
        Pdf417Reader reader(30);
        reader.setUncertainScanning(true);
        reader.nullQuietZoneAllowed_ = true;
        bool assembled = false;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            Read r;
            read(reader, c.frames[i], r, false);
            if (r.status != STATUS_SUCCESS) continue;
            EXPECT_EQ(allBytes(r.result), c.bytes) << c.name << ", frame " << i;
            assembled = true;
        }
        EXPECT_TRUE(assembled || !c.assembles) << c.name;
    }
}

// Bands across the rows, each frame another: no frame shows the last rows
// and the row triples in view, so the votes must wait for a frame that reads
// what none has read, however the rows voted so far end.
TEST(Pdf417ReaderTest, BandsAcrossTheRowsGiveTheExactBytesOrNothing) {
    const std::string data = SCANDOR_TEST_DATA_DIR;
    const cv::Mat sample = cv::imread(data + "/../../examples/data/licence-pdf417.png", cv::IMREAD_GRAYSCALE);
    // A generated licence frame whose band sequence voted a text garbled from byte 111 on.
    const cv::Mat licence = cv::imread(data + "/pdf417/licence-grey-row-bands.png", cv::IMREAD_GRAYSCALE);
    ASSERT_FALSE(sample.empty());
    ASSERT_FALSE(licence.empty());
    struct Case {
        const char* name;
        const cv::Mat* image;
        cv::Rect area;
        int bands;
        std::vector<int> order;
        uint8_t value;
    };
    const cv::Rect sampleRows(100, 295, 1120, 204);
    const Case cases[] = {
        {"three white bands, twice", &sample, sampleRows, 3, {0, 1, 2, 0, 1, 2}, 255},
        {"three grey 240 bands, twice", &sample, sampleRows, 3, {0, 1, 2, 0, 1, 2}, 240},
        {"three grey 220 bands, twice", &sample, sampleRows, 3, {0, 1, 2, 0, 1, 2}, 220},
        {"three white bands, bottom up", &sample, sampleRows, 3, {2, 1, 0, 2, 1, 0}, 255},
        {"three white bands from y 290", &sample, sampleRows - cv::Point(0, 5), 3, {0, 1, 2, 0, 1, 2}, 255},
        {"three white bands from y 300", &sample, sampleRows + cv::Point(0, 5), 3, {0, 1, 2, 0, 1, 2}, 255},
        {"five grey bands over a licence", &licence, cv::Rect(0, 53, 1217, 275), 5, {3, 4, 1, 2, 0, 3, 4, 1, 2}, 240},
        // The lines start at the band's lower edge, the row indicators'
        // lines too, two rows and a half down: the rows the columns read
        // first are the fourth ones. Before, the same frame twice voted them
        // in the first rows' slots.
        {"a band over the data columns' top rows, twice", &sample, cv::Rect(240, 290, 830, 31), 1, {0, 0}, 255},
    };
    for (const Case& c : cases) {
        Pdf417Reader clean(30);
        Read whole;
        read(clean, *c.image, whole);
        ASSERT_EQ(whole.status, STATUS_SUCCESS) << c.name;
        const std::string bytes = allBytes(whole.result);

        Pdf417Reader reader(30);
        reader.setUncertainScanning(true);
        reader.nullQuietZoneAllowed_ = true;
        const std::vector<cv::Mat> frames = test::bandedFrames(*c.image, c.area, c.bands, c.order, true, c.value);
        for (size_t i = 0; i < frames.size(); ++i) {
            Read r;
            read(reader, frames[i], r, false);
            if (r.status != STATUS_SUCCESS) continue;
            EXPECT_EQ(allBytes(r.result), bytes) << c.name << ", frame " << i;
        }
    }
}

// Some encoders leave other codewords after the padding; the length
// descriptor says where the data end (a photographed symbol of a public test
// set is one). Drawn whole, or with a codeword hidden (read as unread), it
// gives its text with certainty, as a still image and as a camera frame. A
// codeword that reads as another one needs a correction of codewords read,
// as a miscorrection does: nothing is released then, not even after more
// frames like it.
TEST(Pdf417ReaderTest, ASymbolWithOtherCodewordsAfterItsDataReads) {
    using Sample = test::OtherCodewordsAfterTheData;
    const int after = static_cast<int>(Sample::kDescriptor) + 2, data = 3;
    struct Damage {
        const char* name;
        int position; // of the codeword damaged, in the data region; -1 none
        bool misread; // drawn as another codeword, else hidden under grey
        bool reads;
    };
    const Damage damages[] = {
        {"as drawn", -1, false, true},
        {"hidden after the descriptor", after, false, true},
        {"hidden in the data", data, false, true},
        {"misread after the descriptor", after, true, false},
        {"misread in the data", data, true, false},
    };
    for (const auto& [columns, moduleSize] : {std::pair{3, 2}, std::pair{4, 3}, std::pair{6, 4}}) {
        const Pdf417Drawing d =
            test::drawPdf417Codewords(Sample::dataRegion(), columns, Sample::kEcLevel, moduleSize, 4);
        ASSERT_FALSE(d.image.empty());
        for (const Damage& damage : damages) {
            const std::string name = std::string(damage.name) + ", " + std::to_string(columns) + " columns";
            cv::Mat image = d.image.clone();
            const cv::Rect cell = test::cellRect(d, damage.position / columns, damage.position % columns);
            if (damage.position >= 0 && damage.misread) {
                std::vector<int32_t> region = Sample::dataRegion();
                int32_t& codeword = region[static_cast<size_t>(damage.position)];
                codeword = codeword > 0 ? codeword - 1 : 1;
                const Pdf417Drawing other =
                    test::drawPdf417Codewords(region, columns, Sample::kEcLevel, moduleSize, 4);
                other.image(cell).copyTo(image(cell));
            } else if (damage.position >= 0) {
                image = test::occlude(image, cell, 128);
            }
            const cv::Mat frame = onCanvas(image, cv::Size(image.cols + 80, image.rows + 80), 40, 40);
            for (const bool still : {true, false}) {
                Pdf417Reader reader(30);
                reader.setUncertainScanning(!still);
                reader.nullQuietZoneAllowed_ = !still;
                // A camera shows the symbol frame after frame.
                for (int i = 0; i < (still ? 1 : 3); ++i) {
                    Read r;
                    read(reader, frame, r, still);
                    const std::string what = name + (still ? ", still" : ", frame " + std::to_string(i));
                    EXPECT_EQ(r.status == STATUS_SUCCESS, damage.reads) << what;
                    if (r.status != STATUS_SUCCESS) continue;
                    EXPECT_EQ(allBytes(r.result), Sample::kText) << what;
                    EXPECT_FALSE(r.result.uncertain) << what;
                }
            }
        }
    }
}

// A frame of a licence drawn by zint, a white band across its rows, from a
// random occlusion run: the correction turns what the frame reads into another
// codeword sequence, whose length descriptor is followed by codewords that
// are no padding. Released, it gave 146 bytes the symbol does not hold.
TEST(Pdf417ReaderTest, AFrameTheCorrectionTurnsIntoAnotherSymbolGivesNothing) {
    const std::string path = std::string(SCANDOR_TEST_DATA_DIR) + "/pdf417/licence-row-band-miscorrected.png";
    const cv::Mat frame = cv::imread(path, cv::IMREAD_GRAYSCALE);
    ASSERT_FALSE(frame.empty());
    for (const bool still : {true, false}) {
        Pdf417Reader reader(30);
        reader.setUncertainScanning(!still);
        reader.nullQuietZoneAllowed_ = !still;
        Read r;
        read(reader, frame, r, still);
        EXPECT_NE(r.status, STATUS_SUCCESS) << (still ? "still" : "camera frame");
        EXPECT_EQ(allBytes(r.result).size(), 0u) << (still ? "still" : "camera frame");
    }
}

// Frames in which a few data columns lose their bottom rows and the others
// two or three rows in the middle. A lost row triple leaves the cluster cycle
// whole, and a column cut back to the others' length loses the triple around
// its unread rows: either way the rows below stand three rows up in their
// lists, every column as long as the others. Voted there, two or three
// such frames agreed on a garbled text.
TEST(Pdf417ReaderTest, RowsLostInTheMiddleOfAColumnAreNotVotedInTheWrongSlots) {
    std::string text;
    for (int line = 1; text.size() < 300; ++line) text += "Licence line " + std::to_string(line) + " ABCDEFGHIJ\n";
    text.resize(300);
    for (const char* secure : {"--secure=2", "--secure=3"}) {
        const Pdf417Drawing d = test::drawPdf417(text, {"--cols=5", secure}, 3, 4);
        ASSERT_FALSE(d.image.empty());
        ASSERT_GE(d.rows, 20);
        for (const int shortColumns : {2, 3, 4}) {
            for (const int bottomLost : {3, 6}) {
                for (const int gapRows : {2, 3}) {
                    for (const int gap : {4, 10, 16}) {
                        cv::Mat damaged = d.image.clone();
                        for (int c = 0; c < d.dataColumns; ++c) {
                            const bool isShort = c < shortColumns;
                            const int from = isShort ? d.rows - bottomLost : gap;
                            const int to = isShort ? d.rows : gap + gapRows;
                            for (int row = from; row < to; ++row) damaged(test::cellRect(d, row, c)).setTo(255);
                        }
                        const std::string name = std::string(secure) + ", " + std::to_string(shortColumns) +
                                                 " short by " + std::to_string(bottomLost) + ", rows " +
                                                 std::to_string(gap) + "+" + std::to_string(gapRows);
                        Pdf417Reader reader(30);
                        reader.setUncertainScanning(true);
                        reader.nullQuietZoneAllowed_ = true;
                        const cv::Size canvas(d.image.cols + 120, d.image.rows + 120);
                        for (const double angle : {1.0, 2.0, 3.0}) {
                            Read r;
                            read(reader, test::placeOnCanvas(damaged, canvas, angle), r, false);
                            if (r.status != STATUS_SUCCESS) continue;
                            EXPECT_EQ(allBytes(r.result), text) << name << ", turned " << angle;
                        }
                    }
                }
            }
        }
    }
}

TEST(Pdf417ReaderTest, SecondPassRunsOnlyWhenAllowedAndTheFirstFailed) {
    // The top four rows of every data column blanked: beyond the error
    // correction, guard patterns intact. The second pass marks the line ends
    // red (0, 0, 255) over the detector's marks when it runs.
    const Pdf417Drawing& d = symbol();
    ASSERT_GE(d.rows, 8);
    const cv::Mat clean = onCanvas(d.image, cv::Size(500, 300), 40, 50);
    cv::Mat damaged = clean.clone();
    damaged((test::cellRect(d, 0, 0) | test::cellRect(d, 3, d.dataColumns - 1)) + cv::Point(40, 50))
        .setTo(cv::Scalar::all(255));
    for (const bool allowed : {false, true}) {
        for (const bool isDamaged : {false, true}) {
            const cv::Mat& image = isDamaged ? damaged : clean;
            cv::Mat debug;
            cv::cvtColor(image, debug, cv::COLOR_GRAY2BGR);
            Pdf417Reader reader(30);
            reader.nullQuietZoneAllowed_ = allowed;
            Read r;
            r.callback.debugImage = &debug;
            read(reader, image, r);
            const std::string name = std::string(allowed ? "allowed" : "not allowed") + (isDamaged ? ", damaged" : "");
            EXPECT_EQ(r.status, isDamaged ? ERROR_STATUS_FAIL : STATUS_SUCCESS) << name;
            ASSERT_EQ(r.result.location.size(), 4u) << name;
            const cv::Point corner = r.result.location[0];
            const bool red = debug.at<cv::Vec3b>(corner.y, corner.x + 1) == cv::Vec3b(0, 0, 255);
            EXPECT_EQ(red, allowed && isDamaged) << name;
            // Nothing was trimmed: no second decoding, no second notice.
            EXPECT_EQ(std::count(r.callback.events.begin(), r.callback.events.end(), "onDebugImageReady"), 1)
                << name;
        }
    }
}

// Also for a symbol without quiet zone: its guard patterns are tested on
// segments that reach past the image border, into the light margin of the
// detector's working image.
TEST(Pdf417ReaderTest, SecondPassTrimsInnerLinesBackToTheSymbol) {
    const Pdf417Drawing& d = symbol();
    const Pdf417Drawing bare = test::drawPdf417(kPayload, {"--cols=4", "--secure=3"}, 3, 0);
    for (const cv::Mat& image : {onCanvas(d.image, cv::Size(500, 300), 40, 50),
                                 onCanvas(bare.image, cv::Size(bare.image.cols, 300), 0, 50)}) {
        const bool quietZone = image.cols == 500;
        SCOPED_TRACE(quietZone ? "with a quiet zone" : "without");
        Pdf417Reader reader(30);
        cv::Mat working;
        ColumnLines lines;
        float scaleBack = 0;
        int status = -1;
        const int detection = Access::detect(reader, image, working, lines, scaleBack, status);
        ASSERT_NE(detection, 0);
        ASSERT_EQ(lines.size(), static_cast<size_t>(d.dataColumns + 5));

        // An inner line that runs 30 rows on above (or below) the symbol: the
        // first pass pairs rows wrongly, the second cuts the line back.
        BarcodeResult result;
        for (const bool below : {false, true}) {
            SCOPED_TRACE(below ? "below" : "above");
            ColumnLines damaged = lines;
            std::vector<cv::Point>& inner = damaged[3];
            std::vector<cv::Point> beyond;
            for (int k = 1; k <= 30; ++k) {
                beyond.emplace_back(below ? inner.back().x : inner.front().x,
                                    below ? inner.back().y + k : inner.front().y - k);
            }
            if (below) {
                inner.insert(inner.end(), beyond.begin(), beyond.end());
            } else {
                inner.insert(inner.begin(), beyond.rbegin(), beyond.rend());
            }

            result = BarcodeResult();
            RecordingCallback callback;
            Access::decode(reader, working, damaged, detection == Pdf417Detector::FROM_STOP, result, status);
            EXPECT_NE(status, STATUS_SUCCESS);
            reader.decodeSecondPass(working, damaged, detection, scaleBack, nullptr, result, status, callback, true);
            EXPECT_EQ(status, STATUS_SUCCESS);
            EXPECT_EQ(result.text, kPayload);
            EXPECT_EQ(callback.events, std::vector<std::string>{"onDebugImageReady"});
            EXPECT_NEAR(damaged[3].front().y, lines[3].front().y, 2);
            EXPECT_NEAR(damaged[3].back().y, lines[3].back().y, 2);
        }

        // Nothing to trim: no second decoding, status 1.
        ColumnLines clean = lines;
        RecordingCallback quiet;
        status = 0;
        reader.decodeSecondPass(working, clean, detection, scaleBack, nullptr, result, status, quiet, true);
        EXPECT_EQ(status, ERROR_STATUS_FAIL);
        EXPECT_TRUE(quiet.events.empty());

        // Fewer lines than the symbol's columns need: status 1, lines unchanged.
        ColumnLines fewer(lines.begin(), lines.end() - 1);
        const ColumnLines copy = fewer;
        status = 0;
        reader.decodeSecondPass(working, fewer, detection, scaleBack, nullptr, result, status, quiet, true);
        EXPECT_EQ(status, ERROR_STATUS_FAIL);
        EXPECT_EQ(fewer, copy);
    }
}

// The guard pattern lines of the drawn symbol as the detector traces them.
struct GuardLines {
    std::vector<cv::Point> startOuter, startInner, stopInner, stopOuter;
};

GuardLines guardLines(Pdf417Reader& reader, const cv::Mat& image) {
    cv::Mat working;
    ColumnLines lines;
    float scaleBack = 0;
    int status = -1;
    const int detection = Access::detect(reader, image, working, lines, scaleBack, status);
    GuardLines g;
    EXPECT_NE(detection, 0);
    const size_t n = lines.size();
    if (detection == 0 || n < 4) return g;
    const bool fromStart = detection == Pdf417Detector::FROM_START;
    g.startOuter = fromStart ? lines[0] : lines[n - 1];
    g.startInner = fromStart ? lines[1] : lines[n - 2];
    g.stopInner = fromStart ? lines[n - 2] : lines[1];
    g.stopOuter = fromStart ? lines[n - 1] : lines[0];
    return g;
}

TEST(Pdf417ReaderTest, SegmentTestsFindTheGuardPatterns) {
    const cv::Mat image = onCanvas(symbol().image, cv::Size(500, 300), 40, 50);
    Pdf417Reader reader(30);
    const GuardLines g = guardLines(reader, image);
    ASSERT_GT(g.startOuter.size(), 40u);
    ASSERT_GT(g.stopOuter.size(), 40u);
    const size_t k = 20;
    const int y = g.startOuter[k].y;
    struct Case {
        const char* name;
        cv::Point a, b;
        bool stop;
        bool expected;
    };
    const Case cases[] = {
        {"start pattern", g.startOuter[k], g.startInner[k], false, true},
        {"start pattern as a stop", g.startOuter[k], g.startInner[k], true, false},
        {"stop pattern", g.stopInner[k], g.stopOuter[k], true, true},
        {"stop pattern as a start", g.stopInner[k], g.stopOuter[k], false, false},
        {"data column", cv::Point(g.startInner[k].x + 51, y), cv::Point(g.startInner[k].x + 102, y), false, false},
        {"outside the image", {-10, y}, {g.startOuter[k].x, y}, false, false},
        {"above the symbol", {g.startOuter[k].x, 20}, {g.startInner[k].x, 20}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reader.segmentHasStartStop(image, c.a, c.b, c.stop), c.expected) << c.name;
    }
    // The frame's scan region does not apply to positions along a segment.
    const float region[4] = {0.9f, 0.9f, 0.1f, 0.1f};
    reader.setScanRegion(region);
    Read r;
    read(reader, image, r);
    EXPECT_EQ(r.status, ERROR_STATUS_FAIL);
    EXPECT_TRUE(reader.segmentHasStartStop(image, cases[0].a, cases[0].b, false));
    EXPECT_TRUE(reader.segmentHasStartStop(image, cases[2].a, cases[2].b, true));
}

TEST(Pdf417ReaderTest, RefineCornerTrimsGuardLinesToThePattern) {
    const cv::Mat image = onCanvas(symbol().image, cv::Size(500, 300), 40, 50);
    Pdf417Reader reader(30);
    const GuardLines g = guardLines(reader, image);
    ASSERT_GT(g.startOuter.size(), 40u);
    // Runs on `extra` rows beyond both ends, straight.
    auto lengthened = [](const std::vector<cv::Point>& line, int extra) {
        std::vector<cv::Point> out;
        for (int k = extra; k >= 1; --k) out.emplace_back(line.front().x, line.front().y - k);
        out.insert(out.end(), line.begin(), line.end());
        for (int k = 1; k <= extra; ++k) out.emplace_back(line.back().x, line.back().y + k);
        return out;
    };
    int status = -1;

    // Already on the pattern at both ends: unchanged.
    for (const bool stop : {false, true}) {
        std::vector<cv::Point> a = stop ? g.stopInner : g.startOuter;
        std::vector<cv::Point> b = stop ? g.stopOuter : g.startInner;
        const std::vector<cv::Point> a0 = a, b0 = b;
        reader.refineCorner(image, a, b, stop, status);
        EXPECT_EQ(status, STATUS_SUCCESS) << stop;
        EXPECT_EQ(a, a0) << stop;
        EXPECT_EQ(b, b0) << stop;

        // Lines that run 15 rows past the pattern at both ends come back to it.
        a = lengthened(a0, 15);
        b = lengthened(b0, 15);
        reader.refineCorner(image, a, b, stop, status);
        EXPECT_EQ(status, STATUS_SUCCESS) << stop;
        EXPECT_NEAR(a.front().y, a0.front().y, 2) << stop;
        EXPECT_NEAR(b.front().y, b0.front().y, 2) << stop;
        EXPECT_NEAR(a.back().y, a0.back().y, 2) << stop;
        EXPECT_NEAR(b.back().y, b0.back().y, 2) << stop;
    }

    // An empty line, or lines with no pattern between them.
    std::vector<cv::Point> empty, b = g.startInner;
    reader.refineCorner(image, empty, b, false, status);
    EXPECT_EQ(status, ERROR_STATUS_FAIL);
    std::vector<cv::Point> a = g.startInner;
    for (cv::Point& p : a) p.x += 51;
    b = a;
    for (cv::Point& p : b) p.x += 51;
    reader.refineCorner(image, a, b, false, status);
    EXPECT_EQ(status, ERROR_STATUS_FAIL);
}

// The last ends of a pair of lines whose points do not pair row by row: the
// lines are trimmed from the pair nearest the midpoint of the last matching
// one, back to a matching pair when that one does not match, then each line
// on its own as far as the pattern still shows.
TEST(Pdf417ReaderTest, RefineCornerTrimsLastEndsThatDoNotPairRowByRow) {
    const cv::Mat clean = onCanvas(symbol().image, cv::Size(500, 300), 40, 50);
    Pdf417Reader detecting(30);
    const GuardLines g = guardLines(detecting, clean);
    // The start pattern's two edges, top row to bottom row.
    const std::vector<cv::Point>& outer = g.startOuter;
    const std::vector<cv::Point>& inner = g.startInner;
    ASSERT_GT(outer.size(), 40u);
    const int bottom = outer.back().y;
    ASSERT_EQ(inner.back().y, bottom);
    // The line, its points below row `from` every `step` rows, on to `bottom + extra`.
    auto tail = [](const std::vector<cv::Point>& line, int from, int step, int extra) {
        std::vector<cv::Point> out;
        for (const cv::Point& p : line) {
            if (p.y <= from) out.push_back(p);
        }
        for (int y = from + step; y <= line.back().y + extra; y += step) out.emplace_back(line.back().x, y);
        return out;
    };
    struct Case {
        const char* name;
        std::vector<cv::Point> a, b;
        int lightRow; // a one-pixel light row across the pattern, or -1
        int aLast, bLast;
    };
    const Case cases[] = {
        // The inner line's points two rows apart near the bottom: the outer
        // line reaches the bottom row alone.
        {"one line sampled sparsely", tail(outer, bottom, 1, 15), tail(inner, bottom - 9, 2, 15), -1, bottom,
         bottom - 1},
        // The last matching pair is slanted and its midpoint row is light:
        // the pair there does not match, the one above does.
        {"a light row at the midpoint", tail(outer, bottom, 1, 10), tail(inner, bottom, 1, 40), bottom - 16,
         bottom - 17, bottom - 17},
    };
    for (const Case& c : cases) {
        cv::Mat image = clean.clone();
        if (c.lightRow >= 0) {
            image(cv::Rect(outer.back().x, c.lightRow, inner.back().x - outer.back().x, 1)).setTo(cv::Scalar::all(255));
        }
        Pdf417Reader reader(30);
        std::vector<cv::Point> a = c.a, b = c.b;
        int status = -1;
        reader.refineCorner(image, a, b, false, status);
        EXPECT_EQ(status, STATUS_SUCCESS) << c.name;
        EXPECT_EQ(a.back().y, c.aLast) << c.name;
        EXPECT_EQ(b.back().y, c.bLast) << c.name;
        // The first ends were on the pattern already.
        EXPECT_EQ(a.front(), outer.front()) << c.name;
        EXPECT_EQ(b.front(), inner.front()) << c.name;
    }
}

TEST(Pdf417ReaderTest, NearestPointIndex) {
    EXPECT_EQ(nearestPointIndex({}, 3, 4), 0);
    EXPECT_EQ(nearestPointIndex({{100, 100}}, 3, 4), 0);
    EXPECT_EQ(nearestPointIndex({{0, 0}, {10, 0}, {5, 5}}, 6, 4), 2);
    // Equal distances: the earlier point.
    EXPECT_EQ(nearestPointIndex({{9, 9}, {0, 2}, {2, 0}}, 1, 1), 1);
}

// Symbols cut by every border, touching it, or filling the image: every pixel
// read stays inside (the sanitizer build checks), with and without the
// second pass.
TEST(Pdf417ReaderTest, SymbolsAtTheImageBorderAreReadSafely) {
    const cv::Mat& drawing = symbol().image;
    const cv::Size canvas(drawing.cols + 20, drawing.rows + 20);
    std::vector<cv::Mat> images;
    for (const cv::Point offset : {cv::Point(-20, 10), cv::Point(40, 10), cv::Point(10, -25), cv::Point(10, 45),
                                   cv::Point(-12, -12), cv::Point(32, 32), cv::Point(0, 0)}) {
        cv::Mat image(canvas, CV_8UC1, cv::Scalar::all(255));
        const cv::Rect target = cv::Rect(offset, drawing.size()) & cv::Rect(cv::Point(0, 0), canvas);
        drawing(cv::Rect(target.tl() - offset, target.size())).copyTo(image(target));
        images.push_back(image);
    }
    cv::Mat tight;
    cv::resize(drawing(cv::Rect(12, 12, drawing.cols - 24, drawing.rows - 24)), tight, cv::Size(), 0.7, 0.7,
               cv::INTER_AREA);
    images.push_back(tight);
    for (size_t i = 0; i < images.size(); ++i) {
        for (const bool second : {false, true}) {
            Pdf417Reader reader(30);
            reader.nullQuietZoneAllowed_ = second;
            reader.setUncertainScanning(second);
            Read r;
            read(reader, images[i], r, !second);
            EXPECT_TRUE(r.status == STATUS_SUCCESS || r.status == ERROR_STATUS_FAIL) << i;
            if (r.status == STATUS_SUCCESS) {
                EXPECT_FALSE(r.result.text.empty()) << i;
            }
            EXPECT_EQ(r.callback.events.back(), "onBarcodeDecoded") << i;
        }
    }
}

TEST(Pdf417ReaderTest, ImagesOfOtherShapesAndTypesFail) {
    const std::vector<cv::Mat> images = {
        cv::Mat(),
        cv::Mat(1, 400, CV_8UC1, cv::Scalar::all(0)),
        cv::Mat(400, 2, CV_8UC1, cv::Scalar::all(0)),
        cv::Mat(60, 60, CV_8UC2, cv::Scalar::all(0)),
        cv::Mat(60, 60, CV_16UC1, cv::Scalar::all(1000)),
        cv::Mat(60, 60, CV_32FC1, cv::Scalar::all(0.5)),
    };
    for (size_t i = 0; i < images.size(); ++i) {
        Pdf417Reader reader(30);
        Read r;
        read(reader, images[i], r);
        EXPECT_EQ(r.status, ERROR_STATUS_FAIL) << i;
        EXPECT_EQ(r.callback.events, kNothingFound) << i;
    }
}

} // namespace
} // namespace scandor
