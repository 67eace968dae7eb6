#pragma once

#include <jni.h>

#include "core-recognizer/Recognizer/Recognizers/Detection/DetectorResult.h"

namespace scandor {

// Turns detection results into Java QuadDetectorResult and
// PointsDetectorResult objects on one thread's JNI environment.
class JNIDetectorResultBuilder {
public:
    explicit JNIDetectorResultBuilder(JNIEnv* env) : env_(env) {}

    // A new local reference, or null: for a points result without points and,
    // after a fatal-level log line, for detector kinds without a Java class.
    // A kind above COUNT ends the process through FatalError.
    jobject createJavaDetectorResult(const DetectorResult& result) const;

    JNIEnv* env_;
};

} // namespace scandor
