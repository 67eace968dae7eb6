/*
 * Keeps the process-wide log sink in an atomic pointer; when none is set, activeLogSink falls back
 * to a sink that prints to stderr. The capture sink guards its entries with a mutex, and entries
 * returns a copy of them.
 */
#include "platform/LogSink.h"

#include <atomic>
#include <cstdio>

namespace scandor::platform {

namespace {
StderrLogSink stderrSink;
std::atomic<LogSink*> currentSink{nullptr};
} // namespace

char priorityLetter(int priority) {
    // Indexed by priorities 0 to 8; 0 and 1 have no letter, so both print '?', as does any
    // priority outside that range.
    static const char letters[] = "??VDIWEFS";
    return priority >= 0 && priority <= 8 ? letters[priority] : '?';
}

void StderrLogSink::write(int priority, const char* tag, const char* message) {
    std::fprintf(stderr, "%c %s: %s\n", priorityLetter(priority), tag, message);
}

void CaptureLogSink::write(int priority, const char* tag, const char* message) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.push_back({priority, tag, message});
}

std::vector<CaptureLogSink::Entry> CaptureLogSink::entries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_;
}

void CaptureLogSink::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.clear();
}

LogSink* setLogSink(LogSink* sink) {
    return currentSink.exchange(sink);
}

LogSink& activeLogSink() {
    LogSink* sink = currentSink.load();
    return sink ? *sink : stderrSink;
}

} // namespace scandor::platform
