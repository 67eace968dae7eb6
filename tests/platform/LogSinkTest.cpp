/*
 * Checks the logging path: the stderr line of the default sink, swapping in a sink that drops
 * everything, and recording from several threads at once.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core-utils/CoreUtils/Log.h"
#include "platform/LogSink.h"
#include "support/LogCapture.h"

namespace scandor {
namespace {

TEST(LogSink, StderrLineHasPriorityLetterTagAndMessage) {
    testing::internal::CaptureStderr();
    // The format arguments are filled in first. The line is then the priority letter, then
    // file:line as the tag, then the message.
    logMessage(LOG_WARNING, 0, "Reader.cpp", 42, "small %dx%d", 10, 20);
    std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "W Reader.cpp:42: small 10x20\n");
}

TEST(LogSink, NullSinkSwallowsEverything) {
    platform::NullLogSink null;
    platform::LogSink* previous = platform::setLogSink(&null);
    testing::internal::CaptureStderr();
    logMessage(LOG_ERROR, 0, "A.cpp", 1, "hidden");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // Restores the previous sink, so later tests log normally again.
    platform::setLogSink(previous);
}

TEST(LogSink, CaptureRecordsLinesFromSeveralThreads) {
    test::LogCapture log;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 100; ++i) logMessage(LOG_DEBUG, 0, "T.cpp", t, "line %d", i);
        });
    }
    for (auto& thread : threads) thread.join();
    // 4 threads times 100 lines gives 400. A lost or duplicated entry changes the count.
    EXPECT_EQ(log.entries().size(), 400u);
}

} // namespace
} // namespace scandor
