/*
 * Deep-copies barcode elements: each non-null element's type and a new array of its bytes go into
 * a new BarcodeData, and null elements are skipped.
 */
#include "LibRecognizer/Recognition/BarcodeDetailedDataHolder.h"

namespace scandor {

BarcodeDataPtr copyBarcodeData(const BarcodeElements& elements) {
    BarcodeDataPtr copy(new BarcodeData());
    for (const BarcodeElementPtr& element : elements) {
        if (element) copy->appendElement(element->type(), ByteArrayPtr(new ByteArray(element->bytes()->bytes)));
    }
    return copy;
}

} // namespace scandor
