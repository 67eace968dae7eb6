/*
 * Follows one bar edge outward from a start pixel in two passes, one towards lower and one towards
 * higher columns (or rows). Each step asks the EdgeExtractor for the strongest edge of one
 * polarity within the search radius of the previous hit, then joins both passes into one ordered
 * point list. traceEdge chooses the extractor's coefficients on every call and picks the column or
 * row pass from params. The four member lists are cleared and refilled by each call, and start is
 * stored only in the back list, so it appears exactly once.
 */
#include "core-recognizer/BarDecoder/EdgeTracing/LineEdgeSampler.h"

#include "core-utils/CoreUtils/ErrorStatus.h"

namespace scandor {

namespace {

// Capacity reserved per list in the constructor; longer traces still grow the lists.
constexpr size_t kReservedPoints = 40;

// True when p is the limit pixel or one of its four direct neighbours (squared distance 0 or 1);
// 64-bit differences keep the squares from overflowing.
bool reachesLimit(const cv::Point& p, const cv::Point* limit) {
    if (!limit) return false;
    const int64_t dx = static_cast<int64_t>(p.x) - limit->x;
    const int64_t dy = static_cast<int64_t>(p.y) - limit->y;
    return dx * dx + dy * dy <= 1;
}

} // namespace

LineEdgeSampler::LineEdgeSampler(int kind, PixelConverterPtr converter)
    : kind_(kind), edgeExtractor_(std::move(converter)) {
    backColumnPoints_.reserve(kReservedPoints);
    frontColumnPoints_.reserve(kReservedPoints);
    backRowPoints_.reserve(kReservedPoints);
    frontRowPoints_.reserve(kReservedPoints);
}

LineEdgeSampler::~LineEdgeSampler() = default;

void LineEdgeSampler::traceEdge(const cv::Mat& image, const cv::Point& start, const EdgeTraceParams& params,
                                cv::Point& first, cv::Point& last, std::vector<cv::Point>& points, int& status,
                                uint8_t polarity, const cv::Point* limit) {
    points.clear();
    // Coefficients are chosen afresh on every call: by module size for kind 1, a fixed COEFFS_B
    // set otherwise.
    if (kind_ == 1) {
        selectEdgeParameters(edgeExtractor_, 0, params.moduleSize);
    } else {
        edgeExtractor_.setEdgeParameters(COEFFS_B, 7);
    }
    // reverseOrder 1 inverts the requested polarity (0 becomes 1, 1 becomes 0); with reverseOrder
    // 0 it passes through unchanged.
    const uint8_t searchPolarity = (params.reverseOrder != 0) != (polarity != 0) ? 1 : 0;
    if (params.traceAcrossRows == 1) {
        traceAcrossRows(image, start, params, points, searchPolarity, limit);
    } else {
        traceAcrossColumns(image, start, params, points, searchPolarity, limit);
    }
    // The back list of either pass always holds start, so points is never empty here.
    first = points.front();
    last = points.back();
    // The passes' own statuses are discarded: a trace that finds no further edge still succeeds,
    // with start as its only point.
    status = STATUS_SUCCESS;
}

void LineEdgeSampler::traceAcrossColumns(const cv::Mat& image, const cv::Point& start, const EdgeTraceParams& params,
                                         std::vector<cv::Point>& points, uint8_t polarity, const cv::Point* limit) {
    // A Mat that is not two-dimensional gives 0 columns, so neither pass runs and only start is
    // returned.
    const int cols = image.dims == 2 ? image.cols : 0;
    int8_t offset = 0;
    int status = STATUS_SUCCESS;

    backColumnPoints_.clear();
    backColumnPoints_.push_back(start);
    cv::Point back = start;
    // Column 0 is never searched; columns that are not in the image are not either.
    while (back.x > 1 && back.x - 1 < cols) {
        const int c = back.x - 1;
        // alongRow false searches column c around row back.y; a miss ends this pass and leaves
        // offset unused.
        if (!edgeExtractor_.findStrongestEdgeInImage(image, false, c, back.y, params.searchRadius, polarity, offset,
                                                     status)) {
            break;
        }
        const cv::Point next(c, back.y + offset);
        // A point at or next to limit ends the pass before it is stored, so it never appears in
        // points.
        if (reachesLimit(next, limit)) break;
        backColumnPoints_.push_back(next);
        back = next;
    }

    frontColumnPoints_.clear();
    cv::Point front = start;
    while (front.x < cols - 1 && front.x + 1 >= 0) {
        const int c = front.x + 1;
        if (!edgeExtractor_.findStrongestEdgeInImage(image, false, c, front.y, params.searchRadius, polarity, offset,
                                                     status)) {
            break;
        }
        const cv::Point next(c, front.y + offset);
        if (reachesLimit(next, limit)) break;
        frontColumnPoints_.push_back(next);
        front = next;
    }

    points.reserve(backColumnPoints_.size() + frontColumnPoints_.size());
    // With reverseOrder the points run by increasing x, else by decreasing x; e.g. start x 10 and
    // passes reaching 8 and 12 give 8, 9, 10, 11, 12 or 12, 11, 10, 9, 8.
    if (params.reverseOrder) {
        points.insert(points.end(), backColumnPoints_.rbegin(), backColumnPoints_.rend());
        points.insert(points.end(), frontColumnPoints_.begin(), frontColumnPoints_.end());
    } else {
        points.insert(points.end(), frontColumnPoints_.rbegin(), frontColumnPoints_.rend());
        points.insert(points.end(), backColumnPoints_.begin(), backColumnPoints_.end());
    }
}

void LineEdgeSampler::traceAcrossRows(const cv::Mat& image, const cv::Point& start, const EdgeTraceParams& params,
                                      std::vector<cv::Point>& points, uint8_t polarity, const cv::Point* limit) {
    const int rows = image.dims == 2 ? image.rows : 0;
    int8_t offset = 0;
    int status = STATUS_SUCCESS;

    backRowPoints_.clear();
    backRowPoints_.push_back(start);
    cv::Point back = start;
    while (back.y > 1 && back.y - 1 < rows) {
        const int r = back.y - 1;
        if (!edgeExtractor_.findStrongestEdgeInImage(image, true, r, back.x, params.searchRadius, polarity, offset,
                                                     status)) {
            break;
        }
        const cv::Point next(back.x + offset, r);
        if (reachesLimit(next, limit)) break;
        backRowPoints_.push_back(next);
        back = next;
    }

    frontRowPoints_.clear();
    cv::Point front = start;
    while (front.y < rows - 1 && front.y + 1 >= 0) {
        const int r = front.y + 1;
        if (!edgeExtractor_.findStrongestEdgeInImage(image, true, r, front.x, params.searchRadius, polarity, offset,
                                                     status)) {
            break;
        }
        const cv::Point next(front.x + offset, r);
        if (reachesLimit(next, limit)) break;
        frontRowPoints_.push_back(next);
        front = next;
    }

    points.reserve(backRowPoints_.size() + frontRowPoints_.size());
    // Here reverseOrder gives decreasing y and its absence increasing y, the opposite of the
    // column case.
    if (params.reverseOrder) {
        points.insert(points.end(), frontRowPoints_.rbegin(), frontRowPoints_.rend());
        points.insert(points.end(), backRowPoints_.begin(), backRowPoints_.end());
    } else {
        points.insert(points.end(), backRowPoints_.rbegin(), backRowPoints_.rend());
        points.insert(points.end(), frontRowPoints_.begin(), frontRowPoints_.end());
    }
}

} // namespace scandor
