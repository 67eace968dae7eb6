#pragma once

#include "core-recognizer/Recognizer/Recognizers/Data/RecognitionData.h"

namespace scandor {

// The ZXing recognizer's result. Its name is empty: "PaymentDataType" names
// the symbology once something was read.
class ZXingScanResult : public RecognitionData {
public:
    ZXingScanResult() : RecognitionData(DATA_TYPE_ZXING, "") {}
};

} // namespace scandor
