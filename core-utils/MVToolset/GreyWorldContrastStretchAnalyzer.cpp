/*
 * Measures a colour frame in one strided pass, building per-channel histograms and sums, then
 * derives a contrast stretch from percentile cut-offs and grey-world gains of limited strength.
 * analyze() fills the analyser's single record. apply() folds a record into a pixel converter's
 * factors and offset. computeFactors() multiplies a record's gains by caller gains, giving float
 * factors and 8.8 fixed-point factors. Both consumers take the record as an argument, so it must
 * come from analyze() before they use it.
 */
#include "core-utils/MVToolset/GreyWorldContrastStretchAnalyzer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core-utils/CoreUtils/Log.h"

namespace scandor {

namespace {

// Cuts `percentile` of the samples off each end of a histogram. Both searches
// stop at the last bin, whatever the percentile.
void findPercentileBounds(const WhiteBalanceAnalysis& analysis, const uint32_t* histogram, float percentile,
                          int& low, int& high) {
    // total is never 0 here, because analyze() returns before this call when nothing was sampled.
    const float total = static_cast<float>(analysis.pixelCount);
    auto share = [total](uint64_t count) { return static_cast<float>(count) / total; };

    // Each search walks inwards until the running share reaches the percentile; with 1000 samples
    // and 0.01, it stops at the first bin where 10 samples have been counted from that end.
    int bin = 0;
    uint64_t cum = histogram[0];
    while (bin < 255 && share(cum) < percentile) cum += histogram[++bin];
    low = std::min(bin, 50);

    bin = 255;
    cum = histogram[255];
    while (bin > 0 && share(cum) < percentile) cum += histogram[--bin];
    high = std::max(bin, 205);
}

// roundf(x) as int32, saturating; NaN gives 0.
int32_t roundToFixed(float x) {
    float r = std::roundf(x);
    // NaN has to be caught before the range checks, because every comparison with NaN is false and
    // would fall through to the cast.
    if (std::isnan(r)) return 0;
    // 2147483647.0f rounds up to 2^31 in float, so every value from there on saturates rather than
    // overflowing the cast.
    if (r >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
    if (r <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

} // namespace

GreyWorldContrastStretchAnalyzer::GreyWorldContrastStretchAnalyzer(float percentile)
    : percentile_(percentile), analysis_(new WhiteBalanceAnalysis()) {}

GreyWorldContrastStretchAnalyzer::~GreyWorldContrastStretchAnalyzer() = default;

const WhiteBalanceAnalysis* GreyWorldContrastStretchAnalyzer::analyze(const cv::Mat& image, uint8_t step,
                                                                      ErrorStatus& status) {
    const int channels = image.channels();
    if (channels != 3 && channels != 4) {
        logMessage(LOG_ERROR, 0, "GreyWorldContrastStretchAnalyzer.cpp", 64, "Image is not in BGR or BGRA mode");
        status = ERROR_STATUS_INVALID_IMAGE_FORMAT;
        return nullptr;
    }
    // A step of 0 would never advance.
    const int stride = step == 0 ? 1 : step;

    WhiteBalanceAnalysis& a = *analysis_;
    // The histograms are zero-initialised on the stack and indexed blue, green, red, in the
    // image's byte order.
    uint32_t histograms[3][256] = {}; // blue, green, red
    // 64-bit: a 32-bit sum would wrap on very large images.
    uint64_t sumB = 0, sumG = 0, sumR = 0, sumGrey = 0;
    uint32_t count = 0;
    // With step 2 and four channels, this is 8 bytes per sample; the loop steps p by it along a
    // single row and takes the first three bytes as B, G, R.
    const size_t pixelStride = static_cast<size_t>(stride) * static_cast<size_t>(channels);
    // Every stride-th row and column is sampled, so step 2 on a 640x480 image gives 320 * 240 =
    // 76800 samples.
    for (int y = 0; y < image.rows; y += stride) {
        const uint8_t* p = image.ptr<uint8_t>(y);
        for (int x = 0; x < image.cols; x += stride, p += pixelStride) {
            const uint32_t b = p[0], g = p[1], r = p[2];
            ++histograms[0][b];
            ++histograms[1][g];
            ++histograms[2][r];
            sumB += b;
            sumG += g;
            sumR += r;
            // The weights add up to 256, so white (255, 255, 255) gives 255; this is the same
            // formula as the grey conversion.
            sumGrey += (28 * b + 151 * g + 77 * r) >> 8;
            ++count;
        }
    }
    a.pixelCount = count;

    // count is 0 for an empty image, including the zero-sized centre crop a frame passes for tiny
    // images.
    if (count == 0) {
        // Nothing sampled: a neutral analysis (every share would be 0/0).
        for (int c = 0; c < 3; ++c) {
            a.means[c] = 0;
            a.gains[c] = 1.0;
        }
        a.means[3] = 0;
        a.gains[3] = 0;
        a.greyMean = 0;
        a.contrastScale = 1.0f;
        a.contrastOffset = 0;
        return &a;
    }

    // Starting at 255 and 0 makes the first channel set both bounds; the result spans the widest
    // range over the three channels.
    int low = 255, high = 0;
    for (int c : {2, 1, 0}) { // red, green, blue
        int channelLow, channelHigh;
        findPercentileBounds(a, histograms[c], percentile_, channelLow, channelHigh);
        low = std::min(low, channelLow);
        high = std::max(high, channelHigh);
    }
    // low <= 50 and high >= 205, so the span is at least 155.
    const float scale = 255.0f / static_cast<float>(high - low);
    // For example, low 20 and high 230 give scale 255 / 210 ≈ 1.214 and offset int(20 * 1.214 +
    // 0.5) = 24.
    a.contrastScale = scale;
    a.contrastOffset = static_cast<int32_t>(static_cast<float>(low) * scale + 0.5f);

    const float inv = 1.0f / static_cast<float>(count);
    const float meanB = static_cast<float>(sumB) * inv;
    const float meanG = static_cast<float>(sumG) * inv;
    const float meanR = static_cast<float>(sumR) * inv;
    // The means are stored red, green, blue (the reverse of the histograms and gains) and
    // truncated to whole numbers.
    a.means[0] = static_cast<double>(static_cast<int>(meanR));
    a.means[1] = static_cast<double>(static_cast<int>(meanG));
    a.means[2] = static_cast<double>(static_cast<int>(meanB));
    a.means[3] = 0;
    a.greyMean = static_cast<float>(sumGrey) * inv;

    // overall is the mean over all three channels, and each ratio scales its channel's mean to it;
    // a channel that sums to 0 keeps ratio 1, which avoids dividing by zero.
    const float overall =
        (static_cast<float>(sumB) + static_cast<float>(sumR) + static_cast<float>(sumG)) * inv * 0.33333334f;
    const float ratioB = sumB != 0 ? overall / meanB : 1.0f;
    const float ratioG = sumG != 0 ? overall / meanG : 1.0f;
    const float ratioR = sumR != 0 ? overall / meanR : 1.0f;
    const float deviation =
        std::max({std::fabs(ratioB - 1.0f), std::fabs(ratioG - 1.0f), std::fabs(ratioR - 1.0f)});
    // The largest gain change is held to 0.4, and to at most 0.8 of the full correction: ratios
    // 1.25, 1.0, 0.8 give deviation 0.25, strength min(1.6, 0.8) = 0.8 and gains 1.2, 1.0, 0.84.
    const float strength = deviation > 0.0f ? std::min(0.4f / deviation, 0.8f) : 0.8f;
    a.gains[0] = 1.0f + strength * (ratioB - 1.0f);
    a.gains[1] = 1.0f + strength * (ratioG - 1.0f);
    a.gains[2] = 1.0f + strength * (ratioR - 1.0f);
    a.gains[3] = 0;
    return &a;
}

void GreyWorldContrastStretchAnalyzer::apply(const WhiteBalanceAnalysis& analysis, PixelConverter* converter) const {
    if (converter == nullptr) return;
    float r, g, b;
    // Starting from the original factors rather than the current ones is what stops repeated calls
    // from compounding.
    converter->getOriginalFactors(r, g, b);
    const float gainB = static_cast<float>(analysis.gains[0]);
    const float gainG = static_cast<float>(analysis.gains[1]);
    const float gainR = static_cast<float>(analysis.gains[2]);
    if (converter->useContrastStretch()) {
        const float scale = analysis.contrastScale;
        // setFactors takes red, green, blue while gains are stored blue, green, red, so each gain
        // is matched to its channel by name.
        converter->setFactors(gainR * scale * r, gainG * scale * g, gainB * scale * b);
        int offset;
        converter->getOriginalOffset(offset);
        // The stretch offset is added to the converter's original offset, not to its current one,
        // for the same reason as the factors.
        converter->setOffset(offset + analysis.contrastOffset);
    } else {
        converter->setFactors(gainR * r, gainG * g, gainB * b);
    }
}

void GreyWorldContrastStretchAnalyzer::computeFactors(const WhiteBalanceAnalysis& analysis, const float gains[3],
                                                      WhiteBalanceFactors& factors) const {
    for (int c = 0; c < 3; ++c) {
        const float factor = static_cast<float>(analysis.gains[c]) * gains[c];
        factors.floatFactors[c] = factor;
        // 8.8 fixed point, as the per-channel lookup tables expect: a factor of 1.2 becomes
        // round(307.2) = 307.
        factors.fixedFactors[c] = roundToFixed(factor * 256.0f);
    }
}

} // namespace scandor
