/*
 * Scripted recognizer for tests. Each recognize call takes the next outcome from its settings, may
 * report a detection, fills the result or leaves it alone, tells the callback, and passes the
 * result or null on through finishAndContinue. Construction, recognize, reset and destruction are
 * each logged to the settings' journal.
 */
#include "support/FakeRecognizer.h"

#include "core-recognizer/Recognizer/RecognitionContext.h"
#include "core-recognizer/Recognizer/Recognizers/Data/ResultKeys.h"
#include "core-recognizer/Recognizer/Recognizers/Detection/PointsDetectorResult.h"

namespace scandor::test {

namespace {

RecognitionDataPtr makeResult(RecognitionDataType type) {
    return new RecognitionData(type, "Fake");
}

} // namespace

FakeRecognizer::FakeRecognizer(Ref<FakeRecognizerSettings> settings)
    : Recognizer(makeResult(settings->dataType)), settings_(std::move(settings)) {
    note("create");
}

FakeRecognizer::~FakeRecognizer() {
    note("destroy");
}

void FakeRecognizer::note(const std::string& what) const {
    // Entries end with the settings' type number, as in "recognize 5"; without a journal nothing
    // is logged.
    if (settings_->journal != nullptr) settings_->journal->push_back(what + " " + std::to_string(type()));
}

bool FakeRecognizer::recognize(RecognitionContext& context) {
    note("recognize");
    using Outcome = FakeRecognizerSettings::Outcome;
    const std::vector<Outcome>& script = settings_->outcomes;
    Outcome outcome = Outcome::Miss;
    // Frames past the end of the script reuse its last entry: the script {Miss, Valid} gives Miss,
    // Valid, Valid and so on.
    if (!script.empty()) outcome = script[std::min<size_t>(frames_, script.size() - 1)];
    ++frames_;

    RecognitionCallback& callback = callbackOrDefault(context.callback_);
    const bool read = outcome == Outcome::Valid || outcome == Outcome::Invalid;
    if (settings_->reportsDetection) {
        callback.onDetectionStarted();
        // Counted objects handed out live on the heap: a callback may keep one.
        const DetectorResultPtr detection(new PointsDetectorResult(
            read ? DETECTION_CODE_FOUND : DETECTION_CODE_NOT_FOUND,
            read ? DETECTION_STATUS_FOUND : DETECTION_STATUS_NOT_FOUND, 10, 10, {}));
        callback.onDetectionFinished(*detection);
    }
    // Miss and Null leave the result as earlier frames left it.
    if (read) {
        RecognitionData& data = *result();
        // Distinct owned keys, so that the count of values is exact.
        for (int i = 0; i < settings_->values; ++i) data.valueForOwnedKey("value" + std::to_string(i)).setInt(i);
        data.valid_ = outcome == Outcome::Valid;
        data.empty_ = false;
    }
    // Only Null skips onRecognitionFinished and hands null along. Every other outcome reports the
    // result, Miss included.
    if (outcome == Outcome::Null) return finishAndContinue(context, nullptr);
    callback.onRecognitionFinished(*result());
    return finishAndContinue(context, result());
}

void FakeRecognizer::reset(bool hard) {
    note(hard ? "reset hard" : "reset soft");
    // Hard and soft resets both restart the script at its first entry; this method does not clear
    // the result.
    frames_ = 0;
}

} // namespace scandor::test
