/*
 * Off Android, formats a log call into a stack buffer, or a heap string when the text is too long,
 * and hands it to the active log sink.
 */
#ifndef __ANDROID__

#include "platform/AndroidLog.h"

#include <cstdio>
#include <string>

#include "platform/LogSink.h"

extern "C" int __android_log_vprint(int priority, const char* tag, const char* format, va_list args) {
    static const char kEmpty[] = "";
    if (format == nullptr) format = kEmpty;
    char stackBuffer[1024];
    va_list copy;
    // The copy leaves args unread, so the second formatting pass below can still use it.
    va_copy(copy, args);
    int length = std::vsnprintf(stackBuffer, sizeof stackBuffer, format, copy);
    va_end(copy);
    if (length < 0) return length;

    const char* message = stackBuffer;
    std::string heapBuffer;
    // length leaves out the closing NUL, so a text of exactly 1024 characters already needs the
    // heap.
    if (static_cast<size_t>(length) >= sizeof stackBuffer) {
        heapBuffer.resize(static_cast<size_t>(length) + 1);
        std::vsnprintf(heapBuffer.data(), heapBuffer.size(), format, args);
        heapBuffer.resize(static_cast<size_t>(length));
        message = heapBuffer.c_str();
    }
    scandor::platform::activeLogSink().write(priority, tag ? tag : "", message);
    return length;
}

#endif
