#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/DigitsToInt.h"

#include <cstdint>

namespace scandor {

int digitsToInt(const char* text, int length) {
    if (text == nullptr) return 0;
    // Unsigned so that an over-long field from a barcode wraps instead of being UB.
    uint32_t value = 0;
    for (int i = 0; i < length && text[i] != '\0'; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') value = value * 10u + static_cast<uint32_t>(c - '0');
    }
    return static_cast<int32_t>(value);
}

} // namespace scandor
