#pragma once

#include "core-recognizer/Recognizer/Recognizers/Settings/RecognizerSettings.h"

namespace scandor {

// Settings of the custom 1D (Code 39, Code 128) recognizer.
class BarDecoderRecognizerSettings : public RecognizerSettings {
public:
    BarDecoderRecognizerSettings() : RecognizerSettings(RECOGNIZER_BAR_DECODER) {}

    Ref<Recognizer> createRecognizer(RecognizerCreationContext& creation) override;

    // Also read the inverted grey image.
    bool inverseScanning_ = false;
    // Kept for Java; the recognizer always detects the scale itself.
    bool autoScaleDetection_ = false;
    // Try-harder switch of both readers, taken when the recognizer is made.
    bool tryHarder_ = false;
    bool scanCode39_ = true;
    bool scanCode128_ = true;
};

} // namespace scandor
