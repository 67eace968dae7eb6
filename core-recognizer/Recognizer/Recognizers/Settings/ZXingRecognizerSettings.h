#pragma once

#include "core-recognizer/Recognizer/Recognizers/Settings/RecognizerSettings.h"

namespace scandor {

// Settings of the recognizer that reads through zxing-cpp.
class ZXingRecognizerSettings : public RecognizerSettings {
public:
    ZXingRecognizerSettings() : RecognizerSettings(RECOGNIZER_ZXING) {}

    Ref<Recognizer> createRecognizer(RecognizerCreationContext& creation) override;

    // When nothing was read, read the inverted grey image once more.
    bool inverseScanning_ = false;
    // The library's try-harder switch.
    bool slowThoroughScan_ = true;
    // The wanted formats. They and slowThoroughScan_ are taken when the
    // recognizer is made.
    bool scanAztecCode_ = false;
    bool scanCode128_ = false;
    bool scanCode39_ = false;
    bool scanDataMatrixCode_ = false;
    bool scanEAN13Code_ = false;
    bool scanEAN8Code_ = false;
    bool scanITFCode_ = false;
    bool scanQRCode_ = false;
    bool scanUPCACode_ = false;
    bool scanUPCECode_ = false;
};

} // namespace scandor
