/*
 * Tests that convert native detector results into Java objects through the JNI builder, then read
 * them back through the Java getters. Each test builds a native result, passes it to
 * createJavaDetectorResult and checks the Java class name before calling its getters with
 * callJava. A not-found points result gives null without logging. Each result kind with no Java
 * class gives null and logs one fatal-priority line. A kind value above the count ends the
 * process.
 */
#include "LibRecognizer/Detection/JNIDetectorResultBuilder.h"

#include <vector>

#include <gtest/gtest.h>

#include "core-recognizer/Recognizer/Recognizers/Detection/PointsDetectorResult.h"
#include "platform/AndroidLog.h"
#include "core-recognizer/Recognizer/Recognizers/Detection/QuadDetectorResult.h"
#include "support/Jvm.h"
#include "support/LogCapture.h"

namespace scandor {
namespace {

using test::callJava;
using test::javaClassName;
using test::javaFloats;

class JNIDetectorResultBuilderTest : public test::JniTest {
protected:
    // Calls a no-argument Java method that must return float[] and copies the returned array into
    // a vector, so a whole array can be compared in one expectation.
    std::vector<float> floats(jobject object, const char* method) {
        return javaFloats(env_, static_cast<jfloatArray>(callJava(env_, object, method, "()[F").l));
    }
};

TEST_F(JNIDetectorResultBuilderTest, AQuadrangleGoesToJavaClockwiseWithItsTransform) {
    Quadrangle corners;
    corners.upperLeft = {1, 2};
    corners.upperRight = {3, 4};
    corners.lowerLeft = {5, 6};
    corners.lowerRight = {7, 8};
    QuadDetectorResult result(DETECTION_CODE_FOUND, DETECTION_STATUS_FOUND, 640, 480, corners);
    result.setTransform((cv::Mat_<double>(3, 3) << 0.5, 0, 1, 0, 0.25, 2, 0, 0, 1));

    jobject quad = JNIDetectorResultBuilder(env_).createJavaDetectorResult(result);
    ASSERT_EQ(javaClassName(env_, quad), "com.vorzent.detectors.quad.QuadDetectorResult");
    EXPECT_EQ(callJava(env_, quad, "getDetectionCode", "()I").i, DETECTION_CODE_FOUND);
    EXPECT_EQ(callJava(env_, quad, "getDetectionStatus", "()I").i, DETECTION_STATUS_FOUND);
    EXPECT_EQ(floats(quad, "getTransform"), (std::vector<float>{0.5f, 0, 1, 0, 0.25f, 2, 0, 0, 1}));
    for (const char* getter : {"getLocation", "getSecondLocation"}) {
        jobject location = callJava(env_, quad, getter, "()Lcom/vorzent/geometry/Quadrilateral;").l;
        // Corners arrive as upper-left (1,2), upper-right (3,4), lower-right (7,8), lower-left
        // (5,6): a clockwise walk, not the order the struct fields are set in. Both locations must
        // hold this same quadrilateral.
        EXPECT_EQ(floats(location, "getCorners"), (std::vector<float>{1, 2, 3, 4, 7, 8, 5, 6})) << getter;
    }
}

TEST_F(JNIDetectorResultBuilderTest, PointsGoToJavaInListOrder) {
    PointsDetectorResult result(DETECTION_CODE_FOUND, DETECTION_STATUS_FOUND, 100, 100, {{10, 20}, {-3, 40}, {5, 6}});
    jobject points = JNIDetectorResultBuilder(env_).createJavaDetectorResult(result);
    ASSERT_EQ(javaClassName(env_, points), "com.vorzent.detectors.points.PointsDetectorResult");
    EXPECT_EQ(floats(points, "getPoints"), (std::vector<float>{10, 20, -3, 40, 5, 6}));
    // No transform was set, so the identity matrix is expected, row by row.
    EXPECT_EQ(floats(points, "getTransform"), (std::vector<float>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
    EXPECT_EQ(callJava(env_, points, "getDetectionStatus", "()I").i, DETECTION_STATUS_FOUND);
}

TEST_F(JNIDetectorResultBuilderTest, AFailedPointsDetectionGivesNullQuietly) {
    // A not-found result with an empty point list gives null, and the capture checks that nothing
    // is logged.
    PointsDetectorResult result(DETECTION_CODE_NOT_FOUND, DETECTION_STATUS_NOT_FOUND, 100, 100, {});
    test::LogCapture log;
    EXPECT_EQ(JNIDetectorResultBuilder(env_).createJavaDetectorResult(result), nullptr);
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(JNIDetectorResultBuilderTest, KindsWithoutAJavaClassAreLoggedAndGiveNull) {
    const struct {
        DetectorResultType type;
        const char* message;
    } cases[] = {
        {DETECTOR_RESULT_BASE, "Base detector result can not be instantiated."},
        {DETECTOR_RESULT_DOCUMENT, "DocumentDetector not supported!"},
        {DETECTOR_RESULT_MRTD, "MRTDDetector not supported!"},
        {DETECTOR_RESULT_MULTI, "MultiDetector not supported!"},
        {DETECTOR_RESULT_FACE, "FaceDetector not supported!"},
        {DETECTOR_RESULT_MRZ, "MRZ detector not supported."},
        {DETECTOR_RESULT_COUNT, "COUNT is not a detector result type."},
    };
    for (const auto& c : cases) {
        PointsDetectorResult result(DETECTION_CODE_FOUND, DETECTION_STATUS_FOUND, 10, 10, {{1, 1}});
        // Overwriting type_ sends this points result down another kind's branch of the builder,
        // whatever its points hold.
        result.type_ = c.type;
        test::LogCapture log;
        EXPECT_EQ(JNIDetectorResultBuilder(env_).createJavaDetectorResult(result), nullptr) << c.message;
        ASSERT_EQ(log.entries().size(), 1u) << c.message;
        EXPECT_EQ(log.entries()[0].message, c.message);
        // Fatal priority is logged, yet the call still returns null and the process keeps running.
        EXPECT_EQ(log.entries()[0].priority, ANDROID_LOG_FATAL);
    }
}

using JNIDetectorResultBuilderDeathTest = JNIDetectorResultBuilderTest;

// The regex needs both messages in order; (.|\n)* lets any text, including newlines, lie between
// them, because '.' alone does not match a newline.
TEST_F(JNIDetectorResultBuilderDeathTest, AKindAboveCountEndsTheProcess) {
    EXPECT_DEATH(
        {
            PointsDetectorResult result(DETECTION_CODE_FOUND, DETECTION_STATUS_FOUND, 10, 10, {{1, 1}});
            result.type_ = static_cast<DetectorResultType>(9);
            JNIDetectorResultBuilder(test::Jvm::env()).createJavaDetectorResult(result);
        },
        "FIXME: Switch failed to return data of type 9(.|\n)*Switch failed to return data!");
}

} // namespace
} // namespace scandor
