#pragma once

#include <jni.h>

namespace scandor {

// After a call into Java that may throw (a constructor, a static factory, an
// allocation): true when it threw. The exception is logged, described and
// cleared, so that the caller may go on with JNI calls and answer with its
// own failure value instead of a Java exception.
bool clearJavaException(JNIEnv* env, const char* what);

} // namespace scandor
