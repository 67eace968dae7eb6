#include "core-recognizer/BarDecoder/Pdf417/Decoder/SegmentSampling.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core-utils/CoreUtils/ErrorStatus.h"
#include "core-utils/MVToolset/Geometry.h"
#include "core-utils/MVToolset/LinePixelSampler.h"
#include "core-utils/MVToolset/LineSegment.h"
#include "core-utils/MVToolset/LineTraversal.h"

namespace scandor {

namespace {

bool inside(const cv::Size& size, const cv::Point& p) {
    return p.x >= 0 && p.y >= 0 && p.x < size.width && p.y < size.height;
}

size_t droppedIndex(size_t t, size_t n, size_t d) {
    return static_cast<size_t>(std::roundf(static_cast<float>(t * n) / static_cast<float>(d + 1)));
}

} // namespace

void sampleSegment(const cv::Size& imageSize, const cv::Point& from, const cv::Point& to, LineVisitor& visitor,
                   int& status, bool fixedExtension) {
    LineSegment segment(from, to);
    uint8_t extension = 3;
    if (!fixedExtension) {
        const float length = distance(from, to);
        const float e = std::roundf(3.0f + length / 17.0f);
        // Such a segment crosses no image; 255 keeps the count defined.
        extension = e < 255.0f ? static_cast<uint8_t>(e) : uint8_t(255);
    }
    segment.extend(extension, extension);
    if (!inside(imageSize, segment.startPoint_) || !inside(imageSize, segment.endPoint_)) {
        status = ERROR_STATUS_FAIL;
        return;
    }
    traverseLine(segment.startPoint_, segment.endPoint_, visitor);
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

    LinePixelSampler sampler(image, converter);
    const cv::Size size(image.cols, image.rows);
    samples.reserve(m);
    for (size_t i = 0; i < m; ++i) {
        sampleSegment(size, a[i], b[i], sampler, status, false);
        if (status != STATUS_SUCCESS) {
            samples.clear();
            status = ERROR_STATUS_FAIL;
            return;
        }
        samples.push_back(sampler.values_);
    }
    status = STATUS_SUCCESS;
}

} // namespace scandor
