#pragma once
// A parse result's values flattened to key/value pairs, as a scan result would
// hold them, for the parser tests.

#include <map>
#include <string>
#include <string_view>

#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/AamvaParseResult.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/LicenceKeys.h"

namespace scandor::test {

// The values a licence scan result stores for a parse result: the five header
// keys, "Issuing jurisdiction" for each 'Z' subfile, then every element under
// its output key or, without one, its own id; a later element replaces an
// earlier one with the same key.
inline std::map<std::string, std::string> aamvaResultValues(const AamvaParseResult& result) {
    std::map<std::string, std::string> values;
    values[USDL_KEY_DOCUMENT_TYPE.str()] = result.documentType;
    values[USDL_KEY_ISSUER_IDENTIFICATION_NUMBER.str()] = result.issuerIdentificationNumber;
    values[USDL_KEY_ISSUING_JURISDICTION_NAME.str()] = result.jurisdictionName;
    values[USDL_KEY_STANDARD_VERSION_NUMBER.str()] = std::to_string(result.standardVersion);
    values[USDL_KEY_JURISDICTION_VERSION_NUMBER.str()] = std::to_string(result.jurisdictionVersion);
    for (const AamvaSubfile& subfile : result.subfiles) {
        if (subfile.designator.size() == 2 && subfile.designator[0] == 'Z') {
            values[USDL_KEY_ISSUING_JURISDICTION.str()] = subfile.designator;
        }
        for (const AamvaElement& element : subfile.elements) {
            const std::string_view key = element.outputKey.empty() ? element.elementId : element.outputKey.view();
            values[std::string(key)] = element.value;
        }
    }
    return values;
}

} // namespace scandor::test
