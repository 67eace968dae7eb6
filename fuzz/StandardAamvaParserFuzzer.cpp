// The standard licence text parser over arbitrary bytes: it must answer with
// status 0 or 1 and leave elements whose own ids survive copying.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/AamvaParseResult.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/StandardAamvaParser.h"
#include "core-recognizer/ZXingBarcode/BarcodeResult.h"
#include "core-utils/CoreUtils/ErrorStatus.h"

using namespace scandor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static StandardAamvaParser parser;
    BarcodeResult barcode;
    barcode.text.assign(reinterpret_cast<const char*>(data), size);
    AamvaParseResult result;
    int status = -1;
    const bool accepted = parser.parse(barcode, result, status);
    if (status != STATUS_SUCCESS && status != ERROR_STATUS_FAIL) __builtin_trap();
    if (accepted != (status == STATUS_SUCCESS)) __builtin_trap();

    barcode.text.assign(size, '\0');  // the elements must not point into the text
    size_t elements = 0;
    const std::vector<AamvaSubfile> copies = result.subfiles;
    for (const AamvaSubfile& subfile : copies) {
        if (subfile.offset < 0 || subfile.length < 0) __builtin_trap();
        for (const AamvaElement& element : subfile.elements) {
            ++elements;
            if (element.value.empty() || element.elementId.size() != 3) __builtin_trap();
            if (element.ownsElementId && element.elementId.data() != element.ownedElementId.data()) __builtin_trap();
            // Table ids start with D or P, jurisdiction ids with Z; a view into
            // the cleared text would read NUL.
            const char first = element.elementId[0];
            if (first != (element.ownsElementId ? 'Z' : first == 'P' ? 'P' : 'D')) __builtin_trap();
        }
    }
    // A refused text may keep subfiles read before its designators ran out.
    if (accepted && elements == 0) __builtin_trap();
    return 0;
}
