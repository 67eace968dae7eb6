#pragma once

#include <cstdint>

namespace scandor {

// Kinds of images handed to the application; the numbers travel to Java.
enum class ShowImageType : int32_t {
    ORIGINAL = 0,
    SUCCESSFUL_SCAN = 1,
    DEWARPED = 2,
    DEBUG_DETECTION = 3,
    DEBUG_OCR_INPUT = 4,
    DEBUG_DEWARPED = 5,
    DEBUG_MARKED_DEWARPED = 6,
};

// "ORIGINAL" .. "DEBUG_MARKED_DEWARPED"; another value is logged and gives null.
const char* showImageTypeName(ShowImageType type);

} // namespace scandor
