// Cross-frame codeword votes.

#include <gtest/gtest.h>

#include <vector>

#include "core-recognizer/BarDecoder/Pdf417/Decoder/CodewordVotes.h"
#include "core-utils/CoreUtils/ErrorStatus.h"

namespace scandor {
namespace {

using Codewords = std::vector<int32_t>;

struct Outcome {
    int status;
    Codewords out;
    int32_t framesLeft;
};

Outcome vote(const std::vector<Codewords>& frames) {
    CodewordVotes votes;
    for (const Codewords& frame : frames) votes.addFrame(frame);
    Outcome o{-1, {}, 0};
    votes.resolve(o.out, o.status);
    o.framesLeft = votes.frames_;
    return o;
}

TEST(CodewordVotesTest, Resolve) {
    const int FAIL = ERROR_STATUS_FAIL;
    struct Case {
        const char* name;
        std::vector<Codewords> frames;
        int status;
        Codewords out; // when released
    };
    const Case cases[] = {
        {"no frame", {}, FAIL, {}},
        {"one frame", {{5, 10, 20}}, FAIL, {}},
        {"two frames disagree", {{5, 10, 20, 30, 40}, {5, 10, 20, 31, 40}}, FAIL, {}},
        {"two frames agree", {{5, 10, 20, 30, 40}, {5, 10, 20, 30, 40}}, 0, {5, 10, 20, 30, 40, 0}},
        {"third frame settles it",
         {{5, 10, 20, 30, 40}, {5, 10, 20, 31, 40}, {5, 10, 20, 31, 40}},
         0,
         {5, 10, 20, 31, 40, 0}},
        {"two frames agreeing on an unread position", {{4, 1, -1, 3}, {4, 1, -1, 3}}, FAIL, {}},
        {"two frames of different lengths", {{4, 1, 2, 3}, {4, 1, 2}}, FAIL, {}},
        {"a value read beats -1", {{4, 1, -1, 3}, {4, 1, -1, 3}, {4, 1, 77, 3}}, 0, {4, 1, 77, 3, 0}},
        // A data codeword read two ways by as many frames stays open (a
        // codeword half hidden in one frame can read as another): before,
        // the smaller value won.
        {"equal counts: left open", {{4, 1, 9, 3}, {4, 1, 8, 3}, {4, 1, -1, 3}}, FAIL, {}},
        {"equal counts, then a frame settles it",
         {{4, 1, 9, 3}, {4, 1, 8, 3}, {4, 1, -1, 3}, {4, 1, 9, 3}},
         0,
         {4, 1, 9, 3, 0}},
        // Past the data (correction codewords) the frames need not agree.
        {"equal counts past the data", {{3, 1, 2, 9}, {3, 1, 2, 8}, {3, 1, 2, -1}}, 0, {3, 1, 2, -1, 0}},
        {"two frames agreeing on the data only", {{3, 1, 2, 9, -1}, {3, 1, 2, 8, 7}}, 0, {3, 1, 2, -1, 7, 0}},
        // A data codeword no frame read waits for a frame that reads it:
        // before, the text was cut short before it.
        {"a data position never read", {{6, 1, 2, 3, -1, 5}, {6, 1, 2, 3, -1, 5}, {6, 1, 2, 3, -1, 5}}, FAIL, {}},
        {"never read past the data", {{4, 1, 2, 3, -1}, {4, 1, 2, 3, -1}, {4, 1, 2, 3, -1}}, 0, {4, 1, 2, 3, -1, 0}},
        // Data positions past the last one voted are as unread as any other:
        // the frames so far ended above the symbol's last rows. Before, the
        // descriptor was cut back to the positions voted and the text with it.
        {"descriptor beyond the positions", {{900, 1, 2, 3, 4, 5}, {900, 1, 2, 3, 4, 5}}, FAIL, {}},
        // Unless the data end before them: two padding codewords in a row
        // never stand within the data.
        {"padding before the positions not voted",
         {{9, 1, 2, 3, 900, 900}, {9, 1, 2, 3, 900, 900}},
         0,
         {6, 1, 2, 3, 900, 900, 0}},
        {"one latch before the positions not voted", {{9, 1, 2, 3, 4, 900}, {9, 1, 2, 3, 4, 900}}, FAIL, {}},
        {"frames ending above the last data rows",
         {{9, 1, 2, 3, 4, 5}, {9, 1, 2, 3, 4, 5}, {9, 1, 2, 3, 4, 5}},
         FAIL,
         {}},
        {"the last data rows voted at last",
         {{9, 1, 2, 3, 4, 5}, {9, 1, 2, 3, 4, 5}, {9, 1, 2, 3, 4, 5, 6, 7, 8, 30}},
         0,
         {9, 1, 2, 3, 4, 5, 6, 7, 8, 30, 0}},
        {"majority from the third frame on",
         {{3, 1, 2}, {3, 1, 2}, {3, 7, 2}, {3, 7, 2}, {3, 7, 9}},
         0,
         {3, 7, 2, 0}},
        // One frame misread the descriptor larger and added positions: those
        // hold correction codewords, never data, even where a later position
        // was not read at all.
        {"a larger misread descriptor does not add data",
         {{4, 10, 11, 12}, {4, 10, 11, 12}, {6, 10, 11, 12, 13, -1}},
         0,
         {4, 10, 11, 12, 13, -1, 0}},
    };
    for (const Case& c : cases) {
        const Outcome o = vote(c.frames);
        EXPECT_EQ(o.status, c.status) << c.name;
        if (c.status == 0) {
            EXPECT_EQ(o.out, c.out) << c.name;
            EXPECT_EQ(o.framesLeft, 0) << c.name << ": a released sequence clears the votes";
        } else {
            EXPECT_EQ(o.framesLeft, static_cast<int32_t>(c.frames.size())) << c.name << ": votes kept";
        }
    }
}

TEST(CodewordVotesTest, FailedResolveKeepsVotingUntilReleased) {
    CodewordVotes votes;
    Codewords out = {42};
    int status = -1;
    votes.addFrame({5, 10, 20, 30, 40});
    votes.resolve(out, status);
    EXPECT_EQ(status, ERROR_STATUS_FAIL);
    EXPECT_EQ(out, Codewords{42});
    votes.addFrame({5, 10, 20, 31, 40});
    votes.resolve(out, status);
    EXPECT_EQ(status, ERROR_STATUS_FAIL);
    EXPECT_EQ(votes.positions_[3].size(), 2u);
    votes.addFrame({5, 10, 20, 31, 40});
    votes.resolve(out, status);
    EXPECT_EQ(status, STATUS_SUCCESS);
    EXPECT_EQ(out, (Codewords{5, 10, 20, 31, 40, 0}));
    EXPECT_TRUE(votes.positions_.empty());

    // Never voted on again.
    votes.addFrame({5, 10, 20, 31, 40});
    votes.resolve(out, status);
    EXPECT_EQ(status, ERROR_STATUS_FAIL);
    votes.clear();
    EXPECT_EQ(votes.frames_, 0);
    EXPECT_TRUE(votes.positions_.empty());
    EXPECT_EQ(votes.minFrames_, 3);
}

// A frame whose codewords differ from the votes at most of the positions
// both read shows another symbol: the votes start afresh with it. Positions
// either side did not read, and values any earlier frame voted, count for it.
TEST(CodewordVotesTest, AContradictingFrameStartsTheVotesAfresh) {
    struct Case {
        const char* name;
        std::vector<Codewords> before;
        Codewords frame;
        bool startsAfresh;
        bool disputed; // an earlier frame is outvoted by what the others agree on
    };
    const Case cases[] = {
        {"another symbol", {{6, 1, 2, 3, 4, 5}}, {6, 7, 8, 9, 10, 5}, true, false},
        {"half of them differ", {{6, 1, 2, 3, 4, 5}}, {6, 1, 2, 9, 8, 7}, false, false},
        {"one misread", {{6, 1, 2, 3, 4, 5}}, {6, 1, 2, 3, 4, 9}, false, false},
        {"read where the votes are not", {{6, 1, 2, -1, -1, -1}}, {6, -1, -1, 9, 8, 7}, false, false},
        {"longer than the votes", {{3, 1, 2}}, {3, 1, 2, 8, 9, 10}, false, false},
        // Voted; with the second frame it outvotes the first at two of the
        // three positions where two frames agree.
        {"values earlier frames voted", {{6, 1, 2, 3}, {6, 1, 8, 9}}, {6, 7, 8, 9}, false, true},
        {"only the descriptor, different", {{6, 1, -1}}, {5, -1, 4}, true, false},
    };
    for (const Case& c : cases) {
        CodewordVotes votes;
        for (const Codewords& frame : c.before) votes.addFrame(frame);
        EXPECT_EQ(votes.contradicts(c.frame), c.startsAfresh) << c.name;
        votes.addFrame(c.frame);
        const int32_t expected = c.startsAfresh ? 1 : static_cast<int32_t>(c.before.size()) + 1;
        EXPECT_EQ(votes.frames_, expected) << c.name;
        EXPECT_EQ(votes.disputed(), c.disputed) << c.name;
        if (c.startsAfresh) {
            ASSERT_EQ(votes.positions_.size(), c.frame.size()) << c.name;
            for (size_t i = 0; i < c.frame.size(); ++i) {
                EXPECT_EQ(votes.positions_[i].size(), 1u) << c.name << " position " << i;
            }
        }
    }
    // Nothing voted yet: nothing to contradict.
    CodewordVotes empty;
    EXPECT_FALSE(empty.contradicts({1, 2, 3}));
}

// Two licences of one issuer scanned one after the other share their first
// codewords, twins of one layout most of them. A frame that reads otherwise,
// at more than one in eight positions, what two frames or more agree on may
// show the other symbol or may have misread: it is voted, but only the
// symbol's error correction may release the votes until the next frame
// tells. One reading alike with it shows the other symbol (the votes start
// afresh with both), one reading otherwise shows a misread. An earlier frame
// that later frames come to outvote (a first licence seen alone) disputes
// the votes until they clear. Before, frames of both were voted into one
// text.
TEST(CodewordVotesTest, FramesOfTwoSymbolsAreNeverVotedIntoOneText) {
    const Codewords a = {10, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const Codewords b1 = {10, 1, 2, 3, 4, 50, -1, -1, -1, -1};
    const Codewords b2 = {10, 1, 2, 3, 4, 50, 60, -1, -1, -1};
    const Codewords b = {10, 1, 2, 3, 4, 50, 60, 70, 80, 90};
    // Licence A read whole by two frames, B by frames with its first nine
    // codewords of 16; A and B share their first six.
    const Codewords longA = {16, 1, 2, 3, 4, 5, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    const Codewords longB = {16, 1, 2, 3, 4, 5, 21, 22, 23, -1, -1, -1, -1, -1, -1, -1};
    Codewords misread = longA;
    misread[7] = 99;
    Codewords misreadMany = longA;
    for (const size_t i : {7, 8, 9, 10, 11}) misreadMany[i] = 99;
    auto released = [](Codewords sequence) {
        sequence.push_back(0);
        return sequence;
    };
    struct Case {
        const char* name;
        std::vector<Codewords> frames;
        int status;
        Codewords out;
        int32_t framesLeft; // when nothing is released
        bool disputed;
    };
    const int FAIL = ERROR_STATUS_FAIL;
    const Case cases[] = {
        {"A twice, then B", {a, a, b1, b2, b2}, FAIL, {}, 5, true},
        {"A twice, then B whole", {a, a, b2, b, b}, 0, released(b), 0, false},
        {"A once, then B", {a, b1, b2, b2}, FAIL, {}, 4, true},
        {"a longer A twice, then B", {longA, longA, longB, longB, longB}, FAIL, {}, 3, false},
        // One misread among what the others agree on is no other symbol.
        {"A with one misread", {longA, longA, misread}, 0, released(longA), 0, false},
        // Five are, until the next frame reads otherwise.
        {"A misread in five places, then A", {longA, longA, misreadMany, longA}, 0, released(longA), 0, false},
        {"A misread in five places", {longA, longA, misreadMany}, FAIL, {}, 3, true},
    };
    for (const Case& c : cases) {
        CodewordVotes votes;
        for (const Codewords& frame : c.frames) votes.addFrame(frame);
        EXPECT_EQ(votes.disputed(), c.disputed) << c.name;
        Codewords out;
        int status = -1;
        votes.resolve(out, status);
        EXPECT_EQ(status, c.status) << c.name;
        if (c.status == 0) {
            EXPECT_EQ(out, c.out) << c.name;
        } else {
            EXPECT_EQ(votes.frames_, c.framesLeft) << c.name;
        }
    }
}

// A frame decoded once more (a retry on the same image) counts once: the
// reading with more codewords read is its vote.
TEST(CodewordVotesTest, AFrameReadTwiceCountsOnce) {
    struct Case {
        const char* name;
        std::vector<Codewords> before;
        std::vector<Codewords> frame; // its readings, in order: the first added, the others revoted
        bool lastTaken;
        std::vector<Codewords> expected; // the frames the votes then hold
    };
    const Case cases[] = {
        {"the retry reads more", {{3, 1, 2}}, {{3, -1, 2}, {3, 1, 2}}, true, {{3, 1, 2}, {3, 1, 2}}},
        {"the retry reads no more", {{3, 1, 2}}, {{3, 1, -1}, {3, -1, 2}}, false, {{3, 1, 2}, {3, 1, -1}}},
        {"only the retry reached the votes", {{3, 1, 2}}, {{}, {3, 1, 2}}, true, {{3, 1, 2}, {3, 1, 2}}},
        {"a longer first reading taken back whole",
         {{3, 1, 2}},
         {{3, -1, -1, -1, 9}, {3, 1, 2}},
         true,
         {{3, 1, 2}, {3, 1, 2}}},
        {"three readings", {{3, 1, 2}}, {{3, -1, -1}, {3, 1, -1}, {3, 1, 2}}, true, {{3, 1, 2}, {3, 1, 2}}},
        // The first reading contradicted the votes and started them afresh:
        // taken back, it leaves nothing of them.
        {"the first reading started the votes afresh",
         {{6, 1, 2, 3, 4, 5}},
         {{6, 7, 8, 9, -1, 5}, {6, 7, 8, 9, 10, 5}},
         true,
         {{6, 7, 8, 9, 10, 5}}},
    };
    for (const Case& c : cases) {
        CodewordVotes votes;
        for (const Codewords& frame : c.before) {
            votes.startFrame();
            votes.addFrame(frame);
        }
        votes.startFrame();
        bool taken = false;
        for (size_t k = 0; k < c.frame.size(); ++k) {
            if (k == 0 && !c.frame[0].empty()) votes.addFrame(c.frame[0]);
            if (k > 0) taken = votes.revoteFrame(c.frame[k]);
        }
        EXPECT_EQ(taken, c.lastTaken) << c.name;
        CodewordVotes expected;
        for (const Codewords& frame : c.expected) expected.addFrame(frame);
        EXPECT_EQ(votes.frames_, expected.frames_) << c.name;
        EXPECT_EQ(votes.positions_, expected.positions_) << c.name;
    }

    // A new frame is a frame of its own.
    CodewordVotes votes;
    votes.startFrame();
    votes.addFrame({3, 1, 2});
    votes.startFrame();
    EXPECT_TRUE(votes.revoteFrame({3, 1, -1}));
    EXPECT_EQ(votes.frames_, 2);
}

} // namespace
} // namespace scandor
