#pragma once
// Settings of a scripted stand-in recognizer (FakeRecognizer) for tests of the
// recognizer chain and of MasterRecognizer, and of anything that needs a
// chain of a given shape without reading real frames.
//
//   std::vector<std::string> journal;
//   auto pdf = FakeRecognizerSettings::make(RECOGNIZER_PDF417, DATA_TYPE_PDF417, &journal);
//   pdf->outcomes = {Outcome::Miss, Outcome::Valid};   // frame 1 reads nothing, then valid
//   std::vector<RecognizerSettingsPtr> list{pdf};
//   MasterRecognizer master(nullptr, DeviceInfo(), list, false, status);
//
// The journal records, in order, "create T", "recognize T", "reset hard T" or
// "reset soft T", and "destroy T" (T the settings type) for every fake made
// from these settings; it must outlive them.

#include <cstdint>
#include <string>
#include <vector>

#include "core-recognizer/Recognizer/Recognizers/Data/RecognitionDataType.h"
#include "core-recognizer/Recognizer/Recognizers/Settings/RecognizerSettings.h"

namespace scandor::test {

class FakeRecognizerSettings : public RecognizerSettings {
public:
    // What a fake does with its result on one frame.
    enum class Outcome {
        Miss,    // reads nothing: the result keeps what it had (as real recognizers do)
        Valid,   // writes `values` values; valid, not empty
        Invalid, // writes `values` values; not valid, not empty
        Null,    // hands a null result to the chain step
    };

    // Adopted settings (count 1) of any type number.
    static Ref<FakeRecognizerSettings> make(int32_t type, RecognitionDataType dataType = DATA_TYPE_PDF417,
                                            std::vector<std::string>* journal = nullptr);

    Ref<Recognizer> createRecognizer(RecognizerCreationContext& creation) override;

    // Type id of the fakes' results.
    RecognitionDataType dataType;
    // Outcome of each fake's frames, from its first frame on; the last entry
    // repeats. Empty: Miss on every frame.
    std::vector<Outcome> outcomes;
    // Values written besides "PaymentDataType" on Valid and Invalid frames.
    int values = 1;
    // Report a detection (found on Valid and Invalid frames) before finishing.
    bool reportsDetection = false;
    // createRecognizer gives null.
    bool createNothing = false;
    std::vector<std::string>* journal;
    // The creation context of the last createRecognizer.
    RecognizerCreationContext lastCreation;

private:
    FakeRecognizerSettings(int32_t type, RecognitionDataType dataType, std::vector<std::string>* journal);
};

} // namespace scandor::test
