#include "core-recognizer/BarDecoder/ScanLineGrabber/ScanLineGrabber.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <opencv2/imgproc.hpp>

#include "core-utils/CoreUtils/ErrorStatus.h"
#include "core-utils/CoreUtils/Log.h"

namespace scandor {

namespace {

constexpr float kPi = 3.14159265358979f;

// Truncation toward zero; values an int cannot hold give false.
bool truncateToInt(float v, int& out) {
    if (!(std::fabs(v) < 2147483520.0f)) return false;
    out = static_cast<int>(v);
    return true;
}

// Rounded half away from zero.
int roundToInt(float v) {
    const float r = std::round(v);
    if (!(std::fabs(r) < 2147483520.0f)) return 0;
    return static_cast<int>(r);
}

float mean(const std::vector<float>& values) {
    if (values.empty()) return 0.0f;
    float sum = 0.0f;
    for (float v : values) sum += v;
    return sum / static_cast<float>(values.size());
}

float lastOrZero(const std::vector<float>& values) {
    return values.empty() ? 0.0f : values.back();
}

// Number of lines across a side: rounded, and odd so that one lies in the middle.
int lineCount(int side, int spacing) {
    int n = roundToInt(static_cast<float>(side) / static_cast<float>(spacing));
    if (n % 2 == 0) n -= 1;
    return n;
}

// Position k of n lines across a side.
int linePosition(int k, int side, int n) {
    const int p = roundToInt(static_cast<float>(k) * static_cast<float>(side) / static_cast<float>(n + 1)) - 1;
    return std::min(std::max(p, 0), side - 1);
}

// Sign of the bars' slope from two sightings of one pattern end.
int8_t barTilt(float ax, float ay, float bx, float by, float offset, bool horizontal) {
    const float dx = horizontal ? bx - (ax + offset) : bx - ax;
    const float dy = horizontal ? by - ay : by - (ay + offset);
    const float product = dx * dy;
    return product > 0.0f ? 1 : product < 0.0f ? -1 : 0;
}

// The fields of a line resampled by scale; the samples are left to the caller.
void setScaledFields(const ScanLine& line, float scale, ScanLine& working) {
    working.horizontal = line.horizontal;
    working.fixed = roundToInt(static_cast<float>(line.fixed) * scale);
    working.offset = line.offset * scale;
    working.scale = line.scale * scale;
    working.useScanRegion = line.useScanRegion;
    working.beginsAtBorder = line.beginsAtBorder;
    working.endsAtBorder = line.endsAtBorder;
}

int interpolationFor(float scale) {
    return scale < 1.0f ? cv::INTER_AREA : cv::INTER_CUBIC;
}

// Light samples laid beyond each end of a line: enough for the longest
// filter window to see an edge between them and the line's first sample.
constexpr int kLightPadding = 4;
// Two edges closer than this are one (as when edge candidates are merged).
constexpr float kEdgeMargin = 0.2f;
// The widest bar looked for at a border: a start pattern's first bar of 8
// modules of up to 16 pixels.
constexpr int kBorderBarLimit = 128;

// Darkest and lightest of n contiguous samples.
void sampleRange(const uint8_t* p, int n, uint8_t& dark, uint8_t& light) {
    int i = 0;
    uint8_t lo = 255, hi = 0;
#if defined(__SSE2__)
    if (n >= 16) {
        __m128i vlo = _mm_set1_epi8(static_cast<char>(0xff));
        __m128i vhi = _mm_setzero_si128();
        for (; i + 16 <= n; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            vlo = _mm_min_epu8(vlo, v);
            vhi = _mm_max_epu8(vhi, v);
        }
        alignas(16) uint8_t los[16], his[16];
        _mm_store_si128(reinterpret_cast<__m128i*>(los), vlo);
        _mm_store_si128(reinterpret_cast<__m128i*>(his), vhi);
        for (int k = 0; k < 16; ++k) {
            lo = std::min(lo, los[k]);
            hi = std::max(hi, his[k]);
        }
    }
#endif
    for (; i < n; ++i) {
        lo = std::min(lo, p[i]);
        hi = std::max(hi, p[i]);
    }
    dark = lo;
    light = hi;
}

// The strongest candidate (the first of equal ones) inside (from, to), or -1.
int strongestWithin(const std::vector<float>& positions, const std::vector<int>& strengths, float from, float to) {
    int best = -1;
    for (size_t i = 0; i < positions.size(); ++i) {
        if (!(positions[i] > from && positions[i] < to)) continue;
        if (best < 0 || strengths[i] > strengths[static_cast<size_t>(best)]) best = static_cast<int>(i);
    }
    return best;
}

// The edges of a line as if light samples lay beyond its ends that lie at
// the image border: a bar cut by the border (a dark end, darker than halfway
// between the line's darkest and lightest samples) gets its outer edge there
// and its inner one, as it would over a quiet zone; beyond a light end the
// samples go on as they are, so that a bar starting within the filter's
// window of the border is seen whole. Only such a bar is added: the line's
// own edges stay as they are, so dark surroundings that merely reach the
// border (a dark card) change nothing.
void extractEdgesLightBeyond(const EdgeExtractor& extractor, const ScanLine& line, std::vector<float>& edges,
                             int& status) {
    const cv::Mat& samples = line.samples;
    extractor.extractEdges(samples, edges, status, false);
    if (status != STATUS_SUCCESS || (!line.beginsAtBorder && !line.endsAtBorder) || samples.dims != 2 ||
        samples.type() != CV_8UC1 || (samples.rows != 1 && samples.cols != 1) || samples.empty()) {
        return;
    }
    struct Work {
        std::vector<uint8_t> line, window;
        std::vector<float> falling, rising;
        std::vector<int> fallingStrengths, risingStrengths;
    };
    static thread_local Work work;
    const int length = std::max(samples.rows, samples.cols);
    const uint8_t* s = samples.ptr<uint8_t>(0);
    if (samples.rows != 1 && !samples.isContinuous()) {
        work.line.resize(static_cast<size_t>(length));
        const size_t step = samples.step[0];
        for (int i = 0; i < length; ++i) work.line[static_cast<size_t>(i)] = s[i * step];
        s = work.line.data();
    }
    uint8_t dark = 0, light = 0;
    sampleRange(s, length, dark, light);
    auto isDark = [dark, light](uint8_t v) { return 2 * static_cast<int>(v) < static_cast<int>(dark) + light; };
    const int reach = static_cast<int>(extractor.coefficients().size()); // beyond the filter window
    // Candidates of samples [from, to) with kLightPadding samples beyond the
    // border before (atStart) or after them, in the line's positions.
    auto candidates = [&](int from, int to, bool atStart) {
        const uint8_t end = atStart ? s[0] : s[length - 1];
        const uint8_t beyond = isDark(end) ? light : end;
        std::vector<uint8_t>& w = work.window;
        w.assign(atStart ? kLightPadding : 0, beyond);
        w.insert(w.end(), s + from, s + to);
        if (!atStart) w.insert(w.end(), kLightPadding, beyond);
        int st = STATUS_SUCCESS;
        extractor.detectEdgeCandidates(w, work.falling, work.fallingStrengths, work.rising, work.risingStrengths, st,
                                       0, false);
        if (st != STATUS_SUCCESS) return false;
        const float shift = static_cast<float>(from - (atStart ? kLightPadding : 0));
        for (float& p : work.falling) p += shift;
        for (float& p : work.rising) p += shift;
        return true;
    };

    // Only a dark sample within a filter window of the border can start such
    // a bar, and the bar ends at the first light sample: the samples up to
    // there (and a filter window on) hold both its edges.
    auto darkWithin = [&](int from, int to) {
        for (int i = std::max(from, 0); i < std::min(to, length); ++i) {
            if (isDark(s[i])) return true;
        }
        return false;
    };
    if (line.beginsAtBorder && darkWithin(0, reach)) {
        // A bar from (or near) the border on, ending before the line's first edge.
        const float first = edges.empty() ? static_cast<float>(length) : edges.front();
        const int limit = std::min({length, static_cast<int>(std::max(0.0f, first)), kBorderBarLimit});
        int lightAt = reach;
        while (lightAt < limit && isDark(s[lightAt])) ++lightAt;
        const int to = std::min(length, lightAt + reach);
        if (lightAt < limit && candidates(0, to, true)) {
            const int r = strongestWithin(work.rising, work.risingStrengths, -1.0f, first - kEdgeMargin);
            const int f = r < 0 ? -1
                                : strongestWithin(work.falling, work.fallingStrengths, -static_cast<float>(kLightPadding),
                                                  work.rising[static_cast<size_t>(r)] - kEdgeMargin);
            if (f >= 0) {
                edges.insert(edges.begin(), {work.falling[static_cast<size_t>(f)], work.rising[static_cast<size_t>(r)]});
            }
        }
    }
    if (line.endsAtBorder && darkWithin(length - reach, length)) {
        // A bar up to (or near) the border, starting after the line's last edge.
        const float last = edges.empty() ? -1.0f : edges.back();
        const int limit = std::max({-1, static_cast<int>(last), length - 1 - kBorderBarLimit});
        int lightAt = length - 1 - reach;
        while (lightAt > limit && isDark(s[lightAt])) --lightAt;
        const int from = std::max(0, lightAt - reach);
        if (lightAt > limit && candidates(from, length, false)) {
            const int f = strongestWithin(work.falling, work.fallingStrengths, last + kEdgeMargin,
                                          static_cast<float>(length));
            const int r = f < 0 ? -1
                                : strongestWithin(work.rising, work.risingStrengths,
                                                  work.falling[static_cast<size_t>(f)] + kEdgeMargin,
                                                  static_cast<float>(length + kLightPadding));
            if (r >= 0) {
                edges.push_back(work.falling[static_cast<size_t>(f)]);
                edges.push_back(work.rising[static_cast<size_t>(r)]);
            }
        }
    }
}

// Edges of a line that is already at the step's scale, and the finder's patterns on it.
void searchLine(StartStopFinder& finder, const ScanLine& working, bool& foundStart, FoundPattern& start,
                bool& foundStop, FoundPattern& stop, int filterFlag, int& status) {
    foundStart = foundStop = false;
    if (filterFlag != 0) {
        finder.edgeExtractor_.setEdgeParameters(COEFFS_C, 1);
    } else {
        finder.edgeExtractor_.setEdgeParameters(COEFFS_B, 2);
    }
    // Reused from line to line: a search filters hundreds of lines.
    static thread_local std::vector<float> edges;
    int edgeStatus = STATUS_SUCCESS;
    if (finder.lightBeyondBorder_) {
        extractEdgesLightBeyond(finder.edgeExtractor_, working, edges, edgeStatus);
    } else {
        finder.edgeExtractor_.extractEdges(working.samples, edges, edgeStatus, false);
    }
    if (edgeStatus != STATUS_SUCCESS) {
        status = edgeStatus;
        return;
    }
    finder.findPatterns(working, edges, foundStart, start, foundStop, stop, status);
}

// Replaces a one-column 8-bit view by a copy with adjacent samples (a
// clone would copy it one byte-sized row at a time).
void gatherColumn(cv::Mat& column) {
    if (column.dims != 2 || column.type() != CV_8UC1 || column.cols != 1 || column.rows < 1) return;
    cv::Mat copy(column.rows, 1, CV_8UC1);
    const uint8_t* from = column.ptr<uint8_t>(0);
    const size_t step = column.step[0];
    uint8_t* to = copy.ptr<uint8_t>(0);
    for (int r = 0; r < column.rows; ++r, from += step) to[r] = *from;
    column = copy;
}

// Output k of the cubic upscale by two: samples k / 2 - 2 .. k / 2 + 1 (even
// k) or k / 2 - 1 .. k / 2 + 2 (odd k), clamped to the line, with OpenCV's
// fixed-point weights for the phases 0.75 and 0.25, rounded as its scalar
// vertical pass rounds (half up, then saturated).
inline uint8_t cubicOutput(int weighted) {
    const int v = (weighted * 2048 + (1 << 21)) >> 22;
    return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

} // namespace

bool upscaleColumnCubic2x(const cv::Mat& column, cv::Mat& out) {
    if (column.dims != 2 || column.type() != CV_8UC1 || column.cols != 1 || column.rows < 1 ||
        column.rows > (1 << 29)) {
        return false;
    }
    const int n = column.rows;
    const uint8_t* src = column.ptr<uint8_t>(0);
    const ptrdiff_t step = static_cast<ptrdiff_t>(column.step[0]);
    out.create(2 * n, 1, CV_8UC1);
    uint8_t* dst = out.ptr<uint8_t>(0);
    auto at = [&](int i) -> int { return src[static_cast<ptrdiff_t>(i < 0 ? 0 : i >= n ? n - 1 : i) * step]; };
    for (int m = 0; m < n; ++m) {
        int even, odd;
        if (m >= 2 && m + 2 < n) {
            const uint8_t* p = src + static_cast<ptrdiff_t>(m) * step;
            const int a = p[-2 * step], b = p[-step], c = p[0], d = p[step], e = p[2 * step];
            even = -72 * a + 536 * b + 1800 * c - 216 * d;
            odd = -216 * b + 1800 * c + 536 * d - 72 * e;
        } else {
            even = -72 * at(m - 2) + 536 * at(m - 1) + 1800 * at(m) - 216 * at(m + 1);
            odd = -216 * at(m - 1) + 1800 * at(m) + 536 * at(m + 1) - 72 * at(m + 2);
        }
        dst[2 * m] = cubicOutput(even);
        dst[2 * m + 1] = cubicOutput(odd);
    }
    return true;
}

namespace {

// The scan lines of one plan step resampled to its scale a few at a time:
// one resize of several rows (or columns) stacked into one matrix costs
// little more than one of a single line, and gives each line the samples its
// own resize gives. Columns are stacked at most seven wide, because OpenCV's
// vertical cubic pass takes a vector path, with other rounding, from eight
// values across. A batch is made when the search first reaches one of its
// lines, so an early end of the search wastes little.
class StepResampler {
public:
    static constexpr size_t kRowBatch = 12;
    static constexpr size_t kColumnBatch = 7;

    StepResampler(const cv::Mat& image, const std::vector<ScanLine>& lines, float scale)
        : lines_(lines), scale_(scale), resampled_(lines.size()), state_(lines.size(), kPending) {
        enabled_ = scale != 1.0f && scale > 0.0f && image.dims == 2 && image.type() == CV_8UC1;
    }

    // The resampled line i, or null when it must be resampled on its own.
    const ScanLine* line(size_t i) {
        if (!enabled_ || i >= lines_.size()) return nullptr;
        if (state_[i] == kPending) makeBatch(i);
        return state_[i] == kReady ? &resampled_[i] : nullptr;
    }

private:
    enum : uint8_t { kPending, kReady, kAlone };

    static bool batchable(const ScanLine& line) {
        return line.samples.dims == 2 && line.samples.type() == CV_8UC1 && line.offset == 0.0f &&
               line.length() >= 1 && (line.horizontal ? line.samples.rows == 1 : line.samples.cols == 1);
    }

    void makeBatch(size_t first) {
        const ScanLine& head = lines_[first];
        if (!batchable(head)) {
            state_[first] = kAlone;
            return;
        }
        const bool horizontal = head.horizontal;
        if (!horizontal && scale_ == 2.0f) {
            // The common upscale of a column needs no batch.
            ScanLine& working = resampled_[first];
            if (!upscaleColumnCubic2x(head.samples, working.samples)) {
                state_[first] = kAlone;
                return;
            }
            setScaledFields(head, scale_, working);
            state_[first] = kReady;
            return;
        }
        const int length = head.length();
        size_t members[kRowBatch];
        // Batches grow with the lines already searched: a symbol is usually
        // found on the first few lines, an empty frame needs them all.
        size_t& made = horizontal ? rowsMade_ : columnsMade_;
        const size_t batch = std::min(horizontal ? kRowBatch : kColumnBatch, std::max<size_t>(made, 4));
        size_t count = 0;
        for (size_t j = first; j < lines_.size() && count < batch; ++j) {
            const ScanLine& line = lines_[j];
            if (state_[j] != kPending || line.horizontal != horizontal || !batchable(line) ||
                line.length() != length) {
                continue;
            }
            members[count++] = j;
        }
        const int k = static_cast<int>(count);
        cv::Mat stacked;
        cv::Mat resized;
        try {
            if (horizontal) {
                stacked.create(k, length, CV_8UC1);
                for (int t = 0; t < k; ++t) {
                    std::memcpy(stacked.ptr<uint8_t>(t), lines_[members[t]].samples.ptr<uint8_t>(0),
                                static_cast<size_t>(length));
                }
                cv::resize(stacked, resized, cv::Size(), scale_, 1.0, interpolationFor(scale_));
            } else {
                stacked.create(length, k, CV_8UC1);
                for (int t = 0; t < k; ++t) {
                    const cv::Mat& column = lines_[members[t]].samples;
                    const uint8_t* from = column.ptr<uint8_t>(0);
                    const size_t step = column.step[0];
                    uint8_t* to = stacked.ptr<uint8_t>(0) + t;
                    for (int r = 0; r < length; ++r, from += step, to += k) *to = *from;
                }
                cv::resize(stacked, resized, cv::Size(), 1.0, scale_, interpolationFor(scale_));
            }
        } catch (const cv::Exception&) {
            resized.release();
        }
        const bool ok = !resized.empty() && (horizontal ? resized.rows == k : resized.cols == k);
        for (size_t t = 0; t < count; ++t) {
            const size_t j = members[t];
            if (!ok) {
                state_[j] = kAlone;
                continue;
            }
            ScanLine& working = resampled_[j];
            setScaledFields(lines_[j], scale_, working);
            working.samples = horizontal ? resized.row(static_cast<int>(t)) : resized.col(static_cast<int>(t));
            state_[j] = kReady;
        }
        made += count;
    }

    const std::vector<ScanLine>& lines_;
    float scale_;
    bool enabled_ = false;
    std::vector<ScanLine> resampled_;
    std::vector<uint8_t> state_;
    size_t rowsMade_ = 0;
    size_t columnsMade_ = 0;
};

} // namespace

ScanLineGrabber::ScanLineGrabber(const cv::Mat& image, uint8_t spacing)
    : image_(image), spacing_(spacing == 0 ? 1 : spacing) {
    const int k = roundToInt(static_cast<float>(spacing_) * 0.2f);
    probeDistance_ = static_cast<uint8_t>(std::min(std::max(k, 1), 5));
}

ScanLineGrabber::~ScanLineGrabber() = default;

std::vector<ScanLineGrabber::PlanStep> ScanLineGrabber::scalePlan(const cv::Mat& image, bool autoScale) {
    const int m = std::min(image.rows, image.cols);
    if (autoScale) {
        if (m <= 720) return {{1.0f, 1}, {1.0f, 0}, {2.0f, 1}};
        if (m <= 2000) return {{0.5f, 0}, {1.0f, 0}, {0.25f, 0}};
        return {{0.25f, 0}, {0.5f, 0}, {1.0f, 0}};
    }
    if (m <= 720) return {{1.0f, 0}, {1.0f, 1}};
    return {{1.0f, 0}};
}

void ScanLineGrabber::layScanLines(std::vector<ScanLine>& lines) const {
    lines.clear();
    const int R = image_.rows;
    const int C = image_.cols;
    if (image_.dims != 2 || R < 1 || C < 1) return;
    const int nH = lineCount(R, spacing_);
    const int nV = lineCount(C, spacing_);
    const int hH = (nH - 1) / 2;
    const int hV = (nV - 1) / 2;
    auto addRow = [&](int r) { lines.emplace_back(image_.row(r), true, r); };
    auto addColumn = [&](int c) { lines.emplace_back(image_.col(c), false, c); };

    lines.reserve(static_cast<size_t>(std::max(nH, 1) + std::max(nV, 1)));
    addRow(std::min(std::max(roundToInt(static_cast<float>(R) / 2.0f - 1.0f), 0), R - 1));
    addColumn(std::min(std::max(roundToInt(static_cast<float>(C) / 2.0f - 1.0f), 0), C - 1));
    const int both = std::min(hH, hV);
    for (int j = 1; j <= both; ++j) {
        for (int jj : {j, -j}) {
            addRow(linePosition(hH + 1 + jj, R, nH));
            addColumn(linePosition(hV + 1 + jj, C, nV));
        }
    }
    for (int j = std::max(both, 0) + 1; j <= std::max(hH, hV); ++j) {
        for (int jj : {j, -j}) {
            if (hH > hV) {
                addRow(linePosition(hH + 1 + jj, R, nH));
            } else {
                addColumn(linePosition(hV + 1 + jj, C, nV));
            }
        }
    }
}

void ScanLineGrabber::findPatterns(StartStopFinder& finder, const cv::Mat& image, uint8_t spacing,
                                   PatternHits& result, int& status) {
    ScanLineGrabber grabber(image, spacing);
    if (image.dims != 2 || image.rows < 3 || image.cols < 3) {
        logMessage(LOG_ERROR, 0, "ScanLineGrabber.cpp", 44, "ScanLine must be a vector with at least three elements");
        status = ERROR_STATUS_INVALID_IMAGE_FORMAT;
        return;
    }
    std::vector<ScanLine> lines;
    grabber.layScanLines(lines);

    status = STATUS_SUCCESS;
    const float region[4] = {finder.scanRegion_[0] * static_cast<float>(image.cols),
                             finder.scanRegion_[1] * static_cast<float>(image.rows),
                             finder.scanRegion_[2] * static_cast<float>(image.cols),
                             finder.scanRegion_[3] * static_cast<float>(image.rows)};
    for (int i = 0; i < 4; ++i) {
        if (!truncateToInt(region[i], finder.pixelRegion_[i])) finder.pixelRegion_[i] = 0;
    }

    std::vector<PatternHits> perStep;
    std::vector<uint8_t> copied(lines.size(), 0);
    FoundPattern start, stop;
    for (const PlanStep& step : scalePlan(image, finder.autoScale_)) {
        finder.clearCorrections();
        PatternHits hits(step.filterFlag, step.scale);
        StepResampler resampler(image, lines, step.scale);
        for (size_t li = 0; li < lines.size(); ++li) {
            if (!lines[li].horizontal && !copied[li]) {
                // A column's samples are a row stride apart; every step reads
                // them, so they are gathered once, when first reached.
                gatherColumn(lines[li].samples);
                copied[li] = 1;
            }
            const ScanLine& line = lines[li];
            bool foundStart = false, foundStop = false;
            int lineStatus = STATUS_SUCCESS;
            if (step.scale == 1.0f) {
                searchLine(finder, line, foundStart, start, foundStop, stop, step.filterFlag, lineStatus);
            } else if (const ScanLine* resampled = resampler.line(li)) {
                searchLine(finder, *resampled, foundStart, start, foundStop, stop, step.filterFlag, lineStatus);
            } else {
                grabAtScale(finder, line, step.scale, foundStart, start, foundStop, stop, step.filterFlag,
                            lineStatus);
            }
            if (lineStatus != STATUS_SUCCESS) continue;
            if (foundStart) foundStart = confirmPattern(finder, start, step.scale, grabber, step.filterFlag);
            if (foundStop) foundStop = confirmPattern(finder, stop, step.scale, grabber, step.filterFlag);
            if (foundStart && foundStop && start.reversed != stop.reversed) {
                // They disagree about the reading direction: keep the one whose widths fit better.
                const float startValue =
                    (lastOrZero(finder.startBarCorrections_) + lastOrZero(finder.startSpaceCorrections_)) * 0.5f;
                const float stopValue =
                    (lastOrZero(finder.stopBarCorrections_) + lastOrZero(finder.stopSpaceCorrections_)) * 0.5f;
                if (startValue > stopValue) {
                    foundStart = false;
                } else {
                    foundStop = false;
                }
            }
            if (foundStart) hits.starts.push_back(start);
            if (foundStop) hits.stops.push_back(stop);
            if (!hits.starts.empty() && !hits.stops.empty()) break;
        }

        const float startBar = mean(finder.startBarCorrections_);
        const float startSpace = mean(finder.startSpaceCorrections_);
        const float stopBar = mean(finder.stopBarCorrections_);
        const float stopSpace = mean(finder.stopSpaceCorrections_);
        if (!hits.starts.empty() && !hits.stops.empty()) {
            const float startValue = (startBar + startSpace) * 0.5f;
            const float stopValue = (stopBar + stopSpace) * 0.5f;
            if (startValue > stopValue) {
                hits.selectFirstStop();
            } else {
                hits.selectFirstStart();
            }
            hits.barCorrection = (startBar + stopBar) * 0.5f;
            hits.spaceCorrection = (startSpace + stopSpace) * 0.5f;
        } else if (!hits.starts.empty()) {
            hits.selectFirstStart();
            hits.barCorrection = startBar;
            hits.spaceCorrection = startSpace;
        } else if (!hits.stops.empty()) {
            hits.selectFirstStop();
            hits.barCorrection = stopBar;
            hits.spaceCorrection = stopSpace;
        }
        perStep.push_back(hits);
        if (hits.hasPatterns() && finder.moduleSize(hits) > finder.minAcceptedModuleSize_) break;
    }

    size_t best = 0;
    for (size_t i = 1; i < perStep.size(); ++i) {
        if (!perStep[i].hasPatterns()) continue;
        if (!perStep[best].hasPatterns()) {
            best = i;
            continue;
        }
        const float preferred = finder.preferredModuleSize_;
        if (std::fabs(preferred - finder.moduleSize(perStep[i])) <
            std::fabs(preferred - finder.moduleSize(perStep[best]))) {
            best = i;
        }
    }
    result = perStep[best];
    status = result.hasPatterns() ? STATUS_SUCCESS : ERROR_STATUS_FAIL;
}

void ScanLineGrabber::grabAtScale(StartStopFinder& finder, const ScanLine& line, float scale, bool& foundStart,
                                  FoundPattern& start, bool& foundStop, FoundPattern& stop, int filterFlag,
                                  int& status) {
    foundStart = foundStop = false;
    if (scale == 1.0f) {
        searchLine(finder, line, foundStart, start, foundStop, stop, filterFlag, status);
        return;
    }
    ScanLine working;
    setScaledFields(line, scale, working);
    const int length = line.length();
    const double target = std::round(static_cast<double>(length) * scale);
    // Too short to resample (an empty crop, or a line that would shrink to nothing).
    if (!(scale > 0.0f) || length == 0 || !(target >= 1.0) || line.samples.dims != 2) {
        status = ERROR_STATUS_INVALID_IMAGE_FORMAT;
        return;
    }
    const bool row = line.samples.rows == 1;
    try {
        cv::resize(line.samples, working.samples, cv::Size(), row ? scale : 1.0, row ? 1.0 : scale,
                   interpolationFor(scale));
    } catch (const cv::Exception&) {
        status = ERROR_STATUS_INVALID_IMAGE_FORMAT;
        return;
    }
    searchLine(finder, working, foundStart, start, foundStop, stop, filterFlag, status);
}

bool ScanLineGrabber::confirmPattern(StartStopFinder& finder, FoundPattern& pattern, float scale,
                                     const ScanLineGrabber& grabber, int filterFlag) {
    const cv::Mat& image = grabber.image_;
    const int k = grabber.probeDistance_;
    const float t = 1.0f / scale;
    const bool horizontal = std::fabs(pattern.y1 - pattern.y2) < 0.00001f;
    const int side = horizontal ? image.rows : image.cols;

    int at = 0;
    if (!truncateToInt((horizontal ? pattern.y1 : pattern.x1) * t, at)) return false;
    const int d = (at + k >= side || at < k) ? 1 : k;
    // The pattern's ends along the line, lower first.
    const float end1 = horizontal ? pattern.x1 : pattern.y1;
    const float end2 = horizontal ? pattern.x2 : pattern.y2;
    const float lo = pattern.reversed ? end2 : end1;
    const float hi = pattern.reversed ? end1 : end2;
    const float L = pattern.length;
    int from = 0, to = 0;
    if (!truncateToInt((lo - 2.5f * L) * t + 0.5f, from) || !truncateToInt((hi + 2.5f * L) * t + 0.5f, to)) {
        return false;
    }

    for (int fixed : {at - d, at + d}) {
        // A probe outside the image (a pattern on the border row or column) is not tried.
        if (fixed < 0 || fixed >= side) continue;
        const cv::Mat whole = horizontal ? image.row(fixed) : image.col(fixed);
        ScanLine probe(whole, horizontal, fixed);
        probe.crop(from, to);
        probe.useScanRegion = false;
        if (finder.lightBeyondBorder_ && probe.endsAtBorder && probe.length() > 0) {
            // A crop never keeps the line's last sample; read as light beyond
            // it, a pattern that runs into the far border needs that sample.
            const int begin = static_cast<int>(probe.offset);
            const int end = horizontal ? whole.cols : whole.rows;
            probe.samples = horizontal ? whole.colRange(begin, end) : whole.rowRange(begin, end);
        }
        int status = STATUS_SUCCESS;
        if (probeLine(finder, pattern, scale, probe, filterFlag, status)) return true;
    }
    return false;
}

bool ScanLineGrabber::probeLine(StartStopFinder& finder, FoundPattern& pattern, float scale, ScanLine probe,
                                int filterFlag, int& status) {
    bool foundStart = false, foundStop = false;
    FoundPattern start, stop;
    grabAtScale(finder, probe, scale, foundStart, start, foundStop, stop, filterFlag, status);
    if (status != STATUS_SUCCESS) return false;
    const float off = scale * probe.offset;
    if (pattern.isStart && foundStart && std::fabs(pattern.length - start.length) < 1.0f) {
        pattern.angle = patternAngle(start.x2, start.y2, pattern.x2, pattern.y2, off, probe.horizontal);
        pattern.tilt = barTilt(start.x2, start.y2, pattern.x2, pattern.y2, off, probe.horizontal);
        return true;
    }
    if (!pattern.isStart && foundStop && std::fabs(pattern.length - stop.length) < 1.0f) {
        pattern.angle = patternAngle(stop.x1, stop.y1, pattern.x1, pattern.y1, off, probe.horizontal);
        pattern.tilt = barTilt(stop.x1, stop.y1, pattern.x1, pattern.y1, off, probe.horizontal);
        return true;
    }
    if (foundStart) {
        if (!finder.startBarCorrections_.empty()) finder.startBarCorrections_.pop_back();
        if (!finder.startSpaceCorrections_.empty()) finder.startSpaceCorrections_.pop_back();
    } else if (foundStop) {
        if (!finder.stopBarCorrections_.empty()) finder.stopBarCorrections_.pop_back();
        if (!finder.stopSpaceCorrections_.empty()) finder.stopSpaceCorrections_.pop_back();
    }
    return false;
}

float patternAngle(float ax, float ay, float bx, float by, float offset, bool horizontal) {
    float dx = std::fabs(bx - ax);
    float dy = std::fabs(by - ay);
    if (horizontal) {
        dx = std::fabs(dx - offset);
    } else {
        dy = std::fabs(dy - offset);
    }
    // Two sightings at one place tell nothing: take the bars as square to the probe.
    if (dx == 0.0f && dy == 0.0f) return horizontal ? 90.0f : 0.0f;
    return std::fabs(std::atan(dy / dx)) * 180.0f / kPi;
}

} // namespace scandor
