// Data columns read on the worker pool give what they give inline. Runs
// under ThreadSanitizer: the column tasks share the decoder state and the
// image and write their own column entries without locks.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core-recognizer/BarDecoder/Pdf417/Decoder/CodewordColumnTask.h"
#include "core-recognizer/BarDecoder/Pdf417/Decoder/Pdf417DecoderState.h"
#include "core-recognizer/BarDecoder/Pdf417/Decoder/SegmentSampling.h"
#include "core-utils/CoreUtils/ErrorStatus.h"
#include "core-utils/CoreUtils/ThreadPool.h"
#include "support/Pdf417Geometry.h"
#include "support/Symbols.h"

namespace scandor {
namespace {

using test::ColumnLines;
using test::Pdf417Drawing;

// Zero bar and space corrections, so readRowIndicators reads the indicator columns with the widths
// as measured.
const float kNoCorrections[2] = {0.0f, 0.0f};

class CodewordColumnTaskTest : public ::testing::Test {
protected:
    // Every test starts with no pool and no users, so decoding runs inline until a test acquires
    // the pool itself.
    void SetUp() override {
        ASSERT_EQ(ThreadPool::instance(), nullptr);
        ASSERT_EQ(ThreadPool::userCount(), 0);
    }
    // Releases once for each remaining user, so a test that stops at a failed assertion with the
    // pool held does not hand it on to the next test.
    void TearDown() override {
        while (ThreadPool::userCount() > 0) ThreadPool::release();
        EXPECT_EQ(ThreadPool::instance(), nullptr);
    }
};

// One decoding input: the image, its column lines, whether the lines run from the stop side
// (reversed), and the value for the state's uncertain-scanning flag.
struct Frame {
    cv::Mat image;
    ColumnLines lines;
    bool reversed;
    bool uncertain;
};

// What one decoding left behind, to compare runs.
struct Outcome {
    bool decoded = false;
    int status = -1;
    std::string text;
    std::vector<std::vector<int32_t>> columns; // value, cluster, support per row
    int32_t votes = 0;

    // Every field takes part, so a pooled run that differs in any row value, cluster, support, the
    // status, the text or the vote count fails the comparison.
    bool operator==(const Outcome& o) const {
        return decoded == o.decoded && status == o.status && text == o.text && columns == o.columns && votes == o.votes;
    }
};

// Each call uses a fresh state, so votes are never carried from one frame to the next. Whether the
// columns run on the pool or inline depends only on whether a pool is acquired. When
// readRowIndicators finds nothing (result <= 0), the outcome keeps decoded false and columns
// empty.
Outcome decodeFrame(const Frame& f) {
    Pdf417DecoderState state;
    state.uncertainScanning_ = f.uncertain;
    Outcome o;
    const size_t n = f.lines.size();
    const auto& a = f.reversed ? f.lines[n - 2] : f.lines[1];
    const auto& b = f.reversed ? f.lines[n - 3] : f.lines[2];
    if (state.readRowIndicators(f.image, true, kNoCorrections, a, b, o.status) <= 0) return o;
    BarcodeResult result;
    o.decoded = state.decode(f.image, f.lines, f.reversed, result, o.status, false, false);
    o.text = result.text;
    // Each column is flattened into value, cluster, support triples, so two runs compare with
    // plain vector equality.
    for (const CodewordList& list : state.symbol_.codewordColumns_) {
        std::vector<int32_t> column;
        for (const CodewordRecord& r : list.records_) column.insert(column.end(), {r.value_, r.cluster_, r.support_});
        o.columns.push_back(column);
    }
    o.votes = state.firstPassVotes_.frames_;
    EXPECT_EQ(state.converter_->refCount(), 1); // every clone released
    return o;
}

// The test indexes these by position, so the order matters: 0 wide, 1 small, 2 wide with
// stop-first lines, 3 turned, 4 damaged, 5 BGR, 6 bottom hidden.
std::vector<Frame> frames() {
    std::vector<Frame> out;
    const Pdf417Drawing wide = test::drawPdf417("Seventeen columns on the worker pool, 0123456789 and more text.",
                                                {"--cols=17", "--rows=12", "--secure=4"}, 3);
    const Pdf417Drawing small = test::drawPdf417("Small", {"--cols=2", "--secure=1"}, 2);
    const Pdf417Drawing turned = test::turned(wide);
    // A failed drawing gives an empty list, which then fails the size assertion in the test.
    if (wide.image.empty() || small.image.empty()) return out;
    out.push_back({wide.image, wide.lines, false, false});
    out.push_back({small.image, small.lines, false, false});
    // The same image with its lines listed from the stop side, read with reversed set.
    out.push_back({wide.image, test::stopFirst(wide.lines), true, false});
    out.push_back({turned.image, turned.lines, true, false});
    // Two cell areas of the wide symbol are covered with grey 128; this damaged frame must still
    // decode (checked on frame 4).
    cv::Mat damaged = test::occlude(wide.image, test::cellRect(wide, 1, 5), 128);
    damaged = test::occlude(damaged, test::cellRect(wide, 10, 11), 128);
    out.push_back({damaged, wide.lines, false, false});
    // The same symbol as a colour image, so sampling goes through the pixel converter.
    out.push_back({test::toBgr(wide.image), wide.lines, false, false});
    // Bottom hidden: uncertain, voted.
    out.push_back({test::occlude(wide.image, test::rowsRect(wide, 4, wide.rows - 1)), wide.lines, false, true});
    return out;
}

TEST_F(CodewordColumnTaskTest, PooledColumnsEqualInlineColumns) {
    const std::vector<Frame> all = frames();
    // Seven frames are expected; fewer means a drawing failed.
    ASSERT_EQ(all.size(), 7u);
    std::vector<Outcome> inlineOutcomes;
    for (const Frame& f : all) inlineOutcomes.push_back(decodeFrame(f));
    // The inline results are the reference. These checks make sure the reference itself is
    // meaningful: the wide symbol gives 17 data columns, and the hidden-bottom frame casts exactly
    // one first-pass vote.
    EXPECT_TRUE(inlineOutcomes[0].decoded);
    EXPECT_EQ(inlineOutcomes[0].columns.size(), 17u);
    EXPECT_TRUE(inlineOutcomes[3].decoded);
    EXPECT_TRUE(inlineOutcomes[4].decoded);
    EXPECT_EQ(inlineOutcomes[6].votes, 1);

    // For each pool size, every frame must give an outcome identical to its inline one. Acquire
    // and release are paired inside the loop so that no pool exists when the next size is
    // acquired.
    for (int threads : {2, 4, 8}) {
        ThreadPool::acquire(threads);
        ASSERT_NE(ThreadPool::instance(), nullptr);
        EXPECT_EQ(ThreadPool::instance()->threadCount(), threads);
        for (size_t i = 0; i < all.size(); ++i) {
            EXPECT_EQ(decodeFrame(all[i]), inlineOutcomes[i]) << threads << " threads, frame " << i;
        }
        ThreadPool::release();
        ASSERT_EQ(ThreadPool::instance(), nullptr);
    }
}

TEST_F(CodewordColumnTaskTest, OneStateDecodesFrameAfterFrameOnThePool) {
    // The same state on the pool for many frames: samplers and lists are
    // reused, votes carried across frames.
    const Pdf417Drawing d = test::drawPdf417("Frame after frame", {"--cols=6", "--secure=5"}, 3);
    ASSERT_FALSE(d.image.empty());
    ThreadPool::acquire(4);
    Pdf417DecoderState state;
    state.uncertainScanning_ = true;
    const cv::Mat hidden = test::occlude(d.image, test::rowsRect(d, 3, d.rows - 1));
    int decoded = 0;
    // With i % 3 == 2 the clear frames are i = 2, 5, 8 and 11, and the other eight frames are
    // hidden. The one state carries its votes through all twelve.
    for (int i = 0; i < 12; ++i) {
        const cv::Mat& image = i % 3 == 2 ? d.image : hidden;
        int status = -1;
        // The result is the symbol's data column count, 6 here, on hidden frames as well as clear
        // ones.
        ASSERT_EQ(state.readRowIndicators(image, true, kNoCorrections, d.lines[1], d.lines[2], status), 6);
        BarcodeResult result;
        if (state.decode(image, d.lines, false, result, status, false, false)) {
            ++decoded;
            EXPECT_EQ(result.text, "Frame after frame");
        }
    }
    // Every third frame is clear; each pair of hidden frames before it agrees and releases.
    EXPECT_EQ(decoded, 8);
    ThreadPool::release();
}

TEST_F(CodewordColumnTaskTest, ATaskReadsItsOwnColumn) {
    const Pdf417Drawing d = test::drawPdf417("One column at a time", {"--cols=3", "--secure=2"}, 3);
    ASSERT_FALSE(d.image.empty());
    Pdf417DecoderState state;
    int status = -1;
    ASSERT_EQ(state.readRowIndicators(d.image, true, kNoCorrections, d.lines[1], d.lines[2], status), 3);

    CodewordColumnTaskPtr task(new CodewordColumnTask(&state, &d.image, &d.lines[3], &d.lines[4],
                                                      state.converter_->clone(), 1));
    // run() is called directly on this thread, so no pool is involved.
    task->run();
    const std::vector<CodewordRecord>& records = state.symbol_.codewordColumns_[1].records_;
    ASSERT_EQ(records.size(), static_cast<size_t>(d.rows));
    // In codewords the left indicator is index 0, so data column 1 is index 2.
    for (int r = 0; r < d.rows; ++r) EXPECT_EQ(records[r].value_, d.codewords[r][2]);
    // The task writes only the column it was given.
    EXPECT_TRUE(state.symbol_.codewordColumns_[0].records_.empty());
    EXPECT_TRUE(state.symbol_.codewordColumns_[2].records_.empty());

    // Segments leaving the image: the column stays as it was.
    std::vector<cv::Point> outside = d.lines[3];
    // Moving every point to x = -20 makes the lengthened segments leave the image, so sampling
    // fails.
    for (cv::Point& p : outside) p.x = -20;
    CodewordColumnTaskPtr(new CodewordColumnTask(&state, &d.image, &outside, &d.lines[3], state.converter_, 0))->run();
    EXPECT_TRUE(state.symbol_.codewordColumns_[0].records_.empty());
    // A column the symbol does not have.
    CodewordColumnTaskPtr(new CodewordColumnTask(&state, &d.image, &d.lines[3], &d.lines[4], state.converter_, 7))->run();
    EXPECT_EQ(state.symbol_.codewordColumns_.size(), 3u);
}

// value, cluster, support and invalid mark of every record.
std::vector<std::vector<int32_t>> rowsOf(const std::vector<CodewordRecord>& records) {
    std::vector<std::vector<int32_t>> rows;
    for (const CodewordRecord& r : records) rows.push_back({r.value_, r.cluster_, r.support_, r.invalid_ ? 1 : 0});
    return rows;
}

// A column that the first edge filter does not bring to the symbol's row
// count is read again with the second; that reading replaces the first only
// when it leaves no more rows unread. A soft, grey print gives both kinds of
// column in one symbol.
TEST_F(CodewordColumnTaskTest, ASecondReadingReplacesTheFirstOnlyWhenNoWorse) {
    const Pdf417Drawing d =
        test::drawPdf417("Column reading keeps the better list 0123456789", {"--cols=4", "--secure=2"}, 3);
    ASSERT_EQ(d.dataColumns, 4);
    // Blur followed by compressing the grey range to 90..170 gives edges that the two filters read
    // differently.
    const cv::Mat soft = test::contrast(test::blur(d.image, 2.5), 90, 170);
    struct Case {
        uint8_t column;
        bool secondKept;
    };
    // In column 2 the second reading leaves more rows unread than the first, so the first list
    // stays. In column 3 the second reading is no worse, so it replaces the first.
    for (const Case& c : {Case{2, false}, Case{3, true}}) {
        SCOPED_TRACE(static_cast<int>(c.column));
        const std::vector<cv::Point>& a = d.lines[2 + c.column];
        const std::vector<cv::Point>& b = d.lines[3 + c.column];

        // Both readings on their own.
        Pdf417DecoderState apart;
        int status = -1;
        ASSERT_EQ(apart.readRowIndicators(soft, true, kNoCorrections, d.lines[1], d.lines[2], status), 4);
        std::vector<std::vector<uint8_t>> samples;
        // The column is sampled once, and both readings run on the same samples. The list is
        // copied after each reading because the second reading overwrites it.
        sampleSegmentPairs(soft, a, b, apart.converter_, samples, status);
        ASSERT_EQ(status, STATUS_SUCCESS);
        CodewordList& list = apart.symbol_.codewordColumns_[c.column];
        int firstStatus = STATUS_SUCCESS, secondStatus = STATUS_SUCCESS;
        apart.symbol_.readDataColumn(samples, c.column, false, firstStatus);
        const std::vector<CodewordRecord> first = list.records_;
        apart.symbol_.readDataColumn(samples, c.column, true, secondStatus);
        const std::vector<CodewordRecord> second = list.records_;
        // The first filter must fall short of the row count, or the task would never try the
        // second.
        ASSERT_NE(firstStatus, STATUS_SUCCESS);
        ASSERT_EQ(secondStatus, STATUS_SUCCESS);
        auto unread = [](const std::vector<CodewordRecord>& records) {
            return std::count_if(records.begin(), records.end(), [](const CodewordRecord& r) { return r.invalid_; });
        };
        // This is the rule that picks which reading stays: the second is kept unless it has more
        // invalid rows than the first.
        EXPECT_EQ(unread(second) > unread(first), !c.secondKept);

        Pdf417DecoderState state;
        ASSERT_EQ(state.readRowIndicators(soft, true, kNoCorrections, d.lines[1], d.lines[2], status), 4);
        // The task does both readings itself. It must leave exactly the list the rule picks, with
        // the invalid marks included.
        CodewordColumnTaskPtr(new CodewordColumnTask(&state, &soft, &a, &b, state.converter_->clone(), c.column))
            ->run();
        EXPECT_EQ(rowsOf(state.symbol_.codewordColumns_[c.column].records_), rowsOf(c.secondKept ? second : first));
    }
}

} // namespace
} // namespace scandor
