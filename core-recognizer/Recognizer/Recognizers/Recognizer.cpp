/*
 * The base recognizer, which holds its result and the next recognizer of a chain.
 * finishAndContinue records the result in the context and decides whether the next recognizer
 * runs.
 */
#include "core-recognizer/Recognizer/Recognizers/Recognizer.h"

#include <utility>

#include "core-recognizer/Recognizer/RecognitionContext.h"
#include "core-recognizer/Recognizer/Recognizers/Settings/RecognizerSettings.h"
#include "core-utils/CoreUtils/Log.h"

namespace scandor {

Recognizer::Recognizer(RecognitionDataPtr result) : result_(std::move(result)) {}

Recognizer::~Recognizer() {
    // The next recognizer is released before the result.
    next_.reset();
    result_.reset();
}

Ref<Recognizer> Recognizer::update(const Ref<RecognizerSettings>& settings, RecognizerCreationContext& creation) {
    logMessage(LOG_WARNING, 0, "Recognizer.cpp", 21, "Creating new recognizer instead of updating existing!");
    // The current recognizer is never updated: a new one is made from the settings, and null
    // settings give a null Ref.
    return settings ? settings->createRecognizer(creation) : Ref<Recognizer>();
}

void Recognizer::reset(bool) {}

bool Recognizer::finishAndContinue(RecognitionContext& context, const RecognitionDataPtr& result) {
    context.results_.push_back(result);
    const bool valid = result && result->valid_;
    // Stops at the first valid result, before the next recognizer runs.
    if (valid && context.stopOnFirstValid_) return true;
    // A paused callback ends the chain and returns false, even after a valid result.
    if (callbackOrDefault(context.callback_).paused_) return false;
    // Held here so that a chain rebuilt from inside a callback stays alive
    // until this frame has left it.
    const Ref<Recognizer> next = next_;
    // The next recognizer always runs before valid is tested, and the return is true if this
    // result or any later one was valid.
    if (next) return next->recognize(context) || valid;
    return valid;
}

} // namespace scandor
