/*
 * Converts native detector results into new Java objects on the builder's JNIEnv. Points and quad
 * results are chosen by their type_ tag and built through cached class and constructor lookups.
 * The detection code and status are passed as ints, and the transform and geometry as float
 * arrays. Every other listed tag is logged at fatal level and yields null, while an unlisted value
 * aborts the VM through FatalError. Temporary local references are deleted before returning, so
 * only the result object reaches the caller.
 */
#include "LibRecognizer/Detection/JNIDetectorResultBuilder.h"

#include <vector>

#include "LibCameraUtils/JniUtils/JNICache.h"
#include "LibCameraUtils/JniUtils/JavaExceptions.h"
#include "LibCameraUtils/JniUtils/JavaConversion.h"
#include "core-recognizer/Recognizer/Recognizers/Detection/PointsDetectorResult.h"
#include "core-recognizer/Recognizer/Recognizers/Detection/QuadDetectorResult.h"
#include "core-utils/CoreUtils/Log.h"

namespace scandor {

namespace {

constexpr const char* kSource = "JNIDetectorResultBuilder.cpp";

jobject newQuadResult(JNIEnv* env, const QuadDetectorResult& result) {
    // Class and constructor lookups go through JNICache; a failed lookup returns null before any
    // Java array is made.
    CachedJavaClass* cls = JNICache::getInstance().findClass(env, "com/vorzent/detectors/quad/QuadDetectorResult");
    if (!cls) return nullptr;
    jmethodID constructor = cls->getMethodID(env, "<init>", "(II[F[F[F)V", false);
    if (!constructor) return nullptr;
    // Each array is only made when the one before it succeeded, so after a failure the later
    // references stay null and NewObject is skipped.
    jfloatArray transform = toJavaFloatArray(env, result.transform());
    jfloatArray first = transform ? toJavaFloatArray(env, result.firstQuadrangle_) : nullptr;
    jfloatArray second = first ? toJavaFloatArray(env, result.secondQuadrangle_) : nullptr;
    jobject object = nullptr;
    if (second) {
        object = env->NewObject(cls->classRef(), constructor, result.detectionCode_, result.detectionStatus_, transform,
                                first, second);
    }
    // A pending exception from an array allocation or from the constructor is cleared here, and
    // any object already built is discarded.
    if (clearJavaException(env, "a QuadDetectorResult")) object = nullptr;
    env->DeleteLocalRef(second);
    env->DeleteLocalRef(first);
    env->DeleteLocalRef(transform);
    return object;
}

jobject newPointsResult(JNIEnv* env, const PointsDetectorResult& result) {
    // A result without points gives null without touching the JVM.
    if (result.points_.empty()) return nullptr;
    CachedJavaClass* cls = JNICache::getInstance().findClass(env, "com/vorzent/detectors/points/PointsDetectorResult");
    if (!cls) return nullptr;
    jmethodID constructor = cls->getMethodID(env, "<init>", "(II[F[F)V", false);
    if (!constructor) return nullptr;

    // Points are flattened to x, y pairs: (3, 4), (5, 6) become [3, 4, 5, 6].
    std::vector<jfloat> coordinates;
    coordinates.reserve(result.points_.size() * 2);
    for (const cv::Point& point : result.points_) {
        coordinates.push_back(static_cast<jfloat>(point.x));
        coordinates.push_back(static_cast<jfloat>(point.y));
    }
    jfloatArray transform = toJavaFloatArray(env, result.transform());
    // The points array has the flattened length, twice the point count, and is only allocated
    // after the transform array.
    jfloatArray points = transform ? env->NewFloatArray(static_cast<jsize>(coordinates.size())) : nullptr;
    jobject object = nullptr;
    if (points) {
        env->SetFloatArrayRegion(points, 0, static_cast<jsize>(coordinates.size()), coordinates.data());
        object = env->NewObject(cls->classRef(), constructor, result.detectionCode_, result.detectionStatus_, transform,
                                points);
    }
    if (clearJavaException(env, "a PointsDetectorResult")) object = nullptr;
    env->DeleteLocalRef(points);
    env->DeleteLocalRef(transform);
    return object;
}

} // namespace

jobject JNIDetectorResultBuilder::createJavaDetectorResult(const DetectorResult& result) const {
    // The concrete class is known from the type alone: the family carries no
    // run-time type information.
    if (result.type_ == DETECTOR_RESULT_POINTS) {
        return newPointsResult(env_, static_cast<const PointsDetectorResult&>(result));
    }
    if (result.type_ == DETECTOR_RESULT_QUAD) {
        return newQuadResult(env_, static_cast<const QuadDetectorResult&>(result));
    }

    // Kinds of detectors this library does not have.
    static const struct {
        DetectorResultType type;
        int line;
        const char* message;
    } unsupported[] = {
        {DETECTOR_RESULT_BASE, 166, "Base detector result can not be instantiated."},
        {DETECTOR_RESULT_DOCUMENT, 112, "DocumentDetector not supported!"},
        {DETECTOR_RESULT_MRTD, 80, "MRTDDetector not supported!"},
        {DETECTOR_RESULT_MULTI, 121, "MultiDetector not supported!"},
        {DETECTOR_RESULT_FACE, 139, "FaceDetector not supported!"},
        {DETECTOR_RESULT_MRZ, 161, "MRZ detector not supported."},
        {DETECTOR_RESULT_COUNT, 170, "COUNT is not a detector result type."},
    };
    // Each listed kind logs its own message, with the source position stored next to it, and
    // returns null without aborting.
    for (const auto& kind : unsupported) {
        if (kind.type == result.type_) {
            logMessage(LOG_FATAL, 0, kSource, kind.line, "%s", kind.message);
            return nullptr;
        }
    }
    // A tag outside the table, such as one past DETECTOR_RESULT_COUNT, ends the process through
    // FatalError, which does not return, so the final return is never reached.
    logMessage(LOG_FATAL, 0, kSource, 174, "FIXME: Switch failed to return data of type %d",
               static_cast<int>(result.type_));
    env_->FatalError("Switch failed to return data!");
    return nullptr;
}

} // namespace scandor
