#pragma once

#include <string>

#include "core-recognizer/ZXingBarcode/BarcodeResult.h"

namespace scandor::test {

// The bytes of every element of a result, in order; empty without data.
inline std::string allBytes(const BarcodeResult& result) {
    if (!result.data) return std::string();
    const ByteArrayPtr bytes = result.data->getAllData();
    return std::string(bytes->bytes.begin(), bytes->bytes.end());
}

} // namespace scandor::test
