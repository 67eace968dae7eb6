#pragma once

#include "core-recognizer/Recognizer/Recognizers/Data/RecognitionData.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/CompositeAamvaParser.h"

namespace scandor {

class AamvaSubfile;
class BarcodeResult;

// The result of the driver's licence recognizer (type 65): every licence
// value read from a barcode, in any of the three licence encodings, as a
// string under its licence key, plus the derived fields. Values accumulate
// over successful parses until reset.
class USDLScanResult : public RecognitionData {
public:
    USDLScanResult();
    ~USDLScanResult() override = default;

    // Clears the values as the base does and forgets that a parse succeeded.
    void reset(bool hard) override;

    // Reads the barcode as a standard, compact or magnetic-stripe licence
    // and stores what it holds. A barcode without text or that no parser
    // accepts changes nothing.
    void parseBarcode(const BarcodeResult& barcode);

    // Whether a parse has succeeded since construction or the last reset.
    bool parsedOk() const { return parsedOk_; }

private:
    CompositeAamvaParser parser_;
    bool parsedOk_ = false;
};

// Stores the subfile's elements in result: under their licence key, else
// under their own id (a text the result then keeps). A later element replaces
// an earlier one with the same key; an element without key or id is dropped.
void copyAamvaElementsToResult(const AamvaSubfile& subfile, RecognitionData& result);

} // namespace scandor
