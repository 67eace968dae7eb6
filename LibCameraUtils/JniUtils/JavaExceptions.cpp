/*
 * Reports whether a Java exception is pending and, when one is, logs what was being made,
 * describes the exception and clears it.
 */
#include "LibCameraUtils/JniUtils/JavaExceptions.h"

#include "core-utils/CoreUtils/Log.h"

namespace scandor {

bool clearJavaException(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) return false;
    SCANDOR_LOG(LOG_ERROR, "Java exception while making %s", what);
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

} // namespace scandor
