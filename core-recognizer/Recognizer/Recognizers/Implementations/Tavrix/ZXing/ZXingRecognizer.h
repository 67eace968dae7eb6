#pragma once
// Reads QR Code, Data Matrix, Aztec, EAN, UPC, ITF, Code 39 and Code 128
// through the bridge to zxing-cpp, restricted to the formats its settings
// switched on when it was made (none switched on reads nothing).
//
// The result is never cleared by a frame: a frame without a read leaves the
// last read in place (and valid) until the recognizers are reset.

#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/ZXing/ZXingScanResult.h"
#include "core-recognizer/Recognizer/Recognizers/Recognizer.h"
#include "core-recognizer/Recognizer/Recognizers/Settings/ZXingRecognizerSettings.h"
#include "core-recognizer/ZXingBarcode/ZXingHints.h"

namespace scandor {

class ZXingRecognizer : public Recognizer {
public:
    // Takes the format switches and the try-harder switch now; later changes
    // of them reach only a recognizer made anew.
    explicit ZXingRecognizer(Ref<ZXingRecognizerSettings> settings);
    ~ZXingRecognizer() override;

    // Reads the frame's grey image (and, when nothing was read and inverse
    // scanning is on, its inverted grey image, whose read then counts alone).
    bool recognize(RecognitionContext& context) override;

    const ZXingHints& hints() const { return hints_; }

private:
    Ref<ZXingScanResult> scanResult_;
    ZXingHints hints_;
    Ref<ZXingRecognizerSettings> settings_;
};

} // namespace scandor
