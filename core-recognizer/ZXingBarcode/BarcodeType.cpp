/*
 * Maps a BarcodeType to its display name through a table indexed by the enum value, so the table's
 * order must follow the enum's numbers.
 */
#include "core-recognizer/ZXingBarcode/BarcodeType.h"

namespace scandor {

const char* barcodeTypeName(int32_t type) {
    static const char* const names[] = {"",        "QR code", "Data Matrix", "UPC E", "UPC A", "EAN 8",
                                        "EAN 13", "Code 128", "Code 39",     "ITF",   "Aztec"};
    return type >= 0 && type <= AZTEC ? names[type] : "Unknown";
}

} // namespace scandor
