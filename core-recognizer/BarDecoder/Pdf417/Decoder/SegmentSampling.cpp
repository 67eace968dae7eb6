/*
 * Turns pairs of boundary points into rows of pixel values for the PDF417 codeword reader. Both
 * entry points first lengthen a segment at both ends with lengthenedSegment, and fail when a
 * lengthened end leaves the image. sampleSegment hands the lengthened segment to the caller's
 * visitor. sampleSegmentPairs first brings the two point lists to one length by dropping evenly
 * spaced points from the longer. It then walks each pair from A to B with sampleWalk, writing one
 * vector of values per pair.
 */
#include "core-recognizer/BarDecoder/Pdf417/Decoder/SegmentSampling.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "core-utils/CoreUtils/ErrorStatus.h"
#include "core-utils/MVToolset/Geometry.h"
#include "core-utils/MVToolset/LineSegment.h"
#include "core-utils/MVToolset/LineTraversal.h"

namespace scandor {

namespace {

// The bounds are half-open: x equal to width, or y equal to height, already lies outside.
bool inside(const cv::Size& size, const cv::Point& p) {
    return p.x >= 0 && p.y >= 0 && p.x < size.width && p.y < size.height;
}

// This is the t-th of d dropped indices in a list of n points, spread as t * n / (d + 1): for n =
// 10 and d = 2 it gives 3, then 7.
size_t droppedIndex(size_t t, size_t n, size_t d) {
    return static_cast<size_t>(std::roundf(static_cast<float>(t * n) / static_cast<float>(d + 1)));
}

// The segment lengthened at both ends as sampleSegment lengthens it; false
// when a lengthened end lies outside the image.
bool lengthenedSegment(const cv::Size& imageSize, const cv::Point& from, const cv::Point& to, bool fixedExtension,
                       cv::Point& start, cv::Point& end) {
    LineSegment segment(from, to);
    uint8_t extension = 3;
    if (!fixedExtension) {
        const float dx = static_cast<float>(to.x) - static_cast<float>(from.x);
        const float dy = static_cast<float>(to.y) - static_cast<float>(from.y);
        const float length = std::sqrt(dx * dx + dy * dy);
        // For a segment 170 pixels long, 3 + 170 / 17 = 13 is passed to extend for each end.
        const float e = std::roundf(3.0f + length / 17.0f);
        // Such a segment crosses no image; 255 keeps the count defined.
        extension = e < 255.0f ? static_cast<uint8_t>(e) : uint8_t(255);
    }
    segment.extend(extension, extension);
    start = segment.startPoint_;
    end = segment.endPoint_;
    return inside(imageSize, start) && inside(imageSize, end);
}

// The pixel values along a walk whose ends lie inside the image (so do all
// its points), as a LinePixelSampler would take them.
void sampleWalk(const cv::Mat& image, const PixelConverter& converter, const cv::Point& start, const cv::Point& end,
                std::vector<uint8_t>& values) {
    const int64_t major = std::max(std::abs(static_cast<int64_t>(start.x) - end.x),
                                   std::abs(static_cast<int64_t>(start.y) - end.y));
    // There is one value per step along the major axis plus the start point: a walk from (0, 0) to
    // (4, 2) gives 5 values.
    values.resize(static_cast<size_t>(major) + 1);
    uint8_t* out = values.data();
    const int channels = image.channels();
    const uint8_t* base = image.ptr<uint8_t>(0);
    const size_t step = image.step[0];
    switch (channels) {
    case 1: {
        // walkLine's steps, taken by a pointer: one addition along the major
        // axis per pixel, one more when the minor axis steps.
        const int64_t adx = std::abs(static_cast<int64_t>(start.x) - end.x);
        const int64_t ady = std::abs(static_cast<int64_t>(start.y) - end.y);
        const int64_t minor = std::min(adx, ady);
        const bool xMajor = adx >= ady;
        const std::ptrdiff_t alongX = start.x < end.x ? 1 : -1;
        const std::ptrdiff_t alongY = (start.y < end.y ? 1 : -1) * static_cast<std::ptrdiff_t>(step);
        const std::ptrdiff_t majorStep = xMajor ? alongX : alongY;
        const std::ptrdiff_t minorStep = xMajor ? alongY : alongX;
        const uint8_t* pixel = base + static_cast<size_t>(start.y) * step + static_cast<size_t>(start.x);
        // Starting the error at half the major length rounds the minor steps: from (0, 0) to (4,
        // 2) the walk visits (1, 1), (2, 1) and (3, 2), then ends exactly on (4, 2).
        int64_t err = major / 2;
        for (int64_t i = 0;; ++i) {
            out[i] = *pixel;
            if (i == major) break;
            err += minor;
            if (err >= major) {
                err -= major;
                pixel += minorStep;
            }
            pixel += majorStep;
        }
        break;
    }
    case 3:
        walkLine(start, end, [&](int x, int y) {
            *out++ = converter.convertBgr(base + static_cast<size_t>(y) * step + static_cast<size_t>(x) * 3);
        });
        break;
    case 4:
        walkLine(start, end, [&](int x, int y) {
            *out++ = converter.convertBgra(base + static_cast<size_t>(y) * step + static_cast<size_t>(x) * 4);
        });
        break;
    // Other channel counts yield a row of zeros of the same length.
    default:
        std::fill(values.begin(), values.end(), uint8_t(0));
        break;
    }
}

} // namespace

void sampleSegment(const cv::Size& imageSize, const cv::Point& from, const cv::Point& to, LineVisitor& visitor,
                   int& status, bool fixedExtension) {
    cv::Point start, end;
    if (!lengthenedSegment(imageSize, from, to, fixedExtension, start, end)) {
        status = ERROR_STATUS_FAIL;
        return;
    }
    // The visitor sees the lengthened segment, not from and to themselves.
    traverseLine(start, end, visitor);
    status = STATUS_SUCCESS;
}

void sampleSegmentPairs(const cv::Mat& image, const std::vector<cv::Point>& pointsA,
                        const std::vector<cv::Point>& pointsB, const PixelConverterPtr& converter,
                        std::vector<std::vector<uint8_t>>& samples, int& status) {
    samples.clear();
    const size_t nA = pointsA.size();
    const size_t nB = pointsB.size();
    const size_t m = std::min(nA, nB);
    const size_t d = nA > nB ? nA - nB : nB - nA;
    // Lists that differ by more than 35 % of the shorter one fail: 20 and 15 points pass (5 <=
    // 5.25), 21 and 15 do not.
    if (m == 0 || static_cast<double>(d) > 0.35 * static_cast<double>(m)) {
        status = ERROR_STATUS_FAIL;
        return;
    }

    // Both lists to m points: drop d points of the longer one, spread evenly.
    const std::vector<cv::Point>& longer = nA > nB ? pointsA : pointsB;
    std::vector<cv::Point> thinned;
    if (d > 0) {
        const size_t n = longer.size();
        thinned.reserve(m);
        size_t t = 1;
        size_t next = droppedIndex(t, n, d);
        for (size_t i = 0; i < n; ++i) {
            // Dropped indices rise with t, so each i only needs comparing with the next one.
            if (t <= d && i == next) {
                ++t;
                if (t <= d) next = droppedIndex(t, n, d);
                continue;
            }
            thinned.push_back(longer[i]);
        }
        // The dropped indices are distinct and below n, so m points remain.
        if (thinned.size() != m) {
            status = ERROR_STATUS_FAIL;
            return;
        }
    }
    const std::vector<cv::Point>& a = d > 0 && nA > nB ? thinned : pointsA;
    const std::vector<cv::Point>& b = d > 0 && nB > nA ? thinned : pointsB;

    // A missing converter is replaced by a default PixelConverter, which only the 3 and 4 channel
    // walks use.
    const PixelConverterPtr grey = converter ? converter : PixelConverterPtr(new PixelConverter());
    const cv::Size size(image.cols, image.rows);
    // This check comes after thinning, but samples were cleared at the start, so this failure also
    // returns them empty.
    if (image.dims != 2 || image.depth() != CV_8U) {
        status = ERROR_STATUS_FAIL;
        return;
    }
    samples.resize(m);
    for (size_t i = 0; i < m; ++i) {
        cv::Point start, end;
        // One segment that leaves the image discards the samples of all earlier pairs.
        if (!lengthenedSegment(size, a[i], b[i], false, start, end)) {
            samples.clear();
            status = ERROR_STATUS_FAIL;
            return;
        }
        sampleWalk(image, *grey, start, end, samples[i]);
    }
    status = STATUS_SUCCESS;
}

} // namespace scandor
