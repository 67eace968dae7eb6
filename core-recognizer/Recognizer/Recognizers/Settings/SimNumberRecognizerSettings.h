#pragma once

#include "core-recognizer/Recognizer/Recognizers/Settings/RecognizerSettings.h"

namespace scandor {

// Settings of the SIM number recognizer: the base switches only.
class SimNumberRecognizerSettings : public RecognizerSettings {
public:
    SimNumberRecognizerSettings() : RecognizerSettings(RECOGNIZER_SIM_NUMBER) {}

    Ref<Recognizer> createRecognizer(RecognizerCreationContext& creation) override;
};

} // namespace scandor
