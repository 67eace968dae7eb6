// The compact licence parser over arbitrary bytes: no crash and no read past
// the data; either success with one "Compact" subfile whose fields fit the
// groups, or status 1 with the result untouched.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/AamvaParseResult.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/CompactAamvaParser.h"
#include "core-recognizer/ZXingBarcode/BarcodeResult.h"
#include "core-utils/CoreUtils/ErrorStatus.h"

using namespace scandor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CompactAamvaParser parser;
    // The bytes in two elements, cut where the last byte says: every element's
    // bytes count, whatever its type.
    const size_t cut = size > 0 ? data[size - 1] % (size + 1) : 0;
    BarcodeResult barcode;
    barcode.data = new BarcodeData();
    barcode.data->appendElement(BYTE_ELEMENT, new ByteArray(std::vector<uint8_t>(data, data + cut)));
    barcode.data->appendElement(TEXT_ELEMENT, new ByteArray(std::vector<uint8_t>(data + cut, data + size)));

    AamvaParseResult result;
    int status = -1;
    const bool accepted = parser.parse(barcode, result, status);
    if (accepted != (status == STATUS_SUCCESS)) __builtin_trap();
    if (status != STATUS_SUCCESS && status != ERROR_STATUS_FAIL) __builtin_trap();
    if (!accepted) {
        if (!result.subfiles.empty() || !result.documentType.empty()) __builtin_trap();
        return 0;
    }
    if (result.subfiles.size() != 1) __builtin_trap();
    const AamvaSubfile& subfile = result.subfiles[0];
    if (subfile.offset < 10 || static_cast<size_t>(subfile.offset) + static_cast<size_t>(subfile.length) != size) {
        __builtin_trap();
    }
    if (subfile.elements.size() > 9 + 7 + 4 + 17) __builtin_trap();
    size_t bytes = 0;
    for (const AamvaElement& element : subfile.elements) bytes += element.value.size();
    if (bytes > size) __builtin_trap();
    return 0;
}
