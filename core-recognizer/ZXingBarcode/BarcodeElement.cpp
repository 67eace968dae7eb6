/*
 * Builds an element whose byte array is never null: a null argument becomes an empty array.
 */
#include "core-recognizer/ZXingBarcode/BarcodeElement.h"

namespace scandor {

BarcodeElement::BarcodeElement(int32_t type, ByteArrayPtr bytes)
    : type_(type), bytes_(bytes ? std::move(bytes) : ByteArrayPtr(new ByteArray())) {}

} // namespace scandor
