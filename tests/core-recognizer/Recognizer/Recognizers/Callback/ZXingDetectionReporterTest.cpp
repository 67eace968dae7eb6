/*
 * Tests ZXingDetectionReporter, which collects float points from the ZXing bridge and rounds them
 * half away from zero, saturating at the int32 limits. It reports them as a PointsDetectorResult
 * sized to the image given at construction. A non-empty list reports code 2 and status 1 and
 * clears detectionFailed_; an empty list reports code 0 and status 2. onDetectionStarted empties
 * points gathered earlier, and the last test decodes a drawn QR symbol and a blank image with the
 * reporter attached.
 */
#include "core-recognizer/Recognizer/Recognizers/Callback/ZXingDetectionReporter.h"

#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core-recognizer/Recognizer/Recognizers/Detection/PointsDetectorResult.h"
#include "core-recognizer/ZXingBarcode/ZXingBridge.h"
#include "support/RecordingRecognitionCallback.h"
#include "support/Symbols.h"

namespace scandor {
namespace {

using test::RecordingRecognitionCallback;

// Records a failure if the last detection is missing or is not a points result, then casts it to a
// points result.
const PointsDetectorResult& lastPoints(const RecordingRecognitionCallback& callback) {
    const auto* call = callback.last("onDetectionFinished");
    EXPECT_NE(call, nullptr);
    EXPECT_EQ(call->detection->type_, DETECTOR_RESULT_POINTS);
    return static_cast<const PointsDetectorResult&>(*call->detection);
}

TEST(ZXingDetectionReporter, RoundsHalvesAwayFromZero) {
    struct Case {
        float in;
        int32_t out;
    };
    // Values beyond the int32 range clamp to its limits and NaN gives 0; for example 2.49 rounds
    // to 2 while 2.5 rounds to 3.
    const Case cases[] = {{2.5f, 3},   {-2.5f, -3}, {2.49f, 2}, {-2.49f, -2}, {0.5f, 1},
                          {-0.5f, -1}, {0.0f, 0},   {7.0f, 7},  {1e12f, std::numeric_limits<int32_t>::max()},
                          {-1e12f, std::numeric_limits<int32_t>::min()},
                          {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases) EXPECT_EQ(roundHalfAwayFromZero(c.in), c.out) << c.in;
}

TEST(ZXingDetectionReporter, ReportsPointsResultsOfItsImageSize) {
    RecordingRecognitionCallback callback;
    Ref<ZXingDetectionReporter> reporter(new ZXingDetectionReporter(callback, 640, 360));

    // Four points stay points; -2.5 rounds to -3.
    reporter->onPointsDetected({{-2.5f, 2.5f}, {10.4f, 3.6f}, {1, 1}, {2, 2}});
    ASSERT_EQ(callback.names(), (std::vector<std::string>{"getCoordinateTransform", "onDetectionFinished"}));
    EXPECT_EQ(callback.calls[0].size, cv::Size(640, 360));
    const PointsDetectorResult& found = lastPoints(callback);
    // 10.4 rounds to 10 and 3.6 to 4; whole values pass unchanged.
    EXPECT_EQ(found.points_, (std::vector<cv::Point>{{-3, 3}, {10, 4}, {1, 1}, {2, 2}}));
    EXPECT_EQ(found.detectionCode_, 2);
    EXPECT_EQ(found.detectionStatus_, 1);
    EXPECT_EQ(found.imageWidth_, 640);
    EXPECT_EQ(found.imageHeight_, 360);
    EXPECT_FALSE(callback.detectionFailed_);

    callback.clear();
    // Sets the flag again so the test can show that an empty report leaves it set.
    callback.detectionFailed_ = true;
    callback.detectionAnswer = false; // ignored: nothing to stop
    callback.transform = (cv::Mat_<double>(3, 3) << 2, 0, 0, 0, 2, 0, 0, 0, 1);
    reporter->onPointsDetected({});
    const PointsDetectorResult& missed = lastPoints(callback);
    EXPECT_TRUE(missed.points_.empty());
    EXPECT_EQ(missed.detectionCode_, 0);
    EXPECT_EQ(missed.detectionStatus_, 2);
    // The result takes the callback's current transform, here a scale by 2.
    EXPECT_EQ(cv::norm(missed.transform(), callback.transform), 0.0);
    EXPECT_TRUE(callback.detectionFailed_);
}

// Points left from an earlier run must not be reported for a later one.
TEST(ZXingDetectionReporter, DetectionStartForgetsEarlierPoints) {
    RecordingRecognitionCallback callback;
    Ref<ZXingDetectionReporter> reporter(new ZXingDetectionReporter(callback, 100, 100));
    // These two points come before the start event and must be dropped by it.
    reporter->addPoint(5, 5);
    reporter->addPoint(6, 6);
    reporter->onDetectionStarted();
    EXPECT_TRUE(reporter->points().empty());
    // Reporting after the start sends an empty list, so the detection is a miss.
    reporter->reportPoints();
    EXPECT_EQ(callback.names(),
              (std::vector<std::string>{"onDetectionStarted", "getCoordinateTransform", "onDetectionFinished"}));
    EXPECT_TRUE(lastPoints(callback).points_.empty());
}

TEST(ZXingDetectionReporter, HearsTheBridgeOnReadAndMiss) {
    const cv::Mat qr =
        test::placeOnCanvas(test::drawSymbol(test::ZINT_QR, "reporter", {}, 4.0, 4), cv::Size(400, 300));
    ZXingHints hints(false, false, false, false, false, false, false, true, false, false, false);
    RecordingRecognitionCallback callback;
    Ref<ZXingDetectionReporter> reporter(new ZXingDetectionReporter(callback, qr.cols, qr.rows));

    // A successful decode reports the detection once: start, transform request and finish, with
    // the QR symbol's four points.
    const BarcodeResult read = decodeWithZXing(hints, qr, reporter.get());
    EXPECT_EQ(read.text, "reporter");
    EXPECT_EQ(callback.names(),
              (std::vector<std::string>{"onDetectionStarted", "getCoordinateTransform", "onDetectionFinished"}));
    EXPECT_EQ(lastPoints(callback).points_.size(), 4u);

    callback.clear();
    // A blank white image reads no text and reports an empty point list.
    const BarcodeResult missed = decodeWithZXing(hints, cv::Mat(300, 400, CV_8UC1, cv::Scalar::all(255)), reporter.get());
    EXPECT_TRUE(missed.text.empty());
    EXPECT_TRUE(lastPoints(callback).points_.empty());
    // Only the caller's reference is left.
    EXPECT_EQ(reporter->refCount(), 1);
}

} // namespace
} // namespace scandor
