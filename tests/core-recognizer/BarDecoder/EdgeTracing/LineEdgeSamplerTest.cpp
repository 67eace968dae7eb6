#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "core-recognizer/BarDecoder/EdgeTracing/LineEdgeSampler.h"
#include "core-recognizer/BarDecoder/Patterns/Code128StartStopFinder.h"
#include "core-recognizer/BarDecoder/Patterns/Pdf417StartStopFinder.h"
#include "core-recognizer/BarDecoder/ScanLineGrabber/ScanLineGrabber.h"
#include "core-utils/CoreUtils/ErrorStatus.h"
#include "support/Symbols.h"

namespace scandor {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Light above row `edgeRow`, dark from it down, over columns [from, to).
cv::Mat horizontalEdge(cv::Size size, int edgeRow, int from = 0, int to = -1) {
    cv::Mat image(size, CV_8UC1, cv::Scalar(220));
    if (to < 0) to = size.width;
    cv::rectangle(image, cv::Rect(from, edgeRow, to - from, size.height - edgeRow), cv::Scalar(30), cv::FILLED);
    return image;
}

EdgeTraceParams params(bool acrossRows, bool reverseOrder, int radius = 1, float moduleSize = 3.0f) {
    EdgeTraceParams p;
    p.traceAcrossRows = acrossRows ? 1 : 0;
    p.reverseOrder = reverseOrder ? 1 : 0;
    p.searchRadius = static_cast<uint8_t>(radius);
    p.moduleSize = moduleSize;
    return p;
}

struct Trace {
    cv::Point first{-1, -1}, last{-1, -1};
    std::vector<cv::Point> points;
    int status = -1;
};

Trace trace(LineEdgeSampler& sampler, const cv::Mat& image, cv::Point start, const EdgeTraceParams& p,
            uint8_t polarity = 0, const cv::Point* limit = nullptr) {
    Trace t;
    t.points = {{99, 99}};
    sampler.traceEdge(image, start, p, t.first, t.last, t.points, t.status, polarity, limit);
    return t;
}

TEST(LineEdgeSampler, FollowsAStraightEdgeInEitherOrder) {
    LineEdgeSampler sampler(0);
    const cv::Mat image = horizontalEdge({60, 40}, 20);
    // The strongest light-to-dark window is centred on the last light row.
    for (bool reverse : {false, true}) {
        // A light-to-dark edge in increasing y: polarity 0 unless the order is reversed.
        Trace t = trace(sampler, image, {30, 19}, params(false, reverse), reverse ? 1 : 0);
        EXPECT_EQ(t.status, STATUS_SUCCESS);
        ASSERT_EQ(t.points.size(), 59u); // columns 1 .. 59; column 0 is never searched
        for (const cv::Point& p : t.points) EXPECT_EQ(p.y, 19);
        EXPECT_EQ(t.first, t.points.front());
        EXPECT_EQ(t.last, t.points.back());
        EXPECT_EQ(t.first.x, reverse ? 1 : 59);
        EXPECT_EQ(t.last.x, reverse ? 59 : 1);
        EXPECT_TRUE(std::is_sorted(t.points.begin(), t.points.end(), [&](cv::Point a, cv::Point b) {
            return reverse ? a.x < b.x : a.x > b.x;
        }));
    }
    // The wrong polarity finds nothing next to the start: the start alone.
    Trace wrong = trace(sampler, image, {30, 19}, params(false, false), 1);
    EXPECT_EQ(wrong.points, std::vector<cv::Point>{cv::Point(30, 19)});
    EXPECT_EQ(wrong.status, STATUS_SUCCESS);

    // The same across rows on the transposed image, colour this time.
    const cv::Mat turned = test::toBgr(cv::Mat(image.t()));
    for (bool reverse : {false, true}) {
        Trace t = trace(sampler, turned, {19, 30}, params(true, reverse), reverse ? 1 : 0);
        ASSERT_EQ(t.points.size(), 59u);
        for (const cv::Point& p : t.points) EXPECT_EQ(p.x, 19);
        EXPECT_EQ(t.first.y, reverse ? 59 : 1);
        EXPECT_EQ(t.last.y, reverse ? 1 : 59);
    }
}

TEST(LineEdgeSampler, FollowsASlopedEdgeWithinTheRadius) {
    // An edge rising one row every 2 columns (about 27 degrees).
    cv::Mat image(80, 100, CV_8UC1, cv::Scalar(220));
    std::vector<cv::Point> dark = {{0, 70}, {0, 79}, {99, 79}, {99, 20}};
    cv::fillConvexPoly(image, dark, cv::Scalar(30));
    LineEdgeSampler sampler(1);
    Trace t = trace(sampler, image, {50, 45}, params(false, true, 1), 1);
    ASSERT_GT(t.points.size(), 80u);
    for (size_t i = 1; i < t.points.size(); ++i) {
        EXPECT_EQ(t.points[i].x, t.points[i - 1].x + 1);
        EXPECT_LE(std::abs(t.points[i].y - t.points[i - 1].y), 1);
    }
    EXPECT_LT(t.last.y, t.first.y - 40);
}

TEST(LineEdgeSampler, PassesEndAtTheBorderAndWhereTheEdgeFades) {
    LineEdgeSampler sampler(0);
    const cv::Mat image = horizontalEdge({60, 40}, 20, 0, 40);
    // From column 1 nothing lies behind; from the last column nothing ahead.
    Trace fromFirst = trace(sampler, image, {1, 19}, params(false, true), 1);
    EXPECT_EQ(fromFirst.first, cv::Point(1, 19));
    Trace fromLast = trace(sampler, horizontalEdge({60, 40}, 20), {59, 19}, params(false, true), 1);
    EXPECT_EQ(fromLast.last, cv::Point(59, 19));
    EXPECT_EQ(fromLast.points.size(), 59u);
    // The edge stops at column 39: the forward pass ends there.
    Trace faded = trace(sampler, image, {20, 19}, params(false, true), 1);
    EXPECT_EQ(faded.last, cv::Point(39, 19));
    EXPECT_EQ(faded.first, cv::Point(1, 19));
}

TEST(LineEdgeSampler, StopsNextToTheLimitPoint) {
    LineEdgeSampler sampler(0);
    const cv::Mat image = horizontalEdge({60, 40}, 20);
    const cv::Point threeLeft(27, 19), twoLeft(28, 19);
    Trace t = trace(sampler, image, {30, 19}, params(false, true), 1, &threeLeft);
    EXPECT_EQ(t.first, cv::Point(29, 19)); // added; the next one would touch the limit
    EXPECT_EQ(t.last, cv::Point(59, 19));
    t = trace(sampler, image, {30, 19}, params(false, true), 1, &twoLeft);
    EXPECT_EQ(t.first, cv::Point(30, 19));
}

TEST(LineEdgeSampler, WindowsLeavingTheImageEndTheTrace) {
    LineEdgeSampler sampler(0);
    const cv::Mat image = horizontalEdge({60, 40}, 20);
    // Long filter: with radius 1 the window needs y - 3 >= 0 and y + 3 < rows.
    for (const cv::Point& start : {cv::Point(30, 2), cv::Point(30, 37), cv::Point(-5, 10), cv::Point(1000, 10),
                                   cv::Point(10, -7), cv::Point(10, 5000), cv::Point(-2147483647, 2147483647)}) {
        Trace t = trace(sampler, image, start, params(false, true), 1);
        EXPECT_EQ(t.points, std::vector<cv::Point>{start});
        EXPECT_EQ(t.status, STATUS_SUCCESS);
        // Across rows there is no edge along any row of this image.
        t = trace(sampler, image, start, params(true, false));
        EXPECT_EQ(t.points, std::vector<cv::Point>{start});
    }
    // Edges 3 rows from the top and from the bottom: the window fits from y = 3
    // and up to y = rows - 4, and not a row further.
    const cv::Mat top = horizontalEdge({60, 40}, 4), bottom = horizontalEdge({60, 40}, 37);
    EXPECT_EQ(trace(sampler, top, {30, 3}, params(false, true), 1).points.size(), 59u);
    EXPECT_EQ(trace(sampler, top, {30, 2}, params(false, true), 1).points.size(), 1u);
    EXPECT_EQ(trace(sampler, bottom, {30, 36}, params(false, true), 1).points.size(), 59u);
    EXPECT_EQ(trace(sampler, bottom, {30, 37}, params(false, true), 1).points.size(), 1u);
    // An empty image traces nothing but the start.
    Trace none = trace(sampler, cv::Mat(), {3, 3}, params(false, true));
    EXPECT_EQ(none.points.size(), 1u);
}

TEST(LineEdgeSampler, ChoosesTheLongFilterForItsKind) {
    const cv::Mat image = horizontalEdge({60, 40}, 20);
    LineEdgeSampler pdf417(0);
    trace(pdf417, image, {30, 19}, params(false, true));
    EXPECT_EQ(pdf417.edgeExtractor().parameterSet(), 7);
    EXPECT_EQ(pdf417.edgeExtractor().coefficients(), COEFFS_B);
    LineEdgeSampler oned(1);
    trace(oned, image, {30, 19}, params(false, true, 1, 3.0f));
    EXPECT_EQ(oned.edgeExtractor().parameterSet(), 5);
    trace(oned, image, {30, 19}, params(false, true, 1, 2.0f));
    EXPECT_EQ(oned.edgeExtractor().parameterSet(), 3);
    EXPECT_EQ(oned.edgeExtractor().coefficients(), COEFFS_B);
}

// Symbols turned so far that their patterns are met on scan lines at a
// slant: the trace parameters must still follow the symbol's own reading
// and downward directions, whether the pattern was met on a row or on a
// column.
TEST(LineEdgeSampler, TracesFollowTheSymbolWhateverItsRotation) {
    struct Kind {
        const char* name;
        int zintType;
        std::string data;
        std::vector<std::string> args;
        bool pdf417;
    };
    const Kind kinds[] = {
        {"PDF417", test::ZINT_PDF417, "Scandor PDF417 edge tracing test", {"--cols=2"}, true},
        {"Code 128", test::ZINT_CODE128, "SC-128", {}, false},
    };
    const float m = 3.0f;
    const int quiet = 10;
    int onRows = 0, onColumns = 0;
    for (const Kind& kind : kinds) {
        const cv::Mat symbol = test::drawSymbol(kind.zintType, kind.data, kind.args, m, quiet);
        ASSERT_FALSE(symbol.empty());
        const float height = static_cast<float>(symbol.rows) - 2 * quiet * m;
        const float startModules = kind.pdf417 ? 17.0f : 11.0f, stopModules = kind.pdf417 ? 18.0f : 13.0f;
        for (double degrees : {50.0, -50.0, 60.0, -60.0, 120.0, -120.0, 130.0, -130.0}) {
            const cv::Size canvas(800, 600);
            const cv::Mat image = test::blur(test::placeOnCanvas(symbol, canvas, degrees), 0.5);
            const float a = static_cast<float>(degrees * kPi / 180.0);
            const cv::Point2f reading(std::cos(a), -std::sin(a)), down(std::sin(a), std::cos(a));
            const cv::Point2f centre((symbol.cols - 1) / 2.0f, (symbol.rows - 1) / 2.0f);
            auto toCanvas = [&](cv::Point2f q) {
                const cv::Point2f v = q - centre;
                return cv::Point2f(canvas.width / 2.0f, canvas.height / 2.0f) + v.x * reading + v.y * down;
            };
            StartStopFinderPtr finder(kind.pdf417 ? static_cast<StartStopFinder*>(new Pdf417StartStopFinder())
                                                  : new Code128StartStopFinder());
            finder->autoScale_ = true;
            PatternHits hits;
            int status = -1;
            ScanLineGrabber::findPatterns(*finder, image, 30, hits, status);
            ASSERT_EQ(status, STATUS_SUCCESS);
            ASSERT_EQ(hits.scale, 1.0f);
            std::vector<FoundPattern> patterns = hits.starts;
            patterns.insert(patterns.end(), hits.stops.begin(), hits.stops.end());

            // Also each pattern as met on the row and on the column through its middle.
            const float margin = quiet * m;
            const cv::Point2f middles[] = {toCanvas({margin + startModules * m / 2, centre.y}),
                                           toCanvas({symbol.cols - margin - stopModules * m / 2, centre.y})};
            const ScanLineGrabber grabber(image, 30);
            for (int kindIndex = 0; kindIndex < 2; ++kindIndex) {
                for (bool horizontal : {true, false}) {
                    const cv::Point2f middle = middles[kindIndex];
                    const int fixed = static_cast<int>(std::lrint(horizontal ? middle.y : middle.x));
                    ScanLine line(horizontal ? image.row(fixed) : image.col(fixed), horizontal, fixed);
                    line.useScanRegion = false;
                    bool foundStart = false, foundStop = false;
                    FoundPattern start, stop;
                    ScanLineGrabber::grabAtScale(*finder, line, 1.0f, foundStart, start, foundStop, stop, 0, status);
                    const bool found = kindIndex == 0 ? foundStart : foundStop;
                    FoundPattern& p = kindIndex == 0 ? start : stop;
                    if (!found) continue;
                    EXPECT_TRUE(ScanLineGrabber::confirmPattern(*finder, p, 1.0f, grabber, 0));
                    patterns.push_back(p);
                }
            }

            for (const FoundPattern& p : patterns) {
                const bool onRow = p.y1 == p.y2;
                (onRow ? onRows : onColumns) += 1;
                const std::string what = std::string(kind.name) + (p.isStart ? " start" : " stop") + " at " +
                                         std::to_string(static_cast<int>(degrees)) + " on a " +
                                         (onRow ? "row" : "column");
                EdgeTraceParams params;
                makeEdgeTraceParams(p, params, p.length / (p.isStart ? startModules : stopModules));
                // The outer edge: where the start's first bar begins, where the stop's last bar ends.
                const cv::Point from(static_cast<int>(std::lrint(p.isStart ? p.x1 : p.x2)),
                                     static_cast<int>(std::lrint(p.isStart ? p.y1 : p.y2)));
                LineEdgeSampler sampler(kind.pdf417 ? 0 : 1);
                Trace t = trace(sampler, image, from, params, p.isStart ? 0 : 1);
                const cv::Point2f span = cv::Point2f(t.last - t.first);
                const float length = std::sqrt(span.dot(span));
                EXPECT_GT(length, 0.6f * height) << what;
                EXPECT_GT(span.dot(down), 0.6f * length) << what << ": points against the symbol's down direction";

                // Light on the outer side of the traced points, dark on the inner.
                const cv::Point2f outward = p.isStart ? -reading : reading;
                const float darkDepth = p.isStart ? 1.0f * m : 0.5f * m;
                const cv::Rect inside(0, 0, image.cols, image.rows);
                int good = 0;
                for (const cv::Point& q : t.points) {
                    const cv::Point2f c(q);
                    const cv::Point light = c + 2.0f * m * outward, dark = c - darkDepth * outward;
                    if (inside.contains(light) && inside.contains(dark) &&
                        image.at<uint8_t>(light) > image.at<uint8_t>(dark) + 60) {
                        ++good;
                    }
                }
                EXPECT_GT(good, static_cast<int>(0.8 * t.points.size())) << what << ": wrong polarity";
            }
        }
    }
    // Both ways of meeting a pattern were exercised.
    EXPECT_GT(onRows, 16);
    EXPECT_GT(onColumns, 16);
}

} // namespace
} // namespace scandor
