#pragma once

#include <cstdint>

namespace scandor {

// The code when it is 0 to 3; otherwise logged and 0 (portrait).
int32_t checkOrientation(int32_t code);

} // namespace scandor
