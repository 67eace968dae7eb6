/*
 * Gives each recognizer type number a fixed title with static storage; numbers without a case,
 * such as 1 or 17, get one shared placeholder, so nothing null is returned.
 */
#include "core-recognizer/Recognizer/Recognizers/RecognizerType.h"

namespace scandor {

const char* recognizerTitle(int32_t type) {
    switch (type) {
    case RECOGNIZER_LIBRARY_INFO: return "Library information recognizer";
    case RECOGNIZER_USDL: return "US Drivers's Licence recognizer";
    case RECOGNIZER_PDF417: return "PDF417 recognizer";
    case RECOGNIZER_BAR_DECODER: return "Custom 1D barcode recognizer";
    case RECOGNIZER_ZXING: return "ZXing recognizer";
    case RECOGNIZER_SIM_NUMBER: return "Sim number recognizer";
    default: return "Unknown recognizer";
    }
}

} // namespace scandor
