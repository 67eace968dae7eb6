#pragma once

#include "core-recognizer/Recognizer/Recognizers/Data/RecognitionData.h"

namespace scandor {

// The library-information result: "LibInfo" holds the build version once
// the trigger symbol was seen.
class LibraryInfoResult : public RecognitionData {
public:
    LibraryInfoResult() : RecognitionData(DATA_TYPE_LIBRARY_INFO, "LibInfo") {}
};

} // namespace scandor
