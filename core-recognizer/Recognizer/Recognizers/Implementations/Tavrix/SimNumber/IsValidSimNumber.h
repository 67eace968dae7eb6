#pragma once

#include <string>

namespace scandor {

// Whether a barcode text is a SIM card number: 12 or 14 bytes of anything,
// or 19 or 20 bytes whose last one is the Luhn check digit of the digits
// before it (other characters are skipped).
bool isValidSimNumber(const std::string& text);

} // namespace scandor
