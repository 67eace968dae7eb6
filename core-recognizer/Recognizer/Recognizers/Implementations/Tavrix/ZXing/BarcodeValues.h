#pragma once

#include <string>

#include "core-recognizer/Recognizer/Recognizers/Data/RecognitionData.h"
#include "core-recognizer/ZXingBarcode/BarcodeResult.h"

namespace scandor {

// Writes a one-symbol read into a result and makes it valid:
// "PaymentDataType" (the symbology's name), "BarcodeData", "RawBarcodeData"
// (when the read has elements) and "uncertain"; for "Code 39" also the full
// ASCII text as "BarcodeExtendedData" and "RawBarcodeExtendedData" when it
// converts. Keys this read does not write keep their older values.
void writeBarcodeValues(RecognitionData& data, const std::string& typeName, const BarcodeResult& barcode);

// The symbology names written as "PaymentDataType"; "Unknown" for NONE and
// anything outside the table.
const char* zxingTypeName(int32_t type);

} // namespace scandor
