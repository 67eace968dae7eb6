/*
 * Checks ScanLine, a run of samples that views one row or column of an image. The tests cover
 * default and view construction, and how copying treats the shared sample buffer and the reference
 * count. They then narrow lines with crop, using clamped, in-range and empty ranges in both
 * orientations. They also check the border flags that record whether each end still touches the
 * image edge.
 */
#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include "core-recognizer/BarDecoder/ScanLineGrabber/ScanLine.h"

namespace scandor {
namespace {

TEST(ScanLine, DefaultAndViewLines) {
    ScanLine empty;
    EXPECT_TRUE(empty.samples.empty());
    // A default line has no samples and no owner, yet its empty buffer still reports the float
    // sample type.
    EXPECT_EQ(empty.samples.type(), CV_32F);
    EXPECT_EQ(empty.length(), 0);
    EXPECT_EQ(empty.refCount(), 0);

    cv::Mat image(4, 640, CV_8UC1, cv::Scalar(7));
    // The bool marks the line as horizontal, so row 2 taken as a 1x640 view gives 640 samples,
    // unit scale and zero offset.
    ScanLine row(image.row(2), true, 2);
    EXPECT_EQ(row.length(), 640);
    EXPECT_EQ(row.scale, 1.0f);
    EXPECT_EQ(row.offset, 0.0f);
    EXPECT_TRUE(row.useScanRegion);
    // A view: the image's pixels, not a copy.
    image.at<uint8_t>(2, 5) = 99;
    EXPECT_EQ(row.samples.at<uint8_t>(0, 5), 99);
    ScanLine column(image.col(5), false, 5);
    // A column view is 4x1, so length counts rows and samples are addressed as (row, 0).
    EXPECT_EQ(column.length(), 4);
    EXPECT_EQ(column.samples.at<uint8_t>(2, 0), 99);
}

TEST(ScanLine, CopiesShareSamplesButNotTheCount) {
    cv::Mat image(1, 10, CV_8UC1, cv::Scalar(1));
    Ref<ScanLine> held(new ScanLine(image, true, 0));
    held->scale = 2.0f;
    held->offset = 3.0f;
    held->useScanRegion = false;
    ScanLine copy(*held);
    // The count belongs to the object, not its contents: a copy starts unowned while the held
    // original stays at one.
    EXPECT_EQ(held->refCount(), 1);
    EXPECT_EQ(copy.refCount(), 0);
    EXPECT_EQ(copy.samples.data, image.data);
    EXPECT_EQ(copy.scale, 2.0f);
    EXPECT_EQ(copy.offset, 3.0f);
    EXPECT_FALSE(copy.useScanRegion);
    ScanLine assigned;
    assigned = *held;
    EXPECT_EQ(assigned.refCount(), 0);
    *held = copy;
    EXPECT_EQ(held->refCount(), 1);
}

TEST(ScanLine, CropKeepsAHalfOpenRangeAndNeverTheLastSample) {
    cv::Mat row(1, 640, CV_8UC1);
    // Sample i holds i mod 256, so the first value after a crop shows where the crop started.
    for (int i = 0; i < 640; ++i) row.at<uint8_t>(0, i) = static_cast<uint8_t>(i);
    // Crop keeps a half-open range clamped to [0, length - 1): -3..1000 and even 0..640 both
    // become 0..639 with 639 samples, and 600..639 keeps 39 samples from offset 600.
    const struct {
        int from, to;
        int length;
        float offset;
        int first;
    } cases[] = {
        {-3, 1000, 639, 0.0f, 0},
        {10, 20, 10, 10.0f, 10},
        {600, 639, 39, 600.0f, 88}, // 600 mod 256
        {0, 640, 639, 0.0f, 0},
    };
    for (const auto& c : cases) {
        for (bool horizontal : {true, false}) {
            // Transposing gives a 640x1 column with the same values, so both orientations must
            // crop alike.
            ScanLine line(horizontal ? row : cv::Mat(row.t()), horizontal, 3);
            line.crop(c.from, c.to);
            EXPECT_EQ(line.length(), c.length) << c.from << ".." << c.to;
            EXPECT_EQ(line.offset, c.offset);
            EXPECT_EQ(line.samples.at<uint8_t>(0), c.first);
            // A cropped horizontal line stays one row high, and a vertical one stays one column
            // wide.
            EXPECT_EQ(line.samples.rows == 1, horizontal);
        }
    }
}

// A crop that cuts a line inside the image leaves that end off the border.
TEST(ScanLine, CropKeepsTheBorderOnlyAtTheEndsItReaches) {
    const cv::Mat row(1, 640, CV_8UC1, cv::Scalar(5));
    const struct {
        int from, to;
        bool begins, ends;
    } cases[] = {{-3, 1000, true, true}, {0, 639, true, true}, {10, 639, false, true}, {0, 600, true, false},
                 {10, 20, false, false}};
    for (const auto& c : cases) {
        ScanLine line(row, true, 0);
        // A fresh view of a whole row touches the edge at both ends.
        EXPECT_TRUE(line.beginsAtBorder && line.endsAtBorder);
        line.crop(c.from, c.to);
        // 10..639 starts inside the row, so only endsAtBorder remains; 0..600 stops short of the
        // clamped end 639, so only beginsAtBorder remains.
        EXPECT_EQ(line.beginsAtBorder, c.begins) << c.from << ".." << c.to;
        EXPECT_EQ(line.endsAtBorder, c.ends) << c.from << ".." << c.to;
        // The border flags travel with a copy.
        const ScanLine copy = line;
        EXPECT_EQ(copy.beginsAtBorder, c.begins);
        EXPECT_EQ(copy.endsAtBorder, c.ends);
    }
}

TEST(ScanLine, EmptyCropGivesAnEmptyLine) {
    cv::Mat row(1, 640, CV_8UC1, cv::Scalar(5));
    // Every range is empty after clamping: reversed, starting at or past the last usable sample
    // 639, wholly negative, zero-width, or ending at 0.
    const int ranges[][2] = {{500, 10}, {639, 700}, {700, 800}, {-50, -10}, {20, 20}, {-5, 0}};
    for (const auto& r : ranges) {
        ScanLine line(row, true, 0);
        line.crop(r[0], r[1]);
        EXPECT_EQ(line.length(), 0) << r[0] << ".." << r[1];
        EXPECT_TRUE(line.samples.empty());
        // The offset still records the clamped start even past the end: 700..800 leaves offset 700
        // on a 640-sample row.
        EXPECT_EQ(line.offset, static_cast<float>(std::max(r[0], 0)));
        line.crop(0, 10); // cropping an empty line stays empty
        EXPECT_EQ(line.length(), 0);
    }
    // A default line with no samples at all also survives a crop.
    ScanLine none;
    none.crop(0, 10);
    EXPECT_EQ(none.length(), 0);
}

} // namespace
} // namespace scandor
