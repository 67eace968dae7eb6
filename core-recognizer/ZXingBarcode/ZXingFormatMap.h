#pragma once

#include <cstdint>

#include <ZXing/BarcodeFormat.h>

#include "core-recognizer/ZXingBarcode/BarcodeType.h"

namespace scandor {

// The ten symbologies read through the barcode library, in both directions.
// Every other format maps to NONE and back to BarcodeFormat::None.
int32_t barcodeTypeOf(ZXing::BarcodeFormat format);
ZXing::BarcodeFormat zxingFormatOf(int32_t type);

// One-dimensional types (read by the library's linear reader group).
bool isLinearType(int32_t type);

} // namespace scandor
