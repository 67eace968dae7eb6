#pragma once

#include <string>
#include <string_view>

#include "core-recognizer/Recognizer/Recognizers/Data/ResultKey.h"
#include "core-utils/CoreUtils/Date.h"

namespace scandor {

class AamvaParseResult;
class BarcodeResult;

// Base of the licence data parsers: the issuer number to jurisdiction table
// and the normalisation of dates and sex codes. A parser object is used by one
// thread at a time (normalisation reuses a scratch date).
class AamvaParser {
public:
    AamvaParser();
    virtual ~AamvaParser() = default;
    AamvaParser(const AamvaParser&) = delete;
    AamvaParser& operator=(const AamvaParser&) = delete;

    // True when the parser recognised and parsed the barcode; status is then
    // STATUS_SUCCESS, otherwise ERROR_STATUS_FAIL. Nothing is logged.
    virtual bool parse(const BarcodeResult& barcode, AamvaParseResult& result, int& status) = 0;

    // The value to store under key. Dates (date keys only) that read as
    // month-first stay as they are and year-first ones are rewritten
    // month-first, years 1900 to 2099; a one-letter sex becomes "1" (m, M) or
    // "2" (f, F). Everything else comes back unchanged.
    std::string normalizeValue(ResultKey key, std::string_view value);

    // Whether the digits of iin name a jurisdiction, and its name (empty when not).
    static bool isKnownIssuer(std::string_view iin);
    static std::string jurisdictionName(std::string_view iin);

protected:
    const std::string dateFormat_;
    const std::string alternativeDateFormat_;
    Date scratchDate_;
};

} // namespace scandor
