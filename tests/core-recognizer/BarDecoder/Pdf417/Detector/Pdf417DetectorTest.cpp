#include "core-recognizer/BarDecoder/Pdf417/Detector/Pdf417Detector.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include "core-recognizer/BarDecoder/Pdf417/Decoder/Pdf417DecoderState.h"
#include "core-recognizer/BarDecoder/ScanLineGrabber/ScanLineGrabber.h"
#include "core-utils/CoreUtils/ErrorStatus.h"
#include "support/FrameCorpus.h"
#include "support/LogCapture.h"
#include "support/Pdf417Geometry.h"
#include "support/Symbols.h"

namespace scandor {
namespace {

using test::Pdf417Drawing;

const std::string kPayload = "Column lines from one guard pattern to the other 1234567890";

const Pdf417Drawing& drawing4() {
    static const Pdf417Drawing d = test::drawPdf417(kPayload, {"--cols=4", "--secure=4"}, 3, 4);
    return d;
}

cv::Mat onCanvas(const cv::Mat& drawing, cv::Size canvas, int left, int top) {
    cv::Mat out(canvas, CV_8UC1, cv::Scalar::all(255));
    drawing.copyTo(out(cv::Rect(left, top, drawing.cols, drawing.rows)));
    return out;
}

struct Detected {
    int detection = -1;
    int status = -1;
    cv::Mat working;
    ColumnLines lines;
    float scaleBack = 0;
};

Detected detect(Pdf417Detector& detector, const cv::Mat& image, cv::Mat* debug = nullptr) {
    Pdf417DecoderState state;
    Detected d;
    d.detection = detector.detect(image, state, d.working, d.lines, d.scaleBack, d.status, debug);
    return d;
}

size_t placeholders(const ColumnLines& lines) {
    size_t n = 0;
    for (const std::vector<cv::Point>& line : lines) n += line.size() == 1 ? 1 : 0;
    return n;
}

TEST(Pdf417DetectorTest, RefusesImagesTooSmallInBothDirections) {
    test::LogCapture log;
    Pdf417Detector detector(30, PixelConverterPtr());
    Detected d = detect(detector, cv::Mat(29, 29, CV_8UC1, cv::Scalar::all(255)));
    EXPECT_EQ(d.detection, 0);
    EXPECT_EQ(d.status, ERROR_STATUS_FAIL);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.messages()[0], "Image is too small for detecting PDF 417. Size is (29, 29).");

    log.clear();
    d = detect(detector, cv::Mat(29, 30, CV_8UC1, cv::Scalar::all(255)));
    EXPECT_EQ(d.detection, 0);
    EXPECT_EQ(d.status, ERROR_STATUS_FAIL);
    EXPECT_FALSE(log.contains("too small"));
}

// Four data columns: with both kinds of guard pattern c + 5 lines from one
// outer edge to the other, with only one kind c + 3.
TEST(Pdf417DetectorTest, FindsEveryColumnLineOfADrawnSymbol) {
    const Pdf417Drawing& s = drawing4();
    ASSERT_EQ(s.dataColumns, 4);
    const int left = 30, top = 40, m = 3, q = 4;
    const cv::Mat image = onCanvas(s.image, cv::Size(480, 320), left, top);
    Pdf417Detector detector(30, PixelConverterPtr());
    Detected d = detect(detector, image);
    ASSERT_NE(d.detection, 0);
    EXPECT_EQ(d.status, STATUS_SUCCESS);
    EXPECT_EQ(d.scaleBack, 1.0f);
    EXPECT_EQ(d.working.data, image.data); // shared, not copied
    ASSERT_EQ(d.lines.size(), 9u);
    EXPECT_EQ(placeholders(d.lines), 0u);
    EXPECT_NEAR(detector.moduleSize_, 3.0f, 0.3f);

    // Line k of the drawing, from the start side; the detection may begin at the stop pattern.
    const bool fromStop = d.detection == Pdf417Detector::FROM_STOP;
    for (size_t k = 0; k < d.lines.size(); ++k) {
        const std::vector<cv::Point>& expected = s.lines[fromStop ? d.lines.size() - 1 - k : k];
        const std::vector<cv::Point>& line = d.lines[k];
        EXPECT_NEAR(line.front().x, expected.front().x + left, 2) << "line " << k;
        EXPECT_NEAR(line.back().x, expected.back().x + left, 2) << "line " << k;
        EXPECT_NEAR(line.front().y, top + q * m, 2) << "line " << k;
        EXPECT_NEAR(line.back().y, top + (q + s.modules.rows) * m - 1, 2) << "line " << k;
        // Top to bottom, one point per row.
        for (size_t i = 1; i < line.size(); ++i) ASSERT_EQ(line[i].y, line[i - 1].y + 1) << "line " << k;
    }

    // Without the stop pattern only starts are found: lines up to the right
    // row indicator's start.
    cv::Mat noStop = image.clone();
    const int stopX = left + (q + s.modules.cols - 18) * m;
    noStop(cv::Rect(stopX, 0, noStop.cols - stopX, noStop.rows)).setTo(cv::Scalar::all(255));
    d = detect(detector, noStop);
    EXPECT_EQ(d.detection, Pdf417Detector::FROM_START);
    EXPECT_EQ(d.lines.size(), 7u);
}

// Without a quiet zone the symbol is searched in a copy of the image with a
// light margin around it: the lines lie there, shifted by the margin, and
// reach the outer bars' edges at the border. A symbol away from the border
// is searched in the image itself.
TEST(Pdf417DetectorTest, ASymbolAtTheBorderIsSearchedInsideALightMargin) {
    const Pdf417Drawing s = test::drawPdf417(kPayload, {"--cols=4", "--secure=4"}, 3, 0);
    ASSERT_EQ(s.dataColumns, 4);
    const cv::Mat image = onCanvas(s.image, cv::Size(s.image.cols, s.image.rows + 40), 0, 20);
    Pdf417Detector detector(30, PixelConverterPtr());
    Detected d = detect(detector, image);
    ASSERT_NE(d.detection, 0);
    ASSERT_EQ(d.lines.size(), 9u);
    const int origin = detector.workingOrigin_;
    EXPECT_GT(origin, 3);
    EXPECT_EQ(d.working.cols, image.cols + 2 * origin);
    EXPECT_EQ(d.working.rows, image.rows + 2 * origin);
    EXPECT_EQ(d.working.at<uint8_t>(origin + 40, origin), image.at<uint8_t>(40, 0));
    EXPECT_EQ(d.working.at<uint8_t>(origin + 40, 0), 255);
    const bool fromStop = d.detection == Pdf417Detector::FROM_STOP;
    for (size_t k = 0; k < d.lines.size(); ++k) {
        const std::vector<cv::Point>& expected = s.lines[fromStop ? d.lines.size() - 1 - k : k];
        EXPECT_NEAR(d.lines[k].front().x - origin, expected.front().x, 2) << "line " << k;
        EXPECT_NEAR(d.lines[k].back().x - origin, expected.back().x, 2) << "line " << k;
    }

    const cv::Mat away = onCanvas(s.image, cv::Size(s.image.cols + 80, s.image.rows + 40), 40, 20);
    d = detect(detector, away);
    ASSERT_NE(d.detection, 0);
    EXPECT_EQ(detector.workingOrigin_, 0);
    EXPECT_EQ(d.working.data, away.data);
}

TEST(Pdf417DetectorTest, RetriesFromTheOtherPatternWhenTheRowIndicatorsFail) {
    // The left row indicator made unreadable (its first bar kept, so the start
    // pattern's inner edge still traces): from the start the search ends
    // incomplete, from the stop it succeeds.
    const Pdf417Drawing& s = drawing4();
    const int left = 30, top = 40, m = 3, q = 4;
    cv::Mat image = onCanvas(s.image, cv::Size(480, 320), left, top);
    const cv::Rect indicator(left + (q + 17 + 2) * m, top + q * m, 15 * m, s.modules.rows * m);
    image(indicator).setTo(cv::Scalar::all(255));

    Pdf417Detector detector(30, PixelConverterPtr());
    PatternHits hits;
    int status = -1;
    ScanLineGrabber::findPatterns(detector.finder_, image, 30, hits, status);
    ASSERT_EQ(status, STATUS_SUCCESS);
    ASSERT_FALSE(hits.starts.empty());
    ASSERT_FALSE(hits.stops.empty());
    hits.selectFirstStart();
    Pdf417DecoderState state;
    ColumnLines lines;
    detector.findColumnLines(image, hits, state, lines, status);
    EXPECT_EQ(status, ERROR_STATUS_INCOMPLETE_BARCODE);

    Detected d = detect(detector, image);
    EXPECT_EQ(d.detection, Pdf417Detector::FROM_STOP);
    EXPECT_EQ(d.status, STATUS_SUCCESS);
    EXPECT_EQ(d.lines.size(), 9u);
}

TEST(Pdf417DetectorTest, LinesOfASymbolFoundAtHalfScaleMapBackTwice) {
    // An image whose shorter side is above 720 pixels is searched at half
    // scale first; with 8-pixel modules the patterns are found there.
    const Pdf417Drawing big = test::drawPdf417(kPayload, {"--cols=3", "--secure=2"}, 8, 4);
    ASSERT_FALSE(big.image.empty());
    const cv::Mat image = onCanvas(big.image, cv::Size(big.image.cols + 100, 760), 50, 100);
    cv::Mat debug;
    cv::cvtColor(image, debug, cv::COLOR_GRAY2BGR);
    Pdf417Detector detector(30, PixelConverterPtr());
    Detected d = detect(detector, image, &debug);
    ASSERT_NE(d.detection, 0);
    EXPECT_EQ(d.scaleBack, 2.0f);
    EXPECT_EQ(d.working.cols, (image.cols + 1) / 2);
    EXPECT_EQ(d.working.rows, image.rows / 2);
    EXPECT_NEAR(detector.moduleSize_, 8.0f, 0.8f);
    ASSERT_FALSE(d.lines.empty());
    // Half-size coordinates, marks at twice them on the input image.
    const cv::Point first = d.lines.front().front();
    EXPECT_NEAR(first.y * 2, 100 + 4 * 8, 4);
    const cv::Point mark(static_cast<int>(std::lrintf(first.x * 2.0f)), static_cast<int>(std::lrintf(first.y * 2.0f)));
    EXPECT_EQ(debug.at<cv::Vec3b>(mark.y, mark.x + 2), cv::Vec3b(255, 255, 0));
    const cv::Point last = d.lines.front().back();
    const cv::Point lastMark(static_cast<int>(std::lrintf(last.x * 2.0f)), static_cast<int>(std::lrintf(last.y * 2.0f)));
    EXPECT_EQ(debug.at<cv::Vec3b>(lastMark.y, lastMark.x + 2), cv::Vec3b(0, 255, 255));
}

TEST(Pdf417DetectorTest, FirstLinesMustLieInTheScanRegion) {
    const cv::Mat image = onCanvas(drawing4().image, cv::Size(640, 320), 10, 40);
    Pdf417Detector detector(30, PixelConverterPtr());
    ASSERT_NE(detect(detector, image).detection, 0);
    // The symbol spans x = 10 .. 300 of 640; the region begins at x = 160.
    const float region[4] = {0.25f, 0.0f, 0.5f, 1.0f};
    detector.scanRegion_[0] = region[0];
    detector.scanRegion_[1] = region[1];
    detector.scanRegion_[2] = region[2];
    detector.scanRegion_[3] = region[3];
    Detected d = detect(detector, image);
    EXPECT_EQ(d.detection, 0);
    EXPECT_EQ(d.status, ERROR_STATUS_FAIL);

    // setScanRegion clamps and gives the finder the same region.
    const float wild[4] = {-1.0f, 0.5f, 3.0f, 0.8f};
    detector.setScanRegion(wild);
    EXPECT_EQ(detector.scanRegion_[0], 0.0f);
    EXPECT_EQ(detector.scanRegion_[2], 1.0f);
    EXPECT_FLOAT_EQ(detector.scanRegion_[3], 0.5f);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(detector.finder_.scanRegion_[i], detector.scanRegion_[i]);
}

// A covered boundary becomes a one-point placeholder and the search goes on
// one codeword further; the covered column does not throw the codeword width
// off for the columns after it.
TEST(Pdf417DetectorTest, ACoveredBoundaryBecomesAPlaceholder) {
    const Pdf417Drawing s = test::drawPdf417(kPayload, {"--cols=6", "--secure=4"}, 3, 4);
    ASSERT_EQ(s.dataColumns, 6);
    const int left = 30, top = 40, m = 3, q = 4;
    for (const int column : {2, 3}) {
        cv::Mat image = onCanvas(s.image, cv::Size(s.image.cols + 2 * left, 320), left, top);
        // Glare over data column `column` and the first bar of the next one.
        const int x = left + (q + 34 + 17 * column) * m;
        image(cv::Rect(x - 1, top, 17 * m + 2, s.image.rows)).setTo(cv::Scalar::all(255));
        Pdf417Detector detector(30, PixelConverterPtr());
        Detected d = detect(detector, image);
        ASSERT_NE(d.detection, 0) << column;
        EXPECT_EQ(d.lines.size(), static_cast<size_t>(s.dataColumns + 5)) << column;
        EXPECT_GE(placeholders(d.lines), 1u) << column;
        EXPECT_NE(d.lines.back().size(), 1u) << column;
        // Every traced line still lies on a boundary of the drawing.
        const bool fromStop = d.detection == Pdf417Detector::FROM_STOP;
        for (size_t k = 0; k < d.lines.size(); ++k) {
            if (d.lines[k].size() == 1) continue;
            const std::vector<cv::Point>& expected = s.lines[fromStop ? d.lines.size() - 1 - k : k];
            EXPECT_NEAR(d.lines[k].front().x, expected.front().x + left, 2) << column << " line " << k;
        }
    }
}

// A stain over the middle rows of three data columns hides two boundaries
// in a row at every height the cross rows try, so the search places
// placeholders until it has used up its cross row; the same row, lengthened,
// reaches the boundaries beyond the stain, which trace as before.
TEST(Pdf417DetectorTest, AStainWiderThanTheCrossRowLeavesTheLaterColumns) {
    const Pdf417Drawing s = test::drawPdf417(kPayload + kPayload, {"--cols=8", "--secure=5"}, 3, 4);
    ASSERT_EQ(s.dataColumns, 8);
    const int left = 30, top = 40, m = 3, q = 4;
    for (const uint8_t value : {0, 255}) {
        cv::Mat image = onCanvas(s.image, cv::Size(s.image.cols + 2 * left, s.image.rows + 2 * top), left, top);
        // From inside data column 2 to inside data column 5, rows 30 % to 70 % of the height.
        const int x0 = left + (q + 34 + 17 * 2 + 4) * m, x1 = left + (q + 34 + 17 * 5 + 13) * m;
        const int y0 = top + q * m + s.modules.rows * m * 3 / 10, y1 = top + q * m + s.modules.rows * m * 7 / 10;
        image(cv::Rect(x0, y0, x1 - x0, y1 - y0)).setTo(cv::Scalar::all(value));
        Pdf417Detector detector(30, PixelConverterPtr());
        Detected d = detect(detector, image);
        ASSERT_NE(d.detection, 0) << int(value);
        ASSERT_EQ(d.lines.size(), static_cast<size_t>(s.dataColumns + 5)) << int(value);
        EXPECT_GE(placeholders(d.lines), 2u) << int(value);
        const bool fromStop = d.detection == Pdf417Detector::FROM_STOP;
        for (size_t k = 0; k < d.lines.size(); ++k) {
            if (d.lines[k].size() == 1) continue;
            const std::vector<cv::Point>& expected = s.lines[fromStop ? d.lines.size() - 1 - k : k];
            EXPECT_NEAR(d.lines[k].front().x, expected.front().x + left, 2) << int(value) << " line " << k;
        }
        // The lines beyond the stain are traced, the last one included.
        EXPECT_GT(d.lines[d.lines.size() - 2].size(), 1u) << int(value);
        EXPECT_GT(d.lines[d.lines.size() - 3].size(), 1u) << int(value);
    }
}

// The stop pattern's outer edge lies 18 modules beyond its inner edge, one
// module more than a codeword: with modules wider than the search reaches
// (9 px against ceil(1 % of 800) = 8), only the widened width finds it.
TEST(Pdf417DetectorTest, TheStopPatternsOuterEdgeIsSoughtOneModuleFurther) {
    const Pdf417Drawing s = test::drawPdf417("wide modules", {"--cols=1", "--secure=2"}, 9, 1);
    ASSERT_EQ(s.dataColumns, 1);
    const int left = 4, top = 20, m = 9, q = 1;
    ASSERT_EQ(s.image.cols + 2 * left, 800);
    const cv::Mat image = onCanvas(s.image, cv::Size(800, s.image.rows + 2 * top), left, top);
    Pdf417Detector detector(30, PixelConverterPtr());
    PatternHits hits;
    int status = -1;
    ScanLineGrabber::findPatterns(detector.finder_, image, 30, hits, status);
    ASSERT_EQ(status, STATUS_SUCCESS);
    ASSERT_FALSE(hits.stops.empty());
    hits.selectFirstStart();
    ASSERT_TRUE(hits.selected);
    Pdf417DecoderState state;
    ColumnLines lines;
    detector.findColumnLines(image, hits, state, lines, status);
    ASSERT_EQ(status, STATUS_SUCCESS);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(placeholders(lines), 0u);
    const int stopOuter = left + (q + s.modules.cols) * m - 1;
    EXPECT_NEAR(lines.back().front().x, stopOuter, 2);
    EXPECT_NEAR(lines.back().back().x, stopOuter, 2);
}

// A boundary found off the expected place corrects the codeword width by its
// offset plus half the offset rounded down: 3 samples late widen it by 4,
// 3 early narrow it by 5. Here data column 0 is made narrower or wider by a
// few pixel columns, so the boundary after it is found that far off; the next
// one is covered, and its placeholder lies one corrected width further on.
TEST(Pdf417DetectorTest, AnOffsetBoundaryCorrectsTheWidthByOneAndAHalfTimesItsOffset) {
    const Pdf417Drawing s = test::drawPdf417(kPayload, {"--cols=6", "--secure=4"}, 3, 4);
    ASSERT_EQ(s.dataColumns, 6);
    const int left = 30, top = 40, m = 3, q = 4;
    const int inside = left + (q + 34 + 8) * m;        // a pixel column in the middle of data column 0
    const int column2 = left + (q + 34 + 17 * 2) * m;  // where data column 2 begins
    // Lines found from the start pattern; the placeholder's distance from the
    // line before it, and that line's x.
    struct Found {
        int placeholderDistance = -1;
        int lineX = -1;
    };
    auto find = [&](int shift) {
        cv::Mat image = onCanvas(s.image, cv::Size(s.image.cols + 2 * left, 320), left, top);
        const cv::Mat original = image.clone();
        // Pixel columns taken out of (or repeated in) data column 0; the rest moves with it.
        const int from = inside + std::max(shift, 0), to = inside + std::max(-shift, 0);
        original.colRange(to, image.cols - std::max(shift, 0))
            .copyTo(image.colRange(from, image.cols + std::min(shift, 0)));
        if (shift < 0) image.colRange(image.cols + shift, image.cols).setTo(cv::Scalar::all(255));
        // Glare over data column 2 and the first bar of the next one.
        image(cv::Rect(column2 + shift - 1, top, 17 * m + 2, s.image.rows)).setTo(cv::Scalar::all(255));

        Pdf417Detector detector(30, PixelConverterPtr());
        PatternHits hits;
        int status = -1;
        ScanLineGrabber::findPatterns(detector.finder_, image, 30, hits, status);
        Found found;
        EXPECT_EQ(status, STATUS_SUCCESS);
        hits.selectFirstStart();
        if (!hits.selected) return found;
        Pdf417DecoderState state;
        ColumnLines lines;
        detector.findColumnLines(image, hits, state, lines, status);
        EXPECT_EQ(status, STATUS_SUCCESS);
        if (lines.size() < 5 || lines[3].size() < 2 || lines[4].size() != 1) {
            ADD_FAILURE() << "no placeholder after data column 1 (shift " << shift << ")";
            return found;
        }
        const cv::Point placeholder = lines[4][0];
        for (const cv::Point& p : lines[3]) {
            if (p.y == placeholder.y) found = {placeholder.x - p.x, p.x};
        }
        return found;
    };

    const Found plain = find(0);
    ASSERT_GT(plain.placeholderDistance, 40);
    struct Case {
        int shift;      // pixel columns added to data column 0
        int widthShift; // what the width gains
    };
    for (const Case& c : {Case{-3, -5}, Case{-1, -2}, Case{1, 1}, Case{3, 4}}) {
        const Found f = find(c.shift);
        EXPECT_EQ(f.lineX, plain.lineX + c.shift) << c.shift;
        EXPECT_EQ(f.placeholderDistance, plain.placeholderDistance + c.widthShift) << c.shift;
    }
}

// A glare over a boundary, and a pen stroke a few rows long inside the
// codeword after it: the stroke's edge is the longest trace near the covered
// boundary, but far from it and short, so it is no boundary. Taken, it would
// shift the codeword width by its offset and every later line with it.
TEST(Pdf417DetectorTest, AShortEdgeBesideACoveredBoundaryIsNoBoundary) {
    const Pdf417Drawing s = test::drawPdf417(kPayload, {"--cols=6", "--secure=4"}, 3, 4);
    ASSERT_EQ(s.dataColumns, 6);
    const int left = 30, top = 40, m = 3, q = 4;
    // Wide enough that the search reaches 10 px (ceil(1 % of 1000)) from the expected place.
    cv::Mat image = onCanvas(s.image, cv::Size(1000, s.image.rows + 2 * top), left, top);
    const int boundary = left + (q + 34 + 17 * 3) * m; // the start of data column 3
    image(cv::Rect(boundary - 4, top, 4 * m + 4, s.image.rows)).setTo(cv::Scalar::all(255));
    const int strokeTop = top + q * m + s.modules.rows * m / 2 - 20;
    image(cv::Rect(boundary + 3 * m, strokeTop, 2, 40)).setTo(cv::Scalar::all(0));

    Pdf417Detector detector(30, PixelConverterPtr());
    Detected d = detect(detector, image);
    ASSERT_NE(d.detection, 0);
    ASSERT_EQ(d.lines.size(), static_cast<size_t>(s.dataColumns + 5));
    EXPECT_EQ(placeholders(d.lines), 1u);
    const bool fromStop = d.detection == Pdf417Detector::FROM_STOP;
    for (size_t k = 0; k < d.lines.size(); ++k) {
        if (d.lines[k].size() == 1) continue;
        const std::vector<cv::Point>& expected = s.lines[fromStop ? d.lines.size() - 1 - k : k];
        EXPECT_NEAR(d.lines[k].front().x, expected.front().x + left, 2) << "line " << k;
        EXPECT_NEAR(d.lines[k].back().x, expected.back().x + left, 2) << "line " << k;
    }
}

// Print a few modules above and below the symbol: the line extension reaches
// it across the quiet zone, and the lines are cut back to the symbol.
TEST(Pdf417DetectorTest, LinesStopAtTheSymbolNotAtPrintNearIt) {
    const Pdf417Drawing& s = drawing4();
    const int left = 30, top = 60, m = 3, q = 4;
    cv::Mat image = onCanvas(s.image, cv::Size(480, 360), left, top);
    const int symbolTop = top + q * m, symbolBottom = top + (q + s.modules.rows) * m - 1;
    cv::putText(image, "11 1111 1111 1111 111 1", cv::Point(left + 10, symbolTop - 3 * m), cv::FONT_HERSHEY_SIMPLEX,
                0.9, cv::Scalar::all(0), 2);
    cv::putText(image, "1111 11 111 1111 11 11", cv::Point(left + 10, symbolBottom + 3 * m + 22),
                cv::FONT_HERSHEY_SIMPLEX, 0.9, cv::Scalar::all(0), 2);
    Pdf417Detector detector(30, PixelConverterPtr());
    Detected d = detect(detector, image);
    ASSERT_NE(d.detection, 0);
    ASSERT_EQ(d.lines.size(), 9u);
    for (size_t k = 0; k < d.lines.size(); ++k) {
        EXPECT_NEAR(d.lines[k].front().y, symbolTop, 3) << "line " << k;
        EXPECT_NEAR(d.lines[k].back().y, symbolBottom, 3) << "line " << k;
    }
}

TEST(Pdf417DetectorTest, RefineCodewordWidthMeasuresThePatternAcrossItsEdge) {
    const Pdf417Drawing& s = drawing4();
    const int left = 30, top = 40, m = 3, q = 4;
    const cv::Mat image = onCanvas(s.image, cv::Size(480, 320), left, top);
    Pdf417Detector detector(30, PixelConverterPtr());
    PatternHits hits;
    int status = -1;
    ScanLineGrabber::findPatterns(detector.finder_, image, 30, hits, status);
    ASSERT_EQ(status, STATUS_SUCCESS);
    hits.selectFirstStart();
    ASSERT_TRUE(hits.selected);

    const int x = left + q * m;
    PatternHits found;
    detector.refineCodewordWidth(image, hits, cv::Point(x, top + q * m), cv::Point(x, top + (q + 30) * m), found,
                                 status);
    EXPECT_EQ(status, STATUS_SUCCESS);
    ASSERT_TRUE(found.selected);
    EXPECT_TRUE(found.selected->isStart);
    EXPECT_EQ(found.starts.size(), 1u);
    EXPECT_NEAR(found.selected->length, 17 * m, 1.5);

    // Across a blank part of the image: no pattern on any of the three rows.
    PatternHits none;
    detector.refineCodewordWidth(image, hits, cv::Point(420, 20), cv::Point(420, 300), none, status);
    EXPECT_EQ(status, ERROR_STATUS_PDF417_NOT_PRESENT);
    EXPECT_FALSE(none.selected);
    EXPECT_TRUE(none.starts.empty());
    EXPECT_TRUE(none.stops.empty());
}

// A steep edge: the left edge of a dark bar on white, traced across rows.
class ExtendColumnLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        params.traceAcrossRows = 1;
        params.reverseOrder = 0;
        params.searchRadius = 1;
        params.moduleSize = 25.0f / 17.0f;
        params.step = 4;
    }

    static cv::Mat bar(int rows, int fromY, int toY) {
        cv::Mat image(rows, 120, CV_8UC1, cv::Scalar::all(255));
        image(cv::Range(fromY, toY), cv::Range(50, 70)).setTo(cv::Scalar::all(0));
        return image;
    }

    static std::vector<cv::Point> vertical(int x, int from, int to) {
        std::vector<cv::Point> line;
        for (int y = from; y <= to; ++y) line.emplace_back(x, y);
        return line;
    }

    Pdf417Detector detector{30, PixelConverterPtr()};
    EdgeTraceParams params;
};

TEST_F(ExtendColumnLineTest, BridgesAGapBeyondAnEnd) {
    // The bar's edge has a gap of 5 rows (100 to 104) above the traced line.
    cv::Mat image = bar(200, 20, 180);
    image(cv::Range(100, 105), cv::Range(40, 80)).setTo(cv::Scalar::all(255));
    cv::Point first, last;
    std::vector<cv::Point> line;
    int status = -1;
    LineEdgeSampler sampler(0, PixelConverterPtr());
    sampler.traceEdge(image, cv::Point(50, 150), params, first, last, line, status, 0, nullptr);
    ASSERT_GE(line.front().y, 105);

    // Codeword width 25: m = 3, k = 1; tries 4 and then 7 pixels beyond the end.
    detector.extendColumnLine(image, params, line, 0, 25.0f);
    EXPECT_LE(line.front().y, 22);
    EXPECT_GE(line.back().y, 178);
    // One point per row across the joint, no row twice.
    for (size_t i = 1; i < line.size(); ++i) {
        ASSERT_EQ(line[i].y, line[i - 1].y + 1) << i;
        ASSERT_NEAR(line[i].x, 50, 1) << i;
    }
}

TEST_F(ExtendColumnLineTest, KeepsEndsItCannotJoin) {
    // A line near the image's top border: the start beyond that end lies
    // outside the image and is not traced.
    const cv::Mat image = bar(200, 0, 180);
    std::vector<cv::Point> line = vertical(50, 2, 150);
    detector.extendColumnLine(image, params, line, 0, 25.0f);
    EXPECT_EQ(line.front(), cv::Point(50, 2));
    EXPECT_GE(line.back().y, 178);

    // An edge that ends for good: nothing to join at the bottom.
    std::vector<cv::Point> whole = vertical(50, 2, 179);
    const std::vector<cv::Point> copy = whole;
    detector.extendColumnLine(image, params, whole, 0, 25.0f);
    EXPECT_EQ(whole, copy);

    // A short line (4 points, m = 3) is extended from its very end points.
    std::vector<cv::Point> four = vertical(50, 100, 103);
    detector.extendColumnLine(image, params, four, 0, 25.0f);
    EXPECT_GT(four.size(), 100u);

    // Empty lines and images: nothing happens.
    std::vector<cv::Point> empty;
    detector.extendColumnLine(image, params, empty, 0, 25.0f);
    EXPECT_TRUE(empty.empty());
    std::vector<cv::Point> one = vertical(50, 60, 60);
    detector.extendColumnLine(cv::Mat(), params, one, 0, 25.0f);
    EXPECT_EQ(one.size(), 1u);
}

TEST_F(ExtendColumnLineTest, ADashedEdgeEndsAfterABoundedNumberOfRounds) {
    // Dashes of 4 rows with gaps of 3 over a tall image: every round bridges
    // one gap, and the rounds are bounded by the image diagonal.
    cv::Mat image(3000, 120, CV_8UC1, cv::Scalar::all(255));
    for (int y = 2; y + 4 < image.rows; y += 7) image(cv::Range(y, y + 4), cv::Range(50, 70)).setTo(cv::Scalar(0));
    std::vector<cv::Point> line = vertical(50, 1500, 1503);
    detector.extendColumnLine(image, params, line, 0, 25.0f);
    EXPECT_GT(line.size(), 4u);
    EXPECT_LE(line.size(), 3000u);
}

// Symbols touching or crossing the image border, turned and mirrored: each
// is found, with every point of its lines inside the image (the sanitizer
// build checks the reads). Cut 28 px into the symbol on the left (the start
// pattern and part of the row indicator gone), the lines begin at the stop
// pattern and end at the first data column: c + 3 lines.
TEST(Pdf417DetectorTest, SymbolsTouchingTheBorderAreSearchedSafely) {
    const Pdf417Drawing& s = drawing4();
    struct Case {
        cv::Point offset;
        size_t lines;
    };
    const Case cases[] = {{cv::Point(-3, 30), 9}, {cv::Point(0, 0), 9}, {cv::Point(-40, -10), 7}};
    for (const Case& c : cases) {
        for (int flip = -1; flip <= 1; ++flip) {
            cv::Mat image(s.image.rows + 10, s.image.cols + 10, CV_8UC1, cv::Scalar::all(255));
            const cv::Rect target = cv::Rect(c.offset, s.image.size()) & cv::Rect(cv::Point(0, 0), image.size());
            s.image(cv::Rect(target.tl() - c.offset, target.size())).copyTo(image(target));
            cv::flip(image, image, flip);
            Pdf417Detector detector(30, PixelConverterPtr());
            Detected d = detect(detector, image);
            const std::string name = "offset " + std::to_string(c.offset.x) + "," + std::to_string(c.offset.y) +
                                     " flip " + std::to_string(flip);
            ASSERT_NE(d.detection, 0) << name;
            EXPECT_EQ(d.status, STATUS_SUCCESS) << name;
            EXPECT_EQ(d.lines.size(), c.lines) << name;
            for (const std::vector<cv::Point>& line : d.lines) {
                for (const cv::Point& p : line) {
                    ASSERT_TRUE(p.x >= 0 && p.y >= 0 && p.x < d.working.cols && p.y < d.working.rows) << name;
                }
            }
        }
    }
}

} // namespace
} // namespace scandor
