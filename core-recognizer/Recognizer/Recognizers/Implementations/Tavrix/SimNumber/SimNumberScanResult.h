#pragma once

#include "core-recognizer/Recognizer/Recognizers/Data/RecognitionData.h"

namespace scandor {

// The SIM number recognizer's result: "simNumber" holds the accepted number.
class SimNumberScanResult : public RecognitionData {
public:
    SimNumberScanResult() : RecognitionData(DATA_TYPE_SIM_NUMBER, "SimNumber") {}
};

} // namespace scandor
