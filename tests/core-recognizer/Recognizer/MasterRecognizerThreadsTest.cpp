#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core-recognizer/Recognizer/MasterRecognizer.h"
#include "support/FakeRecognizerSettings.h"
#include "support/TestFrame.h"

namespace scandor {
namespace {

using test::FakeRecognizerSettings;

// Engines without a callback of their own all report to the one default
// callback; two of them on two threads must not race on it.
TEST(MasterRecognizerThreads, EnginesOnTwoThreadsShareTheDefaultCallback) {
    std::vector<std::unique_ptr<MasterRecognizer>> engines;
    for (int i = 0; i < 2; ++i) {
        auto fake = FakeRecognizerSettings::make(RECOGNIZER_PDF417);
        fake->reportsDetection = true;
        fake->outcomes = {FakeRecognizerSettings::Outcome::Invalid}; // a found detection on every frame
        std::vector<RecognizerSettingsPtr> settings{fake};
        ErrorStatus status = STATUS_SUCCESS;
        engines.push_back(std::make_unique<MasterRecognizer>(nullptr, DeviceInfo(), settings, true, status));
    }
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (auto& engine : engines) {
        threads.emplace_back([&engine, &ready] {
            test::TestFrame frame(cv::Mat(48, 48, CV_8UC1, cv::Scalar(255)));
            // Both start together, so that their frames overlap.
            ++ready;
            while (ready.load() < 2) std::this_thread::yield();
            for (int i = 0; i < 200; ++i) engine->recognize(frame, nullptr);
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_FALSE(callbackOrDefault(nullptr).paused_);
}

} // namespace
} // namespace scandor
