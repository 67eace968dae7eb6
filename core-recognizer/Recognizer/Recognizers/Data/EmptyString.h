#pragma once

#include <string>

namespace scandor {

// The empty text handed out by reference where there is no text; lives for
// the whole process.
extern const std::string EMPTY_STRING;

} // namespace scandor
