#pragma once

#include "core-recognizer/Recognizer/Recognizers/Settings/RecognizerSettings.h"

namespace scandor {

// Settings of the PDF417 recognizer.
class Pdf417RecognizerSettings : public RecognizerSettings {
public:
    Pdf417RecognizerSettings() : RecognizerSettings(RECOGNIZER_PDF417) {}

    Ref<Recognizer> createRecognizer(RecognizerCreationContext& creation) override;

    // After a read that found nothing, read the inverted grey image once more.
    bool inverseScanning_ = false;
    // Also accept symbols without a quiet zone; frames that are not focused
    // are then skipped.
    bool nullQuietZoneAllowed_ = false;
    // Let the decoder return symbols it is not sure of (marked "uncertain").
    bool uncertainScanning_ = true;
};

} // namespace scandor
