/*
 * Locates an Aztec symbol in a black matrix, reads its mode message and samples its modules.
 * centreEstimate averages the corners of two white-rectangle searches, falling back to diagonal
 * walks. bullseyeCorners walks the rings outward from a centre and extrapolates to the mode
 * message ring. modeMessage samples that ring's four sides, finds the orientation and
 * error-corrects the layer and codeword counts. detectAt chains these, extrapolates to the
 * outermost module centres and grid-samples the symbol; centreCandidates supplies other centres to
 * try, and every failure is reported as GENERAL.
 */
#include "core-recognizer/ZXingBarcode/AztecSymbolDetector.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core-recognizer/ZXingBarcode/GaloisField.h"
#include "core-recognizer/ZXingBarcode/GridSampler.h"
#include "core-recognizer/ZXingBarcode/ReedSolomonDecoder.h"
#include "core-recognizer/ZXingBarcode/WhiteRectangleDetector.h"
#include "core-utils/MVToolset/Geometry.h"

namespace scandor {

namespace {

using Point = AztecSymbolDetector::Point;

// Set whenever a walked, sampled or extrapolated point leaves the matrix.
const char* const NOT_FOUND_MESSAGE = "point outside the image";

// The centre search around the estimate reaches as far as the estimate's
// second rectangle (its window is 15 pixels). Centre modules wider than
// that window are found by the estimate itself.
constexpr int kCentreSearchRadius = 7;
// Caps the centre dark run in ringRunsAround: wider runs are rejected, and the width walks stop
// once the run reaches this size.
constexpr int kMaxSearchedModule = 15;

// +0.5 then truncation; values far outside any image (or NaN) land far
// outside too, without an undefined conversion.
int roundHalfUp(float value) {
    const float shifted = value + 0.5f;
    // The negated comparison also catches NaN, for which every comparison is false; e.g. 2.5 gives
    // 3, 2.4 gives 2.
    if (!(shifted > -1.0e9f)) return -1000000000;
    if (shifted > 1.0e9f) return 1000000000;
    return static_cast<int>(shifted);
}

Point roundPoint(cv::Point2f p) {
    return Point{roundHalfUp(p.x), roundHalfUp(p.y)};
}

// The mode message: 2 (compact) or 4 data words of 4 bits and their check words.
bool correctModeMessage(const std::vector<bool>& bits, bool compact, std::vector<bool>& corrected) {
    // Compact: 7 words of 4 bits (28 bits, 2 data, 5 check); full: 10 words (40 bits, 4 data, 6
    // check), each word read most significant bit first.
    const int words = compact ? 7 : 10;
    const int dataWords = compact ? 2 : 4;
    std::vector<int> codewords(static_cast<size_t>(words), 0);
    for (int i = 0; i < words; ++i)
        for (int j = 0; j < 4; ++j)
            codewords[static_cast<size_t>(i)] = (codewords[static_cast<size_t>(i)] << 1) |
                                                (bits[static_cast<size_t>(4 * i + j)] ? 1 : 0);
    // Any outcome other than CORRECTED rejects the mode message.
    if (ReedSolomonDecoder::decode(GaloisField::aztecParam(), codewords, words - dataWords) !=
        ReedSolomonDecoder::CORRECTED)
        return false;
    corrected.clear();
    // Yields 8 bits for compact, 16 for full, most significant bit first per word.
    for (int i = 0; i < dataWords; ++i)
        for (int j = 3; j >= 0; --j) corrected.push_back(((codewords[static_cast<size_t>(i)] >> j) & 1) != 0);
    return true;
}

// Most significant bit first; bits must hold from + count entries, e.g. 1,0,1 gives 5.
int readBits(const std::vector<bool>& bits, size_t from, size_t count) {
    int value = 0;
    for (size_t i = from; i < from + count; ++i) value = (value << 1) | (bits[i] ? 1 : 0);
    return value;
}

} // namespace

int AztecSymbolDetector::dimension(bool compact, int layers) {
    if (compact) return 4 * layers + 11;
    // The extra term adds reference grid lines: L=4 gives 31, L=5 gives 20 + 15 + 2 = 37; compact
    // L=1 gives 15.
    return 4 * layers + 15 + 2 * ((2 * layers + 6) / 15);
}

int AztecSymbolDetector::cornerModules(bool compact, int layers) {
    if (compact) return 2 * layers;
    // E.g. full L=5: 10 + 16/15 = 11; this is half of dimension minus the mode message ring's half
    // width.
    return 2 * layers + (2 * layers + 6) / 15;
}

// `outside` is only ever set here, never cleared, so one stray read fails the whole check; outside
// pixels read as light.
bool AztecSymbolDetector::read(int x, int y, bool& outside) const {
    if (!image_.contains(x, y)) {
        outside = true;
        return false;
    }
    return image_.get(x, y);
}

Point AztecSymbolDetector::firstDifferent(Point p, bool dark, int sx, int sy) const {
    int x = p.x + sx;
    int y = p.y + sy;
    while (isInside(x, y) && image_.get(x, y) == dark) {
        x += sx;
        y += sy;
    }
    // Steps back to the last matching point, then extends along x and then along y from it; walks
    // stop at the matrix border.
    x -= sx;
    y -= sy;
    while (isInside(x, y) && image_.get(x, y) == dark) x += sx;
    x -= sx;
    while (isInside(x, y) && image_.get(x, y) == dark) y += sy;
    y -= sy;
    return Point{x, y};
}

// +1 for a dark segment, -1 for a light one, 0 for a mixed one.
int AztecSymbolDetector::segmentColour(Point p1, Point p2, bool& outside) const {
    const float d = distance(p1, p2);
    const bool model = read(p1.x, p1.y, outside);
    if (outside) return 0;
    float ratio = 0.0f;
    if (d >= 1.0f) {
        const float dx = float(p2.x - p1.x) / d;
        const float dy = float(p2.y - p1.y) / d;
        float px = float(p1.x);
        float py = float(p1.y);
        int errors = 0;
        // floor(d) unit steps from p1, each compared with p1's colour; for d < 1 the ratio stays 0
        // and p1's colour is returned.
        const int steps = static_cast<int>(d);
        for (int i = 0; i < steps; ++i) {
            px += dx;
            py += dy;
            if (read(roundHalfUp(px), roundHalfUp(py), outside) != model) ++errors;
            if (outside) return 0;
        }
        ratio = float(errors) / d;
    }
    // E.g. d = 20: 1 mismatch (0.05) gives p1's colour, 19 (0.95) the opposite, 10 (0.5) mixed.
    if (ratio > 0.1f && ratio < 0.9f) return 0;
    if (ratio <= 0.1f) return model ? 1 : -1;
    return model ? -1 : 1;
}

bool AztecSymbolDetector::uniformRing(Point a, Point b, Point c, Point d, bool& outside) const {
    // Each corner is pulled 3 pixels toward the centre on both axes, so the sides test the ring's
    // body rather than its jagged corners; all four sides must share one non-zero colour.
    const int corr = 3;
    a = Point{a.x - corr, a.y + corr};
    b = Point{b.x - corr, b.y - corr};
    c = Point{c.x + corr, c.y - corr};
    d = Point{d.x + corr, d.y + corr};
    const int first = segmentColour(d, a, outside);
    if (outside || first == 0) return false;
    if (segmentColour(a, b, outside) != first || outside) return false;
    if (segmentColour(b, c, outside) != first || outside) return false;
    if (segmentColour(c, d, outside) != first || outside) return false;
    return true;
}

bool AztecSymbolDetector::sampleLine(Point p1, Point p2, int count, bool* samples) const {
    const float d = distance(p1, p2);
    float dx = 0.0f;
    float dy = 0.0f;
    // Samples are evenly spaced with both ends included, e.g. 11 samples over 30 pixels step 3
    // pixels; a zero-length segment or a single sample repeats p1.
    if (d > 0.0f && count > 1) {
        const float moduleSize = d / float(count - 1);
        dx = moduleSize * float(p2.x - p1.x) / d;
        dy = moduleSize * float(p2.y - p1.y) / d;
    }
    float px = float(p1.x);
    float py = float(p1.y);
    bool outside = false;
    for (int i = 0; i < count; ++i) {
        samples[i] = read(roundHalfUp(px), roundHalfUp(py), outside);
        if (outside) return false;
        px += dx;
        py += dy;
    }
    return true;
}

bool AztecSymbolDetector::ringRunsAround(Point p, bool alongX, int& middle) const {
    const int sx = alongX ? 1 : 0;
    const int sy = alongX ? 0 : 1;
    auto dark = [&](int k) { return image_.get(p.x + k * sx, p.y + k * sy); };
    auto inside = [&](int k) { return isInside(p.x + k * sx, p.y + k * sy); };
    if (!inside(0) || !dark(0)) return false;
    int lo = 0, hi = 0;
    while (inside(lo - 1) && dark(lo - 1) && hi - lo < kMaxSearchedModule) --lo;
    while (inside(hi + 1) && dark(hi + 1) && hi - lo < kMaxSearchedModule) ++hi;
    const int width = hi - lo + 1;
    if (width > kMaxSearchedModule) return false;
    // Light, dark, light on either side, each at most about twice as wide
    // as the centre and at least about half as wide.
    const int longest = 2 * width + 1;
    // E.g. a centre run of 4 pixels allows neighbouring runs of 2 to 9 pixels.
    const int shortest = width / 2;
    for (const int step : {-1, 1}) {
        int k = step < 0 ? lo : hi;
        bool colour = true;
        for (int run = 0; run < 3; ++run) {
            // The runs alternate light, dark, light, starting from the colour just outside the
            // centre run.
            colour = !colour;
            int length = 0;
            // Walks at most one pixel past longest, enough to tell a run that is too long.
            while (length <= longest && inside(k + step) && dark(k + step) == colour) {
                k += step;
                ++length;
            }
            if (length > longest || length < std::max(1, shortest)) return false;
            // A run cut by the border is no ring.
            if (!inside(k + step)) return false;
        }
    }
    // Integer division rounds toward zero, e.g. lo = -3, hi = 2 gives an offset of 0.
    middle = (alongX ? p.x : p.y) + (lo + hi) / 2;
    return true;
}

std::vector<AztecSymbolDetector::Point> AztecSymbolDetector::centreCandidates(Point estimate) const {
    std::vector<Point> found;
    for (int dy = -kCentreSearchRadius; dy <= kCentreSearchRadius; ++dy) {
        for (int dx = -kCentreSearchRadius; dx <= kCentreSearchRadius; ++dx) {
            const Point p(estimate.x + dx, estimate.y + dy);
            int x = 0, y = 0;
            // The row test fixes x, then the column test runs through that x, so both runs must
            // pass through the same centre.
            if (!ringRunsAround(p, true, x) || !ringRunsAround(Point(x, p.y), false, y)) continue;
            const Point centre(x, y);
            // The estimate itself is left out, as the caller tries it first; duplicates are kept
            // once.
            if (centre != estimate && std::find(found.begin(), found.end(), centre) == found.end())
                found.push_back(centre);
        }
    }
    // Stable sorting by squared distance keeps row-major scan order among equally distant centres.
    std::stable_sort(found.begin(), found.end(), [&](const Point& a, const Point& b) {
        const Point da = a - estimate;
        const Point db = b - estimate;
        return da.dot(da) < db.dot(db);
    });
    return found;
}

AztecSymbolDetector::Point AztecSymbolDetector::centreEstimate() const {
    std::array<cv::Point2f, 4> points;
    // Walks diagonally outward across light pixels from points 7 pixels off the given centre; the
    // four results are in top-right, bottom-right, bottom-left, top-left order.
    auto fallback = [&](int cx, int cy) {
        Point a = firstDifferent(Point{cx + 7, cy - 7}, false, 1, -1);
        Point b = firstDifferent(Point{cx + 7, cy + 7}, false, 1, 1);
        Point c = firstDifferent(Point{cx - 7, cy + 7}, false, -1, 1);
        Point d = firstDifferent(Point{cx - 7, cy - 7}, false, -1, -1);
        points = {cv::Point2f(float(a.x), float(a.y)), cv::Point2f(float(b.x), float(b.y)),
                  cv::Point2f(float(c.x), float(c.y)), cv::Point2f(float(d.x), float(d.y))};
    };
    auto mean = [&]() {
        return Point{roundHalfUp((points[0].x + points[1].x + points[2].x + points[3].x) * 0.25f),
                     roundHalfUp((points[0].y + points[1].y + points[2].y + points[3].y) * 0.25f)};
    };

    // "Not found" here never ends the detection: the bullseye may fill the window.
    if (WhiteRectangleDetector(image_).detect(points) != WhiteRectangleDetector::FOUND)
        fallback(image_.width() / 2, image_.height() / 2);
    Point first = mean();

    // Again from that centre with a small window, to end inside the bullseye.
    if (WhiteRectangleDetector(image_, 15, first.x, first.y).detect(points) != WhiteRectangleDetector::FOUND)
        fallback(first.x, first.y);
    return mean();
}

bool AztecSymbolDetector::bullseyeCorners(Point centre, std::array<cv::Point2f, 4>& corners, int& rings,
                                          ReaderFailure& failure) const {
    // Each pass walks from the previous ring's corners across the current colour to its last
    // pixel, starting on the dark centre.
    Point a = centre, b = centre, c = centre, d = centre;
    bool dark = true;
    int n = 1;
    for (; n < 9; ++n) {
        const Point na = firstDifferent(a, dark, 1, -1);
        const Point nb = firstDifferent(b, dark, 1, 1);
        const Point nc = firstDifferent(c, dark, -1, 1);
        const Point nd = firstDifferent(d, dark, -1, -1);
        // The ratio and uniformity checks start at the third walk; the first two are accepted
        // unchecked.
        if (n > 2) {
            const float previous = distance(d, a);
            // A ring of no size has no ratio to the next one.
            if (previous == 0.0f) break;
            // The corner distance is scaled by n/(n+2), e.g. previous 20, new 33, n = 3:
            // 33·3/(20·5) = 0.99, accepted.
            const float q = distance(nd, na) * float(n) / (previous * float(n + 2));
            if (q < 0.75f || q > 1.25f) break;
            bool outside = false;
            const bool uniform = uniformRing(na, nb, nc, nd, outside);
            if (outside) {
                failure.set(ReaderFailure::GENERAL, NOT_FOUND_MESSAGE);
                return false;
            }
            if (!uniform) break;
        }
        a = na;
        b = nb;
        c = nc;
        d = nd;
        dark = !dark;
    }
    // The walk must stop at 5 (compact) or 7 (full); reaching 9 without stopping also fails.
    if (n != 5 && n != 7) {
        failure.set(ReaderFailure::GENERAL, "encountered wrong bullseye ring count");
        return false;
    }
    rings = n;

    // From the last ring's corners to the centres of the mode message ring's
    // corner modules. The ring's edge lies half a pixel beyond its last pixel;
    // extrapolating from the pixel itself would shrink the symbol by about a
    // pixel per side, a module and more at small module sizes.
    const float ratio = 1.5f / float(2 * n - 3);
    const cv::Point2f ea(float(a.x) + 0.5f, float(a.y) - 0.5f);
    const cv::Point2f eb(float(b.x) + 0.5f, float(b.y) + 0.5f);
    const cv::Point2f ec(float(c.x) - 0.5f, float(c.y) + 0.5f);
    const cv::Point2f ed(float(d.x) - 0.5f, float(d.y) - 0.5f);
    const cv::Point2f ac = ea - ec;
    const cv::Point2f bd = eb - ed;
    corners = {ea + ratio * ac, eb + ratio * bd, ec - ratio * ac, ed - ratio * bd};
    for (const cv::Point2f& p : corners) {
        if (!isInside(roundPoint(p))) {
            failure.set(ReaderFailure::GENERAL, "bullseye extends over image bounds");
            return false;
        }
    }
    return true;
}

bool AztecSymbolDetector::modeMessage(const std::array<cv::Point2f, 4>& bullseye, int rings,
                                      AztecDetectionResult& result, ReaderFailure& failure) const {
    // 11 samples per side for compact, 15 for full, corner module to corner module.
    const int count = 2 * rings + 1;
    bool sides[4][15] = {};
    for (int s = 0; s < 4; ++s) {
        if (!sampleLine(roundPoint(bullseye[static_cast<size_t>(s)]),
                        roundPoint(bullseye[static_cast<size_t>((s + 1) % 4)]), count, sides[s])) {
            failure.set(ReaderFailure::GENERAL, NOT_FOUND_MESSAGE);
            return false;
        }
    }
    // The orientation is the first side, in detector order, whose first and last samples are both
    // dark.
    int shift = -1;
    for (int s = 0; s < 4 && shift < 0; ++s)
        if (sides[s][0] && sides[s][count - 1]) shift = s;
    if (shift < 0) {
        failure.set(ReaderFailure::GENERAL, "could not determine orientation");
        return false;
    }

    const bool compact = rings == 5;
    const int perSide = compact ? 7 : 10;
    const int total = 4 * perSide;
    std::vector<bool> sequence;
    sequence.reserve(static_cast<size_t>(total));
    for (int s = 0; s < 4; ++s) {
        // The two corner modules and their neighbours are skipped; a full symbol also skips sample
        // 7, the reference grid line through the centre.
        if (compact) {
            for (int i = 2; i <= 8; ++i) sequence.push_back(sides[s][i]);
        } else {
            for (int i = 2; i <= 6; ++i) sequence.push_back(sides[s][i]);
            for (int i = 8; i <= 12; ++i) sequence.push_back(sides[s][i]);
        }
    }
    std::vector<bool> message(static_cast<size_t>(total));
    // Rotates so the message starts at side `shift`, e.g. compact, shift 2: message[0] =
    // sequence[14].
    for (int i = 0; i < total; ++i)
        message[static_cast<size_t>(i)] = sequence[static_cast<size_t>((i + perSide * shift) % total)];

    std::vector<bool> data;
    if (!correctModeMessage(message, compact, data)) {
        failure.set(ReaderFailure::GENERAL, "failed to decode parameter data");
        return false;
    }
    // Compact: 2 layer bits then 6 count bits; full: 5 and 11, each value stored minus one.
    const size_t layerBits = compact ? 2 : 5;
    const size_t countBits = compact ? 6 : 11;
    result.compact = compact;
    result.layers = readBits(data, 0, layerBits) + 1;
    result.dataCodewords = readBits(data, layerBits, countBits) + 1;
    result.shift = shift;
    return true;
}

bool AztecSymbolDetector::detectAt(Point centre, AztecDetectionResult& result, ReaderFailure& failure) const {
    // Reset first so a failed detection leaves no partial result.
    result = AztecDetectionResult();
    if (image_.empty()) {
        failure.set(ReaderFailure::GENERAL, NOT_FOUND_MESSAGE);
        return false;
    }

    std::array<cv::Point2f, 4> bullseye;
    int rings = 0;
    if (!bullseyeCorners(centre, bullseye, rings, failure)) return false;
    if (!modeMessage(bullseye, rings, result, failure)) return false;

    // From the mode message ring's corners out to the outermost module
    // centres, in sub-pixel positions: rounding here would be multiplied
    // by the ratio, up to five times for the largest symbols. The span
    // between two module centres needs no extra pixel: the ring edges'
    // half pixels are already in it.
    const float ratio = float(cornerModules(result.compact, result.layers)) / (2.0f * float(rings));
    std::array<cv::Point2f, 4> corners;
    for (size_t k = 0; k < 2; ++k) {
        // Pairs 0–2 and 1–3 are opposite corners, each pushed away from the other.
        const cv::Point2f span = bullseye[k] - bullseye[k + 2];
        corners[k] = bullseye[k] + ratio * span;
        corners[k + 2] = bullseye[k + 2] - ratio * span;
    }
    for (const cv::Point2f& p : corners) {
        if (!isInside(roundPoint(p))) {
            failure.set(ReaderFailure::GENERAL, "matrix extends over image bounds");
            return false;
        }
    }

    const int dim = dimension(result.compact, result.layers);
    // Module centres lie half a module inside the grid's edges.
    const float low = 0.5f;
    const float high = float(dim) - 0.5f;
    const std::array<cv::Point2f, 4> grid = {cv::Point2f(low, low), cv::Point2f(high, low), cv::Point2f(high, high),
                                             cv::Point2f(low, high)};
    std::array<cv::Point2f, 4> image;
    // Rotates the corners so the grid's top-left maps to corners[shift], giving an upright sample;
    // result.corners keeps detector order.
    for (int i = 0; i < 4; ++i) {
        image[static_cast<size_t>(i)] = corners[static_cast<size_t>((result.shift + i) % 4)];
    }
    if (!GridSampler::sampleGrid(image_, dim, dim, grid, image, result.bits)) {
        failure.set(ReaderFailure::GENERAL, NOT_FOUND_MESSAGE);
        return false;
    }
    result.corners = corners;
    return true;
}

} // namespace scandor
