#pragma once

#include <cstdint>
#include <memory>

#include <opencv2/core.hpp>

#include "core-utils/CoreUtils/ErrorStatus.h"
#include "core-utils/MVToolset/PixelConverter.h"
#include "core-utils/MVToolset/WhiteBalanceAnalysis.h"
#include "core-utils/MVToolset/WhiteBalanceFactors.h"

namespace scandor {

// Per-frame colour correction: grey-world gains that pull the channel means
// together (limited in strength) and a contrast stretch mapping the darkest
// and brightest percentile of the samples to 0..255.
//
// The analyser owns one analysis record that every analyze() overwrites, so
// it serves one frame at a time.
class GreyWorldContrastStretchAnalyzer {
public:
    explicit GreyWorldContrastStretchAnalyzer(float percentile = 0.01f);
    virtual ~GreyWorldContrastStretchAnalyzer();
    GreyWorldContrastStretchAnalyzer(const GreyWorldContrastStretchAnalyzer&) = delete;
    GreyWorldContrastStretchAnalyzer& operator=(const GreyWorldContrastStretchAnalyzer&) = delete;

    // Analyses every step-th pixel of every step-th row of an 8-bit BGR or
    // BGRA image. Returns the analyser's own record (always the same
    // address), or null with status ERROR_STATUS_INVALID_IMAGE_FORMAT for
    // another channel count, leaving the record as it was.
    virtual const WhiteBalanceAnalysis* analyze(const cv::Mat& image, uint8_t step, ErrorStatus& status);

    // Re-weights a converter's original factors (and, with contrast stretch,
    // its offset) by the analysis. Idempotent; null converter: nothing.
    virtual void apply(const WhiteBalanceAnalysis& analysis, PixelConverter* converter) const;

    // factor_c = analysis gain_c * gains[c], channels and gains in blue, green, red order.
    virtual void computeFactors(const WhiteBalanceAnalysis& analysis, const float gains[3],
                                WhiteBalanceFactors& factors) const;

    float percentile() const { return percentile_; }

private:
    float percentile_;
    std::unique_ptr<WhiteBalanceAnalysis> analysis_;
};

} // namespace scandor
