#pragma once

#include <cstdint>

#include "core-recognizer/ZXingBarcode/ByteArray.h"
#include "core-utils/CoreUtils/RefCounted.h"

namespace scandor {

enum BarcodeElementType : int32_t {
    TEXT_ELEMENT = 0, // bytes decoded in a text-like mode
    BYTE_ELEMENT = 1, // bytes decoded in a byte mode
};

// One run of decoded bytes and the kind of mode it came from. Always holds
// a ByteArray, possibly empty.
class BarcodeElement : public RefCounted<BarcodeElement> {
public:
    BarcodeElement(int32_t type, ByteArrayPtr bytes);

    int32_t type() const { return type_; }
    const ByteArrayPtr& bytes() const { return bytes_; }

private:
    int32_t type_;
    ByteArrayPtr bytes_;
};

using BarcodeElementPtr = Ref<BarcodeElement>;

} // namespace scandor
