/*
 * Tests how a chain of recognizers runs and is owned, using fake recognizers that log "recognize
 * N" and "destroy N" to a shared journal. recognize on the head walks the chain in order and
 * appends one entry per recognizer to the context's results. It stops after the first valid result
 * when stopOnFirstValid_ is set, and also when the callback pauses after onRecognitionFinished.
 * The tests also check that the head alone keeps the chain alive, that update builds a fresh
 * recognizer, and that a chain cut from a callback outlives the run.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core-recognizer/Recognizer/RecognitionContext.h"
#include "core-recognizer/Recognizer/Recognizers/Recognizer.h"
#include "core-recognizer/Recognizer/Recognizers/RecognizerType.h"
#include "support/FakeRecognizer.h"
#include "support/FakeRecognizerSettings.h"
#include "support/LogCapture.h"
#include "support/RecordingRecognitionCallback.h"

namespace scandor {
namespace {

using test::FakeRecognizerSettings;
using test::RecordingRecognitionCallback;
using Outcome = FakeRecognizerSettings::Outcome;

// Fakes of types 1, 2, 3, ... with one outcome each, linked in that order.
struct Chain {
    // Recognizer i gets type i+1, so journal entries name chain positions starting at 1.
    explicit Chain(const std::vector<Outcome>& outcomes) {
        RecognizerCreationContext creation;
        Recognizer* tail = nullptr;
        for (size_t i = 0; i < outcomes.size(); ++i) {
            auto settings = FakeRecognizerSettings::make(static_cast<int32_t>(i + 1), DATA_TYPE_PDF417, &journal);
            settings->outcomes = {outcomes[i]};
            RecognizerPtr made = settings->createRecognizer(creation);
            // The first recognizer made becomes the head; each later one is attached to the
            // previous one with setNext.
            if (tail == nullptr) {
                head = made;
            } else {
                tail->setNext(made);
            }
            tail = made.get();
        }
        // Creation may write to the journal; clearing it leaves only what the tests trigger.
        journal.clear();
    }

    std::vector<std::string> journal; // declared first: the fakes write to it until they go
    // The only outside owner of the first recognizer; resetting it releases the whole chain.
    RecognizerPtr head;
};

// Each case sets the outcomes, the stop rule and an optional pause, then checks the return value,
// which fakes ran, and the number of results. For example, with Miss, Valid, Valid and a pause
// after the second finish, fakes 1 and 2 run and the answer is false. The pausing recognizer's
// valid result does not count, and no earlier one was valid.
TEST(Recognizer, ChainStep) {
    struct Case {
        const char* name;
        std::vector<Outcome> outcomes;
        bool stopOnFirstValid;
        int pauseAfterFinished; // 0: never
        // What recognize on the head returns.
        bool answer;
        std::vector<std::string> ran;
        // Entries in context.results_ after the run; a null result still takes an entry.
        size_t results;
    };
    const std::vector<Case> cases = {
        {"first valid ends the chain", {Outcome::Miss, Outcome::Valid, Outcome::Valid}, true, 0, true,
         {"recognize 1", "recognize 2"}, 2},
        {"nothing valid runs all", {Outcome::Miss, Outcome::Invalid, Outcome::Miss}, true, 0, false,
         {"recognize 1", "recognize 2", "recognize 3"}, 3},
        {"several results: all run after a valid one", {Outcome::Valid, Outcome::Miss, Outcome::Miss}, false, 0,
         true, {"recognize 1", "recognize 2", "recognize 3"}, 3},
        {"several results: last valid counts", {Outcome::Miss, Outcome::Miss, Outcome::Valid}, false, 0, true,
         {"recognize 1", "recognize 2", "recognize 3"}, 3},
        {"null results are appended", {Outcome::Null, Outcome::Null}, true, 0, false,
         {"recognize 1", "recognize 2"}, 2},
        {"pause mid-chain keeps earlier valid", {Outcome::Valid, Outcome::Valid, Outcome::Valid}, false, 2, true,
         {"recognize 1", "recognize 2"}, 2},
        {"pause answers false for the pausing one", {Outcome::Miss, Outcome::Valid, Outcome::Valid}, false, 2,
         false, {"recognize 1", "recognize 2"}, 2},
        {"valid before pause with stop on first", {Outcome::Valid, Outcome::Valid}, true, 1, true,
         {"recognize 1"}, 1},
        {"pause after the first", {Outcome::Miss, Outcome::Valid}, true, 1, false, {"recognize 1"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chain chain(c.outcomes);
        RecordingRecognitionCallback callback;
        // The recording callback asks for a pause once onRecognitionFinished has been called this
        // many times.
        if (c.pauseAfterFinished > 0) callback.pauseAfter("onRecognitionFinished", c.pauseAfterFinished);
        RecognitionContext context;
        context.callback_ = &callback;
        context.stopOnFirstValid_ = c.stopOnFirstValid;

        EXPECT_EQ(chain.head->recognize(context), c.answer);
        EXPECT_EQ(chain.journal, c.ran);
        EXPECT_EQ(context.results_.size(), c.results);
    }
}

// With stopOnFirstValid_ off, all three run. Each result slot is the same pointer as its
// recognizer's result(), and a Null outcome leaves a null slot.
TEST(Recognizer, ResultsAreAppendedInChainOrder) {
    Chain chain({Outcome::Invalid, Outcome::Null, Outcome::Valid});
    RecognitionContext context;
    context.stopOnFirstValid_ = false;
    ASSERT_TRUE(chain.head->recognize(context));
    ASSERT_EQ(context.results_.size(), 3u);
    EXPECT_EQ(context.results_[0], chain.head->result());
    EXPECT_EQ(context.results_[1], nullptr);
    EXPECT_EQ(context.results_[2], chain.head->next()->next()->result());
    EXPECT_TRUE(context.results_[2]->valid_);
}

// A context with no callback has nothing that could pause, so the whole chain runs.
TEST(Recognizer, NullCallbackNeverPauses) {
    Chain chain({Outcome::Miss, Outcome::Miss});
    RecognitionContext context;
    EXPECT_FALSE(chain.head->recognize(context));
    EXPECT_EQ(chain.journal, (std::vector<std::string>{"recognize 1", "recognize 2"}));
}

// Destruction runs from the head down. Afterwards the copy taken here holds the last result's only
// reference.
TEST(Recognizer, ReleasingTheHeadReleasesTheChain) {
    Chain chain({Outcome::Miss, Outcome::Miss, Outcome::Miss});
    RecognitionDataPtr lastResult = chain.head->next()->next()->result();
    chain.head.reset();
    EXPECT_EQ(chain.journal, (std::vector<std::string>{"destroy 1", "destroy 2", "destroy 3"}));
    EXPECT_EQ(lastResult->refCount(), 1);
}

// update logs one message and returns a new recognizer built from the settings rather than the old
// one. It returns null when the settings create nothing.
TEST(Recognizer, UpdateMakesANewRecognizerFromTheSettings) {
    std::vector<std::string> journal;
    auto settings = FakeRecognizerSettings::make(RECOGNIZER_PDF417, DATA_TYPE_PDF417, &journal);
    RecognizerCreationContext creation;
    RecognizerPtr old = settings->createRecognizer(creation);
    test::LogCapture log;
    RecognizerPtr made = old->update(settings, creation);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, old);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].tag, "Recognizer.cpp:21");
    EXPECT_EQ(log.entries()[0].message, "Creating new recognizer instead of updating existing!");

    settings->createNothing = true;
    EXPECT_EQ(old->update(settings, creation), nullptr);
}

// A callback may take the chain apart while it runs (a rebuild from inside a
// callback): the recognizer that is running must stay alive until it is done.
TEST(Recognizer, ChainSurvivesBeingCutFromACallback) {
    // The second call arrives after the second recognizer finishes. Cutting there drops the
    // chain's hold on recognizers 2 and 3.
    struct CuttingCallback : RecognitionCallback {
        void onRecognitionFinished(const RecognitionData&) override {
            if (++calls == 2) head->setNext(nullptr); // while the second recognizer runs
        }
        Recognizer* head = nullptr;
        int calls = 0;
    };
    Chain chain({Outcome::Miss, Outcome::Miss, Outcome::Valid});
    CuttingCallback callback;
    callback.head = chain.head.get();
    RecognitionContext context;
    context.callback_ = &callback;
    EXPECT_TRUE(chain.head->recognize(context));
    // Recognizer 3 still runs after the cut, and 2 and 3 are destroyed only once the run ends.
    EXPECT_EQ(chain.journal, (std::vector<std::string>{"recognize 1", "recognize 2", "recognize 3", "destroy 2",
                                                        "destroy 3"}));
    EXPECT_EQ(context.results_.size(), 3u);
    EXPECT_EQ(chain.head->next(), nullptr);
}

} // namespace
} // namespace scandor
