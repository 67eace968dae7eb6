/*
 * Runs one PDF417 attempt per frame: the detector finds the column lines, their ends become the
 * symbol's corners in the input image, and the decoder state reads the codewords along the lines.
 * When that fails, two fallbacks may follow. decodeSecondPass trims the guard-pattern lines with
 * refineCorner, which tests each candidate segment with segmentHasStartStop on segmentFinder_, and
 * cuts the inner lines to the symbol's edges. decodeWithRowGapsClosed searches and decodes again
 * in an image whose row gaps are closed. On every path the callback sees detection start, debug
 * image, detection, recognition start and the decoded result, in that order.
 */
#include "core-recognizer/BarDecoder/Pdf417/Pdf417Reader.h"

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

#include "core-recognizer/BarDecoder/EdgeExtractor/EdgeExtractor.h"
#include "core-recognizer/BarDecoder/Pdf417/Decoder/SegmentSampling.h"
#include "core-recognizer/BarDecoder/ScanLineGrabber/ScanLine.h"
#include "core-utils/CoreUtils/ErrorStatus.h"
#include "core-utils/MVToolset/Geometry.h"
#include "core-utils/MVToolset/Line.h"
#include "core-utils/MVToolset/LinePixelSampler.h"

namespace scandor {

namespace {

// A working-image point in the input image (origin: where the input
// image's pixel (0, 0) lies in the working image).
cv::Point toImage(const cv::Point& p, float scaleBack, int origin) {
    // Subtracts the origin, scales, then rounds to nearest: p = (110, 60), origin 10, scaleBack 2
    // gives (200, 100).
    return cv::Point(static_cast<int>(std::lrintf(static_cast<float>(p.x - origin) * scaleBack)),
                     static_cast<int>(std::lrintf(static_cast<float>(p.y - origin) * scaleBack)));
}

// A corner found in the light margin around the image lies on its border.
cv::Point cornerInImage(const cv::Point& p, float scaleBack, int origin, const cv::Size& size) {
    const cv::Point q = toImage(p, scaleBack, origin);
    // The max with 0 keeps an empty size from handing std::clamp a range whose upper bound lies
    // below its lower one.
    return cv::Point(std::clamp(q.x, 0, std::max(size.width - 1, 0)), std::clamp(q.y, 0, std::max(size.height - 1, 0)));
}

cv::Point midpoint(const cv::Point& a, const cv::Point& b) {
    // Summed in float and rounded, so (0, 0) and (4, 2) give (2, 1), and odd sums fall to a
    // neighbouring pixel.
    return cv::Point(static_cast<int>(std::lrintf((static_cast<float>(a.x) + static_cast<float>(b.x)) * 0.5f)),
                     static_cast<int>(std::lrintf((static_cast<float>(a.y) + static_cast<float>(b.y)) * 0.5f)));
}

double squaredDistanceTo(const Line& line, const cv::Point& p) {
    return line.squaredDistanceTo(cv::Point2f(static_cast<float>(p.x), static_cast<float>(p.y)));
}

// Cuts a line's first points back to where it comes nearest the top edge.
bool trimFirstEnd(std::vector<cv::Point>& line, const std::vector<cv::Point>& previous, const Line& top) {
    if (line.empty() || previous.empty()) return false;
    // The threshold is a fixed fraction of the spacing between this line's first point and the
    // previous line's. Only a first point lying farther than that from the top edge is cut: a
    // spacing of 170 px gives t of about 13 and t2 of about 169.
    const float t = distance(line.front(), previous.front()) * 0.07647058f;
    const double t2 = static_cast<double>(t) * static_cast<double>(t);
    if (!(squaredDistanceTo(top, line.front()) > t2) || line.size() < 2) return false;
    // Walks forward while the squared distance to the top edge does not rise. With distances 400,
    // 100, 25, 36 the walk stops at i = 3, and the first two points go, so the line starts at the
    // nearest one.
    size_t i = 1;
    double before = squaredDistanceTo(top, line[0]);
    while (i < line.size()) {
        const double here = squaredDistanceTo(top, line[i]);
        if (here > before) break;
        before = here;
        ++i;
    }
    // The second point already lies farther from the edge than the first: nothing to cut.
    if (i - 1 == 0) return false;
    line.erase(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(i - 1));
    return true;
}

// Cuts a line's last points back to where it comes nearest the bottom edge.
bool trimLastEnd(std::vector<cv::Point>& line, const std::vector<cv::Point>& previous, const Line& bottom) {
    if (line.empty() || previous.empty()) return false;
    // The spacing is measured at the first points here too, as in trimFirstEnd.
    const float t = distance(line.front(), previous.front()) * 0.07647058f;
    const double t2 = static_cast<double>(t) * static_cast<double>(t);
    if (!(squaredDistanceTo(bottom, line.back()) > t2)) return false;
    // The walk compares like with like: the integer distance of every point,
    // the last one included (the single-precision one runs about a pixel
    // shorter and would stop the walk at its first step).
    const size_t n = line.size();
    uint32_t after = bottom.squaredDistance(line.back());
    size_t reached = n - 1;
    // Mirror of the forward walk: with distances 36, 25, 100, 400 read from the front, reached
    // stops at index 1, and the two points after it are erased.
    while (reached > 0) {
        const uint32_t here = bottom.squaredDistance(line[reached - 1]);
        if (here > after) break;
        after = here;
        --reached;
    }
    // Also covers a one-point line, where reached starts and stays at 0.
    if (reached == n - 1) return false;
    line.erase(line.begin() + static_cast<std::ptrdiff_t>(reached + 1), line.end());
    return true;
}

// Whether light gaps cross the guard pattern's wide bar between the symbol's
// rows (a print with a light line between its rows). The bar starts at
// `from` (8 modules wide of the start pattern's 17 towards `to`, 7 of the
// stop pattern's 18); two modules into it the print is dark from the top row
// to the bottom one, unless gaps cross it. The walk runs as far as the
// longest line on either side, since the traces may stop at the first gap.
bool rowGapsAcross(const cv::Mat& working, const ColumnLines& lines, const std::vector<cv::Point>& from,
                   const std::vector<cv::Point>& to, float patternModules) {
    if (from.size() < 2 || to.empty() || working.empty() || working.type() != CV_8UC1) return false;
    // The fraction of the from -> to gap that is two modules. With 17 modules and ends 34 px
    // apart, the walk runs 4 px into the bar.
    const float f = 2.0f / patternModules;
    const cv::Point2f a0(from.front()), a1(from.back());
    const cv::Point2f p0 = a0 + (cv::Point2f(to.front()) - a0) * f;
    const cv::Point2f p1 = a1 + (cv::Point2f(to.back()) - a1) * f;
    const float length = std::hypot(p1.x - p0.x, p1.y - p0.y);
    // A walk shorter than two pixels has no room for gaps.
    if (!(length >= 2.0f)) return false;
    // Span of the longest column line, first point to last.
    float longest = 0.0f;
    for (const std::vector<cv::Point>& line : lines) {
        if (!line.empty()) longest = std::max(longest, distance(line.front(), line.back()));
    }
    const cv::Point2f u = (p1 - p0) / length;
    // Each end is pushed out by the missing length: a 100 px walk with a 140 px longest line
    // reaches 40 px beyond each end, 180 px in all.
    const float reach = std::max(0.0f, longest - length);
    const cv::Point start(p0 - u * reach), end(p1 + u * reach);

    std::vector<uint8_t> values;
    // The 8-connected iterator clips the walk to the image, so it.count can fall below the planned
    // length.
    cv::LineIterator it(working, start, end, 8);
    values.reserve(static_cast<size_t>(it.count));
    for (int i = 0; i < it.count; ++i, ++it) values.push_back(**it);
    if (values.size() < 8) return false;
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    // With less than 48 grey levels between the darkest and the lightest sample, no split into
    // dark and light is tried.
    if (*hi - *lo < 48) return false;
    // Threshold halfway: lo 20 and hi 220 give 120.
    const int middle = (*lo + *hi) / 2;
    // Light runs with dark on both sides.
    int gaps = 0;
    // A light run counts only when dark precedes it and dark ends it. Light before the first dark
    // sample, or after the last, is no gap. Dark, light, dark, light, dark, light gives 2.
    bool darkSeen = false, inLight = false;
    for (const uint8_t v : values) {
        if (v > middle) {
            inLight = darkSeen;
        } else {
            if (inLight) ++gaps;
            inLight = false;
            darkSeen = true;
        }
    }
    // Three or more closed light runs across the bar count as row gaps.
    return gaps >= 3;
}

} // namespace

// segmentFinder_ copies detector_.finder_ here, which relies on detector_ being declared, and so
// built, before segmentFinder_.
Pdf417Reader::Pdf417Reader(uint8_t minimumImageSide, const PixelConverterPtr& converter)
    : detector_(minimumImageSide, converter), decoderState_(converter.get()), segmentFinder_(detector_.finder_) {
    segmentEdges_.reserve(16);
}

Pdf417Reader::~Pdf417Reader() = default;

// Leaves the detector and the finders as they are; only the decoding progress is dropped.
void Pdf417Reader::reset() {
    decoderState_.symbol_.reset();
    decoderState_.firstPassVotes_.clear();
    decoderState_.secondPassVotes_.clear();
}

void Pdf417Reader::setScanRegion(const float region[4]) {
    detector_.setScanRegion(region);
    // Recopied so that the segment tests search the same region as the detector.
    segmentFinder_ = detector_.finder_;
}

void Pdf417Reader::recognize(const cv::Mat& image, BarcodeResult& result, int& status, DecoderCallback& callback,
                             bool stillImage) {
    status = STATUS_SUCCESS;
    callback.onDetectionStarted();

    cv::Mat working;
    cv::Mat* debugImage = callback.getDebugImage();
    ColumnLines lines;
    float scaleBack = 1.0f;
    const int detection = detector_.detect(image, decoderState_, working, lines, scaleBack, status, debugImage);
    callback.onDebugImageReady();
    const cv::Size imageSize(image.cols, image.rows);

    // Even without a detection the callback gets every remaining step, with no corners and false.
    if (detection == Pdf417Detector::NOT_FOUND || lines.empty()) {
        status = ERROR_STATUS_FAIL;
        callback.onDetection(std::vector<cv::Point>(), imageSize, false);
        callback.onRecognitionStarted();
        callback.onBarcodeDecoded(result);
        return;
    }

    callback.onModuleSize(detector_.moduleSize_);
    const std::vector<cv::Point>& first = lines.front();
    const std::vector<cv::Point>& last = lines.back();
    // FROM_START puts the start pattern beside the first line; otherwise the order of the lines is
    // reversed.
    const bool fromStart = detection == Pdf417Detector::FROM_START;
    const std::vector<cv::Point>& startSide = fromStart ? first : last;
    const std::vector<cv::Point>& stopSide = fromStart ? last : first;
    const int origin = detector_.workingOrigin_;
    // Corner order: start side at the first ends, stop side at the first ends, then the same two
    // at the last ends.
    const std::vector<cv::Point> corners = {
        cornerInImage(startSide.front(), scaleBack, origin, imageSize),
        cornerInImage(stopSide.front(), scaleBack, origin, imageSize),
        cornerInImage(startSide.back(), scaleBack, origin, imageSize),
        cornerInImage(stopSide.back(), scaleBack, origin, imageSize)};
    // When the callback declines, nothing is decoded; the result keeps only the location.
    const bool decode = callback.onDetection(corners, imageSize, true);
    result.location = corners;
    callback.onRecognitionStarted();

    if (decode) {
        // The reversed flag follows the reading direction. The false argument selects the first
        // vote list.
        decoderState_.decode(working, lines, !fromStart, result, status, false, stillImage);
        if (nullQuietZoneAllowed_ && status != STATUS_SUCCESS) {
            decodeSecondPass(working, lines, detection, scaleBack, debugImage, result, status, callback, stillImage);
        }
        // By now lines may have been trimmed by the second pass. The wide bar runs from the outer
        // guard line towards the next one, over 17 modules for a start pattern and 18 for a stop
        // pattern.
        if (status != STATUS_SUCCESS && lines.size() >= 2 &&
            rowGapsAcross(working, lines, fromStart ? lines[0] : lines[1], fromStart ? lines[1] : lines[0],
                          fromStart ? 17.0f : 18.0f)) {
            decodeWithRowGapsClosed(image, lines, result, status, stillImage);
        }
    }
    callback.onBarcodeDecoded(result);
}

void Pdf417Reader::decodeWithRowGapsClosed(const cv::Mat& image, const ColumnLines& lines, BarcodeResult& result,
                                           int& status, bool stillImage) {
    cv::Mat closed = image;
    if (!Pdf417Detector::closeRowGaps(closed, lines)) return;
    cv::Mat working;
    ColumnLines again;
    float scaleBack = 1.0f;
    // A separate status, so a failed second detection leaves the failed decoding's status in
    // place.
    int detectStatus = STATUS_SUCCESS;
    const int detection = detector_.detect(closed, decoderState_, working, again, scaleBack, detectStatus, nullptr);
    if (detection == Pdf417Detector::NOT_FOUND || again.empty()) return;
    // The same frame: its votes count once, whichever reading they take.
    decoderState_.decode(working, again, detection == Pdf417Detector::FROM_STOP, result, status, false, stillImage,
                         true);
}

void Pdf417Reader::decodeSecondPass(const cv::Mat& working, ColumnLines& lines, int detection, float scaleBack,
                                    cv::Mat* debugImage, BarcodeResult& result, int& status,
                                    DecoderCallback& callback, bool stillImage) {
    const int n = static_cast<int>(lines.size());
    const int c = decoderState_.symbol_.columns_;
    // Every column line is needed, and the row indicators must have been read.
    if (c < 1 || n < c + 5) {
        status = ERROR_STATUS_FAIL;
        return;
    }

    // A fresh copy, so that corrections from earlier segment tests do not carry over.
    segmentFinder_ = detector_.finder_;
    // The start corner is refined first (stopPattern false), and the stop corner only if the start
    // one succeeded. For FROM_STOP the start side is at the end of lines, so the outer line comes
    // first in each pair.
    if (detection == Pdf417Detector::FROM_START) {
        refineCorner(working, lines[0], lines[1], false, status);
        if (status == STATUS_SUCCESS) refineCorner(working, lines[n - 2], lines[n - 1], true, status);
    } else {
        refineCorner(working, lines[n - 1], lines[n - 2], false, status);
        if (status == STATUS_SUCCESS) refineCorner(working, lines[1], lines[0], true, status);
    }
    if (status != STATUS_SUCCESS) {
        status = ERROR_STATUS_FAIL;
        return;
    }

    const std::vector<cv::Point>& left = lines[1];
    const std::vector<cv::Point>& right = lines[static_cast<size_t>(c) + 3];
    if (left.empty() || right.empty()) {
        status = ERROR_STATUS_FAIL;
        return;
    }
    // The edges join the first points, then the last points, of the two refined lines that bound
    // the inner ones.
    const Line top(left.front(), right.front());
    const Line bottom(left.back(), right.back());

    bool changed = false;
    // Lines are trimmed left to right, so line k - 1 is already cut when it gives the spacing for
    // line k.
    for (int k = 2; k <= c + 2; ++k) {
        if (trimFirstEnd(lines[static_cast<size_t>(k)], lines[static_cast<size_t>(k) - 1], top)) changed = true;
    }
    for (int k = 2; k <= c + 2; ++k) {
        if (trimLastEnd(lines[static_cast<size_t>(k)], lines[static_cast<size_t>(k) - 1], bottom)) changed = true;
    }

    if (debugImage != nullptr && !debugImage->empty()) {
        // An image OpenCV cannot draw on stays unmarked.
        try {
            for (const std::vector<cv::Point>& line : lines) {
                if (line.empty()) continue;
                const int origin = detector_.workingOrigin_;
                cv::circle(*debugImage, toImage(line.front(), scaleBack, origin), 1, cv::Scalar(0, 0, 255), 2);
                cv::circle(*debugImage, toImage(line.back(), scaleBack, origin), 1, cv::Scalar(0, 0, 255), 2);
            }
        } catch (const cv::Exception&) {
        }
    }

    // When no inner line was cut, no second decoding is tried.
    if (!changed || status != STATUS_SUCCESS) {
        status = ERROR_STATUS_FAIL;
        return;
    }
    callback.onDebugImageReady();
    // The true argument selects the second vote list.
    decoderState_.decode(working, lines, detection == Pdf417Detector::FROM_STOP, result, status, true, stillImage);
}

void Pdf417Reader::refineCorner(const cv::Mat& image, std::vector<cv::Point>& lineA, std::vector<cv::Point>& lineB,
                                bool stopPattern, int& status) {
    status = STATUS_SUCCESS;
    if (lineA.empty() || lineB.empty()) {
        status = ERROR_STATUS_FAIL;
        return;
    }
    // Tests the segment between point j of lineA and point k of lineB.
    auto matches = [&](size_t j, size_t k) { return segmentHasStartStop(image, lineA[j], lineB[k], stopPattern); };

    // First ends.
    {
        // Finds the first row index at which the same-index segment shows the pattern; if none
        // does, the corner fails.
        const size_t common = std::min(lineA.size(), lineB.size());
        size_t i = 0;
        while (i < common && !matches(i, i)) ++i;
        if (i == common) {
            status = ERROR_STATUS_FAIL;
            return;
        }
        // When the pattern shows within the first two rows, the first ends stay as they are.
        if (i >= 2) {
            // The lines may be sampled at different indices, so the matching segment's midpoint is
            // paired with the nearest point on each line.
            const cv::Point m = midpoint(lineA[i], lineB[i]);
            auto j = static_cast<size_t>(nearestPointIndex(lineA, m.x, m.y));
            auto k = static_cast<size_t>(nearestPointIndex(lineB, m.x, m.y));
            if (matches(j, k)) {
                // From a match, both indices step back together while the pattern still shows.
                while (j > 0 && k > 0 && matches(j - 1, k - 1)) {
                    --j;
                    --k;
                }
            } else {
                // Without a match, both indices step forward until one appears; running off either
                // line fails.
                do {
                    ++j;
                    ++k;
                    if (j >= lineA.size() || k >= lineB.size()) {
                        status = ERROR_STATUS_FAIL;
                        return;
                    }
                } while (!matches(j, k));
            }
            while (j > 0 && matches(j - 1, k)) --j;
            while (k > 0 && matches(j, k - 1)) --k;
            lineA.erase(lineA.begin(), lineA.begin() + static_cast<std::ptrdiff_t>(j));
            lineB.erase(lineB.begin(), lineB.begin() + static_cast<std::ptrdiff_t>(k));
        }
    }

    // Last ends, the mirror image.
    const size_t sizeA = lineA.size();
    const size_t sizeB = lineB.size();
    const size_t common = std::min(sizeA, sizeB);
    size_t t = 0;
    while (t < common && !matches(sizeA - 1 - t, sizeB - 1 - t)) ++t;
    if (t == common) {
        status = ERROR_STATUS_FAIL;
        return;
    }
    // When the pattern shows within the last two rows, the last ends are kept.
    if (t < 2) return;
    const cv::Point m = midpoint(lineA[sizeA - 1 - t], lineB[sizeB - 1 - t]);
    auto j = static_cast<size_t>(nearestPointIndex(lineA, m.x, m.y));
    auto k = static_cast<size_t>(nearestPointIndex(lineB, m.x, m.y));
    if (matches(j, k)) {
        while (j + 1 < sizeA && k + 1 < sizeB && matches(j + 1, k + 1)) {
            ++j;
            ++k;
        }
    } else {
        bool found = false;
        while (j > 0 && k > 0) {
            --j;
            --k;
            if (matches(j, k)) {
                found = true;
                break;
            }
        }
        if (!found) {
            status = ERROR_STATUS_FAIL;
            return;
        }
    }
    while (j + 1 < sizeA && matches(j + 1, k)) ++j;
    while (k + 1 < sizeB && matches(j, k + 1)) ++k;
    lineA.erase(lineA.begin() + static_cast<std::ptrdiff_t>(j + 1), lineA.end());
    lineB.erase(lineB.begin() + static_cast<std::ptrdiff_t>(k + 1), lineB.end());
}

bool Pdf417Reader::segmentHasStartStop(const cv::Mat& image, const cv::Point& a, const cv::Point& b,
                                       bool stopPattern) {
    LinePixelSampler sampler(image, PixelConverterPtr());
    int status = STATUS_SUCCESS;
    // A segment that cannot be sampled counts as showing no pattern.
    sampleSegment(cv::Size(image.cols, image.rows), a, b, sampler, status, true);
    if (status != STATUS_SUCCESS) return false;

    // Set on each call, before the edges are found.
    codewordSampler_.edgeExtractor_.setEdgeParameters(COEFFS_B, 7);
    codewordSampler_.findElementEdges(sampler.values_, segmentEdges_, status, stopPattern);
    if (status != STATUS_SUCCESS) return false;

    // Positions along this segment are no image coordinates: a line of
    // scale 1 that the scan region does not apply to.
    ScanLine line;
    line.scale = 1.0f;
    line.useScanRegion = false;
    bool foundStart = false, foundStop = false;
    FoundPattern start, stop;
    // Clears the corrections of earlier segments on the copy; the detector's finder is untouched.
    segmentFinder_.clearCorrections();
    segmentFinder_.findPatterns(line, segmentEdges_, foundStart, start, foundStop, stop, status);
    // Only the pattern asked for counts; a sighting of the other one is ignored.
    return stopPattern ? foundStop : foundStart;
}

int nearestPointIndex(const std::vector<cv::Point>& points, int x, int y) {
    // An empty vector also gives 0, which is no valid index for it.
    if (points.size() < 2) return 0;
    int best = 0;
    float bestDistance = 0.0f;
    for (size_t i = 0; i < points.size(); ++i) {
        const float dx = static_cast<float>(points[i].x) - static_cast<float>(x);
        const float dy = static_cast<float>(points[i].y) - static_cast<float>(y);
        const float d = dx * dx + dy * dy;
        // The strict less-than keeps the earlier point on a tie.
        if (i == 0 || d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

} // namespace scandor
