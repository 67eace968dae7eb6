#pragma once
// Records the library's log lines for the lifetime of the object.

#include <string>
#include <vector>

#include "platform/LogSink.h"

namespace scandor::test {

class LogCapture {
public:
    LogCapture() { previous_ = platform::setLogSink(&sink_); }
    ~LogCapture() { platform::setLogSink(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<platform::CaptureLogSink::Entry> entries() const { return sink_.entries(); }
    std::vector<std::string> messages() const;
    // How many lines hold the text.
    size_t count(const std::string& text) const;
    bool contains(const std::string& text) const { return count(text) > 0; }
    void clear() { sink_.clear(); }

private:
    platform::CaptureLogSink sink_;
    platform::LogSink* previous_;
};

} // namespace scandor::test
