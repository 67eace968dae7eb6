/*
 * Finds edges along a one-pixel-wide scan line given as an 8-bit Mat or a byte vector. Samples are
 * made grey and convolved with an integer filter whose first coefficient is a bias and whose
 * others are window weights: in order they give the falling response, reversed the rising one.
 * Strict maxima of each response become sub-sample candidates, mergeEdges turns both candidate
 * lists into one list of alternating polarity, and edgesOfSamples drops weak inner pairs from it.
 * Parameters must be set first, because each public entry exits the process while the parameter
 * set is zero. Per-thread scratch vectors carry the data between these steps.
 */
#include "core-recognizer/BarDecoder/EdgeExtractor/EdgeExtractor.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core-utils/CoreUtils/ErrorStatus.h"
#include "core-utils/CoreUtils/Log.h"

namespace scandor {

// Six coefficients: the first is the bias that starts every response value, the other five are
// window weights, so a filter set with it has five taps and a centre offset of two.
const std::vector<int> COEFFS_A = {-1211, -21, 155, 148, -204, -90};
// Same layout as COEFFS_A: one bias and five weights, so it can also take the paired five-tap
// filter of candidatesOfSamples.
const std::vector<int> COEFFS_B = {-1228, -20, 196, 119, -275, -50};
// Four coefficients: one bias and three weights, which filterInto runs through the three-tap
// vector filter.
const std::vector<int> COEFFS_C = {-1419, 134, 606, -892};

namespace {

// Two candidates of one polarity closer than this (with nothing clear of the
// other polarity between them) are one edge.
constexpr float kMergeMargin = 0.2f;

// Working lists of one extraction, kept per thread so that the scan-line
// search (hundreds of lines per frame) allocates nothing once warm.
struct Scratch {
    // Grey samples of the current line when they cannot be read in place. greySamples returns a
    // pointer into it, which stays valid only until the next extraction on the same thread.
    std::vector<uint8_t> grey;
    // Filter output. With the paired five-tap filter it holds the falling response in its first
    // half and the rising one in its second.
    std::vector<int> response;
    // Candidate and merge lists of edgesOfSamples. They are kept apart from response and the peak
    // buffers, which the called helpers fill, so a callee never overwrites what its caller still
    // reads.
    std::vector<float> falling, rising, merged;
    std::vector<int> fallingStrengths, risingStrengths, mergedStrengths;
    // Peaks of one response before they are handed out.
    std::vector<float> peakPositions;
    std::vector<int> peakStrengths;
};

// One instance per thread, built on first use. The references it hands out live as long as the
// thread, so calls from different threads never share buffers.
Scratch& scratch() {
    static thread_local Scratch instance;
    return instance;
}

#if defined(__SSE2__)
// Eight response values from eight windows, taps 3 or 5: the samples are
// widened to 16 bits and multiplied in neighbouring pairs into 32-bit sums,
// which is exact (no product or sum comes near the limits).
template <int Taps>
inline __m128i pairProducts(const uint8_t* g, const __m128i* pairs, bool high) {
    const __m128i zero = _mm_setzero_si128();
    __m128i a[Taps + 1];
    for (int k = 0; k < Taps; ++k) {
        // Eight samples starting at g + k, one per window, zero-extended to 16 bits, so lane m of
        // a[k] holds sample m + k.
        a[k] = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(g + k)), zero);
    }
    // With an odd tap count the last pair is (sample, zero) and its weight pair is (w, 0), so the
    // padding adds nothing.
    a[Taps] = zero;
    __m128i sum = _mm_setzero_si128();
    for (int k = 0; k < Taps; k += 2) {
        // Interleaving a[k] with a[k+1] puts the two samples of one window in neighbouring lanes.
        // The low half serves windows 0 to 3 and the high half windows 4 to 7, and madd then gives
        // w[k]*g[k] + w[k+1]*g[k+1] per window.
        const __m128i pair = high ? _mm_unpackhi_epi16(a[k], a[k + 1]) : _mm_unpacklo_epi16(a[k], a[k + 1]);
        sum = _mm_add_epi32(sum, _mm_madd_epi16(pair, pairs[k / 2]));
    }
    return sum;
}
#endif

// One response value per window, weights in the order they meet the samples.
template <int Taps>
void filterFixed(const uint8_t* g, int size, int bias, const int* w, int* out) {
    // j counts windows. Whatever the vector loop leaves goes through the scalar loop below: every
    // window without SSE2, and fewer than eight with it.
    int j = 0;
#if defined(__SSE2__)
    // Weight pairs (w0, w1), (w2, w3), (w4, 0) as 16-bit lanes.
    __m128i pairs[(Taps + 1) / 2];
    // Each weight pair (w[k], w[k+1]) is repeated four times to match the sample interleaving of
    // pairProducts. Five taps give three pairs, three taps give two.
    for (int k = 0; k < Taps; k += 2) {
        const int second = k + 1 < Taps ? w[k + 1] : 0;
        pairs[k / 2] = _mm_set_epi16(static_cast<short>(second), static_cast<short>(w[k]),
                                     static_cast<short>(second), static_cast<short>(w[k]),
                                     static_cast<short>(second), static_cast<short>(w[k]),
                                     static_cast<short>(second), static_cast<short>(w[k]));
    }
    const __m128i biasVector = _mm_set1_epi32(bias);
    // Each window of eight reads samples j .. j + 7 + Taps - 1, all inside the line.
    for (; j + 8 <= size; j += 8) {
        // The bias is added once per window, as value = bias does in the scalar loop.
        const __m128i low = _mm_add_epi32(biasVector, pairProducts<Taps>(g + j, pairs, false));
        const __m128i high = _mm_add_epi32(biasVector, pairProducts<Taps>(g + j, pairs, true));
        // out must have room for size values. The stores are unaligned because out is any int
        // array.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j + 4), high);
    }
#endif
    // Example: size 21 runs windows 0 to 15 in two vector steps and windows 16 to 20 here.
    for (; j < size; ++j) {
        int value = bias;
        for (int k = 0; k < Taps; ++k) value += w[k] * g[j + k];
        out[j] = value;
    }
}

// Both polarities of a 5-tap filter in one pass: the widened samples are
// shared, each polarity multiplies them by its own weight pairs. out0 gets
// the weights w in order, out1 the same reversed.
void filterBothFive(const uint8_t* g, int size, int bias, const int* w, int* out0, int* out1) {
    int j = 0;
#if defined(__SSE2__)
    auto pairOf = [](int first, int second) {
        const auto a = static_cast<short>(first), b = static_cast<short>(second);
        return _mm_set_epi16(b, a, b, a, b, a, b, a);
    };
    // Both weight sets meet the same sample pairs (a0,a1), (a2,a3), (a4,0). backward puts w[4]
    // against a0, so out1[j] is the sum of w[4-k]*g[j+k], the same value filterInto gives with
    // polarity 1.
    const __m128i forward[3] = {pairOf(w[0], w[1]), pairOf(w[2], w[3]), pairOf(w[4], 0)};
    const __m128i backward[3] = {pairOf(w[4], w[3]), pairOf(w[2], w[1]), pairOf(w[0], 0)};
    const __m128i zero = _mm_setzero_si128();
    const __m128i biasVector = _mm_set1_epi32(bias);
    // Eight windows from j read samples j .. j + 11, all inside the line.
    auto eight = [&](int from) {
        __m128i a[5];
        for (int k = 0; k < 5; ++k) {
            a[k] = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(g + from + k)), zero);
        }
        const __m128i pairs[2][3] = {
            {_mm_unpacklo_epi16(a[0], a[1]), _mm_unpacklo_epi16(a[2], a[3]), _mm_unpacklo_epi16(a[4], zero)},
            {_mm_unpackhi_epi16(a[0], a[1]), _mm_unpackhi_epi16(a[2], a[3]), _mm_unpackhi_epi16(a[4], zero)}};
        for (int half = 0; half < 2; ++half) {
            const __m128i* p = pairs[half];
            __m128i f = _mm_add_epi32(biasVector, _mm_madd_epi16(p[0], forward[0]));
            f = _mm_add_epi32(f, _mm_madd_epi16(p[1], forward[1]));
            f = _mm_add_epi32(f, _mm_madd_epi16(p[2], forward[2]));
            __m128i r = _mm_add_epi32(biasVector, _mm_madd_epi16(p[0], backward[0]));
            r = _mm_add_epi32(r, _mm_madd_epi16(p[1], backward[1]));
            r = _mm_add_epi32(r, _mm_madd_epi16(p[2], backward[2]));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out0 + from + 4 * half), f);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out1 + from + 4 * half), r);
        }
    };
    for (; j + 8 <= size; j += 8) eight(j);
    // The last values from eight windows that overlap ones done: the same
    // values again, and no sample beyond the line.
    if (j < size && size >= 8) {
        // Example: size 13 computes windows 0 to 7 in the loop, then windows 5 to 12 here,
        // rewriting 5 to 7 with equal values. Fewer than eight windows skip this step, since size
        // - 8 would start before the samples, and go entirely through the scalar loop.
        eight(size - 8);
        j = size;
    }
#endif
    // Scalar form of the same two sums, also the whole filter without SSE2.
    for (; j < size; ++j) {
        int f = bias, r = bias;
        for (int k = 0; k < 5; ++k) {
            f += w[k] * g[j + k];
            r += w[4 - k] * g[j + k];
        }
        out0[j] = f;
        out1[j] = r;
    }
}

// Scalar filter for any tap count, used when the weights do not fit 16 bits or the count has no
// vector version. grey must hold size + taps - 1 samples.
void filterAny(const uint8_t* grey, int size, int bias, const int* weights, int taps, int* out) {
    for (int j = 0; j < size; ++j) {
        int value = bias;
        for (int k = 0; k < taps; ++k) value += weights[k] * grey[j + k];
        out[j] = value;
    }
}

} // namespace

// A null converter is replaced by a default PixelConverter, so converter_ is never null after
// construction and greySamples and strongestInWindow dereference it without checking.
EdgeExtractor::EdgeExtractor(PixelConverterPtr converter)
    : converter_(converter ? std::move(converter) : PixelConverterPtr(new PixelConverter())) {}

EdgeExtractor::~EdgeExtractor() = default;

// Copies the coefficients: coefficients_[0] is the bias and the rest are the taps. Their count is
// not checked here. greySamples, the vector overloads and windowFits reject fewer than two.
void EdgeExtractor::setEdgeParameters(const std::vector<int>& coefficients, int32_t parameterSet) {
    coefficients_ = coefficients;
    parameterSet_ = parameterSet;
}

// Sample index of a window's centre relative to its first sample: 2 with six coefficients, 1 with
// four. Response index i therefore stands for sample i + centreOffset().
int EdgeExtractor::centreOffset() const {
    return (static_cast<int>(coefficients_.size()) - 2) / 2;
}

// A parameter set of zero means none was chosen. The error is logged and the process exits, which
// is why each public entry calls this before doing any work.
void EdgeExtractor::checkParameters(int parameterSet) {
    if (parameterSet != 0) return;
    logMessage(LOG_ERROR, 0, "EdgeExtractor.cpp", 58,
               "Trying to use EdgeExtractor without setting which parameters to use");
    std::exit(-1);
}

// Validates a scan line and returns its grey samples, with their count in length. The pointer goes
// into the Mat itself when the line is single-channel and contiguous, otherwise into buffer. On
// failure it returns null with status set and length zero; on success status is left for the
// caller to set.
const uint8_t* EdgeExtractor::greySamples(const cv::Mat& line, std::vector<uint8_t>& buffer, int& length,
                                          int logLine, int& status) const {
    length = 0;
    if (line.dims > 2) {
        status = ERROR_STATUS_INVALID_IMAGE_FORMAT;
        return nullptr;
    }
    // A line must be one row or one column. A 1x1 Mat passes this test and is then judged by its
    // sample count.
    if (line.rows > 1 && line.cols > 1) {
        logMessage(LOG_WARNING, 0, "EdgeExtractor.cpp", logLine, "Invalid scanLine format");
        status = ERROR_STATUS_INVALID_IMAGE_FORMAT;
        return nullptr;
    }
    const int n = static_cast<int>(coefficients_.size());
    const int samples = std::max(line.rows, line.cols);
    // At least one full window is needed: n coefficients mean n - 1 taps, so n - 1 samples give
    // exactly one response value.
    if (n < 2 || samples < n - 1) {
        status = ERROR_STATUS_INVALID_IMAGE_FORMAT;
        return nullptr;
    }
    const int channels = line.channels();
    // Only 8-bit samples are lines; reading anything else as bytes would measure nonsense.
    if (line.depth() != CV_8U || (channels != 1 && channels != 3 && channels != 4)) {
        status = ERROR_STATUS_INVALID_IMAGE_FORMAT;
        return nullptr;
    }
    length = samples;
    // A single row is contiguous even inside a larger image. A column is contiguous only when the
    // Mat is, which for one channel means its samples sit next to each other.
    if (channels == 1 && (line.rows == 1 || line.isContinuous())) return line.ptr<uint8_t>(0);

    // A colour line, or a column whose samples are not adjacent: one grey row.
    buffer.resize(static_cast<size_t>(samples));
    const bool row = line.rows == 1;
    if (channels == 1) {
        const uint8_t* pixel = line.ptr<uint8_t>(0);
        const size_t step = line.step[0];
        // A strided column: one byte per row, step[0] bytes apart.
        for (int i = 0; i < samples; ++i, pixel += step) buffer[i] = *pixel;
        return buffer.data();
    }
    const PixelConverter& converter = *converter_;
    for (int i = 0; i < samples; ++i) {
        // In a row, pixel i starts channels * i bytes in; in a column, it starts at row i. For a
        // BGR row, pixel 10 begins at byte 30.
        const uint8_t* pixel = row ? line.ptr<uint8_t>(0) + static_cast<size_t>(i) * channels : line.ptr<uint8_t>(i);
        buffer[i] = channels == 3 ? converter.convertBgr(pixel) : channels == 4 ? converter.convertBgra(pixel) : *pixel;
    }
    return buffer.data();
}

void EdgeExtractor::responseOfSamples(const uint8_t* grey, int length, std::vector<int>& response,
                                      int polarity) const {
    // One value per full window: length samples and n - 1 taps give length - n + 2 values. For
    // example, 100 samples and six coefficients give 96.
    const int size = length - static_cast<int>(coefficients_.size()) + 2;
    response.resize(static_cast<size_t>(size));
    filterInto(grey, length, response.data(), polarity);
}

// out needs room for length - n + 2 values. Polarity 0 uses coefficients_[1..n-1] in order; any
// other value uses them reversed.
void EdgeExtractor::filterInto(const uint8_t* grey, int length, int* out, int polarity) const {
    const int n = static_cast<int>(coefficients_.size());
    const int bias = coefficients_[0];
    const int size = length - n + 2;
    // Weights in the order they meet the samples of one window.
    const int taps = n - 1;
    int weights[16];
    // More than sixteen taps do not fit the stack array, so those weights go to a heap vector and
    // the scalar filter.
    if (taps > 16) {
        std::vector<int> many(static_cast<size_t>(taps));
        for (int k = 0; k < taps; ++k) many[k] = polarity == 0 ? coefficients_[1 + k] : coefficients_[n - 1 - k];
        filterAny(grey, size, bias, many.data(), taps, out);
        return;
    }
    bool narrow = true; // weights that fit the 16-bit lanes of the fast filter
    for (int k = 0; k < taps; ++k) {
        weights[k] = polarity == 0 ? coefficients_[1 + k] : coefficients_[n - 1 - k];
        // _mm_madd_epi16 takes signed 16-bit weights, so a single weight outside that range sends
        // the whole line to the scalar filter.
        narrow = narrow && weights[k] >= -32768 && weights[k] <= 32767;
    }
    // Only five and three taps have vector versions. Other counts and wide weights take filterAny,
    // which gives the same values.
    if (!narrow) {
        filterAny(grey, size, bias, weights, taps, out);
    } else if (taps == 5) {
        filterFixed<5>(grey, size, bias, weights, out);
    } else if (taps == 3) {
        filterFixed<3>(grey, size, bias, weights, out);
    } else {
        filterAny(grey, size, bias, weights, taps, out);
    }
}

// Fills response with one polarity of the filter for a Mat line. response is cleared first, so it
// is empty whenever the line is rejected. greySamples sets status on failure, and this method sets
// success.
void EdgeExtractor::computeResponse(const cv::Mat& line, std::vector<int>& response, int polarity,
                                    int& status) const {
    checkParameters(parameterSet_);
    response.clear();
    int length = 0;
    const uint8_t* grey = greySamples(line, scratch().grey, length, 368, status);
    if (!grey) return;
    status = STATUS_SUCCESS;
    responseOfSamples(grey, length, response, polarity);
}

// Same as the Mat overload for bytes that are already grey. Only the length is checked, by the
// same rule as greySamples.
void EdgeExtractor::computeResponse(const std::vector<uint8_t>& line, std::vector<int>& response, int polarity,
                                    int& status) const {
    checkParameters(parameterSet_);
    response.clear();
    const int n = static_cast<int>(coefficients_.size());
    if (n < 2 || static_cast<int64_t>(line.size()) < n - 1) {
        status = ERROR_STATUS_INVALID_IMAGE_FORMAT;
        return;
    }
    status = STATUS_SUCCESS;
    responseOfSamples(line.data(), static_cast<int>(line.size()), response, polarity);
}

// Public form of peaksOf over a whole response vector.
void EdgeExtractor::findPeaks(const std::vector<int>& response, std::vector<float>& positions,
                              std::vector<int>& strengths, uint8_t margin, bool keepWeak) const {
    checkParameters(parameterSet_);
    peaksOf(response.data(), static_cast<int>(response.size()), positions, strengths, margin, keepWeak);
}

// Writes each strict local maximum of r as a sub-sample position and its response value, in
// increasing order of position. Indices run from margin + 1 to size - margin - 2, so both
// neighbours exist and margin indices at each end are never tried. With size 10 and margin 2, only
// indices 3 to 6 are tried.
void EdgeExtractor::peaksOf(const int* r, int size, std::vector<float>& positions, std::vector<int>& strengths,
                            uint8_t margin, bool keepWeak) const {
    positions.clear();
    strengths.clear();
    const int h = centreOffset();
    const int first = margin + 1;
    const int last = size - margin - 2;
    if (last < first) return;
    // Strict maxima are never neighbours: at most every other index is one.
    // They are gathered in a buffer that only grows, then copied out once.
    Scratch& work = scratch();
    // Example: first 1 and last 8 give eight indices, of which at most (8 - 1) / 2 + 1 = 4 can be
    // strict maxima.
    const size_t most = static_cast<size_t>((last - first) / 2 + 1);
    if (work.peakPositions.size() < most) {
        work.peakPositions.resize(most);
        work.peakStrengths.resize(most);
    }
    float* outPositions = work.peakPositions.data();
    int* outStrengths = work.peakStrengths.data();
    size_t count = 0;
    auto consider = [&](int i) {
        const int v = r[i];
        const int a = v - r[i - 1];
        const int b = r[i + 1] - v;
        // a > 0 and b < 0 make i a strict maximum; equal neighbours (a plateau) give no peak.
        if (a <= 0 || b >= 0) return;
        if (!keepWeak && v <= kEdgeThreshold) return;
        // Vertex of the parabola through r[i-1], r[i], r[i+1]. a - b is positive, and |a + b| < a
        // - b keeps delta strictly between -0.5 and 0.5. Example: 10, 30, 20 gives a = 20, b =
        // -10, delta = 0.5 * 10 / 30 ≈ 0.17.
        const float delta = 0.5f * static_cast<float>(a + b) / static_cast<float>(a - b);
        // The centre offset turns the response index into a sample position.
        outPositions[count] = static_cast<float>(i + h) + delta;
        outStrengths[count++] = v;
    };
    int i = first;
#if defined(__SSE2__)
    // Four indices at a time: the strict local maxima (above the threshold)
    // as a bit mask, then only those in order.
    const __m128i limit = _mm_set1_epi32(kEdgeThreshold);
    // The loop runs only while i + 3 <= last, so the loads reach r[i + 4] at most, which is at or
    // before r[last + 1], inside the response.
    for (; i + 3 <= last; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r + i));
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r + i - 1));
        const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r + i + 1));
        // The same strict comparisons as consider, so the mask only skips indices that consider
        // would reject; consider checks each one again anyway.
        __m128i peak = _mm_and_si128(_mm_cmpgt_epi32(v, before), _mm_cmpgt_epi32(v, after));
        if (!keepWeak) peak = _mm_and_si128(peak, _mm_cmpgt_epi32(v, limit));
        // movemask_ps collects the sign bit of each 32-bit lane, one bit per index i to i + 3.
        // Taking the lowest set bit first keeps the positions in order.
        int bits = _mm_movemask_ps(_mm_castsi128_ps(peak));
        while (bits != 0) {
            consider(i + __builtin_ctz(static_cast<unsigned>(bits)));
            bits &= bits - 1;
        }
    }
#endif
    for (; i <= last; ++i) consider(i);
    // The caller's vectors get exactly count entries, whatever size the scratch buffers have grown
    // to.
    positions.assign(outPositions, outPositions + count);
    strengths.assign(outStrengths, outStrengths + count);
}

// Runs the falling (polarity 0) and rising (polarity 1) filters over one grey line and searches
// each response for peaks. The falling side always uses margin 0; risingMargin narrows only the
// rising side.
void EdgeExtractor::candidatesOfSamples(const uint8_t* grey, int length, std::vector<float>& falling,
                                        std::vector<int>& fallingStrengths, std::vector<float>& rising,
                                        std::vector<int>& risingStrengths, uint8_t risingMargin,
                                        bool keepWeak) const {
    // The working list only grows: lines of every length pass through it,
    // and a vector grown again would be zeroed again.
    std::vector<int>& response = scratch().response;
    const int n = static_cast<int>(coefficients_.size());
    const int size = length - n + 2;
    // The paired filter needs five taps (six coefficients) with every weight inside 16 bits. The
    // bias is added in 32 bits and need not fit.
    bool narrow = n == 6;
    for (int k = 1; k < n && narrow; ++k) narrow = coefficients_[k] >= -32768 && coefficients_[k] <= 32767;
    if (narrow) {
        // The long filters: both responses in one pass.
        if (response.size() < 2 * static_cast<size_t>(size)) response.resize(2 * static_cast<size_t>(size));
        int* rising0 = response.data() + size;
        filterBothFive(grey, size, coefficients_[0], coefficients_.data() + 1, response.data(), rising0);
        peaksOf(response.data(), size, falling, fallingStrengths, 0, keepWeak);
        peaksOf(rising0, size, rising, risingStrengths, risingMargin, keepWeak);
        return;
    }
    if (response.size() < static_cast<size_t>(size)) response.resize(static_cast<size_t>(size));
    // Falling peaks are taken before the rising filter overwrites the same buffer; swapping these
    // steps would lose them.
    filterInto(grey, length, response.data(), 0);
    peaksOf(response.data(), size, falling, fallingStrengths, 0, keepWeak);
    filterInto(grey, length, response.data(), 1);
    peaksOf(response.data(), size, rising, risingStrengths, risingMargin, keepWeak);
}

// All four outputs are cleared before the line is checked, so a rejected line leaves them empty.
void EdgeExtractor::detectEdgeCandidates(const cv::Mat& line, std::vector<float>& falling,
                                         std::vector<int>& fallingStrengths, std::vector<float>& rising,
                                         std::vector<int>& risingStrengths, int& status, uint8_t risingMargin,
                                         bool keepWeak) const {
    checkParameters(parameterSet_);
    falling.clear();
    fallingStrengths.clear();
    rising.clear();
    risingStrengths.clear();
    int length = 0;
    const uint8_t* grey = greySamples(line, scratch().grey, length, 368, status);
    if (!grey) return;
    status = STATUS_SUCCESS;
    candidatesOfSamples(grey, length, falling, fallingStrengths, rising, risingStrengths, risingMargin, keepWeak);
}

// Byte-vector form, with the same length rule as greySamples.
void EdgeExtractor::detectEdgeCandidates(const std::vector<uint8_t>& line, std::vector<float>& falling,
                                         std::vector<int>& fallingStrengths, std::vector<float>& rising,
                                         std::vector<int>& risingStrengths, int& status, uint8_t risingMargin,
                                         bool keepWeak) const {
    checkParameters(parameterSet_);
    falling.clear();
    fallingStrengths.clear();
    rising.clear();
    risingStrengths.clear();
    const int n = static_cast<int>(coefficients_.size());
    if (n < 2 || static_cast<int64_t>(line.size()) < n - 1) {
        status = ERROR_STATUS_INVALID_IMAGE_FORMAT;
        return;
    }
    status = STATUS_SUCCESS;
    candidatesOfSamples(line.data(), static_cast<int>(line.size()), falling, fallingStrengths, rising,
                        risingStrengths, risingMargin, keepWeak);
}

// Merges sorted falling (F) and rising (R) candidates into out as an alternating list that starts
// with a falling edge. A candidate that comes before the next opposite candidate, or less than
// kMergeMargin after it, is folded into the last edge of its own polarity, and the stronger of the
// two is kept. Returns the count written. out needs room for nF + nR, since each output uses up at
// least one candidate. enough stops the merge once that many edges are written.
size_t EdgeExtractor::mergeInto(const float* F, const int* SF, size_t nF, const float* R, const int* SR, size_t nR,
                                float* out, int* strengths, size_t enough) {
    if (nF == 0 || nR == 0) return 0;
    // Rising candidates at or before the first falling one are passed over.
    size_t c = 0;
    while (c < nR && R[c] <= F[0]) ++c;
    if (c == nR) return 0;
    size_t n = 0;
    out[n] = F[0];
    strengths[n++] = SF[0];
    size_t a = 1;
    bool expectRising = true;
    while (a != nF && c < nR) {
        if (expectRising) {
            // Example: the last edge is falling at 10, R[c] is 15 and F[a] is 12. Since 12 - 15 <
            // 0.2, F[a] may replace the edge at 10 and R[c] waits. With F[a] at 20 instead, 15 is
            // written as the next rising edge.
            if (F[a] - R[c] >= kMergeMargin) {
                out[n] = R[c];
                strengths[n++] = SR[c];
                ++c;
                expectRising = false;
                if (n >= enough) return n;
            } else {
                if (SF[a] > strengths[n - 1]) {
                    out[n - 1] = F[a];
                    strengths[n - 1] = SF[a];
                }
                // A rising candidate at or just before this falling one, closer than kMergeMargin,
                // is used up as well and never written.
                if (F[a] - R[c] >= 0.0f) ++c;
                ++a;
            }
        } else {
            if (R[c] - F[a] >= kMergeMargin) {
                out[n] = F[a];
                strengths[n++] = SF[a];
                ++a;
                expectRising = true;
                if (n >= enough) return n;
            } else {
                if (SR[c] > strengths[n - 1]) {
                    out[n - 1] = R[c];
                    strengths[n - 1] = SR[c];
                }
                // Likewise, a falling candidate at or just before this rising one, closer than
                // kMergeMargin, is used up and never written.
                if (R[c] - F[a] >= 0.0f) ++a;
                ++c;
            }
        }
    }
    // Rising candidates ran out first: the remaining falling ones are dropped.
    if (a != nF || c == nR) return n;
    // The falling candidates ran out with a falling edge last. That edge stays only if the next
    // rising candidate lies at least kMergeMargin after it; otherwise the list ends one edge
    // shorter.
    if (expectRising) {
        if (!(R[c] - out[n - 1] >= kMergeMargin)) return n - 1;
        out[n] = R[c];
        strengths[n++] = SR[c];
        ++c;
    }
    // The list ends with a rising edge: a further rising candidate may only take its place.
    for (; c < nR; ++c) {
        if (SR[c] > strengths[n - 1]) {
            out[n - 1] = R[c];
            strengths[n - 1] = SR[c];
        }
    }
    return n;
}

// Public merge: position and strength vectors of different lengths are cut to the shorter one.
// With allowLeadingRising and a rising candidate strictly before the first falling one, the
// strongest rising candidate at or before F[0] (the earliest on ties) goes in front, so the list
// may start with a rising edge. The rest still comes from mergeInto, starting at F[0].
void EdgeExtractor::mergeEdges(const std::vector<float>& F, const std::vector<int>& SF, const std::vector<float>& R,
                               const std::vector<int>& SR, std::vector<float>& edges, std::vector<int>& strengths,
                               bool allowLeadingRising) const {
    checkParameters(parameterSet_);
    edges.clear();
    strengths.clear();
    const size_t nF = std::min(F.size(), SF.size());
    const size_t nR = std::min(R.size(), SR.size());
    if (nF == 0 || nR == 0) return;

    // The strongest rising candidate before the first falling one, when allowed.
    size_t c = 0;
    while (c < nR && R[c] <= F[0]) ++c;
    size_t leading = 0;
    if (allowLeadingRising && R[0] < F[0]) {
        size_t best = 0;
        for (size_t j = 1; j < c; ++j) {
            if (SR[j] > SR[best]) best = j;
        }
        edges.push_back(R[best]);
        strengths.push_back(SR[best]);
        leading = 1;
    }
    // No rising candidate lies after F[0], so the list holds only the leading edge, if any.
    if (c == nR) return;
    // Room for the most mergeInto can write; the vectors are trimmed to its count afterwards.
    edges.resize(leading + nF + nR);
    strengths.resize(leading + nF + nR);
    const size_t n = mergeInto(F.data(), SF.data(), nF, R.data(), SR.data(), nR, edges.data() + leading,
                               strengths.data() + leading);
    edges.resize(leading + n);
    strengths.resize(leading + n);
}

// Builds the full edge list of one grey line. Candidates are found without margin and without weak
// peaks, merged, then copied into edges while weak inner pairs are dropped.
void EdgeExtractor::edgesOfSamples(const uint8_t* grey, int length, std::vector<float>& edges, int& status,
                                   bool allowLeadingRising) const {
    Scratch& work = scratch();
    std::vector<float>& falling = work.falling;
    std::vector<float>& rising = work.rising;
    std::vector<float>& merged = work.merged;
    std::vector<int>& fallingStrengths = work.fallingStrengths;
    std::vector<int>& risingStrengths = work.risingStrengths;
    std::vector<int>& S = work.mergedStrengths;
    candidatesOfSamples(grey, length, falling, fallingStrengths, rising, risingStrengths, 0, false);
    checkParameters(parameterSet_);
    mergeEdges(falling, fallingStrengths, rising, risingStrengths, merged, S, allowLeadingRising);

    const size_t m = merged.size();
    edges.clear();
    edges.reserve(m);
    for (size_t i = 0; i < m; ++i) {
        edges.push_back(merged[i]);
        // Only groups of four that start at an index with the same parity as the edge count are
        // tested, and only while four edges remain from i.
        if (i % 2 != m % 2 || i + 3 >= m) continue;
        // A weak gap that splits one element into two halves of equal width is no gap.
        const float first = merged[i + 1] - merged[i];
        const float second = merged[i + 3] - merged[i + 2];
        const double inner = static_cast<double>(S[i + 1] + S[i + 2]) * 0.5;
        const double outer = 0.3 * static_cast<double>(S[i] + S[i + 3]) * 0.5;
        // Skipping i + 1 and i + 2 joins the two halves. Example: edges 10, 14, 15, 19 with
        // strengths 1000, 200, 200, 1000 give widths 4 and 4, and inner 200 is below 0.3 * 1000 =
        // 300, so edges becomes 10, 19.
        if (std::fabs(first - second) < 1.0f && inner < outer) i += 2;
    }
    status = STATUS_SUCCESS;
}

// Mat form: greySamples rejects a bad line with its status, and edgesOfSamples sets success.
void EdgeExtractor::extractEdges(const cv::Mat& line, std::vector<float>& edges, int& status,
                                 bool allowLeadingRising) const {
    checkParameters(parameterSet_);
    int length = 0;
    const uint8_t* grey = greySamples(line, scratch().grey, length, 368, status);
    if (!grey) return;
    edgesOfSamples(grey, length, edges, status, allowLeadingRising);
}

void EdgeExtractor::extractEdges(const std::vector<uint8_t>& line, std::vector<float>& edges, int& status,
                                 bool allowLeadingRising) const {
    checkParameters(parameterSet_);
    const int n = static_cast<int>(coefficients_.size());
    if (n < 2 || static_cast<int64_t>(line.size()) < n - 1) {
        status = ERROR_STATUS_INVALID_IMAGE_FORMAT;
        return;
    }
    edgesOfSamples(line.data(), static_cast<int>(line.size()), edges, status, allowLeadingRising);
}

// Finds the strongest response of one polarity in a window of windowLength pixels read from first,
// step bytes apart, converted to grey when channels is 3 or 4. offset is the winning index minus
// radius, and the result is true only when that value is above kEdgeThreshold. The window must be
// one windowFits accepts, because the grey buffer and weights array have fixed sizes.
bool EdgeExtractor::strongestInWindow(const uint8_t* first, size_t step, int channels, int windowLength,
                                      uint8_t radius, uint8_t polarity, int8_t& offset, int& status) const {
    // Only the window is read (and converted), never the whole line. It is
    // filtered in place: this runs once per pixel step of an edge trace.
    constexpr int kMaxWindow = 1024;
    uint8_t grey[kMaxWindow];
    const uint8_t* pixel = first;
    if (channels == 1) {
        for (int i = 0; i < windowLength; ++i, pixel += step) grey[i] = *pixel;
    } else {
        const PixelConverter& converter = *converter_;
        for (int i = 0; i < windowLength; ++i, pixel += step) {
            grey[i] = channels == 3 ? converter.convertBgr(pixel) : converter.convertBgra(pixel);
        }
    }
    const int n = static_cast<int>(coefficients_.size());
    const int taps = n - 1;
    int weights[16];
    for (int k = 0; k < taps; ++k) weights[k] = polarity == 0 ? coefficients_[1 + k] : coefficients_[n - 1 - k];
    const int bias = coefficients_[0];
    const int size = windowLength - n + 2;
    int best = 0;
    int bestValue = 0;
    auto consider = [&](int j, int value) {
        // The first window always seeds the search, and later ones replace it only when strictly
        // greater, so ties go to the smallest offset.
        if (j == 0 || value > bestValue) {
            best = j;
            bestValue = value;
        }
    };
    // Five taps are unrolled; this runs for every window of every step of a trace.
    if (taps == 5) {
        for (int j = 0; j < size; ++j) {
            const uint8_t* g = grey + j;
            consider(j, bias + weights[0] * g[0] + weights[1] * g[1] + weights[2] * g[2] + weights[3] * g[3] +
                            weights[4] * g[4]);
        }
    } else {
        for (int j = 0; j < size; ++j) {
            int value = bias;
            for (int k = 0; k < taps; ++k) value += weights[k] * grey[j + k];
            consider(j, value);
        }
    }
    status = STATUS_SUCCESS;
    // The window begins at position - radius - h, so index j is centred on position - radius + j,
    // and j - radius is the shift from position. Example: position 50, radius 3 and five taps give
    // window 45..55, seven values and offsets -3 to 3.
    offset = static_cast<int8_t>(best - radius);
    return bestValue > kEdgeThreshold;
}

// Conditions of the direct window path: at most sixteen taps (the weights array), at most 1024
// samples (the grey buffer), at least one full window, and 8-bit data with 1, 3 or 4 channels.
bool EdgeExtractor::windowFits(int windowLength, int depth, int channels) const {
    const int n = static_cast<int>(coefficients_.size());
    return n >= 2 && n <= 17 && windowLength >= n - 1 && windowLength <= 1024 && depth == CV_8U &&
           (channels == 1 || channels == 3 || channels == 4);
}

// Searches radius samples either side of position on a one-row or one-column line. A window
// reaching past either end gives ERROR_STATUS_POINT_OUT_OF_IMAGE. A fitting window is read in
// place; anything else is cut out and run through computeResponse, which also reports unsupported
// depths and channel counts.
bool EdgeExtractor::findStrongestEdge(const cv::Mat& line, int position, uint8_t radius, uint8_t polarity,
                                      int8_t& offset, int& status) const {
    checkParameters(parameterSet_);
    if (line.dims > 2) {
        status = ERROR_STATUS_INVALID_IMAGE_FORMAT;
        return false;
    }
    if (line.rows > 1 && line.cols > 1) {
        logMessage(LOG_WARNING, 0, "EdgeExtractor.cpp", 525, "Invalid scanLine format");
        status = ERROR_STATUS_INVALID_IMAGE_FORMAT;
        return false;
    }
    const int64_t length = std::max(line.rows, line.cols);
    const int64_t h = centreOffset();
    const int64_t begin = static_cast<int64_t>(position) - radius - h;
    const int64_t end = static_cast<int64_t>(position) + radius + h;
    if (begin < 0 || end >= length) {
        status = ERROR_STATUS_POINT_OUT_OF_IMAGE;
        return false;
    }
    const int windowLength = static_cast<int>(end - begin + 1);
    const int channels = line.channels();
    if (windowFits(windowLength, line.depth(), channels)) {
        const bool row = line.rows == 1;
        const uint8_t* first = row ? line.ptr<uint8_t>(0) + static_cast<size_t>(begin) * channels
                                   : line.ptr<uint8_t>(static_cast<int>(begin));
        // In a row, pixels are channels bytes apart; in a column, one row stride apart.
        const size_t step = row ? static_cast<size_t>(channels) : line.step[0];
        return strongestInWindow(first, step, channels, windowLength, radius, polarity, offset, status);
    }

    // Slow path: the same window as a Mat slice, with offset found by the same index-minus-radius
    // rule and ties also kept at the first index.
    const cv::Range window(static_cast<int>(begin), static_cast<int>(end + 1));
    const cv::Mat slice = line.rows == 1 ? line.colRange(window) : line.rowRange(window);
    std::vector<int> response;
    int responseStatus = STATUS_SUCCESS;
    computeResponse(slice, response, polarity, responseStatus);
    if (responseStatus != STATUS_SUCCESS) {
        status = responseStatus;
        return false;
    }
    status = STATUS_SUCCESS;
    size_t best = 0;
    for (size_t k = 1; k < response.size(); ++k) {
        if (response[k] > response[best]) best = k;
    }
    offset = static_cast<int8_t>(static_cast<int>(best) - radius);
    return response[best] > kEdgeThreshold;
}

// Same search on row or column index of a whole image, reading pixels directly instead of building
// a line header. alongRow searches along row index, with position as a column; otherwise it
// searches down column index.
bool EdgeExtractor::findStrongestEdgeInImage(const cv::Mat& image, bool alongRow, int index, int position,
                                             uint8_t radius, uint8_t polarity, int8_t& offset, int& status) const {
    checkParameters(parameterSet_);
    const bool plain = image.dims == 2 && index >= 0 && index < (alongRow ? image.rows : image.cols);
    if (plain) {
        const int64_t length = alongRow ? image.cols : image.rows;
        const int64_t h = centreOffset();
        const int64_t begin = static_cast<int64_t>(position) - radius - h;
        const int64_t end = static_cast<int64_t>(position) + radius + h;
        const int channels = image.channels();
        // A huge radius could overflow int. The clamp keeps the length representable and lets
        // windowFits reject it.
        const int windowLength = static_cast<int>(std::min<int64_t>(end - begin + 1, std::numeric_limits<int>::max()));
        if (begin >= 0 && end < length && windowFits(windowLength, image.depth(), channels)) {
            // Row: pixel (index, begin) lies channels * begin bytes into row index. Column: pixel
            // (begin, index) lies channels * index bytes into row begin, and each next pixel one
            // row stride further.
            const uint8_t* first =
                alongRow ? image.ptr<uint8_t>(index) + static_cast<size_t>(begin) * channels
                         : image.ptr<uint8_t>(static_cast<int>(begin)) + static_cast<size_t>(index) * channels;
            const size_t step = alongRow ? static_cast<size_t>(channels) : image.step[0];
            return strongestInWindow(first, step, channels, windowLength, radius, polarity, offset, status);
        }
    }
    // Everything else as the line itself gives it (statuses, other depths).
    return findStrongestEdge(alongRow ? image.row(index) : image.col(index), position, radius, polarity, offset,
                             status);
}

// Kind 1 selects COEFFS_A with set 3 when moduleSize is above 2.15 and set 4 otherwise; kind 0
// selects COEFFS_B with set 5 or set 3. Each choice is nonzero, so checkParameters passes
// afterwards. Any other kind leaves the extractor unchanged.
void selectEdgeParameters(EdgeExtractor& extractor, int kind, float moduleSize) {
    if (kind == 1) {
        extractor.setEdgeParameters(COEFFS_A, moduleSize > 2.15f ? 3 : 4);
    } else if (kind == 0) {
        extractor.setEdgeParameters(COEFFS_B, moduleSize > 2.15f ? 5 : 3);
    }
}

} // namespace scandor
