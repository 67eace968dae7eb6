/*
 * Both lookups scan the same ten-pair table linearly and return the first match, so the two
 * mappings are exact inverses for the listed pairs; anything else maps to NONE or to
 * BarcodeFormat::None.
 */
#include "core-recognizer/ZXingBarcode/ZXingFormatMap.h"

namespace scandor {

namespace {

struct FormatPair {
    ZXing::BarcodeFormat format;
    BarcodeType type;
};

constexpr FormatPair PAIRS[] = {
    {ZXing::BarcodeFormat::QRCode, QR_CODE},   {ZXing::BarcodeFormat::DataMatrix, DATA_MATRIX},
    {ZXing::BarcodeFormat::UPCE, UPC_E},       {ZXing::BarcodeFormat::UPCA, UPC_A},
    {ZXing::BarcodeFormat::EAN8, EAN_8},       {ZXing::BarcodeFormat::EAN13, EAN_13},
    {ZXing::BarcodeFormat::Code128, CODE_128}, {ZXing::BarcodeFormat::Code39, CODE_39},
    {ZXing::BarcodeFormat::ITF, ITF},          {ZXing::BarcodeFormat::Aztec, AZTEC},
};

} // namespace

int32_t barcodeTypeOf(ZXing::BarcodeFormat format) {
    for (const FormatPair& pair : PAIRS)
        if (pair.format == format) return pair.type;
    return NONE;
}

ZXing::BarcodeFormat zxingFormatOf(int32_t type) {
    for (const FormatPair& pair : PAIRS)
        if (pair.type == type) return pair.format;
    return ZXing::BarcodeFormat::None;
}

// Covers the seven one-dimensional entries of PAIRS, through its own switch rather than through
// the table.
bool isLinearType(int32_t type) {
    switch (type) {
    case UPC_E:
    case UPC_A:
    case EAN_8:
    case EAN_13:
    case CODE_128:
    case CODE_39:
    case ITF: return true;
    default: return false;
    }
}

} // namespace scandor
