/*
 * Tests DecoderCallbackAdapter, which turns a barcode reader's decoder callbacks into
 * RecognitionCallback events. Exactly four points become a QuadDetectorResult and any other count
 * becomes a PointsDetectorResult. Each result is built with the transform the callback gives for
 * the image size, and the callback's answer to onDetectionFinished goes back to the reader. Only
 * detection and recognition starts are forwarded, and a debug image is offered only when the
 * callback wants one. The last test runs real PDF417 and Code 128 readers on drawn symbols through
 * the adapter and checks the order and content of the events.
 */
#include "core-recognizer/Recognizer/Recognizers/Callback/DecoderCallbackAdapter.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core-recognizer/BarDecoder/OneDimensional/Code128Reader.h"
#include "core-recognizer/BarDecoder/Pdf417/Pdf417Reader.h"
#include "core-recognizer/Recognizer/Recognizers/Detection/PointsDetectorResult.h"
#include "core-recognizer/Recognizer/Recognizers/Detection/QuadDetectorResult.h"
#include "support/RecordingRecognitionCallback.h"
#include "support/Symbols.h"

namespace scandor {
namespace {

using test::RecordingRecognitionCallback;

// Returns the last reported detection if it is a quadrangle, else null, so a test can assert which
// kind the adapter built.
const QuadDetectorResult* quad(const RecordingRecognitionCallback& callback) {
    const auto* call = callback.last("onDetectionFinished");
    if (call == nullptr || call->detection->type_ != DETECTOR_RESULT_QUAD) return nullptr;
    return static_cast<const QuadDetectorResult*>(call->detection.get());
}

// Same as quad, but for point-list detections.
const PointsDetectorResult* points(const RecordingRecognitionCallback& callback) {
    const auto* call = callback.last("onDetectionFinished");
    if (call == nullptr || call->detection->type_ != DETECTOR_RESULT_POINTS) return nullptr;
    return static_cast<const PointsDetectorResult*>(call->detection.get());
}

// Four points map in list order to upper left, upper right, lower left and lower right. The second
// quadrangle's lower right is checked too and matches four[3].
TEST(DecoderCallbackAdapter, FourPointsMakeAQuadrangleInListOrderAnyOtherCountPoints) {
    const std::vector<cv::Point> four = {{1, 2}, {30, 4}, {5, 60}, {70, 80}};
    RecordingRecognitionCallback callback;
    DecoderCallbackAdapter adapter(callback);
    EXPECT_TRUE(adapter.onDetection(four, cv::Size(640, 480), true));
    const QuadDetectorResult* q = quad(callback);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->firstQuadrangle_.upperLeft, four[0]);
    EXPECT_EQ(q->firstQuadrangle_.upperRight, four[1]);
    EXPECT_EQ(q->firstQuadrangle_.lowerLeft, four[2]);
    EXPECT_EQ(q->firstQuadrangle_.lowerRight, four[3]);
    EXPECT_EQ(q->secondQuadrangle_.lowerRight, four[3]);
    EXPECT_EQ(q->imageWidth_, 640);
    EXPECT_EQ(q->imageHeight_, 480);

    // Counts 0 through 3 and 5 must each give a points result; for example n = 3 gives (0,0),
    // (1,2), (2,4). The found flag is set whenever the list is not empty.
    for (size_t n : {0u, 1u, 2u, 3u, 5u}) {
        SCOPED_TRACE(n);
        std::vector<cv::Point> list;
        for (size_t i = 0; i < n; ++i) list.emplace_back(int(i), int(2 * i));
        // Clears the recording so last() sees only this round's detection.
        callback.clear();
        adapter.onDetection(list, cv::Size(20, 10), n > 0);
        const PointsDetectorResult* p = points(callback);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->points_, list);
        EXPECT_EQ(p->imageWidth_, 20);
        EXPECT_EQ(p->imageHeight_, 10);
    }
}

TEST(DecoderCallbackAdapter, FoundFlagGivesCodeAndStatusAndTheAnswerDecides) {
    struct Case {
        bool found;
        bool answer;
        int32_t code, status;
        bool failedAfter;
    };
    // A found detection gives code 2 and status 1 and clears detectionFailed_. A missed one gives
    // code 0 and status 2 and leaves the flag set. The return value is the callback's answer in
    // all four rows, whatever found is.
    const Case cases[] = {
        {true, true, 2, 1, false},
        {true, false, 2, 1, false},
        {false, true, 0, 2, true},
        {false, false, 0, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.found << c.answer);
        RecordingRecognitionCallback callback;
        callback.detectionAnswer = c.answer;
        DecoderCallbackAdapter adapter(callback);
        EXPECT_EQ(adapter.onDetection({{1, 1}, {2, 2}}, cv::Size(4, 4), c.found), c.answer);
        const auto* call = callback.last("onDetectionFinished");
        ASSERT_NE(call, nullptr);
        EXPECT_EQ(call->detection->detectionCode_, c.code);
        EXPECT_EQ(call->detection->detectionStatus_, c.status);
        EXPECT_EQ(callback.detectionFailed_.load(), c.failedAfter);
    }
}

TEST(DecoderCallbackAdapter, TransformComesFromTheCallbackForTheImageSize) {
    RecordingRecognitionCallback callback;
    DecoderCallbackAdapter adapter(callback);
    // Empty: the identity stays.
    adapter.onDetection({}, cv::Size(320, 240), false);
    // The transform is asked for before onDetectionFinished, with the image size and rotated
    // false.
    ASSERT_EQ(callback.names(), (std::vector<std::string>{"getCoordinateTransform", "onDetectionFinished"}));
    EXPECT_EQ(callback.calls[0].size, cv::Size(320, 240));
    EXPECT_FALSE(callback.calls[0].rotated);
    // With no transform set on the callback, the detection carries the identity: its distance from
    // eye(3,3) is 0.
    EXPECT_EQ(cv::norm(callback.last("onDetectionFinished")->detection->transform(), cv::Mat::eye(3, 3, CV_64F)), 0.0);

    callback.clear();
    // A scale of 0.5 with a shift of (3, 4); the detection must carry exactly this matrix.
    callback.transform = (cv::Mat_<double>(3, 3) << 0.5, 0, 3, 0, 0.5, 4, 0, 0, 1);
    adapter.onDetection({{1, 2}, {3, 4}, {5, 6}, {7, 8}}, cv::Size(320, 240), true);
    EXPECT_EQ(cv::norm(callback.last("onDetectionFinished")->detection->transform(), callback.transform), 0.0);
}

TEST(DecoderCallbackAdapter, ForwardsStartsAndOnlyThem) {
    RecordingRecognitionCallback callback;
    DecoderCallbackAdapter adapter(callback);
    adapter.onDetectionStarted();
    adapter.onModuleSize(2.5f);
    adapter.onRecognitionStarted();
    adapter.onBarcodeDecoded(BarcodeResult());
    // Module size and the decoded barcode are dropped; only the two start events reach the
    // callback.
    EXPECT_EQ(callback.names(), (std::vector<std::string>{"onDetectionStarted", "onRecognitionStarted"}));
}

// While wantsDetectionImage_ is false, the adapter hands out no image and onDebugImageReady
// reaches nothing. Once it is true, the adapter gives the callback's own frameImage_ and reports
// it with orientation 1.
TEST(DecoderCallbackAdapter, DetectionImageOnlyWhenWanted) {
    RecordingRecognitionCallback callback;
    callback.frameImage_ = cv::Mat(8, 8, CV_8UC3, cv::Scalar::all(0));
    DecoderCallbackAdapter adapter(callback);
    EXPECT_EQ(adapter.getDebugImage(), nullptr);
    adapter.onDebugImageReady();
    EXPECT_TRUE(callback.calls.empty());

    callback.wantsDetectionImage_ = true;
    EXPECT_EQ(adapter.getDebugImage(), &callback.frameImage_);
    adapter.onDebugImageReady();
    ASSERT_EQ(callback.names(), (std::vector<std::string>{"onDetectionImage"}));
    EXPECT_EQ(callback.calls[0].orientation, 1);
}

// One reader run through an adapter: what the callback heard and what the reader gave.
struct ReaderRun {
    RecordingRecognitionCallback callback;
    BarcodeResult result;
    // Stays -1 until the reader sets a status, so a run that never sets it fails the status
    // checks.
    int status = -1;
};

// Builds a fresh adapter over the run's callback for each run, so no adapter state carries over
// between scenarios.
void readPdf417(const cv::Mat& image, ReaderRun& run) {
    DecoderCallbackAdapter adapter(run.callback);
    Pdf417Reader reader(30);
    reader.recognize(image, run.result, run.status, adapter, true);
}

// The events the readers cause, in their order, through the adapter.
TEST(DecoderCallbackAdapter, ReaderRunsReachTheCallbackInOrder) {
    // Draws a three-column PDF417 symbol and places it on a larger 480 by 320 canvas, so the
    // reader has to locate it.
    const cv::Mat symbol = test::drawSymbol(test::ZINT_PDF417, "Adapter test 0123456789", {"--cols=3"}, 3.0, 4);
    ASSERT_FALSE(symbol.empty());
    const cv::Mat frame = test::placeOnCanvas(symbol, cv::Size(480, 320));

    {
        SCOPED_TRACE("PDF417 located");
        ReaderRun r;
        readPdf417(frame, r);
        EXPECT_EQ(r.status, STATUS_SUCCESS);
        // A located symbol gives detection start, transform request, detection finish and then
        // recognition start, in that order.
        EXPECT_EQ(r.callback.names(), (std::vector<std::string>{"onDetectionStarted", "getCoordinateTransform",
                                                                "onDetectionFinished", "onRecognitionStarted"}));
        const QuadDetectorResult* q = quad(r.callback);
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->detectionCode_, 2);
        EXPECT_EQ(q->detectionStatus_, 1);
        // The quadrangle corners are the points the reader returns as the result location:
        // location[0] is upper left and location[3] is lower right.
        EXPECT_EQ(q->firstQuadrangle_.upperLeft, r.result.location[0]);
        EXPECT_EQ(q->firstQuadrangle_.lowerRight, r.result.location[3]);
        EXPECT_FALSE(r.callback.detectionFailed_);
    }
    {
        SCOPED_TRACE("PDF417 refused");
        ReaderRun r;
        // When the callback refuses the detection, the reader still reports success and four
        // location points but decodes no text.
        r.callback.detectionAnswer = false;
        readPdf417(frame, r);
        EXPECT_EQ(r.status, STATUS_SUCCESS);
        EXPECT_TRUE(r.result.text.empty());
        EXPECT_EQ(r.result.location.size(), 4u);
    }
    {
        SCOPED_TRACE("PDF417 nothing there");
        ReaderRun r;
        // A plain grey image gives failure and an empty point list with code 0 and status 2.
        // Recognition start is still the last event.
        readPdf417(cv::Mat(240, 320, CV_8UC1, cv::Scalar::all(200)), r);
        EXPECT_EQ(r.status, ERROR_STATUS_FAIL);
        const PointsDetectorResult* p = points(r.callback);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->points_.empty());
        EXPECT_EQ(p->detectionCode_, 0);
        EXPECT_EQ(p->detectionStatus_, 2);
        EXPECT_TRUE(r.callback.detectionFailed_);
        EXPECT_EQ(r.callback.names().back(), "onRecognitionStarted");
    }
    {
        SCOPED_TRACE("PDF417 with a detection image");
        ReaderRun r;
        // With a detection image wanted, the reader draws into the callback's frame copy; a
        // nonzero L1 distance from a pure white copy shows that marks were drawn.
        r.callback.wantsDetectionImage_ = true;
        const cv::Mat white(frame.size(), CV_8UC3, cv::Scalar::all(255));
        r.callback.frameImage_ = white.clone();
        readPdf417(frame, r);
        ASSERT_GE(r.callback.count("onDetectionImage"), 1u);
        EXPECT_EQ(r.callback.last("onDetectionImage")->orientation, 1);
        // The reader drew its marks into the frame copy.
        EXPECT_GT(cv::norm(r.callback.frameImage_, white, cv::NORM_L1), 0.0);
    }
    {
        // A Code 128 read reports two points, so the adapter builds a points result rather than a
        // quadrangle.
        SCOPED_TRACE("Code 128 patterns: points, not a quadrangle");
        const cv::Mat code = test::placeOnCanvas(test::drawSymbol(test::ZINT_CODE128, "ADAPTER-128", {}, 3.0, 10),
                                                 cv::Size(640, 240));
        ReaderRun r;
        DecoderCallbackAdapter adapter(r.callback);
        Code128Reader reader(30);
        reader.recognize(code, r.result, r.status, adapter);
        EXPECT_EQ(r.status, STATUS_SUCCESS);
        EXPECT_EQ(r.result.text, "ADAPTER-128");
        const PointsDetectorResult* p = points(r.callback);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->points_.size(), 2u);
        EXPECT_EQ(p->detectionStatus_, 1);
    }
}

} // namespace
} // namespace scandor
