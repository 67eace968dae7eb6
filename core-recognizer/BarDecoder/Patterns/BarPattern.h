#pragma once
// The fixed start and stop patterns of the symbologies the engine reads.

#include <vector>

namespace scandor {

struct BarPattern {
    BarPattern(std::vector<int> widths, bool reversed);

    std::vector<int> widths; // element widths in modules, in the order met along the line
    int modules;             // sum of the widths
    int count;               // number of elements
    bool reversed;           // the mirror image, as met when the symbol is read from its far end
};

extern const BarPattern PDF417_START;
extern const BarPattern PDF417_START_REV;
extern const BarPattern PDF417_STOP;
extern const BarPattern PDF417_STOP_REV;
extern const BarPattern CODE128_START_A;
extern const BarPattern CODE128_START_A_REV;
extern const BarPattern CODE128_START_B;
extern const BarPattern CODE128_START_B_REV;
extern const BarPattern CODE128_START_C;
extern const BarPattern CODE128_START_C_REV;
extern const BarPattern CODE128_STOP;
extern const BarPattern CODE128_STOP_REV;
// Code 39's start/stop character, narrow 1 and wide 2 modules.
extern const BarPattern CODE39_ASTERISK;
extern const BarPattern CODE39_ASTERISK_REV;

} // namespace scandor
