#pragma once

#include <climits>
#include <string_view>

namespace scandor {

// Decimal value of the digits '0'..'9' among the first `length` characters of
// `text`; any other character is skipped and a NUL ends the scan early. No
// digit (or a null text) gives 0. Callers pass short fields; a long run of
// digits wraps modulo 2^32 rather than overflowing.
int digitsToInt(const char* text, int length);

// The same over a whole view.
inline int digitsToInt(std::string_view text) {
    return digitsToInt(text.data(), text.size() > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(text.size()));
}

} // namespace scandor
