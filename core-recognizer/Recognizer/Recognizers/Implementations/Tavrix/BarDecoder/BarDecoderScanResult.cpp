/*
 * Guards the write of a barcode read: an empty decoded text returns before writeBarcodeValues, so
 * a read reported as successful but with no text leaves the result as it was.
 */
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/BarDecoder/BarDecoderScanResult.h"

#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/ZXing/BarcodeValues.h"

namespace scandor {

void BarDecoderScanResult::setBarcode(const std::string& name, const BarcodeResult& barcode) {
    if (barcode.text.empty()) return;
    writeBarcodeValues(*this, name, barcode);
}

} // namespace scandor
