#pragma once

namespace scandor {

enum LogLevel {
    LOG_VERBOSE = 0,
    LOG_DEBUG = 1,
    LOG_INFO = 2,
    LOG_WARNING = 3,
    LOG_ERROR = 4,
    LOG_FATAL = 5,
};

// The library's one log function. The tag is "file:line"; never pass outside
// text as the format.
void logMessage(int level, int reserved, const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 5, 6)));

// Android priority a level is written at.
int logPriority(int level);

constexpr const char* baseName(const char* path) {
    const char* base = path;
    for (const char* p = path; *p; ++p) {
        if (*p == '/') base = p + 1;
    }
    return base;
}

} // namespace scandor

// Logs with this source file's base name and line.
#define SCANDOR_LOG(level, ...) ::scandor::logMessage((level), 0, ::scandor::baseName(__FILE__), __LINE__, __VA_ARGS__)
