// The magnetic-stripe licence parser over arbitrary text: no crash and no read
// outside a track; either success with one "MagneticStripe" subfile of keyed
// elements, or status 1 with nothing appended.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/AamvaParseResult.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/AamvaSubfile.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/MagStripeAamvaParser.h"
#include "core-recognizer/ZXingBarcode/BarcodeResult.h"
#include "core-utils/CoreUtils/ErrorStatus.h"

using namespace scandor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MagStripeAamvaParser parser;
    const std::string text(reinterpret_cast<const char*>(data), size);
    BarcodeResult barcode;
    barcode.text = text;

    AamvaParseResult result;
    int status = -1;
    const bool accepted = parser.parse(barcode, result, status);
    if (accepted != (status == STATUS_SUCCESS)) __builtin_trap();
    if (status != STATUS_SUCCESS && status != ERROR_STATUS_FAIL) __builtin_trap();
    if (!result.documentType.empty()) __builtin_trap();
    if (result.subfiles.size() != (accepted ? 1u : 0u)) __builtin_trap();
    if (accepted) {
        // The three tracks are pieces of the text; a licence number with its
        // overflow is the longest value any of them can give.
        for (const AamvaElement& element : result.subfiles[0].elements) {
            if (element.outputKey.empty() || element.value.size() > size + 1) __builtin_trap();
        }
    }

    // The track readers alone, on the whole text as one track.
    AamvaSubfile subfile;
    parser.parseTrack1(text, subfile, status);
    parser.parseTrack2(text, subfile);
    parser.parseTrack3(text, subfile);
    addTrimmedElement(ResultKey("Eye Color"), "Eye Color", text, subfile);
    if (countChar(text, '^') > size) __builtin_trap();
    return 0;
}
