/*
 * Keeps a barcode's decoded elements in the order they were appended; getAllData joins their bytes
 * into one new array, and the destructor empties the list the same way clearElements does.
 */
#include "core-recognizer/ZXingBarcode/BarcodeData.h"

namespace scandor {

BarcodeData::~BarcodeData() {
    clearElements();
}

void BarcodeData::appendElement(int32_t type, ByteArrayPtr bytes) {
    elements_.push_back(new BarcodeElement(type, std::move(bytes)));
}

ByteArrayPtr BarcodeData::getAllData() const {
    ByteArrayPtr all(new ByteArray());
    for (const BarcodeElementPtr& element : elements_) {
        const std::vector<uint8_t>& bytes = element->bytes()->bytes;
        all->bytes.insert(all->bytes.end(), bytes.begin(), bytes.end());
    }
    return all;
}

void BarcodeData::clearElements() {
    while (!elements_.empty()) elements_.pop_back();
}

} // namespace scandor
