/*
 * Tests the adapter that passes a barcode decoder's reports on to a recognition callback. Each
 * onDetection report reaches the bound callback, and the adapter keeps its own copy of the points,
 * cut to four when longer. It also tracks whether two or more points were ever reported, and a
 * decoded flag that only markDecoded sets. reset clears the points and both flags. Until bind is
 * called, onDetection answers true and getDebugImage gives null.
 */
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/USDLDecoderCallbackAdapter.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core-recognizer/Recognizer/Recognizers/Detection/PointsDetectorResult.h"
#include "core-recognizer/Recognizer/Recognizers/Detection/QuadDetectorResult.h"
#include "support/RecordingRecognitionCallback.h"

namespace scandor {
namespace {

using test::RecordingRecognitionCallback;

// Points (offset + i, offset + 10 * i) are all distinct, so the checks on order can tell them
// apart; pointList(3) gives (0,0), (1,10), (2,20).
std::vector<cv::Point> pointList(int n, int offset = 0) {
    std::vector<cv::Point> points;
    for (int i = 0; i < n; ++i) points.emplace_back(offset + i, offset + 10 * i);
    return points;
}

TEST(USDLDecoderCallbackAdapter, KeepsTheLastPointListAndFourOfALongTrace) {
    RecordingRecognitionCallback callback;
    USDLDecoderCallbackAdapter adapter;
    adapter.bind(callback);

    const std::vector<cv::Point> trace = pointList(7);
    adapter.onDetection(trace, cv::Size(100, 100), true);
    // For a trace of seven points, the kept outline is the first, the last two, then the second:
    // indices 0, 5, 6, 1.
    const std::vector<cv::Point> outline = {trace[0], trace[5], trace[6], trace[1]};
    EXPECT_EQ(adapter.points(), outline);
    // The callback hears the whole trace.
    const auto* heard = callback.last("onDetectionFinished");
    ASSERT_NE(heard, nullptr);
    // A trace longer than four points is reported as a points result holding the whole trace, not
    // the four kept corners.
    ASSERT_EQ(heard->detection->type_, DETECTOR_RESULT_POINTS);
    EXPECT_EQ(static_cast<const PointsDetectorResult&>(*heard->detection).points_, trace);

    // Frame after frame, the list does not grow.
    const std::vector<cv::Point> later = pointList(6, 100);
    adapter.onDetection(later, cv::Size(100, 100), true);
    // With six points the same picks give indices 0, 4, 5, 1.
    EXPECT_EQ(adapter.points(), (std::vector<cv::Point>{later[0], later[4], later[5], later[1]}));

    // Fewer points are kept as they are; none empty the list.
    adapter.onDetection(pointList(4), cv::Size(100, 100), true);
    EXPECT_EQ(adapter.points(), pointList(4));
    // Exactly four points are reported as a quad.
    EXPECT_EQ(callback.last("onDetectionFinished")->detection->type_, DETECTOR_RESULT_QUAD);
    adapter.onDetection({}, cv::Size(100, 100), false);
    EXPECT_TRUE(adapter.points().empty());
    EXPECT_EQ(callback.last("onDetectionFinished")->detection->detectionStatus_, DETECTION_STATUS_NOT_FOUND);
}

TEST(USDLDecoderCallbackAdapter, PointsSeenOnceTwoPointsWereReported) {
    RecordingRecognitionCallback callback;
    USDLDecoderCallbackAdapter adapter;
    adapter.bind(callback);
    adapter.onDetection(pointList(1), cv::Size(10, 10), true);
    // A single point does not set pointsSeen; two points do.
    EXPECT_FALSE(adapter.pointsSeen());
    adapter.onDetection(pointList(2), cv::Size(10, 10), true);
    EXPECT_TRUE(adapter.pointsSeen());
    adapter.onDetection({}, cv::Size(10, 10), false);
    // A report with no points does not clear pointsSeen; only reset does.
    EXPECT_TRUE(adapter.pointsSeen());
    adapter.reset();
    EXPECT_FALSE(adapter.pointsSeen());
    EXPECT_TRUE(adapter.points().empty());
}

TEST(USDLDecoderCallbackAdapter, OnceDecodedDetectionsAreReportedButNotDecoded) {
    RecordingRecognitionCallback callback;
    USDLDecoderCallbackAdapter adapter;
    adapter.bind(callback);
    EXPECT_TRUE(adapter.onDetection(pointList(4), cv::Size(10, 10), true));
    callback.detectionAnswer = false;
    // onDetection returns the callback's answer while the adapter is not marked decoded.
    EXPECT_FALSE(adapter.onDetection(pointList(4), cv::Size(10, 10), true));

    // A decoded text alone does not count: the recognizer decides.
    callback.detectionAnswer = true;
    BarcodeResult decoded;
    decoded.text = "text";
    adapter.onBarcodeDecoded(decoded);
    EXPECT_FALSE(adapter.barcodeDecoded());

    adapter.markDecoded();
    callback.clear();
    // After markDecoded the detection is still reported once, but onDetection answers false.
    EXPECT_FALSE(adapter.onDetection(pointList(4), cv::Size(10, 10), true));
    EXPECT_EQ(callback.count("onDetectionFinished"), 1u);
    adapter.reset();
    EXPECT_FALSE(adapter.barcodeDecoded());
    EXPECT_TRUE(adapter.onDetection(pointList(4), cv::Size(10, 10), true));
}

TEST(USDLDecoderCallbackAdapter, ForwardsToTheBoundCallback) {
    RecordingRecognitionCallback callback;
    USDLDecoderCallbackAdapter adapter;
    // Unbound: recognition starts unheard, the rest goes to the default callback.
    adapter.onRecognitionStarted();
    EXPECT_EQ(adapter.getDebugImage(), nullptr);
    EXPECT_TRUE(adapter.onDetection(pointList(4), cv::Size(10, 10), true));

    adapter.bind(callback);
    adapter.onDetectionStarted();
    adapter.onModuleSize(2.5f);
    adapter.onDetection(pointList(4), cv::Size(10, 10), true);
    adapter.onRecognitionStarted();
    adapter.onBarcodeDecoded(BarcodeResult());
    EXPECT_EQ(adapter.getDebugImage(), nullptr);
    adapter.onDebugImageReady();
    // getCoordinateTransform is asked between onDetectionStarted and onDetectionFinished. The
    // module size, the decoded barcode and the debug-image signal reach no callback here.
    EXPECT_EQ(callback.names(), (std::vector<std::string>{"onDetectionStarted", "getCoordinateTransform",
                                                          "onDetectionFinished", "onRecognitionStarted"}));

    callback.wantsDetectionImage_ = true;
    callback.clear();
    // Once the callback wants detection images, the debug image is the callback's own frameImage_.
    EXPECT_EQ(adapter.getDebugImage(), &callback.frameImage_);
    adapter.onDebugImageReady();
    ASSERT_NE(callback.last("onDetectionImage"), nullptr);
    // onDebugImageReady then reports that image with orientation 1.
    EXPECT_EQ(callback.last("onDetectionImage")->orientation, 1);
}

} // namespace
} // namespace scandor
