#pragma once
// Reads a SIM card number (an ICCID and the like) from a one-dimensional
// barcode: the library's own Code 128 reader, then its Code 39 reader, then
// zxing-cpp (Code 128, Code 39, ITF, trying harder). A text is accepted when
// isValidSimNumber says so.
//
// A frame without a text leaves the last number in place (and valid); a
// frame with a text that is no SIM number makes the result invalid and empty.

#include "core-recognizer/BarDecoder/OneDimensional/Code128Reader.h"
#include "core-recognizer/BarDecoder/OneDimensional/Code39Reader.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/SimNumber/IsValidSimNumber.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/SimNumber/SimNumberScanResult.h"
#include "core-recognizer/Recognizer/Recognizers/Recognizer.h"
#include "core-recognizer/Recognizer/Recognizers/Settings/SimNumberRecognizerSettings.h"
#include "core-recognizer/ZXingBarcode/ZXingHints.h"

namespace scandor {

class SimNumberRecognizer : public Recognizer {
public:
    explicit SimNumberRecognizer(Ref<SimNumberRecognizerSettings> settings);
    ~SimNumberRecognizer() override;

    bool recognize(RecognitionContext& context) override;

private:
    Ref<SimNumberScanResult> scanResult_;
    ZXingHints hints_;
    Code39Reader code39Reader_;
    Code128Reader code128Reader_;
    Ref<SimNumberRecognizerSettings> settings_;
};

} // namespace scandor
