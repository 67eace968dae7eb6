#pragma once

#include "core-recognizer/Recognizer/Recognizers/Settings/RecognizerSettings.h"

namespace scandor {

// Settings of the US driver's licence recognizer.
class USDLRecognizerSettings : public RecognizerSettings {
public:
    USDLRecognizerSettings() : RecognizerSettings(RECOGNIZER_USDL) {}

    Ref<Recognizer> createRecognizer(RecognizerCreationContext& creation) override;

    // Also read Code 39 and Code 128 barcodes.
    bool scan1DBarcodes_ = false;
    bool nullQuietZoneAllowed_ = true;
    bool uncertainScanning_ = true;
    // Switches of the recognizer's two 1D readers, taken when it is made.
    bool autoScaleDetection_ = true;
    bool tryHarder_ = false;
};

} // namespace scandor
