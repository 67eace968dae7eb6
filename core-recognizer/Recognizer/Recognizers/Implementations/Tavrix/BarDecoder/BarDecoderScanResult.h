#pragma once

#include <string>

#include "core-recognizer/Recognizer/Recognizers/Data/RecognitionData.h"
#include "core-recognizer/ZXingBarcode/BarcodeResult.h"

namespace scandor {

// The custom 1D recognizer's result: the last Code 39 or Code 128 read.
class BarDecoderScanResult : public RecognitionData {
public:
    BarDecoderScanResult() : RecognitionData(DATA_TYPE_BAR_DECODER, "UNKNOWN BARCODE") {}

    // Writes a read of the named symbology ("Code 39" or "Code 128") and makes
    // the result valid; a read with an empty text changes nothing.
    virtual void setBarcode(const std::string& name, const BarcodeResult& barcode);
};

} // namespace scandor
