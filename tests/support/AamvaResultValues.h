#pragma once

#include <map>
#include <string>

#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/AamvaParseResult.h"

namespace scandor::test {

// The values a licence scan result stores for a parse result: the five header
// keys, "Issuing jurisdiction" for each 'Z' subfile, then every element under
// its output key or, without one, its own id; a later element replaces an
// earlier one with the same key.
std::map<std::string, std::string> aamvaResultValues(const AamvaParseResult& result);

} // namespace scandor::test
