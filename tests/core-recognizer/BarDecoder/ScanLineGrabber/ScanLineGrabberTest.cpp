#include <cfloat>
#include <cmath>
#include <set>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "core-recognizer/BarDecoder/Patterns/Code128StartStopFinder.h"
#include "core-recognizer/BarDecoder/Patterns/Code39StartStopFinder.h"
#include "core-recognizer/BarDecoder/Patterns/Pdf417StartStopFinder.h"
#include "core-recognizer/BarDecoder/ScanLineGrabber/ScanLineGrabber.h"
#include "core-utils/CoreUtils/ErrorStatus.h"
#include "support/LogCapture.h"
#include "support/Symbols.h"

namespace scandor {
namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<std::pair<bool, int>> layout(int rows, int cols, uint8_t spacing) {
    ScanLineGrabber grabber(cv::Mat(rows, cols, CV_8UC1, cv::Scalar(255)), spacing);
    std::vector<ScanLine> lines;
    grabber.layScanLines(lines);
    std::vector<std::pair<bool, int>> out;
    for (const ScanLine& line : lines) {
        EXPECT_EQ(line.scale, 1.0f);
        EXPECT_EQ(line.offset, 0.0f);
        EXPECT_TRUE(line.useScanRegion);
        EXPECT_EQ(line.length(), line.horizontal ? cols : rows);
        out.emplace_back(line.horizontal, line.fixed);
    }
    return out;
}

TEST(ScanLineGrabber, LaysThe480x640ExampleGrid) {
    const auto lines = layout(480, 640, 30);
    ASSERT_EQ(lines.size(), 36u);
    const std::vector<std::pair<bool, int>> head = {{true, 239}, {false, 319}, {true, 269},
                                                    {false, 348}, {true, 209}, {false, 290}};
    const std::vector<std::pair<bool, int>> first6(lines.begin(), lines.begin() + 6);
    EXPECT_EQ(first6, head);
    const std::vector<std::pair<bool, int>> tail = {{false, 552}, {false, 86},  {false, 581},
                                                    {false, 57},  {false, 610}, {false, 28}};
    const std::vector<std::pair<bool, int>> last6(lines.end() - 6, lines.end());
    EXPECT_EQ(last6, tail);
    std::set<int> rows, columns;
    for (const auto& line : lines) (line.first ? rows : columns).insert(line.second);
    std::set<int> expectedRows;
    for (int k = 1; k <= 15; ++k) expectedRows.insert(30 * k - 1);
    EXPECT_EQ(rows, expectedRows);
    const std::set<int> expectedColumns = {28,  57,  86,  115, 144, 174, 203, 232, 261, 290, 319,
                                           348, 377, 406, 435, 464, 494, 523, 552, 581, 610};
    EXPECT_EQ(columns, expectedColumns);
    // Rows and columns alternate while both last: line 28 is the last row.
    EXPECT_TRUE(lines[28].first);
    for (size_t i = 29; i < lines.size(); ++i) EXPECT_FALSE(lines[i].first);
}

TEST(ScanLineGrabber, SmallImagesGetOnlyTheCentreLines) {
    const struct {
        int rows, cols;
        std::vector<std::pair<bool, int>> lines;
    } cases[] = {
        {70, 74, {{true, 34}, {false, 36}}},
        {3, 3, {{true, 1}, {false, 1}}},
        {44, 20, {{true, 21}, {false, 9}}},
        {75, 75, {{true, 37}, {false, 37}, {true, 55}, {false, 55}, {true, 18}, {false, 18}}},
    };
    for (const auto& c : cases) EXPECT_EQ(layout(c.rows, c.cols, 30), c.lines) << c.rows << "x" << c.cols;
    // Spacing 1: every line index stays in the image.
    for (const auto& line : layout(7, 5, 1)) {
        EXPECT_GE(line.second, 0);
        EXPECT_LT(line.second, line.first ? 7 : 5);
    }
}

TEST(ScanLineGrabber, ScalePlanAndProbeDistance) {
    using Plan = std::vector<std::pair<float, int>>;
    auto plan = [](int rows, int cols, bool autoScale) {
        Plan out;
        for (const auto& step : ScanLineGrabber::scalePlan(cv::Mat(rows, cols, CV_8UC1), autoScale)) {
            out.emplace_back(step.scale, step.filterFlag);
        }
        return out;
    };
    EXPECT_EQ(plan(480, 640, true), (Plan{{1.0f, 1}, {1.0f, 0}, {2.0f, 1}}));
    EXPECT_EQ(plan(720, 1280, true), (Plan{{1.0f, 1}, {1.0f, 0}, {2.0f, 1}}));
    EXPECT_EQ(plan(1080, 1920, true), (Plan{{0.5f, 0}, {1.0f, 0}, {0.25f, 0}}));
    EXPECT_EQ(plan(2000, 3000, true), (Plan{{0.5f, 0}, {1.0f, 0}, {0.25f, 0}}));
    EXPECT_EQ(plan(2001, 3000, true), (Plan{{0.25f, 0}, {0.5f, 0}, {1.0f, 0}}));
    EXPECT_EQ(plan(480, 640, false), (Plan{{1.0f, 0}, {1.0f, 1}}));
    EXPECT_EQ(plan(721, 800, false), (Plan{{1.0f, 0}}));

    const int distances[][2] = {{30, 5}, {255, 5}, {12, 2}, {13, 3}, {10, 2}, {5, 1}, {1, 1}, {0, 1}};
    for (const auto& d : distances) {
        EXPECT_EQ(ScanLineGrabber(cv::Mat(), static_cast<uint8_t>(d[0])).probeDistance(), d[1]) << d[0];
    }
}

TEST(ScanLineGrabber, PatternAngle) {
    const struct {
        float ax, ay, bx, by, offset;
        bool horizontal;
        float degrees;
    } cases[] = {
        {10, 0, 10, 5, 0, true, 90},  {0, 0, 5, 5, 0, true, 45},     {5, 5, 0, 0, 0, true, 45},
        {0, 0, 15, 5, 10, true, 45},  {0, 0, 5, 15, 10, false, 45},  {0, 10, 0, 15, 5, false, 0},
        {3, 0, 13, 0, 10, true, 90},  {0, 0, 10, 10 * std::sqrt(3.0f), 0, true, 60},
        {4, 8, 4, 8, 0, true, 90},    {4, 8, 4, 8, 0, false, 0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(patternAngle(c.ax, c.ay, c.bx, c.by, c.offset, c.horizontal), c.degrees, 1e-4)
            << c.ax << "," << c.ay << " " << c.bx << "," << c.by << " off " << c.offset;
    }
}

TEST(ScanLineGrabber, ImagesUnderThreePixelsAreRefused) {
    Pdf417StartStopFinder finder;
    test::LogCapture log;
    for (const cv::Mat& image : {cv::Mat(2, 100, CV_8UC1, cv::Scalar(255)), cv::Mat(100, 2, CV_8UC1), cv::Mat()}) {
        PatternHits result(1, 7.0f);
        result.barCorrection = 0.5f;
        int status = 0;
        ScanLineGrabber::findPatterns(finder, image, 30, result, status);
        EXPECT_EQ(status, ERROR_STATUS_INVALID_IMAGE_FORMAT);
        EXPECT_EQ(result.scale, 7.0f);
        EXPECT_EQ(result.barCorrection, 0.5f);
    }
    const auto entries = log.entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].tag, "ScanLineGrabber.cpp:44");
    EXPECT_EQ(entries[0].message, "ScanLine must be a vector with at least three elements");
}

TEST(ScanLineGrabber, EmptyFrameFailsWithTheFirstStepsEmptyRecord) {
    Pdf417StartStopFinder finder;
    finder.autoScale_ = true;
    finder.startBarCorrections_.assign(5, 1.0f);
    PatternHits result;
    int status = 0;
    ScanLineGrabber::findPatterns(finder, cv::Mat(480, 640, CV_8UC1, cv::Scalar(200)), 30, result, status);
    EXPECT_EQ(status, ERROR_STATUS_FAIL);
    EXPECT_EQ(result.scale, 1.0f);
    EXPECT_EQ(result.edgeFilter, 1);
    EXPECT_FALSE(result.selected);
    EXPECT_EQ(result.selectedStartIndex, -1);
    EXPECT_EQ(result.barCorrection, 0.0f);
    EXPECT_TRUE(finder.startBarCorrections_.empty()); // emptied at every step
    EXPECT_EQ(finder.pixelRegion_[2], 640);
    EXPECT_EQ(finder.pixelRegion_[3], 480);
}

// A symbol drawn by zint, rotated and blurred on a canvas, with where its
// outer edges and directions lie.
struct Placed {
    cv::Mat image;
    cv::Point2f startEdge; // on the outer edge of the start side, half way down
    cv::Point2f stopEdge;
    cv::Point2f reading;   // the symbol's reading direction
    cv::Point2f down;      // its top-to-bottom direction
    float height = 0;      // bar height in pixels
};

Placed place(int zintType, const std::string& data, const std::vector<std::string>& args, double module,
             double degrees, cv::Size canvas, double blurSigma) {
    const int quiet = 10;
    Placed p;
    const cv::Mat symbol = test::drawSymbol(zintType, data, args, module, quiet);
    if (symbol.empty()) return p;
    p.image = test::blur(test::placeOnCanvas(symbol, canvas, degrees), blurSigma);
    const float a = static_cast<float>(degrees * kPi / 180.0);
    const cv::Point2f centre((symbol.cols - 1) / 2.0f, (symbol.rows - 1) / 2.0f);
    const cv::Point2f canvasCentre(canvas.width / 2.0f, canvas.height / 2.0f);
    auto map = [&](cv::Point2f q) {
        const cv::Point2f v = q - centre;
        return cv::Point2f(std::cos(a) * v.x + std::sin(a) * v.y, -std::sin(a) * v.x + std::cos(a) * v.y) +
               canvasCentre;
    };
    const float margin = static_cast<float>(quiet * module);
    p.startEdge = map({margin - 0.5f, centre.y});
    p.stopEdge = map({symbol.cols - margin - 0.5f, centre.y});
    p.reading = cv::Point2f(std::cos(a), -std::sin(a));
    p.down = cv::Point2f(std::sin(a), std::cos(a));
    p.height = static_cast<float>(symbol.rows - 2 * margin);
    return p;
}

float dot(cv::Point2f a, cv::Point2f b) {
    return a.x * b.x + a.y * b.y;
}

// The bars' angle to the x axis, 0 to 90 degrees.
float barAngle(cv::Point2f down) {
    return static_cast<float>(std::atan2(std::fabs(down.y), std::fabs(down.x)) * 180.0 / kPi);
}

struct SymbolKind {
    const char* name;
    int zintType;
    std::string data;
    std::vector<std::string> args;
    StartStopFinderPtr (*makeFinder)();
};

const SymbolKind kKinds[] = {
    {"PDF417", test::ZINT_PDF417, "Scandor 417", {"--cols=2"},
     [] { return StartStopFinderPtr(new Pdf417StartStopFinder()); }},
    {"Code 128", test::ZINT_CODE128, "SC-128", {}, [] { return StartStopFinderPtr(new Code128StartStopFinder()); }},
    {"Code 39", test::ZINT_CODE39, "S39", {}, [] { return StartStopFinderPtr(new Code39StartStopFinder()); }},
};

// Checks one confirmed pattern against where the symbol was drawn.
void expectPatternAt(const FoundPattern& p, float scale, const Placed& placed, float module, const char* what) {
    const bool horizontal = p.y1 == p.y2;
    const cv::Point2f outer = p.isStart ? cv::Point2f(p.x1, p.y1) / scale : cv::Point2f(p.x2, p.y2) / scale;
    const cv::Point2f expected = p.isStart ? placed.startEdge : placed.stopEdge;
    EXPECT_LT(std::fabs(dot(outer - expected, placed.reading)), 1.5f * module + 1.0f) << what;
    EXPECT_LT(std::fabs(dot(outer - expected, placed.down)), placed.height / 2 + 2.0f) << what;
    const float along = horizontal ? placed.reading.x : placed.reading.y;
    EXPECT_EQ(p.reversed, along < 0) << what;
    EXPECT_NEAR(p.angle, barAngle(placed.down), 2.0f) << what;
}

TEST(ScanLineGrabber, FindsAndConfirmsPatternsOfDrawnSymbols) {
    const cv::Size canvas(800, 600);
    for (const SymbolKind& kind : kKinds) {
        for (double module : {1.5, 2.5, 3.0, 4.0}) {
            for (double degrees : {0.0, 10.0, -10.0, 30.0, -30.0, 90.0, 180.0}) {
                const Placed placed =
                    place(kind.zintType, kind.data, kind.args, module, degrees, canvas, 0.35 * module);
                ASSERT_FALSE(placed.image.empty());
                const std::string what = std::string(kind.name) + " module " + std::to_string(module) + " at " +
                                         std::to_string(static_cast<int>(degrees));
                StartStopFinderPtr finder = kind.makeFinder();
                finder->autoScale_ = true;
                PatternHits hits;
                int status = -1;
                ScanLineGrabber::findPatterns(*finder, placed.image, 30, hits, status);
                ASSERT_EQ(status, STATUS_SUCCESS) << what;
                ASSERT_FALSE(hits.starts.empty()) << what;
                ASSERT_FALSE(hits.stops.empty()) << what;
                ASSERT_TRUE(hits.selected) << what;
                const float m = static_cast<float>(module);
                expectPatternAt(hits.starts[0], hits.scale, placed, m, (what + " start").c_str());
                expectPatternAt(hits.stops[0], hits.scale, placed, m, (what + " stop").c_str());

                // The best scale: the one whose module is nearest 3 pixels. Along a
                // scan line modules look wider by 1 / cos of the line's tilt.
                const FoundPattern& s = *hits.selected;
                const float cosine = std::fabs(s.y1 == s.y2 ? placed.reading.x : placed.reading.y);
                const float along = m / cosine;
                EXPECT_EQ(hits.scale, along > 2.1f ? 1.0f : 2.0f) << what << " along " << along;
                EXPECT_NEAR(finder->moduleSize(hits), along * hits.scale, 0.12f * along * hits.scale) << what;
                // Scale 2 is only the third step (short filter); an upright symbol
                // with wide enough modules ends the plan at the first (short filter).
                if (hits.scale == 2.0f || (degrees == 0.0 && module >= 2.5)) {
                    EXPECT_EQ(hits.edgeFilter, 1) << what;
                }
                if (module == 3.0 && degrees == 30.0) {
                    // A colour frame gives the same search (grey = (28 B + 151 G + 77 R) >> 8).
                    StartStopFinderPtr colourFinder = kind.makeFinder();
                    colourFinder->autoScale_ = true;
                    PatternHits colour;
                    ScanLineGrabber::findPatterns(*colourFinder, test::toBgra(placed.image), 30, colour, status);
                    EXPECT_EQ(status, STATUS_SUCCESS) << what;
                    ASSERT_EQ(colour.starts.size(), hits.starts.size()) << what;
                    EXPECT_EQ(colour.starts[0].x1, hits.starts[0].x1) << what;
                    EXPECT_EQ(colour.starts[0].angle, hits.starts[0].angle) << what;
                    EXPECT_EQ(colour.barCorrection, hits.barCorrection) << what;
                }
                EXPECT_LT(std::fabs(hits.barCorrection), 0.5f) << what;
                EXPECT_LT(std::fabs(hits.spaceCorrection), 0.5f) << what;
            }
        }
    }
}

// White image with full-height bars of the given pixel widths from x.
cv::Mat barsImage(cv::Size size, int x, const std::vector<int>& widths, int top = 0, int bottom = -1) {
    cv::Mat image(size, CV_8UC1, cv::Scalar(235));
    if (bottom < 0) bottom = size.height;
    bool bar = true;
    for (int w : widths) {
        if (bar) cv::rectangle(image, cv::Rect(x, top, w, bottom - top), cv::Scalar(25), cv::FILLED);
        x += w;
        bar = !bar;
    }
    return image;
}

std::vector<int> scaled(const std::vector<int>& modules, int module) {
    std::vector<int> px;
    for (int w : modules) px.push_back(w * module);
    return px;
}

// A PDF417 symbol without quiet zone, its outer bars running into the image
// border: a finder that reads the border as light finds its start and stop;
// one that does not finds neither (the outer bars have no outer edge on the
// line). The probes that confirm the stop need the line's last sample, which
// a crop never keeps: without it the stop's last bar comes out a pixel
// short, and so does the stop on the probe.
TEST(ScanLineGrabber, ABorderReadAsLightGivesPatternsWithoutQuietZoneTheirOuterEdges) {
    for (const double m : {2.0, 3.0}) {
        const cv::Mat symbol = test::drawSymbol(test::ZINT_PDF417, "No quiet zone at all 0123456789",
                                                {"--cols=4", "--secure=4"}, m, 0);
        ASSERT_FALSE(symbol.empty());
        cv::Mat image;
        cv::copyMakeBorder(symbol, image, 20, 20, 0, 0, cv::BORDER_CONSTANT, cv::Scalar::all(255));
        for (const bool light : {false, true}) {
            const std::string what = "module " + std::to_string(m) + (light ? ", light border" : "");
            Pdf417StartStopFinder finder;
            finder.autoScale_ = true;
            finder.lightBeyondBorder_ = light;
            PatternHits hits;
            int status = -1;
            ScanLineGrabber::findPatterns(finder, image, 30, hits, status);
            if (!light) {
                EXPECT_EQ(status, ERROR_STATUS_FAIL) << what;
                continue;
            }
            ASSERT_EQ(status, STATUS_SUCCESS) << what;
            ASSERT_FALSE(hits.starts.empty()) << what;
            ASSERT_FALSE(hits.stops.empty()) << what;
            const float s = hits.scale;
            EXPECT_NEAR(hits.starts[0].x1, -0.5f * s, 0.5f * s) << what;
            EXPECT_NEAR(hits.starts[0].length, 17 * m * s, s) << what;
            EXPECT_NEAR(hits.stops[0].x2, (image.cols - 0.5f) * s, 0.5f * s) << what;
            EXPECT_NEAR(hits.stops[0].length, 18 * m * s, s) << what;
        }
    }
}

// Printed to the edge of a dark card: the card reaches the image border and
// is dark there, but no bar starts at the border, so the light beyond it adds
// nothing, and the guard patterns' outer edges stay where the symbol is.
TEST(ScanLineGrabber, ADarkCardReachingTheBorderAddsNoEdge) {
    const cv::Mat symbol =
        test::drawSymbol(test::ZINT_PDF417, "On a dark card 0123456789", {"--cols=4", "--secure=3"}, 3.0, 0);
    ASSERT_FALSE(symbol.empty());
    const cv::Mat image = test::placeOnCanvas(symbol, cv::Size(640, 480), 0, cv::Point2f(-1, -1), 40);
    const float left = (640 - symbol.cols) / 2.0f, right = left + symbol.cols;
    for (const bool light : {false, true}) {
        Pdf417StartStopFinder finder;
        finder.autoScale_ = true;
        finder.lightBeyondBorder_ = light;
        PatternHits hits;
        int status = -1;
        ScanLineGrabber::findPatterns(finder, image, 30, hits, status);
        ASSERT_EQ(status, STATUS_SUCCESS) << light;
        ASSERT_FALSE(hits.starts.empty()) << light;
        ASSERT_FALSE(hits.stops.empty()) << light;
        EXPECT_NEAR(hits.starts[0].x1, left - 0.5f, 1.0f) << light;
        EXPECT_NEAR(hits.stops[0].x2, right - 0.5f, 1.0f) << light;
    }
}

// Confirmation probes are crops of a row: an end cut inside the symbol is no
// border and gains no edge. Cut inside a long bar, read as light, it would
// make the bar's last 7 modules the first bar of a stop pattern that the
// finder meets before the real one.
TEST(ScanLineGrabber, OnlyEndsAtTheBorderReadAsLight) {
    const int m = 3;
    const std::vector<int> stopModules = {7, 1, 1, 3, 1, 1, 1, 2, 1};
    std::vector<int> widths = {30 * m};
    for (size_t k = 1; k < stopModules.size(); ++k) widths.push_back(stopModules[k] * m);
    widths.push_back(40 * m);
    for (int w : scaled(stopModules, m)) widths.push_back(w);
    const cv::Mat image = barsImage(cv::Size(400, 40), 20, widths);
    const float realStop = 20 + (30 + 11 + 40) * m;
    ScanLine whole(image.row(20), true, 20);
    whole.useScanRegion = false;
    ScanLine cropped = whole;
    cropped.crop(20 + 23 * m, 400); // 7 modules before the end of the long bar
    ASSERT_FALSE(cropped.beginsAtBorder);
    Pdf417StartStopFinder finder;
    finder.lightBeyondBorder_ = true;
    for (const ScanLine* line : {&whole, &cropped}) {
        bool foundStart = false, foundStop = false;
        FoundPattern start, stop;
        int status = -1;
        ScanLineGrabber::grabAtScale(finder, *line, 1.0f, foundStart, start, foundStop, stop, 0, status);
        ASSERT_TRUE(foundStop) << (line == &whole ? "whole" : "cropped");
        EXPECT_NEAR(stop.x1 + line->offset, realStop, 1.0f) << (line == &whole ? "whole" : "cropped");
    }
}

TEST(ScanLineGrabber, UnconfirmedPatternsAreNotReported) {
    // The start and the first bar after it.
    const std::vector<int> start = scaled({8, 1, 1, 1, 1, 1, 1, 3, 2}, 3);
    // Only on rows 237..241: the centre row sees it, the probes 5 rows away do not.
    for (const auto& rows : {std::make_pair(237, 242), std::make_pair(220, 260)}) {
        Pdf417StartStopFinder finder;
        const cv::Mat image = barsImage({640, 480}, 200, start, rows.first, rows.second);
        PatternHits hits;
        int status = -1;
        ScanLineGrabber::findPatterns(finder, image, 30, hits, status);
        const bool tall = rows.second - rows.first > 10;
        EXPECT_EQ(status, tall ? STATUS_SUCCESS : ERROR_STATUS_FAIL);
        EXPECT_EQ(hits.starts.size(), tall ? 1u : 0u);
        if (tall) {
            EXPECT_NEAR(hits.starts[0].angle, 90.0f, 0.01f);
        }
    }
}

TEST(ScanLineGrabber, StartAndStopThatDisagreeAboutDirectionLeaveOne) {
    // A start read left to right and, on the same rows, a stop read right to left.
    // The start's bar and space corrections always cancel (4 bars, 4 spaces);
    // the stop's (5 bars, 4 spaces) go below zero when its bars are wider
    // and above zero when its spaces are.
    const std::vector<int> filler = scaled({2, 2, 2, 2, 2, 2, 2, 3}, 3);
    for (bool widerStopBars : {true, false}) {
        std::vector<int> widths = scaled({8, 1, 1, 1, 1, 1, 1, 3}, 3);
        widths.insert(widths.end(), filler.begin(), filler.end());
        std::vector<int> stop = scaled({1, 2, 1, 1, 1, 3, 1, 1, 7}, 3);
        for (size_t k = widerStopBars ? 0 : 1; k < stop.size(); k += 2) stop[k] += widerStopBars ? 1 : 2;
        widths.insert(widths.end(), stop.begin(), stop.end());
        const cv::Mat image = barsImage({640, 480}, 150, widths);

        Pdf417StartStopFinder finder;
        PatternHits hits;
        int status = -1;
        ScanLineGrabber::findPatterns(finder, image, 30, hits, status);
        ASSERT_EQ(status, STATUS_SUCCESS);
        // The pattern with the greater value goes.
        if (widerStopBars) {
            EXPECT_TRUE(hits.starts.empty());
            ASSERT_FALSE(hits.stops.empty());
            EXPECT_TRUE(hits.stops[0].reversed);
            EXPECT_EQ(hits.selectedStopIndex, 0);
        } else {
            EXPECT_TRUE(hits.stops.empty());
            ASSERT_FALSE(hits.starts.empty());
            EXPECT_EQ(hits.selectedStartIndex, 0);
        }
    }
}

TEST(ScanLineGrabber, ScanRegionRestrictsTheLinesButNotTheProbes) {
    // A Code 128 symbol across the middle: its start in the left half, its stop in the right.
    const cv::Mat image = test::placeOnCanvas(test::drawSymbol(test::ZINT_CODE128, "REGION-128", {}, 3.0, 10),
                                              {640, 480});
    const struct {
        float region[4];
        bool start, stop;
    } cases[] = {{{0, 0, 1, 1}, true, true}, {{0.5f, 0, 0.5f, 1}, false, true}, {{0, 0, 0.5f, 1}, true, false}};
    for (const auto& c : cases) {
        Code128StartStopFinder finder;
        finder.setScanRegion(c.region);
        PatternHits hits;
        int status = -1;
        ScanLineGrabber::findPatterns(finder, image, 30, hits, status);
        EXPECT_EQ(status, STATUS_SUCCESS);
        EXPECT_EQ(!hits.starts.empty(), c.start) << c.region[0];
        EXPECT_EQ(!hits.stops.empty(), c.stop) << c.region[0];
        EXPECT_EQ(finder.pixelRegion_[0], static_cast<int>(c.region[0] * 640));
    }
}

TEST(ScanLineGrabber, ProbesNearTheBorderStayInsideTheImage) {
    // Code 128 bars from the first to the last row, searched with spacing 1:
    // scan lines lie on row 0, whose only neighbour is row 1.
    const cv::Mat symbol = test::drawSymbol(test::ZINT_CODE128, "EDGE", {}, 2.0, 10);
    const cv::Mat strip = symbol.rowRange(20, 40).clone();
    for (const cv::Mat& image : {strip, cv::Mat(strip.t())}) {
        Code128StartStopFinder finder;
        PatternHits hits;
        int status = -1;
        ScanLineGrabber::findPatterns(finder, image, 1, hits, status);
        EXPECT_EQ(status, STATUS_SUCCESS);
        EXPECT_FALSE(hits.starts.empty());
        EXPECT_FALSE(hits.stops.empty());
    }

    // Patterns on the first and the last row and column, confirmed directly
    // by the one neighbouring line inside the image.
    for (bool horizontal : {true, false}) {
        const cv::Mat image = horizontal ? test::toBgr(strip) : cv::Mat(strip.t());
        ScanLineGrabber grabber(image, 30);
        Code128StartStopFinder finder;
        const int last = horizontal ? image.rows - 1 : image.cols - 1;
        for (int fixed : {0, last}) {
            bool foundStart = false, foundStop = false;
            FoundPattern start, stop;
            int status = -1;
            ScanLine line(horizontal ? image.row(fixed) : image.col(fixed), horizontal, fixed);
            line.useScanRegion = false;
            ScanLineGrabber::grabAtScale(finder, line, 1.0f, foundStart, start, foundStop, stop, 0, status);
            ASSERT_TRUE(foundStart && foundStop) << horizontal << " " << fixed;
            EXPECT_TRUE(ScanLineGrabber::confirmPattern(finder, start, 1.0f, grabber, 0));
            EXPECT_TRUE(ScanLineGrabber::confirmPattern(finder, stop, 1.0f, grabber, 0));
            EXPECT_NEAR(start.angle, horizontal ? 90.0f : 0.0f, 0.01f);
            EXPECT_NEAR(stop.angle, horizontal ? 90.0f : 0.0f, 0.01f);
        }
    }
}

TEST(ScanLineGrabber, FailedProbesTakeBackOnlyTheirOwnCorrections) {
    // START B, a bar and a space, STOP.
    std::vector<int> widths = scaled({2, 1, 1, 2, 1, 4, 2, 2}, 3);
    const std::vector<int> stopWidths = scaled({2, 3, 3, 1, 1, 1, 2}, 3);
    widths.insert(widths.end(), stopWidths.begin(), stopWidths.end());
    const cv::Mat image = barsImage({300, 40}, 60, widths);
    ScanLine probe(image.row(20), true, 20);
    probe.useScanRegion = false;

    Code128StartStopFinder finder;
    // The start as seen 5 rows below the probe.
    bool foundStart = false, foundStop = false;
    FoundPattern wanted, stop;
    int status = -1;
    ScanLineGrabber::grabAtScale(finder, probe, 1.0f, foundStart, wanted, foundStop, stop, 0, status);
    ASSERT_TRUE(foundStart && foundStop);
    finder.clearCorrections();
    finder.startBarCorrections_ = {9.0f};
    finder.startSpaceCorrections_ = {9.0f};
    finder.stopBarCorrections_ = {8.0f};
    finder.stopSpaceCorrections_ = {8.0f};
    const float length = wanted.length;
    wanted.y1 = wanted.y2 = 25.0f;

    // A start of another length: the probe's start entries go, its stop entries stay.
    wanted.length = length + 1.0f;
    EXPECT_FALSE(ScanLineGrabber::probeLine(finder, wanted, 1.0f, probe, 0, status));
    EXPECT_EQ(finder.startBarCorrections_, std::vector<float>{9.0f});
    EXPECT_EQ(finder.stopBarCorrections_.size(), 2u);
    EXPECT_EQ(wanted.angle, 0.0f);

    // The right length: confirmed, the entries stay and the angle is measured.
    wanted.length = length + 0.9f;
    EXPECT_TRUE(ScanLineGrabber::probeLine(finder, wanted, 1.0f, probe, 0, status));
    EXPECT_EQ(finder.startBarCorrections_.size(), 2u);
    EXPECT_NEAR(wanted.angle, 90.0f, 0.01f);

    // A stop sought where the probe sees only a start.
    finder.stopBarCorrections_ = {8.0f};
    finder.stopSpaceCorrections_ = {8.0f};
    ScanLine startOnly = probe;
    startOnly.crop(0, 130);
    FoundPattern stopWanted = stop;
    EXPECT_FALSE(ScanLineGrabber::probeLine(finder, stopWanted, 1.0f, startOnly, 0, status));
    EXPECT_EQ(finder.startBarCorrections_.size(), 2u);
    EXPECT_EQ(finder.stopBarCorrections_, std::vector<float>{8.0f});
}

TEST(ScanLineGrabber, LinesTooShortToResampleFailQuietly) {
    Pdf417StartStopFinder finder;
    cv::Mat row(1, 300, CV_8UC1, cv::Scalar(200));
    ScanLine empty(row, true, 0);
    empty.crop(400, 500);
    ScanLine tiny(row.colRange(0, 1), true, 0);
    for (const ScanLine& line : {empty, tiny}) {
        for (float scale : {2.0f, 0.25f, 1.0f}) {
            bool foundStart = true, foundStop = true;
            FoundPattern start, stop;
            int status = 0;
            ScanLineGrabber::grabAtScale(finder, line, scale, foundStart, start, foundStop, stop, 0, status);
            EXPECT_EQ(status, ERROR_STATUS_INVALID_IMAGE_FORMAT) << scale;
            EXPECT_FALSE(foundStart);
            EXPECT_FALSE(foundStop);
        }
    }
}

// Random 8-bit samples with long runs of 0 and 255, where the cubic
// overshoot saturates, and smooth stretches, where roundings tie.
cv::Mat testImage(int rows, int cols, uint32_t seed) {
    cv::Mat image(rows, cols, CV_8UC1);
    cv::RNG rng(seed);
    rng.fill(image, cv::RNG::UNIFORM, 0, 256);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const int band = (r / 7 + c / 5 + static_cast<int>(seed)) % 4;
            if (band == 0) image.at<uint8_t>(r, c) = (r + c) % 3 == 0 ? 0 : 255;
            if (band == 1) image.at<uint8_t>(r, c) = static_cast<uint8_t>(120 + (r + 2 * c) % 9);
        }
    }
    return image;
}

TEST(ScanLineGrabber, ColumnUpscaleEqualsCubicResize) {
    // The search doubles columns without cv::resize; it must give its bits.
    for (int length : {1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 40, 479, 720, 1080}) {
        for (uint32_t seed : {1u, 2u, 3u}) {
            const cv::Mat image = testImage(length, 9, seed);
            const cv::Mat column = image.col(4); // a view: its samples are not adjacent
            cv::Mat expected, actual;
            cv::resize(column, expected, cv::Size(), 1.0, 2.0, cv::INTER_CUBIC);
            ASSERT_TRUE(upscaleColumnCubic2x(column, actual)) << length;
            ASSERT_EQ(actual.size(), expected.size()) << length;
            EXPECT_EQ(cv::countNonZero(actual != expected), 0) << "length " << length << ", seed " << seed;
        }
    }
    cv::Mat out(1, 1, CV_8UC1, cv::Scalar(7));
    EXPECT_FALSE(upscaleColumnCubic2x(cv::Mat(5, 2, CV_8UC1, cv::Scalar(0)), out));
    EXPECT_FALSE(upscaleColumnCubic2x(cv::Mat(5, 1, CV_8UC3, cv::Scalar(0)), out));
    EXPECT_FALSE(upscaleColumnCubic2x(cv::Mat(), out));
    EXPECT_EQ(out.at<uint8_t>(0, 0), 7);
}

TEST(ScanLineGrabber, StackedLinesResampleLikeSingleLines) {
    // The search resamples rows twelve and columns seven at a time in one
    // resize; each must come out as its own resize would make it (OpenCV's
    // vector paths round differently from eight columns across).
    struct Case {
        double scale;
        bool rows;
        int stacked;
    };
    const Case cases[] = {{2.0, true, 12}, {0.5, true, 12}, {0.25, true, 12},
                          {0.5, false, 7}, {0.25, false, 7}, {2.0, false, 7}};
    const cv::Mat image = testImage(723, 1283, 11);
    for (const Case& c : cases) {
        const int interpolation = c.scale < 1.0 ? cv::INTER_AREA : cv::INTER_CUBIC;
        const cv::Mat stack = c.rows ? image.rowRange(100, 100 + c.stacked).clone()
                                     : image.colRange(100, 100 + c.stacked).clone();
        cv::Mat together;
        cv::resize(stack, together, cv::Size(), c.rows ? c.scale : 1.0, c.rows ? 1.0 : c.scale, interpolation);
        for (int k = 0; k < c.stacked; ++k) {
            const cv::Mat line = c.rows ? image.row(100 + k) : image.col(100 + k);
            cv::Mat alone;
            cv::resize(line, alone, cv::Size(), c.rows ? c.scale : 1.0, c.rows ? 1.0 : c.scale, interpolation);
            const cv::Mat part = c.rows ? together.row(k) : together.col(k);
            ASSERT_EQ(alone.size(), part.size());
            EXPECT_EQ(cv::countNonZero(alone != part), 0) << c.scale << (c.rows ? " row " : " column ") << k;
        }
    }
}

} // namespace
} // namespace scandor
