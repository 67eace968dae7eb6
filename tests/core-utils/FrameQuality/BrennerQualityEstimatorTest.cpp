/*
 * Checks a Brenner focus measure stage by stage. tangentSpacedPositions places the sampled lines,
 * sampleRowProfile and sampleColumnProfile read pixels along a row or column into a LineProfile,
 * and BrennerRangeTask sums squared second differences over a range of profiles.
 * BrennerQualityEstimator combines these into one value per frame, scaled by frame size.
 * Hand-traced numbers check each stage. BlurSeries then uses rendered barcode symbols to check
 * that quality falls as blur grows and that pool and inline runs return identical doubles.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include "core-utils/CoreUtils/ThreadPool.h"
#include "core-utils/FrameQuality/BrennerQualityEstimator.h"
#include "core-utils/FrameQuality/BrennerRangeTask.h"
#include "core-utils/FrameQuality/LineProfile.h"
#include "core-utils/FrameQuality/LineProfileSet.h"
#include "platform/AndroidLog.h"
#include "support/LogCapture.h"
#include "support/Symbols.h"
#include "support/TestFrame.h"

namespace scandor {
namespace {

using test::TestFrame;

// The points (0, i) are placeholders; only the values enter the Brenner sums.
LineProfile profileOf(const std::vector<int32_t>& values) {
    LineProfile profile;
    for (size_t i = 0; i < values.size(); ++i) profile.append(values[i], cv::Point(0, static_cast<int>(i)));
    return profile;
}

// Holds the sum and count of squared terms, both unsigned 64-bit like the values the task reports.
struct Terms {
    uint64_t sum;
    uint64_t count;
};

// Runs one BrennerRangeTask inline over all profiles. Passing the same step twice and
// profiles.size() as the last argument reads every profile as a column profile at that step. Steps
// are 16.16 fixed point: 65536 is one pixel and 98304 is 1.5.
Terms brennerTerms(const std::vector<LineProfile>& profiles, int64_t step, bool videoRange = false) {
    BrennerRangeTask task(&profiles, 0, profiles.size(), step, step, videoRange, profiles.size());
    task.run();
    return {task.sum(), task.count()};
}

// A fresh estimator is built per call. With useThreadPool true it sums on the shared pool when one
// exists; with no pool the result is computed inline either way.
double estimate(const ImageFrameBase& frame, bool useThreadPool = true, cv::Mat* debug = nullptr) {
    BrennerQualityEstimator estimator(useThreadPool);
    return estimator.estimateQuality(frame, debug);
}

// Columns alternating in pairs: 0, 0, 100, 100, 0, 0, ... (constant down each column).
cv::Mat pairStripes(int rows, int cols) {
    cv::Mat image(rows, cols, CV_8UC3);
    // (x / 2) % 2 is 0 for columns 0 and 1 and 1 for columns 2 and 3, so the stripes are two
    // pixels wide and every row reads the same pattern.
    for (int x = 0; x < cols; ++x) image.col(x).setTo(cv::Scalar::all((x / 2) % 2 ? 100 : 0));
    return image;
}

TEST(TangentSpacedPositions, DenseAroundTheCentreAndSymmetric) {
    struct Case {
        int n;
        size_t kept;
        float first;
    } cases[] = {{28, 22, 0.0677f}, {20, 16, 0.0847f}};
    for (const Case& c : cases) {
        const std::vector<float> p = tangentSpacedPositions(c.n);
        ASSERT_EQ(p.size(), c.kept);
        EXPECT_NEAR(p.front(), c.first, 1e-4);
        EXPECT_NEAR(p.back(), 1.0f - c.first, 1e-4);
        for (size_t i = 0; i < p.size(); ++i) {
            EXPECT_NEAR(p[i] + p[p.size() - 1 - i], 1.0f, 1e-5);
            if (i > 0) {
                EXPECT_GT(p[i], p[i - 1]);
            }
        }
        // Gaps shrink toward the middle.
        EXPECT_GT(p[1] - p[0], p[p.size() / 2] - p[p.size() / 2 - 1]);
    }
    EXPECT_TRUE(tangentSpacedPositions(0).empty());
}

TEST(BrennerRangeTask, NeighbourAndSteppedDifferences) {
    // Differences 10, 20, 40: (20 - 10)^2 + (40 - 20)^2.
    Terms t = brennerTerms({profileOf({10, 20, 40, 80})}, 65536);
    EXPECT_EQ(t.sum, 500u);
    EXPECT_EQ(t.count, 2u);
    // A step of 30000, under one pixel, gives the same 500 as the one-pixel step.
    EXPECT_EQ(brennerTerms({profileOf({10, 20, 40, 80})}, 30000).sum, 500u);

    // A step of 1.5 pixels: v[0] - v[1], v[1] - v[3], v[3] - v[4].
    t = brennerTerms({profileOf({0, 10, 20, 30, 40, 50})}, 98304);
    // -10, -20 and -10 are the three differences; the terms are (-20 + 10)^2 + (-10 + 20)^2 = 100
    // + 100 = 200.
    EXPECT_EQ(t.sum, 200u);
    EXPECT_EQ(t.count, 2u);

    // Fewer than two differences add nothing.
    t = brennerTerms({profileOf({5}), profileOf({5, 200})}, 65536);
    EXPECT_EQ(t.sum, 0u);
    EXPECT_EQ(t.count, 0u);
}

TEST(BrennerRangeTask, VideoRangeStretchesWithoutClamping) {
    // 16 -> 0, 235 -> 256, 0 -> -18, 255 -> 279: differences 256, -274, 297.
    Terms t = brennerTerms({profileOf({16, 235, 0, 255})}, 65536, true);
    // The terms are (-274 - 256)^2 = 530^2 and (297 + 274)^2 = 571^2.
    EXPECT_EQ(t.sum, 530u * 530u + 571u * 571u);
    EXPECT_EQ(t.count, 2u);
}

TEST(BrennerRangeTask, ColumnProfilesUseTheColumnStep) {
    const std::vector<LineProfile> profiles = {profileOf({0, 10, 20, 30, 40, 50}), profileOf({0, 10, 20, 30, 40, 50})};
    // Profile 0 is a column profile read at 1.5 pixels, profile 1 at one pixel (all terms 0).
    BrennerRangeTask task(&profiles, 0, 2, 98304, 65536, false, 1);
    task.run();
    EXPECT_EQ(task.sum(), 200u);
    EXPECT_EQ(task.count(), 2u + 4u);
}

TEST(BrennerRangeTask, EmptyProfilesAreLoggedAndSkipped) {
    test::LogCapture log;
    // The empty profile is logged once at error priority with a fixed file-and-location tag, and
    // the other profile still adds its 500.
    Terms t = brennerTerms({LineProfile(), profileOf({10, 20, 40, 80})}, 65536);
    EXPECT_EQ(t.sum, 500u);
    auto entries = log.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].priority, ANDROID_LOG_ERROR);
    EXPECT_EQ(entries[0].tag, "BrennerQualityEstimator.cpp:75");
    EXPECT_EQ(entries[0].message, "Brenner quality size: pixels vector doesn't have any values!");
}

TEST(LineSampling, WalksEveryPixelOnceAndRecordsPoints) {
    cv::Mat grey(5, 4, CV_8UC1);
    for (int y = 0; y < 5; ++y) {
        // Each pixel holds 10 * y + x, so a value names its own row and column.
        for (int x = 0; x < 4; ++x) grey.at<uint8_t>(y, x) = static_cast<uint8_t>(10 * y + x);
    }
    LineProfile profile;
    // Each call replaces the profile's values instead of appending, as the four values after the
    // row call show. Points are stored as (x, y) image coordinates.
    sampleColumnProfile(grey, 2, 1.0f, profile, nullptr, 0);
    EXPECT_EQ(profile.values, (std::vector<int32_t>{2, 12, 22, 32, 42}));
    EXPECT_EQ(profile.points.back(), cv::Point(2, 4));
    sampleRowProfile(grey, 3, 1.0f, profile, nullptr, 0);
    EXPECT_EQ(profile.values, (std::vector<int32_t>{30, 31, 32, 33}));
    EXPECT_EQ(profile.points.front(), cv::Point(0, 3));

    // Two samples per pixel repeat every pixel after the first; a half skips every other one.
    sampleRowProfile(grey, 0, 2.0f, profile, nullptr, 0);
    // At 2.0 samples per pixel a 4-pixel row yields 7 samples; at 0.5 a 5-pixel column yields rows
    // 0, 2 and 4.
    EXPECT_EQ(profile.values, (std::vector<int32_t>{0, 1, 1, 2, 2, 3, 3}));
    sampleColumnProfile(grey, 0, 0.5f, profile, nullptr, 0);
    EXPECT_EQ(profile.values, (std::vector<int32_t>{0, 20, 40}));

    // Colour pixels go through the converter; averaging across the line stays inside the image.
    cv::Mat bgr;
    cv::cvtColor(grey, bgr, cv::COLOR_GRAY2BGR);
    PixelConverter converter;
    // The converter turns these BGR pixels, whose three channels are equal, back into the original
    // grey values.
    sampleColumnProfile(bgr, 0, 1.0f, profile, &converter, 0);
    EXPECT_EQ(profile.values, (std::vector<int32_t>{0, 10, 20, 30, 40}));
    sampleColumnProfile(bgr, 0, 1.0f, profile, &converter, 1);
    EXPECT_EQ(profile.values, (std::vector<int32_t>{0, 10, 20, 30, 40})); // (0 + 0 + 1) / 3
    // At column 1 both neighbours exist: (0 + 1 + 2) / 3 = 1 in row 0 and (10 + 11 + 12) / 3 = 11
    // in row 1.
    sampleColumnProfile(bgr, 1, 1.0f, profile, &converter, 1);
    EXPECT_EQ(profile.values, (std::vector<int32_t>{1, 11, 21, 31, 41}));

    // Lines outside the image give nothing.
    for (int line : {-1, 4, 1000}) {
        // Columns -1 and 4 lie just outside the 4-column image; each leaves the profile empty
        // instead of keeping the previous values.
        sampleColumnProfile(grey, line, 1.0f, profile, nullptr, 0);
        EXPECT_TRUE(profile.values.empty()) << line;
    }
}

TEST(BrennerQualityEstimator, AtTheReferenceSizeTheResultIsThePlainMean) {
    // Rows read 0,0,100,100,...: every second difference is +-100; columns are flat.
    TestFrame frame(pairStripes(480, 640));
    // 16 sampled rows each give 640 - 2 = 638 terms of 100^2, and 22 sampled columns each give 480
    // - 2 = 478 zero terms. The mean is therefore 10000 weighted by the row share.
    const double rowTerms = 16.0 * 638, columnTerms = 22.0 * 478;
    EXPECT_DOUBLE_EQ(estimate(frame), 10000.0 * rowTerms / (rowTerms + columnTerms));
}

TEST(BrennerQualityEstimator, StepsAndAreaFollowTheFrameSize) {
    // 1280 x 720: rows read every 2 pixels (0, 100, 0, ...: terms 200^2), columns every 1.5; area 3.
    {
        TestFrame frame(pairStripes(720, 1280));
        // 1280 / 2 = 640 row samples and 720 / 1.5 = 480 column samples keep the term counts of
        // the reference frame. 1280 x 720 is 3 times 640 x 480, and the expected mean is divided
        // by that 3.
        const double rowTerms = 16.0 * 638, columnTerms = 22.0 * 478;
        EXPECT_DOUBLE_EQ(estimate(frame), 40000.0 * rowTerms / (rowTerms + columnTerms) / 3.0);
    }
    // 320 x 240: neighbour differences, area 0.25.
    {
        TestFrame frame(pairStripes(240, 320));
        // Steps stay at one pixel, so rows give 318 terms and columns 238, and the expected mean
        // is multiplied by the area ratio 0.25.
        const double rowTerms = 16.0 * 318, columnTerms = 22.0 * 238;
        EXPECT_DOUBLE_EQ(estimate(frame), 10000.0 * rowTerms / (rowTerms + columnTerms) * 0.25);
    }
    // Large frames are scaled down by 10 at most (the area factor here is 25).
    {
        cv::Mat small = pairStripes(480, 640), large;
        cv::resize(small, large, cv::Size(3200, 2400), 0, 0, cv::INTER_NEAREST);
        // Steps of 5 pixels land on the same stripes as neighbour steps at 640 x 480.
        EXPECT_DOUBLE_EQ(estimate(TestFrame(large)), estimate(TestFrame(small)) / 10.0);
    }
}

TEST(BrennerQualityEstimator, ASharpFrameDoesNotWrapTheSum) {
    // A one-pixel checkerboard: every term is 510^2 and their sum is above 2^32.
    cv::Mat board(480, 640, CV_8UC1);
    for (int y = 0; y < board.rows; ++y) {
        // Neighbouring pixels alternate 0 and 255 both ways, so every first difference is +-255
        // and every term is (255 + 255)^2 = 260100.
        for (int x = 0; x < board.cols; ++x) board.at<uint8_t>(y, x) = (x + y) % 2 ? 255 : 0;
    }
    TestFrame frame(board);
    frame.setNativeGrayscale(false);
    // (16 x 638 + 22 x 478) terms of 260100 exceed 2^32, so the exact mean of 260100 is reached
    // only if the running sum does not wrap at 32 bits.
    EXPECT_GT((16.0 * 638 + 22.0 * 478) * 260100.0, 4294967296.0);
    EXPECT_EQ(estimate(frame), 260100.0);
}

TEST(BrennerQualityEstimator, FramesWithoutUsablePixelsGiveZero) {
    struct Case {
        const char* name;
        cv::Mat image;
        size_t emptyProfiles;
    } cases[] = {
        {"two channels", cv::Mat(48, 64, CV_8UC2, cv::Scalar::all(9)), 38},
        {"no rows", cv::Mat(0, 640, CV_8UC3), 38},
        {"no columns", cv::Mat(480, 0, CV_8UC3), 38},
        {"no rows, grey", cv::Mat(0, 640, CV_8UC1), 38},
        {"empty", cv::Mat(), 38},
    };
    for (const Case& c : cases) {
        TestFrame frame(c.image);
        test::LogCapture log;
        EXPECT_EQ(estimate(frame), 0.0) << c.name;
        // 38 = 16 rows + 22 columns, so every sampled line came out empty and was logged, and each
        // case yields 0.
        EXPECT_EQ(log.count("pixels vector doesn't have any values"), c.emptyProfiles) << c.name;
    }
}

TEST(BrennerQualityEstimator, OnePixelHighOrWideFrames) {
    cv::Mat row(1, 640, CV_8UC1), column(480, 1, CV_8UC1);
    for (int x = 0; x < 640; ++x) row.at<uint8_t>(0, x) = (x / 2) % 2 ? 100 : 0;
    for (int y = 0; y < 480; ++y) column.at<uint8_t>(y, 0) = (y / 2) % 2 ? 100 : 0;
    test::LogCapture log;
    // One sample per column profile: only the rows count; the area factor is 1/480.
    TestFrame wide(row);
    wide.setNativeGrayscale(false);
    EXPECT_DOUBLE_EQ(estimate(wide), 10000.0 / 480.0);
    // The 480 x 1 frame mirrors the wide one: only column terms count, and the factor is 480 /
    // 307200 = 1/640.
    TestFrame tall(column);
    tall.setNativeGrayscale(false);
    EXPECT_DOUBLE_EQ(estimate(tall), 10000.0 / 640.0);
    // One-sample profiles are not empty, so nothing is logged.
    EXPECT_TRUE(log.entries().empty());
}

TEST(BrennerQualityEstimator, DebugImageShowsEverySampledLine) {
    // The frame is uniform grey and the debug image starts black, so only pixels the estimator
    // draws on turn red (BGR 0, 0, 255). A line counts only if it is red along its whole length.
    TestFrame frame(cv::Mat(480, 640, CV_8UC3, cv::Scalar::all(128)));
    cv::Mat debug(480, 640, CV_8UC3, cv::Scalar::all(0));
    estimate(frame, true, &debug);
    const cv::Vec3b red(0, 0, 255);
    int fullColumns = 0, fullRows = 0;
    for (int x = 0; x < debug.cols; ++x) {
        bool full = true;
        for (int y = 0; y < debug.rows && full; ++y) full = debug.at<cv::Vec3b>(y, x) == red;
        fullColumns += full;
    }
    for (int y = 0; y < debug.rows; ++y) {
        bool full = true;
        for (int x = 0; x < debug.cols && full; ++x) full = debug.at<cv::Vec3b>(y, x) == red;
        fullRows += full;
    }
    // 22 full columns and 16 full rows match the sampled line counts used in the term formulas
    // above.
    EXPECT_EQ(fullColumns, 22);
    EXPECT_EQ(fullRows, 16);
}

// Symbols on camera-sized canvases, blurred more and more; each as native grey
// (camera luma) and as a BGR colour frame.
class BlurSeries : public ::testing::Test {
protected:
    struct Series {
        std::string name;
        std::vector<std::unique_ptr<TestFrame>> grey; // increasing blur
        std::vector<std::unique_ptr<TestFrame>> bgr;
    };

    // The frames are built once for the suite: 3 canvases x 2 symbols, each with 5 blur levels as
    // grey and BGR frames. A symbol whose module matrix comes back empty is skipped, and the size
    // check in the first test would then fail.
    static void SetUpTestSuite() {
        const cv::Size canvases[] = {{640, 480}, {1280, 720}, {1920, 1080}};
        const double sigmas[] = {0, 0.8, 1.5, 3, 6};
        struct Symbol {
            const char* name;
            cv::Mat modules;
        } symbols[] = {
            {"PDF417", test::drawModules(test::ZINT_PDF417, "SCANDOR frame quality 0123456789", {"--cols=6"})},
            {"Code 128", test::drawModules(test::ZINT_CODE128, "SCANDOR-128-0042")},
        };
        for (const cv::Size& canvas : canvases) {
            for (const Symbol& s : symbols) {
                if (s.modules.empty()) continue;
                // About 60 % of the canvas width, whole pixels per module, 10 modules of quiet zone.
                const int moduleSize = std::max(1, static_cast<int>(0.6 * canvas.width / (s.modules.cols + 20)));
                cv::Mat symbol;
                // The white 10-module border is added before scaling, so it grows with the
                // modules.
                cv::copyMakeBorder(s.modules, symbol, 10, 10, 10, 10, cv::BORDER_CONSTANT, 255);
                cv::resize(symbol, symbol, cv::Size(), moduleSize, moduleSize, cv::INTER_NEAREST);
                // A whole-pixel shift, so the sharp frame has hard edges.
                const cv::Point2f centre((symbol.cols - 1) / 2.0f + (canvas.width - symbol.cols) / 2,
                                         (symbol.rows - 1) / 2.0f + (canvas.height - symbol.rows) / 2);
                const cv::Mat sharp = test::placeOnCanvas(symbol, canvas, 0, centre, 200);
                auto series = std::make_unique<Series>();
                series->name = std::string(s.name) + " " + std::to_string(canvas.width) + "x" +
                               std::to_string(canvas.height);
                for (double sigma : sigmas) {
                    const cv::Mat blurred = test::blur(sharp, sigma);
                    series->grey.push_back(std::make_unique<TestFrame>(blurred));
                    series->bgr.push_back(std::make_unique<TestFrame>(test::toBgr(blurred)));
                }
                series_.push_back(std::move(series));
            }
        }
    }
    // Frees every series after the last test of the suite.
    static void TearDownTestSuite() { series_.clear(); }

    // Sharp, middle and most blurred frames of every series.
    static std::vector<double> qualities(bool useThreadPool = true) {
        std::vector<double> out;
        for (const auto& series : series_) {
            for (size_t i = 0; i < series->grey.size(); i += 2) {
                out.push_back(estimate(*series->grey[i], useThreadPool));
                out.push_back(estimate(*series->bgr[i], useThreadPool));
            }
        }
        return out;
    }

    // Releases any pool users left by a failing assertion, so the next test starts with no pool.
    void TearDown() override {
        while (ThreadPool::userCount() > 0) ThreadPool::release();
    }

    static inline std::vector<std::unique_ptr<Series>> series_;
};

TEST_F(BlurSeries, QualityFallsStrictlyAsBlurGrows) {
    ASSERT_EQ(series_.size(), 6u);
    for (const auto& series : series_) {
        for (const auto* frames : {&series->grey, &series->bgr}) {
            // HUGE_VAL lets the sharpest frame pass the decrease check; each later frame must be
            // strictly below the one before it.
            double previous = HUGE_VAL;
            for (size_t i = 0; i < frames->size(); ++i) {
                const double quality = estimate(*(*frames)[i]);
                EXPECT_GT(quality, 0.0);
                EXPECT_LT(quality, previous)
                    << series->name << (frames == &series->grey ? " grey" : " BGR") << " blur step " << i;
                previous = quality;
            }
        }
    }
}

TEST_F(BlurSeries, PoolAndInlineResultsAreBitIdentical) {
    ASSERT_EQ(ThreadPool::instance(), nullptr);
    // The reference values are computed with no pool, hence inline.
    const std::vector<double> inlineResults = qualities();
    for (int threads : {1, 2, 4}) {
        ThreadPool::acquire(threads);
        // One thread makes no pool. EXPECT_EQ on vectors of doubles demands exact equality; the
        // range tasks return 64-bit integer sums, whose total does not depend on how the lines are
        // split among workers.
        EXPECT_EQ(ThreadPool::instance() != nullptr, threads >= 2);
        EXPECT_EQ(qualities(true), inlineResults) << threads << " threads, summing on the pool";
        EXPECT_EQ(qualities(false), inlineResults) << threads << " threads, summing inline";
        ThreadPool::release();
        EXPECT_EQ(ThreadPool::instance(), nullptr);
    }
}

TEST(BrennerQualityEstimator, PoolWithMoreThreadsThanLines) {
    TestFrame frame(test::addNoise(pairStripes(720, 1280), 30, 3));
    const double inlineResult = estimate(frame);
    // 40 threads are more than the 38 sampled lines, and the pool result must still equal the
    // inline one exactly.
    ThreadPool::acquire(40);
    ASSERT_NE(ThreadPool::instance(), nullptr);
    const double onPool = estimate(frame);
    ThreadPool::release();
    EXPECT_EQ(onPool, inlineResult);
}

} // namespace
} // namespace scandor
