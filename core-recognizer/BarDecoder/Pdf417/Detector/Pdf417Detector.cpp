#include "core-recognizer/BarDecoder/Pdf417/Detector/Pdf417Detector.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include <opencv2/imgproc.hpp>

#include "core-recognizer/BarDecoder/Pdf417/Decoder/Pdf417DecoderState.h"
#include "core-recognizer/BarDecoder/ScanLineGrabber/ScanLine.h"
#include "core-recognizer/BarDecoder/ScanLineGrabber/ScanLineGrabber.h"
#include "core-utils/CoreUtils/ErrorStatus.h"
#include "core-utils/CoreUtils/Log.h"
#include "core-utils/MVToolset/Geometry.h"
#include "core-utils/MVToolset/Line.h"
#include "core-utils/MVToolset/LinePixelSampler.h"
#include "core-utils/MVToolset/LinePointCollector.h"
#include "core-utils/MVToolset/LinePointPixelSampler.h"
#include "core-utils/MVToolset/LineSegment.h"
#include "core-utils/MVToolset/LineTraversal.h"

namespace scandor {

namespace {

// Codeword width of a stop pattern: 18 modules, less half a bar's excess, to 17.
constexpr float kStopToCodeword = 0.94444448f;
// The stop pattern's outer edge lies 18.05 / 17 codeword widths beyond its inner edge.
constexpr float kStopWidening = 1.0617647f;
constexpr int kReservedLines = 30;
// A light margin of 8 pixels plus two modules around a working image whose
// symbol lies near the border.
constexpr int kBorderMarginBase = 8;
// Boundaries the column loop may seek before the row indicators tell how many there are.
constexpr int kFirstLimit = 34;
// Three modules of a 17-module codeword: the tracer's step.
constexpr float kThreeModules = 0.17647059f;
// A boundary is a trace longer than 5 / 11 of a codeword width.
constexpr float kSearchRadiusOfWidth = 0.45454544f;
// A cross row reaches 2.9 codeword widths into the symbol.
constexpr float kCrossRowWidths = 2.9f;
// Where cross rows cross the last traced line: its middle, then a little above and below.
constexpr float kCrossRowFractions[3] = {0.5f, 0.4f, 0.6f};
// Flagged positions are tried within 1 % of the image's larger side of the expected one.
constexpr double kSearchSpanOfSide = 0.01;
// A later trace replaces the best one only when 10 % longer.
constexpr double kClearlyLonger = 1.1;
// A trace more than two modules from the expected place and shorter than
// half the line before it is no boundary.
constexpr float kStrayOffsetModules = 2.0f;
constexpr double kStrayTraceShare = 0.5;
// 1.3 modules of a codeword width: how far a line end may lie from the symbol's top or bottom edge.
constexpr float kEdgeTolerance = 0.07647058f;

bool inside(const cv::Mat& image, const cv::Point& p) {
    return p.x >= 0 && p.y >= 0 && p.x < image.cols && p.y < image.rows;
}

// Rounded half to even, clamped into [0, size - 1]; a value that is not a
// number counts as 0.
int roundIntoImage(float v, int size) {
    if (!(v > 0.0f)) return 0;
    const float top = static_cast<float>(size - 1);
    if (v >= top) return std::max(size - 1, 0);
    return static_cast<int>(std::lrintf(v));
}

// The point at fraction f along first -> last.
cv::Point pointAlong(const cv::Point& first, const cv::Point& last, float f) {
    const float dx = static_cast<float>(last.x - first.x) * f;
    const float dy = static_cast<float>(last.y - first.y) * f;
    return cv::Point(first.x + static_cast<int>(std::lrintf(dx)), first.y + static_cast<int>(std::lrintf(dy)));
}

// Integer division rounding down: -3 gives -2.
int floorHalf(int v) {
    return v >= 0 ? v / 2 : -((-v + 1) / 2);
}

// Whether the connector from the kept end of a line to the near end of a new
// piece runs on along the line (the direction from the line towards where the
// piece was traced from): forward, and no more across than along. A piece
// beside the end or behind it would make the line step sideways or double back.
bool continuesLine(const cv::Point& from, const cv::Point& kept, const cv::Point& near, bool atFirst) {
    const int64_t ux = atFirst ? static_cast<int64_t>(kept.x) - from.x : static_cast<int64_t>(from.x) - kept.x;
    const int64_t uy = atFirst ? static_cast<int64_t>(kept.y) - from.y : static_cast<int64_t>(from.y) - kept.y;
    const int64_t vx = atFirst ? static_cast<int64_t>(kept.x) - near.x : static_cast<int64_t>(near.x) - kept.x;
    const int64_t vy = atFirst ? static_cast<int64_t>(kept.y) - near.y : static_cast<int64_t>(near.y) - kept.y;
    const int64_t along = ux * vx + uy * vy;
    const int64_t across = ux * vy - uy * vx;
    return along > 0 && (across < 0 ? -across : across) <= along;
}

double squaredTo(const Line& line, const cv::Point& p) {
    return line.squaredDistanceTo(cv::Point2f(static_cast<float>(p.x), static_cast<float>(p.y)));
}

// The straight edge through the most of the given points, each within t of
// it; false unless more than half of them agree.
bool consensusEdge(const std::vector<cv::Point>& ends, float t, Line& edge) {
    const double t2 = static_cast<double>(t) * static_cast<double>(t);
    size_t bestCount = 0;
    for (size_t i = 0; i < ends.size(); ++i) {
        for (size_t j = i + 1; j < ends.size(); ++j) {
            if (ends[i] == ends[j]) continue;
            const Line candidate(ends[i], ends[j]);
            size_t count = 0;
            for (const cv::Point& p : ends) count += squaredTo(candidate, p) <= t2 ? 1 : 0;
            if (count > bestCount) {
                bestCount = count;
                edge = candidate;
            }
        }
    }
    return bestCount >= 2 && 2 * bestCount > ends.size();
}

// Where the straight line through p along d meets the edge; false when they
// are (nearly) parallel or the crossing is absurdly far.
bool crossing(const cv::Point& p, const cv::Point2f& d, const Line& edge, cv::Point& out) {
    const float ex = static_cast<float>(edge.direction_.x_) / 65536.0f;
    const float ey = static_cast<float>(edge.direction_.y_) / 65536.0f;
    const float det = d.x * ey - d.y * ex;
    if (!(std::fabs(det) > 1e-6f)) return false;
    const float qx = static_cast<float>(edge.startPoint_.x) - static_cast<float>(p.x);
    const float qy = static_cast<float>(edge.startPoint_.y) - static_cast<float>(p.y);
    const float s = (qx * ey - qy * ex) / det;
    const float x = static_cast<float>(p.x) + s * d.x;
    const float y = static_cast<float>(p.y) + s * d.y;
    if (!(std::fabs(x) < 1.0e6f && std::fabs(y) < 1.0e6f)) return false;
    out = cv::Point(static_cast<int>(std::lrintf(x)), static_cast<int>(std::lrintf(y)));
    return true;
}

// The points of the walk from `from` to `to` (both ends excluded), kept only
// while they lie inside the image.
std::vector<cv::Point> walkBetween(const cv::Point& from, const cv::Point& to, const cv::Size& size) {
    LinePointCollector walk;
    traverseLine(from, to, walk);
    std::vector<cv::Point> out;
    for (size_t i = 1; i + 1 < walk.points_.size(); ++i) {
        const cv::Point& p = walk.points_[i];
        if (p.x < 0 || p.y < 0 || p.x >= size.width || p.y >= size.height) break;
        out.push_back(p);
    }
    return out;
}

// Fits the lines to the symbol's top and bottom edges. extendColumnLine
// bridges gaps of up to about four modules, more than the quiet zone, and so
// joins print near the symbol: such lines are cut back to where they come
// nearest the edge. With `complete`, a line that an occlusion stopped short
// of an edge is carried on straight to it: the decoder pairs neighbouring
// lines point by point, so every line must span the symbol, and the rows read
// through the occlusion become erasures instead of costing both columns
// beside the line. The edges are those most traced ends (before extension,
// tracedEnds) agree on within t = 1.3 modules; without them nothing changes.
void fitToSymbolEdges(const std::vector<std::vector<cv::Point>*>& lines,
                      const std::vector<std::pair<cv::Point, cv::Point>>& tracedEnds, float w, const cv::Size& size,
                      bool complete) {
    const float t = w * kEdgeTolerance;
    const double t2 = static_cast<double>(t) * static_cast<double>(t);
    std::vector<cv::Point> tops, bottoms;
    size_t longest = 0;
    for (size_t i = 0; i < lines.size() && i < tracedEnds.size(); ++i) {
        if (lines[i]->size() < 2) continue;
        tops.push_back(tracedEnds[i].first);
        bottoms.push_back(tracedEnds[i].second);
        longest = std::max(longest, lines[i]->size());
    }
    Line top, bottom;
    const bool haveTop = consensusEdge(tops, t, top);
    const bool haveBottom = consensusEdge(bottoms, t, bottom);
    if (haveTop) {
        for (std::vector<cv::Point>* line : lines) {
            if (line->size() < 2 || !(squaredTo(top, line->front()) > t2)) continue;
            size_t i = 1;
            double before = squaredTo(top, (*line)[0]);
            while (i < line->size()) {
                const double here = squaredTo(top, (*line)[i]);
                if (here > before) break;
                before = here;
                ++i;
            }
            if (i > 1) line->erase(line->begin(), line->begin() + static_cast<std::ptrdiff_t>(i - 1));
        }
    }
    if (haveBottom) {
        for (std::vector<cv::Point>* line : lines) {
            if (line->size() < 2 || !(squaredTo(bottom, line->back()) > t2)) continue;
            size_t reached = line->size() - 1;
            double after = squaredTo(bottom, line->back());
            while (reached > 0) {
                const double here = squaredTo(bottom, (*line)[reached - 1]);
                if (here > after) break;
                after = here;
                --reached;
            }
            line->erase(line->begin() + static_cast<std::ptrdiff_t>(reached + 1), line->end());
        }
    }
    if (!complete || !haveTop || !haveBottom) return;

    // Direction of line k: its own when it is long, else its nearest long neighbour's.
    auto direction = [&](size_t k, cv::Point2f& d) {
        for (size_t step = 0; step < lines.size(); ++step) {
            for (const int sign : {-1, 1}) {
                const int64_t j = static_cast<int64_t>(k) + sign * static_cast<int64_t>(step);
                if (j < 0 || j >= static_cast<int64_t>(lines.size())) continue;
                const std::vector<cv::Point>& l = *lines[static_cast<size_t>(j)];
                if (l.size() < 2 || 2 * l.size() < longest) continue;
                const float dx = static_cast<float>(l.back().x - l.front().x);
                const float dy = static_cast<float>(l.back().y - l.front().y);
                const float n = distance(l.back(), l.front());
                if (!(n > 0.0f)) continue;
                d = cv::Point2f(dx / n, dy / n);
                return true;
            }
        }
        return false;
    };
    for (size_t k = 0; k < lines.size(); ++k) {
        std::vector<cv::Point>& line = *lines[k];
        if (line.size() < 2) continue;
        cv::Point2f d;
        if (!direction(k, d)) continue;
        cv::Point x;
        if (squaredTo(top, line.front()) > t2 && crossing(line.front(), d, top, x)) {
            const std::vector<cv::Point> head = walkBetween(line.front(), x, size);
            line.insert(line.begin(), head.rbegin(), head.rend());
        }
        if (squaredTo(bottom, line.back()) > t2 && crossing(line.back(), d, bottom, x)) {
            const std::vector<cv::Point> tail = walkBetween(line.back(), x, size);
            line.insert(line.end(), tail.begin(), tail.end());
        }
    }
}

float codewordFromStop(float length, float barCorrection) {
    return (length - 0.5f * barCorrection) * kStopToCodeword;
}

} // namespace

Pdf417Detector::Pdf417Detector(uint8_t minImageSide, const PixelConverterPtr& converter)
    : minImageSide_(minImageSide), edgeExtractor_(converter), lineEdgeSampler_(0, converter), finder_(converter) {
    finder_.autoScale_ = true;
    finder_.lightBeyondBorder_ = true;
    const float whole[4] = {0, 0, 1, 1};
    finder_.setScanRegion(whole);
    tracePoints_.reserve(256);
    joined_.reserve(256);
}

Pdf417Detector::~Pdf417Detector() = default;

void Pdf417Detector::setScanRegion(const float region[4]) {
    finder_.setScanRegion(region);
    for (int i = 0; i < 4; ++i) scanRegion_[i] = finder_.scanRegion_[i];
}

void Pdf417Detector::trace(const cv::Mat& working, const cv::Point& start, const EdgeTraceParams& params,
                           cv::Point& first, cv::Point& last, std::vector<cv::Point>& points, uint8_t polarity,
                           const cv::Point* limit) {
    int status = STATUS_SUCCESS;
    lineEdgeSampler_.traceEdge(working, start, params, first, last, points, status, polarity, limit);
}

int Pdf417Detector::detect(const cv::Mat& grey, Pdf417DecoderState& state, cv::Mat& working, ColumnLines& lines,
                           float& scaleBack, int& status, cv::Mat* debugImage) {
    debugImage_ = debugImage;
    lines.clear();
    if (grey.rows < minImageSide_ && grey.cols < minImageSide_) {
        SCANDOR_LOG(LOG_WARNING, "Image is too small for detecting PDF 417. Size is (%d, %d).", grey.rows, grey.cols);
        status = ERROR_STATUS_FAIL;
        return NOT_FOUND;
    }

    PatternHits hits;
    int st = STATUS_SUCCESS;
    ScanLineGrabber::findPatterns(finder_, grey, minImageSide_, hits, st);
    if (st != STATUS_SUCCESS || !hits.selected || !(hits.scale > 0.0f)) {
        status = ERROR_STATUS_FAIL;
        return NOT_FOUND;
    }

    if (hits.scale != 1.0f) {
        try {
            cv::resize(grey, working, cv::Size(), hits.scale, hits.scale,
                       hits.scale < 1.0f ? cv::INTER_AREA : cv::INTER_CUBIC);
        } catch (const cv::Exception&) {
            status = ERROR_STATUS_FAIL;
            return NOT_FOUND;
        }
    } else {
        working = grey;
    }
    scaleBack = 1.0f / hits.scale;
    workingOrigin_ = padNearBorder(working, hits);
    if (workingOrigin_ < 0) {
        status = ERROR_STATUS_FAIL;
        return NOT_FOUND;
    }

    findColumnLines(working, hits, state, lines, st);
    if (st == ERROR_STATUS_INCOMPLETE_BARCODE && hits.selectOtherKind()) findColumnLines(working, hits, state, lines, st);
    if (st != STATUS_SUCCESS && closeRowGaps(working, lines)) findColumnLines(working, hits, state, lines, st);
    if (st != STATUS_SUCCESS) {
        status = ERROR_STATUS_FAIL;
        return NOT_FOUND;
    }

    if (debugImage_ != nullptr && !debugImage_->empty()) {
        const int origin = workingOrigin_;
        auto toImage = [scaleBack, origin](const cv::Point& p) {
            return cv::Point(static_cast<int>(std::lrintf(static_cast<float>(p.x - origin) * scaleBack)),
                             static_cast<int>(std::lrintf(static_cast<float>(p.y - origin) * scaleBack)));
        };
        // The caller's image may be of a kind OpenCV cannot draw on: then it stays unmarked.
        try {
            for (const std::vector<cv::Point>& line : lines) {
                if (line.empty()) continue;
                cv::circle(*debugImage_, toImage(line.front()), 2, cv::Scalar(255, 255, 0), 3);
                cv::circle(*debugImage_, toImage(line.back()), 2, cv::Scalar(0, 255, 255), 3);
            }
        } catch (const cv::Exception&) {
        }
    }
    status = STATUS_SUCCESS;
    return hits.selected->isStart ? FROM_START : FROM_STOP;
}

// Working state of one column search: the anchor, the codeword width, the
// last traced line and the cross row laid from it.
struct Pdf417Detector::ColumnSearch {
    explicit ColumnSearch(const cv::Mat& image)
        : working(image), size(image.cols, image.rows), row(image, PixelConverterPtr()) {
        const int side = std::max(image.rows, image.cols);
        span = static_cast<uint8_t>(std::min(255.0, std::ceil(kSearchSpanOfSide * static_cast<double>(side))));
        tracedEnds.reserve(kReservedLines);
    }

    const cv::Mat& working;
    const cv::Size size;
    bool fromStart = true; // the anchor is a start pattern
    bool bothKinds = false; // the grabber saw starts and stops
    float w = 0.0f;         // codeword width, working-image pixels
    EdgeTraceParams params;
    cv::Point first, last; // ends of the last line as traced, before extension
    // Where each line's own trace ended, before any extension.
    std::vector<std::pair<cv::Point, cv::Point>> tracedEnds;

    int boundary = 1; // number of the boundary sought, counting from the anchor's inner edge
    int limit = kFirstLimit;
    int found = 0;    // boundaries traced by the loop
    int skipped = 0;  // placeholders since the last traced line
    bool resample = true;
    float fraction = kCrossRowFractions[0]; // where the next cross row crosses the last line
    float pos = 0.0f; // expected position of the boundary along the cross row
    float rowFraction = kCrossRowFractions[0]; // where the current cross row crosses it
    unsigned rowAfter = 0;                     // the length asked of the current cross row
    uint8_t span = 0; // flagged positions tried on either side of the expected one
    LinePointPixelSampler row;
    std::vector<int> response;
    std::vector<uint8_t> flags;
    std::vector<cv::Point> candidate;
};

// The longest trace among the flagged positions of a cross row.
struct Pdf417Detector::TracedBoundary {
    std::vector<cv::Point> line;
    std::pair<cv::Point, cv::Point> ends;
    double length = 0.0;
    int offset = 0; // from the expected position, in samples
};

bool Pdf417Detector::closeRowGaps(cv::Mat& working, const ColumnLines& lines) {
    if (lines.empty() || lines[0].size() < 2) return false;
    const cv::Point along = lines[0].back() - lines[0].front();
    const int ax = std::abs(along.x), ay = std::abs(along.y);
    // Bars far from both image axes would thicken across as well.
    if (std::max(ax, ay) < 2 || 2 * std::min(ax, ay) > std::max(ax, ay)) return false;
    cv::Mat closed;
    try {
        cv::erode(working, closed, cv::getStructuringElement(cv::MORPH_RECT, ay >= ax ? cv::Size(1, 3) : cv::Size(3, 1)));
    } catch (const cv::Exception&) {
        return false;
    }
    working = closed;
    return true;
}

int Pdf417Detector::padNearBorder(cv::Mat& working, PatternHits& hits) const {
    if (!hits.selected || working.empty()) return 0;
    // Room for the tracer's window, a guard pattern's segment test and a
    // codeword segment's lengthening beyond the outermost edge.
    const int margin = kBorderMarginBase + static_cast<int>(std::min(hits.selected->length, 4096.0f) / 8.0f);
    auto near = [&](float x, float y) {
        return x < static_cast<float>(margin) || y < static_cast<float>(margin) ||
               x > static_cast<float>(working.cols - 1 - margin) || y > static_cast<float>(working.rows - 1 - margin);
    };
    bool pad = false;
    for (const std::vector<FoundPattern>* list : {&hits.starts, &hits.stops}) {
        for (const FoundPattern& p : *list) pad = pad || near(p.x1, p.y1) || near(p.x2, p.y2);
    }
    if (!pad) return 0;

    // The paper's white: the lightest sample of the row (or column) the anchor lies on.
    const FoundPattern& anchor = *hits.selected;
    const bool horizontal = std::fabs(anchor.y1 - anchor.y2) < 0.00001f;
    const int at = roundIntoImage(horizontal ? anchor.y1 : anchor.x1, horizontal ? working.rows : working.cols);
    double light = 0.0;
    cv::Mat padded;
    try {
        cv::minMaxLoc(horizontal ? working.row(at) : working.col(at), nullptr, &light);
        cv::copyMakeBorder(working, padded, margin, margin, margin, margin, cv::BORDER_CONSTANT,
                           cv::Scalar::all(light));
    } catch (const cv::Exception&) {
        return -1;
    }
    working = padded;
    const float shift = static_cast<float>(margin);
    auto move = [shift](FoundPattern& p) {
        p.x1 += shift;
        p.y1 += shift;
        p.x2 += shift;
        p.y2 += shift;
    };
    for (FoundPattern& p : hits.starts) move(p);
    for (FoundPattern& p : hits.stops) move(p);
    FoundPattern selected = *hits.selected;
    move(selected);
    hits.selected = FoundPatternPtr(new FoundPattern(selected));
    return margin;
}

void Pdf417Detector::findColumnLines(const cv::Mat& working, PatternHits& hits, Pdf417DecoderState& state,
                                     ColumnLines& lines, int& status) {
    lines.clear();
    lines.reserve(kReservedLines);
    if (!hits.selected || working.empty()) {
        status = ERROR_STATUS_FAIL;
        return;
    }
    ColumnSearch search(working);
    if (!traceAnchorEdges(hits, search, lines, status)) return;

    TracedBoundary best;
    while (search.boundary < search.limit) {
        // The last boundary of a symbol with both guard patterns is the stop
        // pattern's outer edge, one stop pattern (18.05 modules) beyond.
        const bool lastIsStop = search.fromStart && search.boundary == search.limit - 1 && search.bothKinds;
        if (lastIsStop) search.w = search.w * kStopWidening;
        const uint8_t tracePolarity = lastIsStop ? 1 : 0;
        const int crossPolarity = (!search.fromStart) != lastIsStop ? 1 : 0;

        if (!prepareCrossRow(search, crossPolarity, status)) return;
        if (!(search.pos < static_cast<float>(search.row.points_.size()))) break;

        traceNearestCandidates(search, tracePolarity, best);
        if (isStrayTrace(search, lines, best)) best.length = 0.0;
        if (best.length <= static_cast<double>(std::fabs(search.w * kSearchRadiusOfWidth))) {
            if (!skipBoundary(search, lines, status)) return;
            continue;
        }
        if (!acceptBoundary(hits, state, search, lines, best, tracePolarity, status)) return;
    }

    while (!lines.empty() && lines.back().size() == 1) lines.pop_back();
    std::vector<std::vector<cv::Point>*> all;
    for (std::vector<cv::Point>& line : lines) all.push_back(&line);
    fitToSymbolEdges(all, search.tracedEnds, search.w, search.size, true);
    status = search.found >= 2 ? STATUS_SUCCESS : ERROR_STATUS_INCOMPLETE_BARCODE;
}

bool Pdf417Detector::traceAnchorEdges(const PatternHits& hits, ColumnSearch& search, ColumnLines& lines,
                                      int& status) {
    const cv::Mat& working = search.working;
    const FoundPattern anchor = *hits.selected;
    const bool S = anchor.isStart;
    search.fromStart = S;
    search.bothKinds = !hits.starts.empty() && !hits.stops.empty();

    float w = S ? anchor.length : codewordFromStop(anchor.length, hits.barCorrection);
    if (!(w > 0.0f) || !std::isfinite(w)) {
        status = ERROR_STATUS_FAIL;
        return false;
    }
    EdgeTraceParams& params = search.params;
    makeEdgeTraceParams(anchor, params, w / 17.0f);

    // Outer edge.
    const cv::Point p0(roundIntoImage(S ? anchor.x1 : anchor.x2, working.cols),
                       roundIntoImage(S ? anchor.y1 : anchor.y2, working.rows));
    cv::Point& first = search.first;
    cv::Point& last = search.last;
    std::vector<cv::Point> outer;
    trace(working, p0, params, first, last, outer, S ? 0 : 1, nullptr);
    search.tracedEnds.emplace_back(first, last);

    // The pattern measured again across the traced edge gives the codeword width.
    PatternHits found;
    int st = STATUS_SUCCESS;
    refineCodewordWidth(working, hits, S ? first : last, S ? last : first, found, st);
    if (st == STATUS_SUCCESS && found.selected && found.selected->isStart == S) {
        const float refined = S ? found.selected->length : codewordFromStop(found.selected->length, hits.barCorrection);
        // A refinement that measured nothing usable keeps the first width.
        if (refined > 0.0f && std::isfinite(refined)) w = refined;
    }
    params.moduleSize = w / 17.0f;
    params.step = static_cast<int32_t>(std::roundf(w * kThreeModules));
    extendColumnLine(working, params, outer, S ? 0 : 1, w);
    lines.push_back(outer);

    // Inner edge.
    const cv::Point p1(roundIntoImage(S ? anchor.x2 : anchor.x1, working.cols),
                       roundIntoImage(S ? anchor.y2 : anchor.y1, working.rows));
    std::vector<cv::Point> inner;
    trace(working, p1, params, first, last, inner, 0, nullptr);
    search.tracedEnds.emplace_back(first, last);
    extendColumnLine(working, params, inner, 0, w);
    search.w = w;
    if (sharesEndPoint(outer, inner)) {
        status = ERROR_STATUS_FAIL;
        return false;
    }
    lines.push_back(inner);
    moduleSize_ = (w / 17.0f) / hits.scale;
    if (!endsInsideRegion(working.cols, working.rows, outer, scanRegion_) ||
        !endsInsideRegion(working.cols, working.rows, inner, scanRegion_)) {
        status = ERROR_STATUS_FAIL;
        return false;
    }
    return true;
}

bool Pdf417Detector::sampleCrossRow(ColumnSearch& search, float fraction, float reach, int crossPolarity,
                                    int& status) {
    const bool S = search.fromStart;
    const cv::Point through = pointAlong(search.first, search.last, fraction);
    const unsigned after = reach > 0.0f && reach < 1.0e6f ? static_cast<unsigned>(static_cast<int>(reach)) : 0u;
    traverseLineInImage(S ? search.first : search.last, through, S ? search.last : search.first, search.size,
                        search.row, after, 0);
    search.rowFraction = fraction;
    search.rowAfter = after;
    edgeExtractor_.setEdgeParameters(COEFFS_B, 7);
    int st = STATUS_SUCCESS;
    edgeExtractor_.computeResponse(search.row.values_, search.response, crossPolarity, st);
    if (st != STATUS_SUCCESS) {
        status = st;
        return false;
    }
    // Every strict local maximum of the response is a candidate, however weak.
    const std::vector<int>& response = search.response;
    std::vector<uint8_t>& flags = search.flags;
    flags.assign(search.row.points_.size(), 0);
    const size_t h = static_cast<size_t>(edgeExtractor_.centreOffset());
    for (size_t k = 1; k + 1 < response.size(); ++k) {
        if (response[k] > response[k - 1] && response[k] > response[k + 1] && k + h < flags.size()) flags[k + h] = 1;
    }
    return true;
}

bool Pdf417Detector::prepareCrossRow(ColumnSearch& search, int crossPolarity, int& status) {
    if (search.resample) {
        if (!sampleCrossRow(search, search.fraction, search.w * kCrossRowWidths, crossPolarity, status)) return false;
        search.pos = search.w;
    } else if (search.skipped > 0 && !(search.pos < static_cast<float>(search.row.points_.size())) &&
               search.row.points_.size() >= static_cast<size_t>(search.rowAfter)) {
        // Placeholders used up the row although the symbol goes on (the row
        // ended at its length, not at the image border): an occlusion wider
        // than the row. The same row, longer, reaches the columns beyond it;
        // without it every later column would be lost.
        if (!sampleCrossRow(search, search.rowFraction, search.pos + search.w * kCrossRowWidths, crossPolarity,
                            status)) {
            return false;
        }
    }
    return true;
}

void Pdf417Detector::traceNearestCandidates(ColumnSearch& search, uint8_t tracePolarity, TracedBoundary& best) {
    // The flagged positions nearest the expected one, alternating outward:
    // a trace replaces the best only when clearly longer.
    const size_t n = search.row.points_.size();
    const int idx = static_cast<int>(std::roundf(search.pos));
    best.length = 0.0;
    best.offset = 0;
    best.line.clear();
    for (int j = 0; j <= search.span; ++j) {
        for (int sign = 1; sign >= -1; sign -= 2) {
            if (j == 0 && sign < 0) continue;
            const int c = idx + sign * j;
            if (c < 0 || static_cast<size_t>(c) >= n || search.flags[static_cast<size_t>(c)] == 0) continue;
            cv::Point a, b;
            trace(search.working, search.row.points_[static_cast<size_t>(c)], search.params, a, b, search.candidate,
                  tracePolarity, nullptr);
            const float length = distance(a, b);
            if (static_cast<double>(length) > kClearlyLonger * best.length) {
                best.length = length;
                best.ends = {a, b};
                best.line.swap(search.candidate);
                best.offset = sign * j;
            }
        }
    }
}

bool Pdf417Detector::isStrayTrace(const ColumnSearch& search, const ColumnLines& lines,
                                  const TracedBoundary& best) const {
    // Where the boundary itself is covered, the longest trace nearby can be a
    // bar edge inside the next codeword that runs over a few rows; taking it
    // would move the codeword width by its offset and lose every later
    // column. Far from the expected place, a trace shorter than half the line
    // before it is no boundary.
    const float r = std::fabs(search.w * kSearchRadiusOfWidth);
    return best.length > static_cast<double>(r) && !lines.empty() &&
           best.length < kStrayTraceShare * static_cast<double>(distance(lines.back().front(), lines.back().back())) &&
           static_cast<float>(std::abs(best.offset)) > kStrayOffsetModules * search.w / 17.0f;
}

bool Pdf417Detector::skipBoundary(ColumnSearch& search, ColumnLines& lines, int& status) {
    // Without the first boundary there is no row indicator column to read.
    if (search.boundary == 1) {
        status = ERROR_STATUS_INCOMPLETE_BARCODE;
        return false;
    }
    // Two more cross rows, at other heights; without a new row the other
    // fractions would search the same samples again.
    if (search.resample && search.fraction == kCrossRowFractions[0]) {
        search.fraction = kCrossRowFractions[1];
        return true;
    }
    if (search.resample && search.fraction == kCrossRowFractions[1]) {
        search.fraction = kCrossRowFractions[2];
        return true;
    }
    // A placeholder, and on one codeword further along the same row.
    lines.push_back({search.row.points_[static_cast<size_t>(search.pos)]});
    ++search.skipped;
    search.tracedEnds.emplace_back(lines.back().front(), lines.back().front());
    search.pos = search.pos + search.w;
    search.resample = false;
    search.fraction = kCrossRowFractions[0];
    ++search.boundary;
    return true;
}

bool Pdf417Detector::acceptBoundary(const PatternHits& hits, Pdf417DecoderState& state, ColumnSearch& search,
                                    ColumnLines& lines, TracedBoundary& best, uint8_t tracePolarity, int& status) {
    const cv::Mat& working = search.working;
    const int offset = best.offset;
    // The boundary's offset from where it was expected corrects the width.
    if (search.skipped == 0) {
        search.w = search.w + static_cast<float>(offset);
        search.w = search.w + static_cast<float>(floorHalf(offset));
    } else {
        // Found past placeholders on the same cross row: the offset built up
        // over skipped + 1 codewords, the width is off by its share.
        search.w = search.w + static_cast<float>(offset + floorHalf(offset)) / static_cast<float>(search.skipped + 1);
    }
    if (!(search.w > 0.0f)) {
        status = ERROR_STATUS_FAIL;
        return false;
    }
    extendColumnLine(working, search.params, best.line, tracePolarity, search.w);
    if (sharesEndPoint(lines.back(), best.line)) {
        status = ERROR_STATUS_FAIL;
        return false;
    }
    if (search.boundary == 1) {
        // The anchor's edges may run on into print as well; the row
        // indicators are read between lines cut back to the symbol.
        fitToSymbolEdges({&lines[0], &lines[1], &best.line}, {search.tracedEnds[0], search.tracedEnds[1], best.ends},
                         search.w, search.size, false);
        // The column between the anchor's inner edge and this line holds the row indicators.
        const bool S = search.fromStart;
        const float corrections[2] = {hits.barCorrection, hits.spaceCorrection};
        const std::vector<cv::Point>& pointsA = S ? lines.back() : best.line;
        const std::vector<cv::Point>& pointsB = S ? best.line : lines.back();
        int st = STATUS_SUCCESS;
        const int32_t c = state.readRowIndicators(working, S, corrections, pointsA, pointsB, st);
        if (st != STATUS_SUCCESS || c < 1) {
            status = ERROR_STATUS_INCOMPLETE_BARCODE;
            return false;
        }
        // c data columns and the right row indicator; with both guard
        // patterns seen, the stop pattern's two edges too.
        search.limit = search.bothKinds ? c + 4 : c + 2;
    }
    if (!endsInsideRegion(working.cols, working.rows, best.line, scanRegion_)) {
        status = ERROR_STATUS_FAIL;
        return false;
    }
    lines.push_back(best.line);
    search.tracedEnds.push_back(best.ends);
    search.skipped = 0;
    ++search.found;
    search.first = best.line.front();
    search.last = best.line.back();
    makeEdgeTraceParamsFromPoints(search.first.x, search.first.y, search.last.x, search.last.y, search.params,
                                  search.w / 17.0f);
    search.resample = true;
    search.fraction = kCrossRowFractions[0];
    ++search.boundary;
    return true;
}

void Pdf417Detector::refineCodewordWidth(const cv::Mat& working, const PatternHits& hits, const cv::Point& a,
                                         const cv::Point& b, PatternHits& found, int& status) {
    if (!hits.selected) {
        status = ERROR_STATUS_FAIL;
        return;
    }
    const float w = hits.selected->length;
    const float afterLength = 1.6f * w;
    const float beforeLength = 0.1f * w;
    if (!(afterLength >= 0.0f && afterLength < 1.0e6f)) {
        status = ERROR_STATUS_FAIL;
        return;
    }
    const auto after = static_cast<unsigned>(static_cast<int>(afterLength));
    const auto before = static_cast<unsigned>(static_cast<int>(beforeLength));
    LinePixelSampler sampler(working, PixelConverterPtr());
    const cv::Size size(working.cols, working.rows);
    int st = ERROR_STATUS_PDF417_NOT_PRESENT;
    for (const float f : {0.5f, 0.4f, 0.6f}) {
        const cv::Point through = pointAlong(a, b, f);
        traverseLineInImage(a, through, b, size, sampler, after, before);
        const cv::Mat samples(1, static_cast<int>(sampler.values_.size()), CV_8UC1, sampler.values_.data());
        ScanLine line(samples, true, 0);
        line.useScanRegion = false;
        // Its ends are where the row was cut, not the image border.
        line.beginsAtBorder = false;
        line.endsAtBorder = false;
        bool foundStart = false, foundStop = false;
        FoundPattern start, stop;
        st = STATUS_SUCCESS;
        if (sampler.values_.empty()) {
            st = ERROR_STATUS_PDF417_NOT_PRESENT;
            continue;
        }
        ScanLineGrabber::grabAtScale(finder_, line, 1.0f, foundStart, start, foundStop, stop, hits.edgeFilter, st);
        if (st != STATUS_SUCCESS) continue;
        if (foundStart) {
            found.starts.push_back(start);
            found.selected = FoundPatternPtr(new FoundPattern(start));
        } else if (foundStop) {
            found.stops.push_back(stop);
            found.selected = FoundPatternPtr(new FoundPattern(stop));
        }
        status = STATUS_SUCCESS;
        return;
    }
    status = st;
}

bool Pdf417Detector::joinEnd(const cv::Mat& working, const EdgeTraceParams& params, std::vector<cv::Point>& line,
                             size_t k, const cv::Point& from, uint8_t polarity, bool atFirst, int tolerance) {
    const size_t n = line.size();
    const cv::Point kept = atFirst ? line[k] : line[n - 1 - k];
    cv::Point a, b;
    trace(working, from, params, a, b, tracePoints_, polarity, &kept);
    const cv::Point& near = atFirst ? b : a;
    if (!(distance(a, b) > 2.0f) || !(distance(kept, near) <= static_cast<float>(tolerance))) return false;
    if (!continuesLine(from, kept, near, atFirst)) return false;

    LinePointCollector connector;
    joined_.clear();
    if (atFirst) {
        traverseLine(b, kept, connector);
        joined_.insert(joined_.end(), tracePoints_.begin(), tracePoints_.end());
        const std::vector<cv::Point> tail(line.begin() + static_cast<std::ptrdiff_t>(k), line.end());
        appendInteriorPoints(joined_, connector.points_, tail);
    } else {
        traverseLine(kept, a, connector);
        joined_.insert(joined_.end(), line.begin(), line.begin() + static_cast<std::ptrdiff_t>(n - k));
        appendInteriorPoints(joined_, connector.points_, tracePoints_);
    }
    line.swap(joined_);
    return true;
}

void Pdf417Detector::extendColumnLine(const cv::Mat& working, const EdgeTraceParams& params,
                                      std::vector<cv::Point>& line, uint8_t polarity, float codewordWidth) {
    if (line.empty() || working.empty()) return;
    const float tenth = std::roundf(0.1f * codewordWidth);
    if (!(tenth >= 0.0f)) return;
    // The extensions are 8-bit counts: k + m and m stay below 256.
    const int m = tenth < 170.0f ? static_cast<int>(tenth) : 170;
    // Each round that joins something reaches at least m pixels further, so
    // the image diagonal bounds the useful rounds.
    const double diagonal = std::sqrt(static_cast<double>(working.cols) * working.cols +
                                      static_cast<double>(working.rows) * working.rows);
    const int rounds = std::max(1, static_cast<int>(diagonal / std::max(m, 1)));

    for (int round = 0; round < rounds; ++round) {
        bool grew = false;
        const size_t n = line.size();
        const size_t k = n > static_cast<size_t>(m) + 1 ? static_cast<size_t>(m / 2) : 0;
        const cv::Point P = line[k];
        const cv::Point Q = line[n - 1 - k];
        LineSegment e1(P, Q);
        e1.extend(static_cast<uint8_t>(k + static_cast<size_t>(m)), static_cast<uint8_t>(k + static_cast<size_t>(m)));
        LineSegment e2 = e1;
        e2.extend(static_cast<uint8_t>(m), static_cast<uint8_t>(m));
        const int near = static_cast<int>(k) + m;
        const int far = static_cast<int>(k) + 2 * m;

        if (inside(working, e1.startPoint_)) {
            if (joinEnd(working, params, line, k, e1.startPoint_, polarity, true, near)) {
                grew = true;
            } else if (inside(working, e2.startPoint_) &&
                       joinEnd(working, params, line, k, e2.startPoint_, polarity, true, far)) {
                grew = true;
            }
        }
        if (inside(working, e1.endPoint_)) {
            if (joinEnd(working, params, line, k, e1.endPoint_, polarity, false, near)) {
                grew = true;
            } else if (inside(working, e2.endPoint_) &&
                       joinEnd(working, params, line, k, e2.endPoint_, polarity, false, far)) {
                grew = true;
            }
        }
        if (!grew) break;
    }
}

} // namespace scandor
