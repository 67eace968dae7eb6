#pragma once
// The part of Android's log interface the library uses. On Android the system
// library provides it; elsewhere platform/AndroidLog.cpp stands in for it.

#include <cstdarg>

#ifdef __ANDROID__
#include <android/log.h>
#else

enum AndroidLogPriority {
    ANDROID_LOG_UNKNOWN = 0,
    ANDROID_LOG_DEFAULT = 1,
    ANDROID_LOG_VERBOSE = 2,
    ANDROID_LOG_DEBUG = 3,
    ANDROID_LOG_INFO = 4,
    ANDROID_LOG_WARN = 5,
    ANDROID_LOG_ERROR = 6,
    ANDROID_LOG_FATAL = 7,
    ANDROID_LOG_SILENT = 8,
};

extern "C" int __android_log_vprint(int priority, const char* tag, const char* format, va_list args)
    __attribute__((format(printf, 3, 0)));

#endif
