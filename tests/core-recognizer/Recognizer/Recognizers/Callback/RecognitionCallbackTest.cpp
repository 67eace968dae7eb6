/*
 * Tests the RecognitionCallback base: its start state, how onDetectionFinished sets
 * detectionFailed_, how onFrameImage forwards the frame's colour image to onImage, and that
 * callbackOrDefault gives one shared default callback when passed null.
 */
#include <gtest/gtest.h>

#include "core-recognizer/Recognizer/RecognitionContext.h"
#include "core-recognizer/Recognizer/Recognizers/Callback/RecognitionCallback.h"
#include "core-recognizer/Recognizer/Recognizers/Detection/PointsDetectorResult.h"
#include "core-utils/MVToolset/Quadrangle.h"
#include "support/RecordingRecognitionCallback.h"
#include "support/TestFrame.h"

namespace scandor {
namespace {

TEST(RecognitionCallback, StartsUnpausedWantingNothing) {
    RecognitionCallback callback;
    EXPECT_FALSE(callback.paused_);
    // detectionFailed_ starts true, so a new callback counts as having failed until a detection
    // clears it.
    EXPECT_TRUE(callback.detectionFailed_);
    EXPECT_FALSE(callback.wantsDetectionImage_);
    EXPECT_FALSE(callback.wantsImages_);
    EXPECT_TRUE(callback.frameImage_.empty());
    // The base class gives an empty matrix as its transform.
    EXPECT_TRUE(callback.getCoordinateTransform(640, 480, Quadrangle(), Quadrangle(), false).empty());
}

TEST(RecognitionCallback, DetectionFinishedClearsFailureOnlyWhenFound) {
    struct Case {
        int32_t status;
        bool failedAfter;
    };
    // Each case uses a fresh callback whose flag starts true. Statuses 1 and 0 both end with it
    // false, and only status 2 keeps it set. The code passed is 2 for status 1 and 0 otherwise.
    for (const Case& c : {Case{1, false}, Case{2, true}, Case{0, false}}) {
        SCOPED_TRACE(c.status);
        RecognitionCallback callback;
        const DetectorResultPtr result(new PointsDetectorResult(c.status == 1 ? 2 : 0, c.status, 10, 10, {}));
        EXPECT_TRUE(callback.onDetectionFinished(*result));
        EXPECT_EQ(callback.detectionFailed_, c.failedAfter);
    }
}

TEST(RecognitionCallback, FrameImageForwardsColourImageAndOrientation) {
    cv::Mat grey(6, 8, CV_8UC1, cv::Scalar(90));
    test::TestFrame frame(grey);
    frame.setOrientation(3);
    test::RecordingRecognitionCallback callback;
    // The frame was made from a single-channel grey image, yet onImage must get an image of the
    // colour image's type and size, with the frame's orientation 3.
    callback.onFrameImage(frame, ShowImageType::SUCCESSFUL_SCAN, -5.0, "Success");
    ASSERT_EQ(callback.names(), (std::vector<std::string>{"onFrameImage", "onImage"}));
    const auto* image = callback.last("onImage");
    EXPECT_EQ(image->imageType, ShowImageType::SUCCESSFUL_SCAN);
    EXPECT_EQ(image->orientation, 3);
    EXPECT_EQ(image->imageName, "Success");
    EXPECT_EQ(image->image.type(), frame.getColorImage().type());
    EXPECT_EQ(image->image.size(), frame.getColorImage().size());
}

TEST(RecognitionCallback, DefaultCallbackStandsInForNull) {
    RecognitionCallback own;
    EXPECT_EQ(&callbackOrDefault(&own), &own);
    RecognitionCallback& fallback = callbackOrDefault(nullptr);
    // Two null calls give the same object, so every caller without its own callback shares it.
    EXPECT_EQ(&fallback, &callbackOrDefault(nullptr));
    EXPECT_FALSE(fallback.paused_);
    EXPECT_FALSE(fallback.wantsImages_);
    EXPECT_FALSE(fallback.wantsDetectionImage_);
}

} // namespace
} // namespace scandor
