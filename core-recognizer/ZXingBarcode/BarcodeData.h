#pragma once

#include <vector>

#include "core-recognizer/ZXingBarcode/BarcodeElement.h"
#include "core-utils/CoreUtils/RefCounted.h"

namespace scandor {

// The decoded bytes of one barcode as typed elements, in decoding order.
class BarcodeData : public RefCounted<BarcodeData> {
public:
    BarcodeData() = default;
    BarcodeData(const BarcodeData&) = delete;
    BarcodeData& operator=(const BarcodeData&) = delete;
    ~BarcodeData();

    void appendElement(int32_t type, ByteArrayPtr bytes);

    // All element bytes concatenated; a new array, never null.
    ByteArrayPtr getAllData() const;

    // Releases every element, last first.
    void clearElements();

    const std::vector<BarcodeElementPtr>& elements() const { return elements_; }
    size_t elementCount() const { return elements_.size(); }

private:
    std::vector<BarcodeElementPtr> elements_;
};

using BarcodeDataPtr = Ref<BarcodeData>;

} // namespace scandor
