#pragma once

#include <cstdint>

namespace scandor {

// Symbologies of a result; the numbers are also the bridge's format bits.
enum BarcodeType : int32_t {
    NONE = 0,
    QR_CODE = 1,
    DATA_MATRIX = 2,
    UPC_E = 3,
    UPC_A = 4,
    EAN_8 = 5,
    EAN_13 = 6,
    CODE_128 = 7,
    CODE_39 = 8,
    ITF = 9,
    AZTEC = 10,
};

// Display name used by the recognizers; "Unknown" outside the table, "" for NONE.
const char* barcodeTypeName(int32_t type);

} // namespace scandor
