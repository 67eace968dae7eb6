/*
 * Sends the library's log messages to the Android log, with a "file:line" tag and the level mapped
 * to an Android priority.
 */
#include "core-utils/CoreUtils/Log.h"

#include <cstdarg>
#include <cstdio>

#include "platform/AndroidLog.h"

namespace scandor {

int logPriority(int level) {
    switch (level) {
    case LOG_VERBOSE: return ANDROID_LOG_VERBOSE;
    case LOG_DEBUG: return ANDROID_LOG_DEBUG;
    case LOG_INFO: return ANDROID_LOG_INFO;
    case LOG_WARNING: return ANDROID_LOG_WARN;
    case LOG_ERROR: return ANDROID_LOG_ERROR;
    case LOG_FATAL: return ANDROID_LOG_FATAL;
    // Levels 6 and 7 are not named by LogLevel; they map to warn and error. Any other unknown
    // level, negative ones included, is written as a warning.
    case 6: return ANDROID_LOG_WARN;
    case 7: return ANDROID_LOG_ERROR;
    default: return ANDROID_LOG_WARN;
    }
}

void logMessage(int level, int /*reserved*/, const char* file, int line, const char* format, ...) {
    char tag[100];
    // snprintf truncates a tag longer than 99 characters, so a very long file name loses its line
    // part.
    std::snprintf(tag, sizeof tag, "%s:%d", file ? file : "", line);
    va_list args;
    va_start(args, format);
    __android_log_vprint(logPriority(level), tag, format, args);
    va_end(args);
}

} // namespace scandor
