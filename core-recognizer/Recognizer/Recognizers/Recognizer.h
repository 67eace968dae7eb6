#pragma once
// A node of the recognizer chain. Each recognizer reads the context's frame,
// fills its own result and ends its recognize with finishAndContinue, which
// appends the result and decides whether the next recognizer runs.

#include "core-recognizer/Recognizer/Recognizers/Data/RecognitionData.h"
#include "core-recognizer/Recognizer/Recognizers/RecognizerCreationContext.h"
#include "core-utils/CoreUtils/RefCounted.h"

namespace scandor {

class RecognitionContext;
class RecognizerSettings;

class Recognizer : public RefCounted<Recognizer> {
public:
    Recognizer(const Recognizer&) = delete;
    Recognizer& operator=(const Recognizer&) = delete;
    // Releases the next recognizer, then the result: a chain goes from its head.
    virtual ~Recognizer();

    // Works on the context's frame; returns finishAndContinue's answer.
    virtual bool recognize(RecognitionContext& context) = 0;
    // The recognizer that replaces this one for the settings: a new one made
    // by the settings (logged as a warning); nothing is taken over.
    virtual Ref<Recognizer> update(const Ref<RecognizerSettings>& settings, RecognizerCreationContext& creation);
    // Forgets what earlier frames taught; the base has nothing to forget.
    virtual void reset(bool hard);

    const RecognitionDataPtr& result() const { return result_; }
    const Ref<Recognizer>& next() const { return next_; }
    void setNext(Ref<Recognizer> next) { next_ = std::move(next); }

protected:
    explicit Recognizer(RecognitionDataPtr result);

    // The chain step: appends result (null too) to the context's results.
    // Stops with true after a valid result when only the first is wanted,
    // with false when the callback is paused; otherwise runs the next
    // recognizer and answers whether this or a later one was valid.
    bool finishAndContinue(RecognitionContext& context, const RecognitionDataPtr& result);

private:
    RecognitionDataPtr result_;
    Ref<Recognizer> next_;
};

using RecognizerPtr = Ref<Recognizer>;

} // namespace scandor
