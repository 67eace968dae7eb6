/*
 * Writes one decoded barcode into a RecognitionData, with its type name, text, raw elements and
 * uncertainty flag, and for Code 39 also the full-ASCII conversion. It then marks the data valid
 * and not empty; zxingTypeName supplies the type name the recognizer passes in.
 */
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/ZXing/BarcodeValues.h"

#include "core-recognizer/Recognizer/Recognizers/Data/ResultKeys.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/ZXing/Code39FullAscii.h"
#include "core-recognizer/ZXingBarcode/BarcodeType.h"

namespace scandor {

void writeBarcodeValues(RecognitionData& data, const std::string& typeName, const BarcodeResult& barcode) {
    data.value(KEY_PAYMENT_DATA_TYPE).setString(typeName);
    data.value(KEY_BARCODE_DATA).setString(barcode.text);
    // Raw data is written only when the read carries element data.
    if (barcode.data) data.value(KEY_RAW_BARCODE_DATA).setBarcodeData(*barcode.data);
    data.value(KEY_UNCERTAIN).setBool(barcode.uncertain);
    // An exact comparison with the name, so only Code 39 reads get the extended values.
    if (typeName == "Code 39") {
        std::string extended = code39FullAscii(barcode.text);
        if (!extended.empty()) {
            BarcodeResult elements;
            elements.data = new BarcodeData();
            // The converted text becomes a single text element, so the raw extended data matches
            // the extended string.
            elements.addTextElement(extended);
            data.value(KEY_RAW_BARCODE_EXTENDED_DATA).setBarcodeData(*elements.data);
            data.value(KEY_BARCODE_EXTENDED_DATA).setString(std::move(extended));
        }
    }
    // Set directly here so that finishAndContinue counts this result as valid.
    data.valid_ = true;
    data.empty_ = false;
}

const char* zxingTypeName(int32_t type) {
    return type == NONE ? "Unknown" : barcodeTypeName(type);
}

} // namespace scandor
