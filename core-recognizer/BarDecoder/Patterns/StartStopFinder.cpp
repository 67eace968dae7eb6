/*
 * Holds the shared work of the start/stop finders. matchPattern scales each measured element to
 * modules and tests it against the pattern's widths, the deviation limits and the pixel region.
 * The subclass findPatterns methods call it at candidate edges, then pass the returned deviation
 * sums to recordCorrections and the returned ends to makeStartPattern or makeStopPattern.
 * setScanRegion and moduleSizeOf hold the region clamping and the pixels-per-module rule.
 */
#include "core-recognizer/BarDecoder/Patterns/StartStopFinder.h"

#include <cmath>
#include <limits>

#include "core-utils/MVToolset/Geometry.h"

namespace scandor {

namespace {

// Truncation toward zero that refuses values an int cannot hold.
bool truncateToInt(float v, int& out) {
    // 2147483520 is the largest float below 2^31. The negated test also turns away NaN, because
    // any comparison with NaN is false.
    if (!(std::fabs(v) < 2147483520.0f)) return false;
    out = static_cast<int>(v);
    return true;
}

// Mean of a deviation sum over n elements (a multiplication where the divisor is 4 or 5).
float perElement(float sum, int n) {
    // For example, a sum of 1.0 over 4 bars gives 0.25.
    if (n == 4) return sum * 0.25f;
    if (n == 5) return sum * 0.2f;
    return sum / static_cast<float>(n);
}

FoundPattern makePattern(const ScanLine& line, const float ends[2], bool reversed, bool isStart) {
    FoundPattern p;
    // The line's fixed coordinate is the one that does not change along it: y on a horizontal
    // line, x on a vertical one.
    const float fixed = static_cast<float>(line.fixed);
    if (line.horizontal) {
        p.x1 = ends[0];
        p.x2 = ends[1];
        p.y1 = p.y2 = fixed;
    } else {
        p.y1 = ends[0];
        p.y2 = ends[1];
        p.x1 = p.x2 = fixed;
    }
    // One coordinate is the same at both ends, so this equals |ends[1] − ends[0]|.
    p.length = distance(cv::Point2f(p.x1, p.y1), cv::Point2f(p.x2, p.y2));
    p.angle = 0;
    p.isStart = isStart;
    p.reversed = reversed;
    return p;
}

} // namespace

StartStopFinder::StartStopFinder(PixelConverterPtr converter) : edgeExtractor_(std::move(converter)) {}

StartStopFinder::~StartStopFinder() = default;

void StartStopFinder::setScanRegion(const float region[4]) {
    // Negative widths and heights, and NaN ones, become 0. The size is then cut so the region ends
    // at 1. For example, x 0.8 with width 0.5 is stored as width 0.2.
    const float x = clampUnit(region[0]);
    const float y = clampUnit(region[1]);
    float width = region[2] > 0.0f ? region[2] : 0.0f;
    float height = region[3] > 0.0f ? region[3] : 0.0f;
    if (width + x > 1.0f) width = 1.0f - x;
    if (height + y > 1.0f) height = 1.0f - y;
    scanRegion_[0] = x;
    scanRegion_[1] = y;
    scanRegion_[2] = width;
    scanRegion_[3] = height;
}

void StartStopFinder::clearCorrections() {
    startBarCorrections_.clear();
    startSpaceCorrections_.clear();
    stopBarCorrections_.clear();
    stopSpaceCorrections_.clear();
}

void StartStopFinder::recordCorrections(bool isStart, bool barFirst, const float sums[2], int elementCount) {
    // sums[0] holds the elements at even positions, which are bars when the pattern starts with a
    // bar. For example, a 9-element pattern with barFirst true has 5 bars and 4 spaces. An
    // 8-element pattern with barFirst false has 4 bars and 4 spaces, and its bar sum is sums[1].
    const int bars = barFirst ? (elementCount + 1) / 2 : elementCount / 2;
    const int spaces = elementCount - bars;
    const float barSum = barFirst ? sums[0] : sums[1];
    const float spaceSum = barFirst ? sums[1] : sums[0];
    std::vector<float>& barList = isStart ? startBarCorrections_ : stopBarCorrections_;
    std::vector<float>& spaceList = isStart ? startSpaceCorrections_ : stopSpaceCorrections_;
    barList.push_back(perElement(barSum, bars));
    spaceList.push_back(perElement(spaceSum, spaces));
}

float StartStopFinder::moduleSizeOf(const PatternHits& hits, float startModules, float stopModules) const {
    // Without a selected pattern there is nothing to measure: unusable, like no pattern at all.
    if ((hits.starts.empty() && hits.stops.empty()) || !hits.selected) return std::numeric_limits<float>::max();
    // For example, a selected stop 54 px long with an 18-module stop gives 3 px per module.
    return hits.selected->length / (hits.selected->isStart ? startModules : stopModules);
}

bool matchPattern(const StartStopFinder& finder, const ScanLine& line, const std::vector<float>& edges, int i,
                  const BarPattern& pattern, float ends[2], float sums[2]) {
    const int c = pattern.count;
    sums[0] = sums[1] = 0.0f;
    // A pattern of c elements needs c + 1 edges from i, so edge i + c must exist.
    if (i < 0 || c <= 0 || pattern.modules <= 0 || static_cast<int>(pattern.widths.size()) != c ||
        static_cast<size_t>(i) + static_cast<size_t>(c) >= edges.size()) {
        sums[0] = sums[1] = -1.0f;
        return false;
    }
    const float total = edges[i + c] - edges[i];
    // A pattern without extent (or with a non-number) has no widths to compare.
    if (!(total > 0.0f)) {
        sums[0] = sums[1] = -1.0f;
        return false;
    }
    const float modules = static_cast<float>(pattern.modules);
    float acc = 0.0f;
    for (int k = 0; k < c; ++k) {
        // Each width is scaled so the whole pattern spans its module count. For example, in a
        // 17-module pattern spanning 51 px, an 8 px element measures 8 / 51 × 17 ≈ 2.67 modules, a
        // deviation of −0.33 against an expected width of 3.
        const float measured = (edges[i + k + 1] - edges[i + k]) / total * modules;
        const float d = measured - static_cast<float>(pattern.widths[k]);
        // The test is written negated so that a NaN deviation is rejected as well.
        if (!(static_cast<double>(std::fabs(d)) <= finder.elementDeviationLimit_)) {
            sums[0] = sums[1] = -1.0f;
            return false;
        }
        // The signed sums let an element that is too wide and one that is too narrow cancel out,
        // and they are what recordCorrections uses. The absolute sum feeds the mean test.
        sums[k % 2] += d;
        acc += std::fabs(d);
    }
    const float mean = acc / static_cast<float>(c);
    if (!(static_cast<double>(mean) < finder.meanDeviationLimit_)) {
        // From this check on, a failure also sets ends to −1. The failures earlier in the function
        // leave ends as they were.
        ends[0] = ends[1] = -1.0f;
        sums[0] = sums[1] = -1.0f;
        return false;
    }
    // When a pattern is read reversed, its normal element 0 lies at the far edge. The ends are
    // swapped so that ends[0] is always where that element begins.
    const float a = pattern.reversed ? edges[i + c] : edges[i];
    const float b = pattern.reversed ? edges[i] : edges[i + c];
    if (!isInPixelRegion(finder.pixelRegion_, line, a) || !isInPixelRegion(finder.pixelRegion_, line, b)) {
        ends[0] = ends[1] = -1.0f;
        sums[0] = sums[1] = -1.0f;
        return false;
    }
    ends[0] = a;
    ends[1] = b;
    return true;
}

bool isInPixelRegion(const int pixelRegion[4], const ScanLine& line, float position) {
    if (!line.useScanRegion) return true;
    // Positions are taken on a scaled line and mapped back to the current image's pixels. For
    // example, at scale 0.5, position 100 becomes pixel 200.
    const float s = 1.0f / line.scale;
    int along = 0, across = 0;
    if (!truncateToInt(position * s, along) || !truncateToInt(static_cast<float>(line.fixed) * s, across)) {
        return false;
    }
    const int x = line.horizontal ? along : across;
    const int y = line.horizontal ? across : along;
    // The sums are computed in 64 bits so that origin plus size cannot overflow an int.
    const int64_t right = static_cast<int64_t>(pixelRegion[0]) + pixelRegion[2];
    const int64_t bottom = static_cast<int64_t>(pixelRegion[1]) + pixelRegion[3];
    // The region is half-open: a pixel at x = right lies outside it.
    return pixelRegion[0] <= x && x < right && pixelRegion[1] <= y && y < bottom;
}

FoundPattern makeStartPattern(const ScanLine& line, const float ends[2], bool reversed) {
    return makePattern(line, ends, reversed, true);
}

FoundPattern makeStopPattern(const ScanLine& line, const float ends[2], bool reversed) {
    return makePattern(line, ends, reversed, false);
}

} // namespace scandor
