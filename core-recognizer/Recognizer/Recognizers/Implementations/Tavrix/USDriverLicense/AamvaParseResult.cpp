/*
 * Fills the header fields of a parse result, copying the texts so the result does not depend on
 * the lifetime of the barcode text.
 */
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/AamvaParseResult.h"

#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/DigitsToInt.h"

namespace scandor {

void AamvaParseResult::setHeader(std::string_view documentType, std::string_view issuerIdentificationNumber,
                                 std::string_view jurisdictionName, std::string_view versionText,
                                 std::string_view jurisdictionVersionText, std::string_view entriesText) {
    this->documentType.assign(documentType.data(), documentType.size());
    this->issuerIdentificationNumber.assign(issuerIdentificationNumber.data(), issuerIdentificationNumber.size());
    this->jurisdictionName.assign(jurisdictionName.data(), jurisdictionName.size());
    // The three numbers go through digitsToInt, the same conversion the jurisdiction lookup uses.
    standardVersion = digitsToInt(versionText);
    jurisdictionVersion = digitsToInt(jurisdictionVersionText);
    numberOfEntries = digitsToInt(entriesText);
}

} // namespace scandor
