#pragma once
// Native values to Java values and back, shared by the result, image and
// delegate code.

#include <jni.h>

#include <cstddef>
#include <string>

#include <opencv2/core/mat.hpp>

#include "core-utils/MVToolset/Quadrangle.h"

namespace scandor {

// A Java String of all length bytes of a native text (zero bytes included);
// the byte after the text must be zero. Well-formed UTF-8 arrives as the
// characters it encodes; anything else arrives byte for byte as ISO-8859-1.
// Null only when the JVM cannot allocate.
jstring toJavaString(JNIEnv* env, const char* text, size_t length);
inline jstring toJavaString(JNIEnv* env, const std::string& text) {
    return toJavaString(env, text.c_str(), text.size());
}

// The string as the JVM's modified UTF-8; empty for a null string.
std::string fromJavaString(JNIEnv* env, jstring text);

// float[8]: x, y of upper left, upper right, lower right, lower left (clockwise).
jfloatArray toJavaFloatArray(JNIEnv* env, const Quadrangle& quadrangle);

// float[9]: the nine elements of a 3 x 3 matrix of doubles in row-major order
// (also as one row or one column). Missing elements are 0.
jfloatArray toJavaFloatArray(JNIEnv* env, const cv::Mat& matrix);

} // namespace scandor
