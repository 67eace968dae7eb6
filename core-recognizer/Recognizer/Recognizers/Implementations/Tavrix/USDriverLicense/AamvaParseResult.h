#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/AamvaSubfile.h"

namespace scandor {

// What an AAMVA parser read from one barcode: the header and the subfiles in
// the order they were parsed.
class AamvaParseResult {
public:
    AamvaParseResult() = default;
    virtual ~AamvaParseResult() = default;

    // The three numbers are the digits of their texts (an empty text gives 0).
    void setHeader(std::string_view documentType, std::string_view issuerIdentificationNumber,
                   std::string_view jurisdictionName, std::string_view versionText,
                   std::string_view jurisdictionVersionText, std::string_view entriesText);

    std::string documentType;
    std::string issuerIdentificationNumber;
    std::string jurisdictionName;
    int standardVersion = 0;
    int jurisdictionVersion = 0;
    int numberOfEntries = 0;
    std::vector<AamvaSubfile> subfiles;
};

} // namespace scandor
