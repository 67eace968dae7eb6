/*
 * Checks that a PDF417 reader gives the same status, text and location for every frame whether or
 * not the worker pool exists. readAll runs one reader over all frames in order, so state carried
 * from frame to frame (votes) is part of what is compared. The test reads once with no pool, once
 * after acquiring three workers, then releases the pool and compares frame by frame.
 */
#include "core-recognizer/BarDecoder/Pdf417/Pdf417Reader.h"

#include <vector>

#include <gtest/gtest.h>

#include "core-utils/CoreUtils/ErrorStatus.h"
#include "core-utils/CoreUtils/ThreadPool.h"
#include "support/FrameCorpus.h"
#include "support/QuietCallback.h"

namespace scandor {
namespace {

struct Outcome {
    int status = -1;
    std::string text;
    std::vector<cv::Point> location;
};

std::vector<Outcome> readAll(const std::vector<test::CorpusFrame>& frames) {
    std::vector<Outcome> out;
    Pdf417Reader reader(30);
    reader.setUncertainScanning(true);
    reader.nullQuietZoneAllowed_ = true;
    test::QuietCallback callback;
    for (const test::CorpusFrame& frame : frames) {
        BarcodeResult result;
        Outcome o;
        reader.recognize(frame.image, result, o.status, callback, false);
        o.text = result.text;
        o.location = result.location;
        out.push_back(o);
    }
    return out;
}

// Columns read on the worker pool give what they give inline, frame after
// frame of one reader (votes included).
TEST(Pdf417ReaderThreadsTest, ThePoolReadsAsInline) {
    std::vector<test::CorpusFrame> frames = test::pdf417Corpus(21, 6);
    for (test::CorpusFrame& f : test::pdf417Sequence(21, 4)) frames.push_back(f);
    // The inline run must see no pool; otherwise both runs could take the pooled path.
    ASSERT_EQ(ThreadPool::instance(), nullptr);
    const std::vector<Outcome> inline_ = readAll(frames);
    ThreadPool::acquire(3);
    ASSERT_NE(ThreadPool::instance(), nullptr);
    const std::vector<Outcome> pooled = readAll(frames);
    // Released before the size assertion, which returns early on failure and would otherwise leave
    // the pool acquired.
    ThreadPool::release();
    ASSERT_EQ(pooled.size(), inline_.size());
    int read = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(pooled[i].status, inline_[i].status) << frames[i].name;
        EXPECT_EQ(pooled[i].text, inline_[i].text) << frames[i].name;
        EXPECT_EQ(pooled[i].location, inline_[i].location) << frames[i].name;
        read += inline_[i].status == STATUS_SUCCESS ? 1 : 0;
    }
    // Requires at least four real reads, so the match is not only between failures.
    EXPECT_GE(read, 4);
}

} // namespace
} // namespace scandor
