#pragma once

#include <cstdint>

namespace scandor {

// How the application shows the camera picture: mirrored in x, in y or both.
enum MirrorType : int32_t {
    MIRROR_NONE = 0,
    MIRROR_X = 1,
    MIRROR_Y = 2,
    MIRROR_BOTH = 3,
};

} // namespace scandor
