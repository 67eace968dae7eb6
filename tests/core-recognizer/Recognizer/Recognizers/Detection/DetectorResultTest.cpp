/*
 * Tests DetectorResult through its points and quadrangle kinds. A new result must keep its
 * detection code, status and image size, with an identity transform. setTransform must copy any
 * single-channel two-dimensional 3x3 matrix into its own CV_64F storage and keep the previous
 * transform for every other shape. clone must give an independent result with its own reference
 * count, fields and transform. makePoints and makeQuad build the shared fixtures: code 2, status
 * 1, a 640 by 480 image.
 */
#include <vector>

#include <gtest/gtest.h>

#include "core-recognizer/Recognizer/Recognizers/Detection/PointsDetectorResult.h"
#include "core-recognizer/Recognizer/Recognizers/Detection/QuadDetectorResult.h"
#include "support/LogCapture.h"

namespace scandor {
namespace {

bool isIdentity(const cv::Mat& m) {
    // The type must be exactly CV_64F; the element-wise inequality mask has no non-zero entry only
    // when every entry matches the identity.
    return m.type() == CV_64F && m.rows == 3 && m.cols == 3 && cv::countNonZero(m != cv::Mat::eye(3, 3, CV_64F)) == 0;
}

Quadrangle corners() {
    // Corners go in order upper-left, upper-right, lower-left, lower-right, which the checks of
    // both held quadrangles expect.
    return Quadrangle(std::vector<cv::Point>{{1, 2}, {3, 4}, {5, 6}, {7, 8}});
}

Ref<DetectorResult> makePoints() {
    return new PointsDetectorResult(2, 1, 640, 480, {{1, 2}, {3, 4}, {5, 6}});
}

Ref<DetectorResult> makeQuad() {
    return new QuadDetectorResult(2, 1, 640, 480, corners());
}

TEST(DetectorResult, ConstructionStoresTheDetection) {
    Ref<DetectorResult> points = makePoints();
    EXPECT_EQ(points->type_, DETECTOR_RESULT_POINTS);
    EXPECT_EQ(points->detectionCode_, 2);
    EXPECT_EQ(points->detectionStatus_, 1);
    EXPECT_EQ(points->imageWidth_, 640);
    EXPECT_EQ(points->imageHeight_, 480);
    EXPECT_TRUE(isIdentity(points->transform()));
    EXPECT_EQ(points->toString(), "DetectorResult");

    Ref<DetectorResult> quad = makeQuad();
    EXPECT_EQ(quad->type_, DETECTOR_RESULT_QUAD);
    EXPECT_TRUE(isIdentity(quad->transform()));
    EXPECT_EQ(quad->toString(), "DetectorResult");
    const auto& q = static_cast<const QuadDetectorResult&>(*quad);
    // Both the first and the second quadrangle must hold the same four corners given to the
    // constructor.
    for (const Quadrangle* held : {&q.firstQuadrangle_, &q.secondQuadrangle_}) {
        EXPECT_EQ(held->upperLeft, cv::Point(1, 2));
        EXPECT_EQ(held->upperRight, cv::Point(3, 4));
        EXPECT_EQ(held->lowerLeft, cv::Point(5, 6));
        EXPECT_EQ(held->lowerRight, cv::Point(7, 8));
        // The held quadrangles must report no references of their own.
        EXPECT_EQ(held->refCount(), 0);
    }
}

TEST(DetectorResult, PointsResultMayHoldNoPoints) {
    // A result with code 0, status 2 and an empty point list is allowed.
    PointsDetectorResult missed(0, 2, 100, 50, {});
    EXPECT_EQ(missed.type_, DETECTOR_RESULT_POINTS);
    EXPECT_TRUE(missed.points_.empty());
}

TEST(DetectorResult, SetTransformCopiesThreeByThreeMatrices) {
    // Double, float and int matrices are all accepted and stored as double.
    for (int depth : {CV_64F, CV_32F, CV_32S}) {
        SCOPED_TRACE(depth);
        Ref<DetectorResult> result = makePoints();
        cv::Mat given = (cv::Mat_<double>(3, 3) << 2, 0, 5, 0, 3, 7, 0, 0, 1);
        // convertTo in place changes the matrix's depth before it is handed over.
        given.convertTo(given, depth);
        result->setTransform(given);
        // Zeroing the caller's matrix afterwards proves the result holds a deep copy.
        given.setTo(0); // the result keeps its own copy
        ASSERT_EQ(result->transform().type(), CV_64F);
        EXPECT_EQ(result->transform().at<double>(0, 0), 2.0);
        EXPECT_EQ(result->transform().at<double>(1, 2), 7.0);
    }
}

TEST(DetectorResult, SetTransformKeepsTheOldForOtherShapes) {
    // Rejected shapes: empty, 2x3, 1x9 (nine entries but not 3x3), 4x4, two channels, and a
    // three-dimensional 3x3x3 matrix.
    const std::vector<cv::Mat> shapes = {
        cv::Mat(),
        cv::Mat::ones(2, 3, CV_64F),
        cv::Mat::ones(1, 9, CV_64F),
        cv::Mat::ones(4, 4, CV_64F),
        cv::Mat(3, 3, CV_64FC2, cv::Scalar(1, 1)),
        cv::Mat(std::vector<int>{3, 3, 3}, CV_64F, cv::Scalar(1)),
    };
    test::LogCapture log;
    for (size_t i = 0; i < shapes.size(); ++i) {
        SCOPED_TRACE(i);
        Ref<DetectorResult> result = makeQuad();
        result->setTransform(shapes[i]);
        // The identity set at construction must survive each rejected matrix.
        EXPECT_TRUE(isIdentity(result->transform()));
    }
}

TEST(DetectorResult, SetTransformOfARegionCopiesOnlyTheRegion) {
    cv::Mat big = cv::Mat::zeros(5, 5, CV_64F);
    big.at<double>(1, 1) = 9;
    Ref<DetectorResult> result = makePoints();
    // The 3x3 region starting at (1,1) is a non-continuous view of the 5x5 matrix; the result
    // copies only those entries, so (0,0) is 9 and the stored matrix is continuous.
    result->setTransform(big(cv::Rect(1, 1, 3, 3)));
    EXPECT_EQ(result->transform().at<double>(0, 0), 9.0);
    EXPECT_TRUE(result->transform().isContinuous());
}

TEST(DetectorResult, CloneIsAnIndependentCopy) {
    // The same checks run for both the points and the quadrangle kinds.
    for (Ref<DetectorResult> source : {makePoints(), makeQuad()}) {
        source->setTransform((cv::Mat_<double>(3, 3) << 1, 0, 4, 0, 1, 5, 0, 0, 1));
        Ref<DetectorResult> clone = source->clone();
        // The clone is a new object whose single reference is held by clone.
        EXPECT_EQ(clone->refCount(), 1);
        EXPECT_EQ(clone->type_, source->type_);
        EXPECT_EQ(clone->detectionCode_, source->detectionCode_);
        EXPECT_EQ(clone->detectionStatus_, source->detectionStatus_);
        EXPECT_EQ(clone->imageWidth_, source->imageWidth_);
        EXPECT_EQ(clone->imageHeight_, source->imageHeight_);
        EXPECT_EQ(cv::countNonZero(clone->transform() != source->transform()), 0);

        // Writing through the source's transform must leave the clone's value 4 unchanged, so the
        // two do not share matrix data.
        const_cast<cv::Mat&>(source->transform()).at<double>(0, 2) = -1;
        EXPECT_EQ(clone->transform().at<double>(0, 2), 4.0);
    }
    // Fields of each subclass must be copied as well: the point list and the second quadrangle.
    Ref<DetectorResult> points = makePoints()->clone();
    EXPECT_EQ(static_cast<PointsDetectorResult&>(*points).points_,
              (std::vector<cv::Point>{{1, 2}, {3, 4}, {5, 6}}));
    Ref<DetectorResult> quad = makeQuad()->clone();
    EXPECT_EQ(static_cast<QuadDetectorResult&>(*quad).secondQuadrangle_.lowerRight, cv::Point(7, 8));
}

} // namespace
} // namespace scandor
