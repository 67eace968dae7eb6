#pragma once

#include "core-recognizer/Recognizer/Recognizers/Data/RecognitionData.h"

namespace scandor {

// The PDF417 recognizer's result: the symbol's text, elements, uncertain flag
// and corners.
class Pdf417ScanResult : public RecognitionData {
public:
    Pdf417ScanResult() : RecognitionData(DATA_TYPE_PDF417, "PDF417") {}
};

} // namespace scandor
