/*
 * Builds the fake recognizers' settings and makes one FakeRecognizer per createRecognizer call,
 * each holding a reference to these settings so it reads the script and journal set here.
 */
#include "support/FakeRecognizerSettings.h"

#include "support/FakeRecognizer.h"

namespace scandor::test {

FakeRecognizerSettings::FakeRecognizerSettings(int32_t type, RecognitionDataType dataType,
                                               std::vector<std::string>* journal)
    : RecognizerSettings(static_cast<RecognizerType>(type)), dataType(dataType), journal(journal) {}

Ref<FakeRecognizerSettings> FakeRecognizerSettings::make(int32_t type, RecognitionDataType dataType,
                                                         std::vector<std::string>* journal) {
    // Passing false adopts the new object, so the returned reference holds its only count.
    return Ref<FakeRecognizerSettings>(new FakeRecognizerSettings(type, dataType, journal), false);
}

Ref<Recognizer> FakeRecognizerSettings::createRecognizer(RecognizerCreationContext& creation) {
    // Recorded before the createNothing check, so a call that returns null still leaves its
    // context here.
    lastCreation = creation;
    if (createNothing) return nullptr;
    return new FakeRecognizer(this);
}

} // namespace scandor::test
