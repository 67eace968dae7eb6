/*
 * Tests the derived views that ImageFrameBase builds and keeps, exercised through TestFrame. From
 * one source image the frame derives colour, BGR, BGRA, grey and inverted-grey images. An optional
 * analyser gives a white-balance analysis of the centre quarter, which feeds white-balanced and
 * converter-specific images, and an optional estimator gives a quality score. Each result is built
 * on first request, and later calls return that same object even when their arguments differ. The
 * tests therefore check the pixels of the first result and the address returned by later calls.
 */
#include <gtest/gtest.h>

#include "core-utils/FrameQuality/BrennerQualityEstimator.h"
#include "core-utils/MVToolset/GreyWorldContrastStretchAnalyzer.h"
#include "core-utils/MVToolset/ImageFrameBase.h"
#include "core-utils/MVToolset/PixelConverter.h"
#include "platform/AndroidLog.h"
#include "support/LogCapture.h"
#include "support/TestFrame.h"

namespace scandor {
namespace {

using test::TestFrame;

// Gains run blue, green, red, so kWarmer raises only the blue gain.
const float kNeutral[3] = {1.0f, 1.0f, 1.0f};
const float kWarmer[3] = {1.2f, 1.0f, 1.0f};

cv::Mat randomImage(int rows, int cols, int type, uint64_t seed) {
    cv::Mat image(rows, cols, type);
    cv::RNG rng(seed);
    // Fills every channel with uniform values in 0..255 from a fixed seed, so each test sees the
    // same pixels.
    rng.fill(image, cv::RNG::UNIFORM, 0, 256);
    return image;
}

// A colour frame whose centre quarter is (100, 120, 140) and whose border is blue.
cv::Mat centredPatch(int rows, int cols, int channels) {
    // For 16 x 20 the centre rectangle starts at (5, 4) and is 10 wide and 8 high; the pure blue
    // border with alpha 255 is what the analysis must leave out.
    cv::Mat image(rows, cols, CV_8UC(channels), cv::Scalar(255, 0, 0, 255));
    image(cv::Rect(cols / 2 - cols / 4, rows / 2 - rows / 4, cols / 2, rows / 2)).setTo(cv::Scalar(100, 120, 140, 9));
    return image;
}

// Counts its calls so a test can prove the frame estimates quality only once; calls is mutable
// because estimateQuality is const.
class CountingEstimator : public BrennerQualityEstimator {
public:
    double estimateQuality(const ImageFrameBase&, cv::Mat*) const override {
        ++calls;
        return 12.5;
    }
    mutable int calls = 0;
};

TEST(TestFrame, ViewsBySourceChannels) {
    cv::Mat grey = randomImage(6, 8, CV_8UC1, 1);
    TestFrame fromGrey(grey);
    EXPECT_TRUE(fromGrey.hasNativeGrayscale());
    // A grey source gives a 4-channel colour image and a separate 3-channel BGR image, while its
    // grey view equals the source.
    EXPECT_EQ(fromGrey.getColorImage().type(), CV_8UC4);
    EXPECT_EQ(fromGrey.getBgrImage().type(), CV_8UC3);
    EXPECT_EQ(cv::norm(fromGrey.getGrayscaleImage(), grey, cv::NORM_INF), 0);
    EXPECT_EQ(fromGrey.getSize(), cv::Size(8, 6));

    TestFrame fromBgr(randomImage(6, 8, CV_8UC3, 2));
    EXPECT_FALSE(fromBgr.hasNativeGrayscale());
    // For a BGR source the colour image and the BGR image are the same object; for BGRA the colour
    // image is the BGRA image.
    EXPECT_EQ(&fromBgr.getColorImage(), &fromBgr.getBgrImage());
    EXPECT_EQ(fromBgr.getBgraImage().type(), CV_8UC4);
    EXPECT_EQ(fromBgr.getGrayscaleImage().type(), CV_8UC1);

    TestFrame fromBgra(randomImage(6, 8, CV_8UC4, 3));
    EXPECT_EQ(&fromBgra.getColorImage(), &fromBgra.getBgraImage());

    // A 2-channel source is kept as the colour image but yields no grey image.
    TestFrame twoChannels(cv::Mat(6, 8, CV_8UC2));
    EXPECT_EQ(twoChannels.getColorImage().channels(), 2);
    EXPECT_TRUE(twoChannels.getGrayscaleImage().empty());

    // Each setter returns the frame, so the calls chain.
    fromBgr.setStillImage(true).setFocused(false).setCameraFocusing(true).setOrientation(3);
    EXPECT_TRUE(fromBgr.isStillImage());
    EXPECT_FALSE(fromBgr.isFocused());
    EXPECT_TRUE(fromBgr.isCameraFocusing());
    EXPECT_EQ(fromBgr.getOrientation(), 3);
}

TEST(ImageFrameBase, InvertedGreyIsMadeOnceFromTheGreyImage) {
    TestFrame frame(randomImage(9, 11, CV_8UC3, 4));
    const cv::Mat& inverted = frame.getInvertedGrayscaleImage();
    cv::Mat expected = 255 - frame.getGrayscaleImage();
    EXPECT_EQ(cv::norm(inverted, expected, cv::NORM_INF), 0);
    const uint8_t* data = inverted.data;
    // The second call returns the same Mat with the same buffer, so the inversion is done once.
    EXPECT_EQ(&frame.getInvertedGrayscaleImage(), &inverted);
    EXPECT_EQ(frame.getInvertedGrayscaleImage().data, data);
}

TEST(ImageFrameBase, NeutralGainsOrNoAnalyserGiveTheColourImageItself) {
    GreyWorldContrastStretchAnalyzer analyzer;
    TestFrame withAnalyzer(centredPatch(16, 20, 3), &analyzer);
    // With neutral gains the frame returns its colour image object rather than a balanced copy.
    EXPECT_EQ(&withAnalyzer.getWhiteBalancedImage(kNeutral), &withAnalyzer.getColorImage());

    TestFrame without(centredPatch(16, 20, 4));
    EXPECT_EQ(without.getWhiteBalanceAnalyzer(), nullptr);
    EXPECT_EQ(without.getWhiteBalanceAnalysis(), nullptr);
    // Without an analyser there is no analysis, and even non-neutral gains return the colour image
    // itself.
    EXPECT_EQ(&without.getWhiteBalancedImage(kWarmer), &without.getColorImage());
}

TEST(ImageFrameBase, TheFirstWhiteBalancedImageIsKeptWhateverLaterGains) {
    for (int channels : {3, 4}) {
        GreyWorldContrastStretchAnalyzer analyzer;
        TestFrame frame(centredPatch(16, 20, channels), &analyzer);
        const cv::Mat& balanced = frame.getWhiteBalancedImage(kWarmer);
        // The balanced image has 3 channels whether the source has 3 or 4.
        ASSERT_EQ(balanced.type(), CV_8UC3);
        ASSERT_EQ(balanced.size(), cv::Size(20, 16));
        // Analysis gains (1.16, 1, 0.885714) times (1.2, 1, 1): factors 356, 256, 227.
        EXPECT_EQ(balanced.at<cv::Vec3b>(8, 10), cv::Vec3b(139, 120, 124));
        // Blue 255 x 356 >> 8 = 354 saturates to 255, and the zero channels stay 0.
        EXPECT_EQ(balanced.at<cv::Vec3b>(0, 0), cv::Vec3b(255, 0, 0));

        const float weaker[3] = {0.5f, 0.5f, 0.5f};
        // Later gains reach the stored image: the same object with the same pixels.
        EXPECT_EQ(&frame.getWhiteBalancedImage(weaker), &balanced);
        EXPECT_EQ(balanced.at<cv::Vec3b>(8, 10), cv::Vec3b(139, 120, 124));
    }
}

TEST(ImageFrameBase, WhiteBalanceAnalysisCoversTheCentreQuarterOnce) {
    GreyWorldContrastStretchAnalyzer analyzer;
    TestFrame frame(centredPatch(16, 20, 3), &analyzer);
    // Only the centre rectangle is sampled, so the blue border stays out of the means; later calls
    // return the same record.
    const WhiteBalanceAnalysis* analysis = frame.getWhiteBalanceAnalysis();
    ASSERT_NE(analysis, nullptr);
    EXPECT_EQ(analysis->pixelCount, 5u * 4u); // 10 x 8 region, every second pixel and row
    EXPECT_EQ(analysis->means[0], 140.0);
    EXPECT_EQ(analysis->means[2], 100.0);
    EXPECT_EQ(frame.getWhiteBalanceAnalysis(), analysis);
}

TEST(ImageFrameBase, TinyFramesAnalyseNoPixelsAndStayNeutral) {
    GreyWorldContrastStretchAnalyzer analyzer;
    // A 1 x 1 frame yields no samples, so the gains stay 1 and only the requested 1.2 acts on
    // blue: 1.2 x 256 = 307.2 gives 307.
    TestFrame frame(cv::Mat(1, 1, CV_8UC3, cv::Scalar(100, 100, 100)), &analyzer);
    const WhiteBalanceAnalysis* analysis = frame.getWhiteBalanceAnalysis();
    ASSERT_NE(analysis, nullptr);
    EXPECT_EQ(analysis->pixelCount, 0u);
    EXPECT_EQ(analysis->gains[0], 1.0);
    EXPECT_EQ(frame.getWhiteBalancedImage(kWarmer).at<cv::Vec3b>(0, 0), cv::Vec3b(119, 100, 100)); // 100 * 307 >> 8
}

TEST(ImageFrameBase, ConvertedImagesAreCachedByConverterHash) {
    // Converted images are stored by converter hash; a hash already seen returns the stored image.
    TestFrame frame(randomImage(12, 14, CV_8UC4, 6));
    PixelConverter grey;
    const cv::Mat& converted = frame.getConvertedImage(&grey, kNeutral);
    ASSERT_EQ(converted.type(), CV_8UC1);
    const cv::Mat& colour = frame.getColorImage();
    for (int y = 0; y < colour.rows; ++y) {
        for (int x = 0; x < colour.cols; ++x) {
            const cv::Vec4b p = colour.at<cv::Vec4b>(y, x);
            // Each pixel must be exactly what the converter itself gives for that red, green, blue
            // triple.
            ASSERT_EQ(converted.at<uint8_t>(y, x), grey.convert(p[2], p[1], p[0]));
        }
    }

    // Same hash: the first image, even after the factors changed.
    PixelConverter twin;
    EXPECT_EQ(&frame.getConvertedImage(&twin, kNeutral), &converted);
    // Changing the factors does not change which stored image this converter reaches, so the
    // earlier conversion comes back.
    grey.setFactors(0, 0, 256);
    EXPECT_EQ(&frame.getConvertedImage(&grey, kWarmer), &converted);

    // Factors run blue, green, red, so this converter copies the red channel and has a hash of its
    // own.
    PixelConverter red(0, 0, 256, 0, 1, false, nullptr);
    const cv::Mat& reds = frame.getConvertedImage(&red, kNeutral);
    EXPECT_NE(&reds, &converted);
    EXPECT_EQ(reds.at<uint8_t>(3, 4), colour.at<cv::Vec4b>(3, 4)[2]);

    // A null converter returns the colour image.
    EXPECT_EQ(&frame.getConvertedImage(nullptr, kNeutral), &colour);
}

TEST(ImageFrameBase, AColourImageThatIsNotBgrOrBgraGivesEmptyResults) {
    GreyWorldContrastStretchAnalyzer analyzer;
    TestFrame frame(cv::Mat(8, 8, CV_8UC2, cv::Scalar::all(3)), &analyzer);
    test::LogCapture log;

    // A failed analysis is not stored: each call tries again and logs again.
    EXPECT_EQ(frame.getWhiteBalanceAnalysis(), nullptr);
    EXPECT_EQ(frame.getWhiteBalanceAnalysis(), nullptr); // tried again
    EXPECT_EQ(log.count("Image is not in BGR or BGRA mode"), 2u);

    log.clear();
    // Both derived images come back empty, and each logs one error the first time.
    EXPECT_TRUE(frame.getWhiteBalancedImage(kWarmer).empty());
    PixelConverter grey;
    EXPECT_TRUE(frame.getConvertedImage(&grey, kNeutral).empty());
    EXPECT_TRUE(frame.getConvertedImage(&grey, kNeutral).empty()); // stored: not logged again
    auto entries = log.entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].tag, "ImageProcessing.cpp:283");
    EXPECT_EQ(entries[1].tag, "ImageProcessing.cpp:309");
    for (const auto& entry : entries) {
        EXPECT_EQ(entry.priority, ANDROID_LOG_ERROR);
        EXPECT_EQ(entry.message, "Image is not in BGR or BGRA mode");
    }
}

TEST(ImageFrameBase, QualityIsEstimatedOncePerFrame) {
    TestFrame without(randomImage(8, 8, CV_8UC1, 7));
    EXPECT_EQ(without.getQualityEstimator(), nullptr);
    // Without an estimator the quality is -1 on every call.
    EXPECT_EQ(without.getQuality(), -1.0);
    EXPECT_EQ(without.getQuality(), -1.0);

    CountingEstimator estimator;
    TestFrame frame(randomImage(8, 8, CV_8UC1, 7), nullptr, &estimator);
    EXPECT_EQ(frame.getQualityEstimator(), &estimator);
    // rawQuality reads the stored value without estimating: it is -1 until getQuality has run the
    // estimator once.
    EXPECT_EQ(frame.rawQuality(), -1.0);
    EXPECT_EQ(frame.getQuality(), 12.5);
    EXPECT_EQ(frame.getQuality(), 12.5);
    EXPECT_EQ(estimator.calls, 1);
    EXPECT_EQ(frame.rawQuality(), 12.5);
}

} // namespace
} // namespace scandor
