#pragma once

#include <cstdint>

namespace scandor {

// Identifies a recognizer class and fixes its place in the chain (ascending).
// The numbers are shared with Java.
enum RecognizerType : int32_t {
    RECOGNIZER_LIBRARY_INFO = 0,
    RECOGNIZER_USDL = 2,
    RECOGNIZER_PDF417 = 14,
    RECOGNIZER_BAR_DECODER = 15,
    RECOGNIZER_ZXING = 16,
    RECOGNIZER_SIM_NUMBER = 18,
};

// The fixed title of a type; never null: types this library does not build
// share one placeholder title.
const char* recognizerTitle(int32_t type);

} // namespace scandor
