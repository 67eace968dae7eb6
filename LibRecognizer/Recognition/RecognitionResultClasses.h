#pragma once

#include <cstdint>

namespace scandor {

// The Java class (JNI name) that shows a result of the given type id. Ids
// without a class of their own, and ids outside 0 to 69, get the base class.
const char* recognitionResultClassName(int32_t type);

} // namespace scandor
