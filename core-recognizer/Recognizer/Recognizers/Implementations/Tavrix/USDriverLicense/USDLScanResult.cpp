#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/USDLScanResult.h"

#include <memory>
#include <string>

#include "core-recognizer/Recognizer/Recognizers/Data/ResultKeys.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/AamvaParseResult.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/CompactAamvaParser.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/LicenceKeys.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/MagStripeAamvaParser.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/StandardAamvaParser.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/UsdlDerivedFields.h"
#include "core-recognizer/ZXingBarcode/BarcodeResult.h"
#include "core-utils/CoreUtils/ErrorStatus.h"

namespace scandor {

USDLScanResult::USDLScanResult() : RecognitionData(DATA_TYPE_USDL, "US Driver's License") {
    parser_.addParser(std::make_unique<StandardAamvaParser>());
    parser_.addParser(std::make_unique<CompactAamvaParser>());
    parser_.addParser(std::make_unique<MagStripeAamvaParser>());
}

void USDLScanResult::reset(bool hard) {
    RecognitionData::reset(hard);
    parsedOk_ = false;
}

void USDLScanResult::parseBarcode(const BarcodeResult& barcode) {
    if (barcode.text.empty()) return;
    AamvaParseResult parsed;
    int status = STATUS_SUCCESS;
    parser_.parse(barcode, parsed, status);
    // A refused parser may leave a header or subfiles behind: only the
    // status tells whether the last one tried accepted the barcode.
    if (status != STATUS_SUCCESS) return;

    value(KEY_UNCERTAIN).setBool(barcode.uncertain);
    value(KEY_PAYMENT_DATA_TYPE).setString(std::string("US Driver's License"));
    value(KEY_PDF417).setString(barcode.text);
    if (barcode.data) value(KEY_RAWPDF417).setBarcodeData(*barcode.data);
    value(USDL_KEY_DOCUMENT_TYPE).setString(parsed.documentType);
    value(USDL_KEY_ISSUER_IDENTIFICATION_NUMBER).setString(parsed.issuerIdentificationNumber);
    value(USDL_KEY_ISSUING_JURISDICTION_NAME).setString(parsed.jurisdictionName);
    value(USDL_KEY_STANDARD_VERSION_NUMBER).setString(std::to_string(parsed.standardVersion));
    value(USDL_KEY_JURISDICTION_VERSION_NUMBER).setString(std::to_string(parsed.jurisdictionVersion));

    // Elements come after the header and may replace its values (the
    // stripe's "Document Type" "Magnetic" wins over its empty header).
    for (const AamvaSubfile& subfile : parsed.subfiles) {
        if (subfile.designator.size() == 2 && subfile.designator[0] == 'Z') {
            value(USDL_KEY_ISSUING_JURISDICTION).setString(subfile.designator);
        }
        copyAamvaElementsToResult(subfile, *this);
    }
    deriveUsdlFields(*this);
    parsedOk_ = true;
}

void copyAamvaElementsToResult(const AamvaSubfile& subfile, RecognitionData& result) {
    for (const AamvaElement& element : subfile.elements) {
        if (!element.outputKey.empty()) {
            result.value(element.outputKey).setString(element.value);
        } else if (!element.elementId.empty()) {
            // Ids read from the text live in the result, as long as the key.
            result.valueForOwnedKey(element.elementId).setString(element.value);
        }
        // Without key or id (compact fields that have no licence key) the
        // value would land under an empty key: left out.
    }
}

} // namespace scandor
