/*
 * Maps a ShowImageType to its enumerator name by using the integer value as an index into a name
 * table.
 */
#include "core-utils/MVToolset/ShowImageType.h"

#include "core-utils/CoreUtils/Log.h"

namespace scandor {

const char* showImageTypeName(ShowImageType type) {
    static const char* const kNames[] = {
        "ORIGINAL",        "SUCCESSFUL_SCAN", "DEWARPED", "DEBUG_DETECTION", "DEBUG_OCR_INPUT",
        "DEBUG_DEWARPED", "DEBUG_MARKED_DEWARPED",
    };
    const int value = static_cast<int>(type);
    // The table has seven entries, for 0 to 6, so any other value cast into the enum is rejected
    // before indexing.
    if (value < 0 || value > 6) {
        logMessage(LOG_ERROR, 0, "ShowImageType.cpp", 18, "Image type %d not recognised!", value);
        return nullptr;
    }
    return kNames[value];
}

} // namespace scandor
