/*
 * Tests convertToGrayscale and computeAlignedRoi. For BGR and BGRA input, the grey conversion must
 * match (28 B + 151 G + 77 R) >> 8 on every pixel, including for views and non-continuous
 * destinations. It must also reuse a destination of the right size and type, and reject other
 * channel counts without touching the destination. The region tests fix example rectangles, then
 * check on 40000 random frames and regions that every result stays inside the frame and keeps the
 * alignment rules.
 */
#include <cmath>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "core-utils/MVToolset/ImageProcessing.h"
#include "platform/AndroidLog.h"
#include "support/LogCapture.h"

namespace scandor {
namespace {

// Uniform random bytes from a fixed seed, so any failure repeats.
cv::Mat randomImage(int rows, int cols, int type, uint64_t seed) {
    cv::Mat image(rows, cols, type);
    cv::RNG rng(seed);
    rng.fill(image, cv::RNG::UNIFORM, 0, 256);
    return image;
}

// The one grey formula, pixel by pixel.
void expectGrey(const cv::Mat& colour, const cv::Mat& grey) {
    ASSERT_EQ(grey.type(), CV_8UC1);
    ASSERT_EQ(grey.size(), colour.size());
    const int channels = colour.channels();
    for (int y = 0; y < colour.rows; ++y) {
        for (int x = 0; x < colour.cols; ++x) {
            // Reads each row through ptr, so the check also works for views whose rows are not
            // adjacent in memory.
            const uint8_t* p = colour.ptr<uint8_t>(y) + x * channels;
            // The weights add up to 256, so white stays 255 and the shift by 8 truncates toward 0;
            // alpha takes no part.
            ASSERT_EQ(grey.at<uint8_t>(y, x), (28 * p[0] + 151 * p[1] + 77 * p[2]) >> 8) << x << "," << y;
        }
    }
}

TEST(ConvertToGrayscale, UsesTheFixedPointFormulaForBgrAndBgra) {
    cv::Mat bgra(1, 1, CV_8UC4, cv::Scalar(10, 20, 30, 255));
    cv::Mat grey;
    ErrorStatus status = ERROR_STATUS_FAIL;
    convertToGrayscale(bgra, grey, status);
    EXPECT_EQ(status, STATUS_SUCCESS);
    // (28 x 10 + 151 x 20 + 77 x 30) >> 8 = 5610 >> 8 = 21.
    EXPECT_EQ(grey.at<uint8_t>(0, 0), 21);

    // Widths around whole blocks of 16 pixels.
    for (int type : {CV_8UC3, CV_8UC4}) {
        for (int cols : {1, 15, 16, 17, 37, 64}) {
            cv::Mat colour = randomImage(5, cols, type, 5 + cols);
            colour.ptr<uint8_t>(0)[0] = colour.ptr<uint8_t>(0)[1] = colour.ptr<uint8_t>(0)[2] = 255; // sum 65280
            // Row 1 starts with black, the lower end of the range.
            colour.ptr<uint8_t>(1)[0] = colour.ptr<uint8_t>(1)[1] = colour.ptr<uint8_t>(1)[2] = 0;
            convertToGrayscale(colour, grey, status);
            expectGrey(colour, grey);
            // A freshly allocated destination is continuous.
            EXPECT_TRUE(grey.isContinuous());
        }
    }
}

TEST(ConvertToGrayscale, ReadsAViewAtItsOwnStep) {
    cv::Mat big = randomImage(40, 50, CV_8UC3, 7);
    // A 21 x 17 view at (3, 5) inside a 50-column image: its rows lie 150 bytes apart, not 63.
    cv::Mat view = big(cv::Rect(3, 5, 21, 17));
    ASSERT_FALSE(view.isContinuous());
    cv::Mat grey;
    ErrorStatus status = ERROR_STATUS_FAIL;
    convertToGrayscale(view, grey, status);
    EXPECT_EQ(status, STATUS_SUCCESS);
    expectGrey(view, grey);
}

TEST(ConvertToGrayscale, WritesANonContinuousDestinationAtItsOwnStep) {
    cv::Mat colour = randomImage(17, 21, CV_8UC4, 9);
    cv::Mat canvas(30, 40, CV_8UC1, cv::Scalar(7));
    const cv::Rect area(4, 6, colour.cols, colour.rows);
    cv::Mat dst = canvas(area);
    ASSERT_FALSE(dst.isContinuous());
    const uint8_t* data = dst.data;

    ErrorStatus status = ERROR_STATUS_FAIL;
    convertToGrayscale(colour, dst, status);
    EXPECT_EQ(status, STATUS_SUCCESS);
    // The conversion writes into the existing buffer at its own step: the data pointer is
    // unchanged, and every canvas pixel outside the area keeps its 7.
    EXPECT_EQ(dst.data, data);
    expectGrey(colour, canvas(area));
    cv::Mat outside = canvas.clone();
    outside(area).setTo(7);
    EXPECT_EQ(cv::countNonZero(outside != 7), 0);
}

TEST(ConvertToGrayscale, ReusesOrReallocatesTheDestination) {
    cv::Mat colour = randomImage(8, 9, CV_8UC3, 11);
    ErrorStatus status = ERROR_STATUS_FAIL;

    cv::Mat same(8, 9, CV_8UC1, cv::Scalar(0));
    const uint8_t* data = same.data;
    convertToGrayscale(colour, same, status);
    // A destination of matching size and type keeps its buffer.
    EXPECT_EQ(same.data, data);
    expectGrey(colour, same);

    // A wrong size, wrong channel count, wrong depth or empty Mat each gets a new 8-bit
    // single-channel destination of the source size.
    for (cv::Mat other : {cv::Mat(9, 8, CV_8UC1), cv::Mat(8, 9, CV_8UC3), cv::Mat(8, 9, CV_16UC1), cv::Mat()}) {
        convertToGrayscale(colour, other, status);
        EXPECT_EQ(status, STATUS_SUCCESS);
        expectGrey(colour, other);
    }

    // Source and destination the same object.
    cv::Mat inPlace = colour.clone();
    // In place, the 3-channel source is replaced by the 1-channel result, which is compared
    // against the untouched colour image.
    convertToGrayscale(inPlace, inPlace, status);
    expectGrey(colour, inPlace);
}

TEST(ConvertToGrayscale, AnImageWithoutRowsSucceeds) {
    cv::Mat grey;
    ErrorStatus status = ERROR_STATUS_FAIL;
    // Zero rows is not an error; the result is simply empty.
    convertToGrayscale(cv::Mat(0, 5, CV_8UC3), grey, status);
    EXPECT_EQ(status, STATUS_SUCCESS);
    EXPECT_TRUE(grey.empty());
}

TEST(ConvertToGrayscale, OtherChannelCountsFailAndLeaveTheDestination) {
    for (int channels : {1, 2}) {
        test::LogCapture log;
        cv::Mat dst(3, 3, CV_8UC1, cv::Scalar(42));
        const uint8_t* data = dst.data;
        ErrorStatus status = STATUS_SUCCESS;
        // The status says invalid format, one error is logged, and the destination keeps its
        // buffer, its size and its value 42.
        convertToGrayscale(cv::Mat(4, 4, CV_8UC(channels), cv::Scalar::all(1)), dst, status);
        EXPECT_EQ(status, ERROR_STATUS_INVALID_IMAGE_FORMAT);
        EXPECT_EQ(dst.data, data);
        EXPECT_EQ(dst.rows, 3);
        EXPECT_EQ(dst.at<uint8_t>(1, 1), 42);
        auto entries = log.entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].priority, ANDROID_LOG_ERROR);
        EXPECT_EQ(entries[0].tag, "ImageProcessing.cpp:172");
        EXPECT_EQ(entries[0].message, "Image is not in BGR or BGRA mode");
    }
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(ComputeAlignedRoi, Examples) {
    struct Case {
        int width, height;
        // The region is left, top, width and height as fractions of the frame: 0.1 x 640 = 64, 0.2
        // x 480 = 96, 0.5 x 640 = 320, 0.3 x 480 = 144.
        float region[4];
        // With nv21 the frame covers only 2 x height / 3 rows, so a height of 720 gives 480 frame
        // rows.
        bool nv21;
        cv::Rect expected;
    } cases[] = {
        {640, 720, {0, 0, 1, 1}, true, {0, 0, 640, 480}},
        {641, 479, {0, 0, 1, 1}, false, {0, 0, 641, 479}},
        {640, 480, {0.1f, 0.2f, 0.5f, 0.3f}, false, {64, 96, 320, 144}},
        // w0 = 211 padded by 5, x0 = 64 moves left by 2.
        {640, 480, {0.1f, 0.1f, 0.33f, 0.5f}, false, {62, 48, 216, 240}},
        {640, 720, {0.1f, 0.1f, 0.33f, 0.5f}, true, {62, 48, 216, 240}},
        // Padding 6 would end at 646: the width drops to 152.
        {640, 480, {0.76f, 0, 0.24f, 1}, false, {486, 0, 152, 480}},
        // The rows below the region: the height no longer runs past row 481.
        {640, 481, {0, 0.5f, 1, 0.5f}, false, {0, 240, 640, 240}},
        // A sliver at the right edge keeps 8 columns by moving left.
        {640, 480, {0.99f, 0, 0.01f, 1}, false, {632, 0, 8, 480}},
        {640, 480, {0.5f, 0, 0, 0.5f}, false, {320, 0, 8, 240}},
        // Out-of-range and NaN inputs are clamped to 0..1.
        {640, 480, {kNaN, -1, 2, 1}, false, {0, 0, 640, 480}},
        {640, 480, {0.5f, 0, 1, 1}, false, {324, 0, 312, 480}},
        {640, 480, {0, 1.5f, 1, 0.5f}, false, {0, 480, 640, 0}},
        {6, 6, {0.5f, 0.5f, 0.5f, 0.5f}, false, {4, 2, 0, 4}},
    };
    for (const Case& c : cases) {
        // A region covering the whole frame comes back unaligned, as the odd 641 x 479 case shows;
        // each failure prints the frame size and the region.
        EXPECT_EQ(computeAlignedRoi(c.width, c.height, c.region, c.nv21), c.expected)
            << c.width << "x" << c.height << " (" << c.region[0] << ", " << c.region[1] << ", " << c.region[2]
            << ", " << c.region[3] << ")";
    }
}

TEST(ComputeAlignedRoi, AlwaysInsideTheFrameAndAligned) {
    // The sizes sit just below, at and above multiples of 8 and 16, and include odd heights and
    // widths under 8.
    const int widths[] = {1, 7, 8, 9, 15, 16, 17, 100, 639, 640, 641, 1279, 1280, 1920};
    const int heights[] = {1, 2, 3, 4, 5, 479, 480, 481, 720, 721, 1080};
    // Values below 0, above 1 and NaN exercise the clamping.
    const float values[] = {-0.1f, 0, 0.001f, 0.01f, 0.1f, 0.25f, 0.33f, 0.5f, 0.66f, 0.76f, 0.99f, 0.999f, 1, 1.2f, kNaN};
    std::mt19937 rng(1234);
    // The array is taken by reference, so sizeof gives the element count of the real array rather
    // than a pointer size.
    auto pick = [&](auto& array) { return array[rng() % (sizeof array / sizeof array[0])]; };
    std::uniform_real_distribution<float> anywhere(-0.2f, 1.2f);
    for (int i = 0; i < 40000; ++i) {
        const int width = pick(widths);
        const int height = pick(heights);
        const bool nv21 = rng() % 2 == 0;
        float region[4];
        // About a third of the values come from a continuous range and the rest from the edge
        // values above.
        for (float& v : region) v = rng() % 3 == 0 ? anywhere(rng) : pick(values);
        const cv::Rect r = computeAlignedRoi(width, height, region, nv21);
        const int frameHeight = nv21 ? 2 * height / 3 : height;
        SCOPED_TRACE(::testing::Message() << width << "x" << height << (nv21 ? " nv21" : "") << " (" << region[0]
                                          << ", " << region[1] << ", " << region[2] << ", " << region[3] << ") -> "
                                          << r);
        ASSERT_GE(r.x, 0);
        ASSERT_GE(r.y, 0);
        ASSERT_GE(r.width, 0);
        ASSERT_GE(r.height, 0);
        ASSERT_LE(r.x + r.width, width);
        ASSERT_LE(r.y + r.height, frameHeight);
        if (r == cv::Rect(0, 0, width, frameHeight)) continue; // the whole frame needs no alignment
        // Every other result has even x, y and height, and a width that is a multiple of 8.
        ASSERT_EQ(r.x % 2, 0);
        ASSERT_EQ(r.y % 2, 0);
        ASSERT_EQ(r.height % 2, 0);
        ASSERT_EQ(r.width % 8, 0);
        // Frames narrower than 8 cannot hold the minimum width, so there the width may drop below
        // 8, as in the 6 x 6 example where it is 0.
        if (width >= 8) {
            ASSERT_GE(r.width, 8);
        }
    }
}

} // namespace
} // namespace scandor
