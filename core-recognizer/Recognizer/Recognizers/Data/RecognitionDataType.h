#pragma once

#include <cstdint>

namespace scandor {

// The result type id of a RecognitionData; Java picks its result class by it.
// Ids 0 to 69 exist; these are the ones this library produces.
enum RecognitionDataType : int32_t {
    DATA_TYPE_BAR_DECODER = 6,
    DATA_TYPE_PDF417 = 40,
    DATA_TYPE_USDL = 65,
    DATA_TYPE_ZXING = 66,
    DATA_TYPE_SIM_NUMBER = 68,
    DATA_TYPE_LIBRARY_INFO = 69,
    // Number of ids (0 to 69).
    DATA_TYPE_COUNT = 70,
};

} // namespace scandor
