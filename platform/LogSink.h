#pragma once
// Where the log stand-in writes when the library runs off Android: stderr by
// default, a recording sink for tests, a null sink for benchmarks.

#include <mutex>
#include <string>
#include <vector>

namespace scandor::platform {

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(int priority, const char* tag, const char* message) = 0;
};

// One line per message: "P tag: message", P the priority letter.
class StderrLogSink final : public LogSink {
public:
    void write(int priority, const char* tag, const char* message) override;
};

class NullLogSink final : public LogSink {
public:
    void write(int, const char*, const char*) override {}
};

class CaptureLogSink final : public LogSink {
public:
    struct Entry {
        int priority;
        std::string tag;
        std::string message;
    };

    void write(int priority, const char* tag, const char* message) override;
    std::vector<Entry> entries() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

// Installs a sink (not owned); null restores stderr. Returns the previous one.
LogSink* setLogSink(LogSink* sink);
LogSink& activeLogSink();

char priorityLetter(int priority);

} // namespace scandor::platform
