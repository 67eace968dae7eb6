#pragma once

#include <cstdint>

namespace scandor {

// What a call of the Java listener's onMetadataAvailable carries. 2 is not used.
enum MetadataType : int32_t {
    METADATA_IMAGE = 0,              // a Java Image
    METADATA_TIMING_TEXT = 1,        // a Java String
    METADATA_DETECTION_RESULT = 3,   // a Java detection result
    METADATA_RECOGNITION_RESULT = 4, // a Java recognition result
};

} // namespace scandor
