#pragma once

namespace scandor {

// A part of an image, relative to its size (0 to 1 on both axes).
struct ScanRegion {
    float x = 0;
    float y = 0;
    float width = 1;
    float height = 1;
};

} // namespace scandor
