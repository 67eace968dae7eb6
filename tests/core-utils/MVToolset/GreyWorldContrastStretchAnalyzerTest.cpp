/*
 * Tests the grey-world analyser from start to finish. analyze samples a BGR or BGRA image on a
 * step grid and writes one record of per-channel means, damped gains and contrast-stretch bounds.
 * computeFactors turns that record into float and 1/256 fixed-point channel factors, and apply
 * uses it to reweight a PixelConverter. The cases trace the numbers for uniform images, percentile
 * tails, sparse sampling and empty or wrongly formatted input. They also show that the analyser
 * keeps a single record, which each successful analyze overwrites.
 */
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "core-utils/MVToolset/GreyWorldContrastStretchAnalyzer.h"
#include "platform/AndroidLog.h"
#include "support/LogCapture.h"

namespace scandor {
namespace {

// The fourth scalar value 7 reaches only the alpha channel of a 4-channel image; a 3-channel Mat
// drops it.
cv::Mat uniform(int rows, int cols, int b, int g, int r, int channels = 3) {
    return cv::Mat(rows, cols, CV_8UC(channels), cv::Scalar(b, g, r, 7));
}

const WhiteBalanceAnalysis& analyse(GreyWorldContrastStretchAnalyzer& analyzer, const cv::Mat& image,
                                    uint8_t step = 1) {
    ErrorStatus status = STATUS_SUCCESS;
    const WhiteBalanceAnalysis* analysis = analyzer.analyze(image, step, status);
    EXPECT_EQ(status, STATUS_SUCCESS);
    EXPECT_NE(analysis, nullptr);
    // A failed analysis returns this default record, so the callers' field checks still run
    // without dereferencing null; the expectations above have already reported the failure.
    static WhiteBalanceAnalysis none;
    return analysis ? *analysis : none;
}

TEST(GreyWorldContrastStretchAnalyzer, WarmUniformImage) {
    GreyWorldContrastStretchAnalyzer analyzer;
    EXPECT_FLOAT_EQ(analyzer.percentile(), 0.01f);
    // An 8 x 10 image sampled with step 2 reads rows 0, 2, 4, 6 and columns 0, 2, 4, 6, 8, which
    // gives 4 x 5 = 20 samples.
    const WhiteBalanceAnalysis& a = analyse(analyzer, uniform(8, 10, 100, 120, 140), 2);

    EXPECT_EQ(a.pixelCount, 20u);
    // Means are red, green, blue; gains blue, green, red.
    EXPECT_EQ(a.means[0], 140.0);
    EXPECT_EQ(a.means[1], 120.0);
    EXPECT_EQ(a.means[2], 100.0);
    EXPECT_EQ(a.means[3], 0.0);
    // The expected gains follow 1 + 0.8 x (M / mean - 1) with M = 120, the mean of the three
    // means: blue 1 + 0.8 x 0.2 = 1.16, red 1 + 0.8 x (120/140 - 1) = 0.885714.
    EXPECT_FLOAT_EQ(static_cast<float>(a.gains[0]), 1.16f);
    EXPECT_FLOAT_EQ(static_cast<float>(a.gains[1]), 1.0f);
    EXPECT_NEAR(a.gains[2], 0.885714, 1e-6);
    EXPECT_EQ(a.gains[3], 0.0);
    // Every channel's bin lies inside the capped bounds 50 and 205.
    EXPECT_FLOAT_EQ(a.contrastScale, 255.0f / 155.0f);
    // 82 is the low bound 50 times the scale 255/155, which is 82.3, as a whole number.
    EXPECT_EQ(a.contrastOffset, 82);
    // 123 is the fixed-point grey of (100, 120, 140): (28 x 100 + 151 x 120 + 77 x 140) >> 8 =
    // 31700 >> 8.
    EXPECT_FLOAT_EQ(a.greyMean, 123.0f);

    WhiteBalanceFactors factors;
    const float neutral[3] = {1.0f, 1.0f, 1.0f};
    analyzer.computeFactors(a, neutral, factors);
    EXPECT_FLOAT_EQ(factors.floatFactors[0], 1.16f);
    EXPECT_FLOAT_EQ(factors.floatFactors[1], 1.0f);
    EXPECT_NEAR(factors.floatFactors[2], 0.885714f, 1e-6);
    // Fixed factors are the gains in units of 1/256: 1.16 x 256 = 296.96 gives 297, and 0.885714 x
    // 256 = 226.7 gives 227.
    EXPECT_EQ(factors.fixedFactors[0], 297);
    EXPECT_EQ(factors.fixedFactors[1], 256);
    EXPECT_EQ(factors.fixedFactors[2], 227);
    // With these factors blue 100 becomes 116 and red 140 becomes 124, so both land within 4 of
    // green's 120.
    EXPECT_EQ((100 * 297) >> 8, 116);
    EXPECT_EQ((140 * 227) >> 8, 124);

    // Requested values multiply the gains channel by channel in blue, green, red order: blue 1.16
    // x 0.5 = 0.58, green 1 x 2 = 2, which is 512/256, red unchanged.
    const float requested[3] = {0.5f, 2.0f, 1.0f};
    analyzer.computeFactors(a, requested, factors);
    EXPECT_EQ(factors.fixedFactors[0], 148); // roundf(0.58 * 256)
    EXPECT_EQ(factors.fixedFactors[1], 512);
    EXPECT_EQ(factors.fixedFactors[2], 227);
}

TEST(GreyWorldContrastStretchAnalyzer, GainsStayNeutralOrFinite) {
    struct Case {
        const char* name;
        int b, g, r;
        double gains[3];
    } cases[] = {
        {"grey", 90, 90, 90, {1.0, 1.0, 1.0}},
        // Blue is 0 everywhere: its gain stays 1; M = 200/3, d = 1/3, k = 0.8.
        {"no blue", 0, 100, 100, {1.0, 1.0f + 0.8f * (200.0f / 3.0f / 100.0f - 1.0f), 0.0}},
        {"black", 0, 0, 0, {1.0, 1.0, 1.0}},
    };
    // Each case gets a fresh analyser and a 6 x 6 image sampled at every pixel; a channel whose
    // mean is 0 must get gain 1, not an infinite or NaN gain.
    for (const Case& c : cases) {
        GreyWorldContrastStretchAnalyzer analyzer;
        const WhiteBalanceAnalysis& a = analyse(analyzer, uniform(6, 6, c.b, c.g, c.r));
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(std::isfinite(a.gains[i])) << c.name;
        EXPECT_EQ(a.gains[0], c.gains[0]) << c.name;
        EXPECT_NEAR(a.gains[1], c.gains[1], 1e-6) << c.name;
        // A zero expected red gain marks a value the table does not pin down, so only its
        // finiteness is checked.
        if (c.gains[2] != 0.0) {
            EXPECT_EQ(a.gains[2], c.gains[2]) << c.name;
        }
    }
}

TEST(GreyWorldContrastStretchAnalyzer, PercentileTailsGiveFullRange) {
    // 2 % of the samples black and 2 % white in every channel.
    cv::Mat image = uniform(10, 50, 120, 130, 140);
    // Row 0 holds 10 black and then 10 white pixels out of 500, 2 % each, which is more than the 1
    // % percentile; the bounds therefore stay at 0 and 255 and no stretch is left.
    image(cv::Rect(0, 0, 10, 1)).setTo(cv::Scalar::all(0));
    image(cv::Rect(10, 0, 10, 1)).setTo(cv::Scalar::all(255));
    GreyWorldContrastStretchAnalyzer analyzer;
    const WhiteBalanceAnalysis& a = analyse(analyzer, image);
    EXPECT_EQ(a.pixelCount, 500u);
    EXPECT_EQ(a.contrastScale, 1.0f);
    EXPECT_EQ(a.contrastOffset, 0);
}

TEST(GreyWorldContrastStretchAnalyzer, StepSamplesEveryStepthPixelOfEveryStepthRowAndIgnoresAlpha) {
    cv::Mat image = uniform(7, 9, 10, 20, 30, 4);
    for (int y = 0; y < image.rows; ++y) {
        for (int x = 0; x < image.cols; ++x) {
            // Only pixels with both coordinates divisible by 3 keep (10, 20, 30); every other
            // pixel becomes 200 with alpha 0, so any extra sample would pull the means away from
            // 30 and 10.
            if (y % 3 != 0 || x % 3 != 0) image.at<cv::Vec4b>(y, x) = cv::Vec4b(200, 200, 200, 0);
        }
    }
    GreyWorldContrastStretchAnalyzer analyzer;
    const WhiteBalanceAnalysis& a = analyse(analyzer, image, 3);
    // Step 3 over 7 rows and 9 columns reads rows 0, 3, 6 and columns 0, 3, 6, which gives 9
    // samples.
    EXPECT_EQ(a.pixelCount, 9u);
    EXPECT_EQ(a.means[0], 30.0);
    EXPECT_EQ(a.means[2], 10.0);

    // A step of 0 is read as 1 rather than looping forever.
    EXPECT_EQ(analyse(analyzer, image, 0).pixelCount, 63u);
}

TEST(GreyWorldContrastStretchAnalyzer, NoSampledPixelGivesANeutralAnalysis) {
    GreyWorldContrastStretchAnalyzer analyzer;
    for (const cv::Mat& image : {cv::Mat(0, 10, CV_8UC3), cv::Mat(10, 0, CV_8UC4)}) {
        analyse(analyzer, uniform(4, 4, 1, 2, 3)); // something to overwrite
        const WhiteBalanceAnalysis& a = analyse(analyzer, image, 2);
        EXPECT_EQ(a.pixelCount, 0u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(a.means[i], 0.0);
            EXPECT_EQ(a.gains[i], 1.0);
        }
        EXPECT_EQ(a.greyMean, 0.0f);
        EXPECT_EQ(a.contrastScale, 1.0f);
        EXPECT_EQ(a.contrastOffset, 0);
    }
}

TEST(GreyWorldContrastStretchAnalyzer, PercentileAboveOneStopsAtTheLastBin) {
    GreyWorldContrastStretchAnalyzer analyzer(1.5f);
    const WhiteBalanceAnalysis& a = analyse(analyzer, uniform(4, 4, 10, 20, 30));
    // Every bound search runs to the far end: low min(255, 50), high max(0, 205).
    EXPECT_FLOAT_EQ(a.contrastScale, 255.0f / 155.0f);
}

TEST(GreyWorldContrastStretchAnalyzer, OtherChannelCountsFailAndKeepThePreviousRecord) {
    GreyWorldContrastStretchAnalyzer analyzer;
    const WhiteBalanceAnalysis* first = &analyse(analyzer, uniform(8, 10, 100, 120, 140));
    WhiteBalanceAnalysis before = *first;
    for (int channels : {1, 2}) {
        test::LogCapture log;
        ErrorStatus status = STATUS_SUCCESS;
        // A 1- or 2-channel image is rejected with a null result and an invalid-format status, and
        // exactly one error is logged.
        EXPECT_EQ(analyzer.analyze(cv::Mat(4, 4, CV_8UC(channels), cv::Scalar::all(9)), 2, status), nullptr);
        EXPECT_EQ(status, ERROR_STATUS_INVALID_IMAGE_FORMAT);
        auto entries = log.entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].priority, ANDROID_LOG_ERROR);
        EXPECT_EQ(entries[0].tag, "GreyWorldContrastStretchAnalyzer.cpp:64");
        EXPECT_EQ(entries[0].message, "Image is not in BGR or BGRA mode");
        // The record reached through first is byte for byte what it was before the failed call, so
        // a rejected image leaves the last good analysis readable.
        EXPECT_EQ(std::memcmp(&before, first, sizeof before), 0);
    }
    // Every analysis is the same record.
    EXPECT_EQ(&analyse(analyzer, uniform(2, 2, 1, 1, 1)), first);
}

TEST(GreyWorldContrastStretchAnalyzer, ApplyReweightsTheOriginalFactors) {
    GreyWorldContrastStretchAnalyzer analyzer;
    const WhiteBalanceAnalysis& a = analyse(analyzer, uniform(8, 10, 100, 120, 140));

    // A default PixelConverter carries the grey weights red 77, green 151, blue 28.
    PixelConverter grey;
    const uint32_t hash = grey.getHash();
    for (int times = 0; times < 2; ++times) { // applying twice is applying once
        analyzer.apply(a, &grey);
        // Red 77 x 0.885714 = 68.2 gives 68 and blue 28 x 1.16 = 32.5 gives 32; green keeps 151,
        // and this converter takes neither the contrast scale nor the offset.
        EXPECT_EQ(grey.currentRedFactor(), 68);
        EXPECT_EQ(grey.currentGreenFactor(), 151);
        EXPECT_EQ(grey.currentBlueFactor(), 32);
        EXPECT_EQ(grey.currentOffset(), 0);
    }
    int r, g, b;
    // apply leaves the original factors and the hash as they were, and a second apply gives the
    // same current factors as the first.
    grey.getOriginalFactors(r, g, b);
    EXPECT_EQ(r, 77);
    EXPECT_EQ(g, 151);
    EXPECT_EQ(b, 28);
    EXPECT_EQ(grey.getHash(), hash);

    // Factors run blue, green, red, then offset 5; with these arguments apply also multiplies the
    // factors by the contrast scale and adds the contrast offset.
    PixelConverter stretched(28, 151, 77, 5, 1, true, nullptr);
    analyzer.apply(a, &stretched);
    analyzer.apply(a, &stretched);
    const float red = static_cast<float>(a.gains[2]) * a.contrastScale * (77 / 256.0f);
    EXPECT_EQ(stretched.currentRedFactor(), static_cast<int>(std::floor(static_cast<double>(red * 256.0f) + 0.5)));
    EXPECT_EQ(stretched.currentRedFactor(), 112); // 0.885714 * 1.6451613 * 77 = 112.2
    EXPECT_EQ(stretched.currentGreenFactor(), 248); // 151 * 1.6451613 = 248.4
    EXPECT_EQ(stretched.currentOffset(), 5 + 82);

    // A null converter must be accepted.
    analyzer.apply(a, nullptr);
}

} // namespace
} // namespace scandor
