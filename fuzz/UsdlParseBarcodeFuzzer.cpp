// A licence scan result fed arbitrary barcodes, one after the other: no
// crash, no read outside the data, and the result's flag and values stay
// consistent (a refused barcode changes nothing).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core-recognizer/Recognizer/Recognizers/Data/ResultKeys.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/USDLScanResult.h"
#include "core-recognizer/ZXingBarcode/BarcodeResult.h"

using namespace scandor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static USDLScanResult* result = new USDLScanResult();
    // The first byte picks the barcode's form; its low bits also reset the
    // result now and then, so values from earlier inputs meet later ones.
    const uint8_t form = size > 0 ? data[0] : 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0), size > 0 ? size - 1 : 0);
    if ((form & 0x30) == 0) result->reset(form & 0x40);

    BarcodeResult barcode;
    barcode.text = bytes;
    barcode.uncertain = (form & 0x08) != 0;
    if ((form & 0x01) == 0) {
        barcode.data = new BarcodeData();
        const size_t cut = (form >> 1) % 4 * bytes.size() / 4;
        barcode.data->appendElement(BYTE_ELEMENT, new ByteArray(std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut)));
        barcode.data->appendElement(TEXT_ELEMENT, new ByteArray(std::vector<uint8_t>(bytes.begin() + cut, bytes.end())));
    }

    // Whether the barcode is a licence, judged on a fresh result.
    static USDLScanResult* probe = new USDLScanResult();
    probe->reset(false);
    probe->parseBarcode(barcode);
    const bool accepted = probe->parsedOk();
    if (accepted && bytes.empty()) __builtin_trap();

    const bool wasParsed = result->parsedOk();
    std::vector<std::string> before;
    for (const auto& [key, value] : result->values()) before.push_back(key.str() + "=" + value.toString());
    result->parseBarcode(barcode);
    if (result->parsedOk() != (wasParsed || accepted)) __builtin_trap();
    if (accepted) {
        if (result->getString(KEY_PDF417) != bytes || result->containsKey(ResultKey())) __builtin_trap();
        if (result->getBool(KEY_UNCERTAIN, !barcode.uncertain) != barcode.uncertain) __builtin_trap();
        if (barcode.data && !result->containsKey(KEY_RAWPDF417)) __builtin_trap();
    } else {
        std::vector<std::string> after;
        for (const auto& [key, value] : result->values()) after.push_back(key.str() + "=" + value.toString());
        if (after != before) __builtin_trap();
    }
    // A copy, as Java gets one, holds the same keys and values.
    const RecognitionData copy(*result);
    std::vector<std::string> copied;
    for (const auto& [key, value] : copy.values()) copied.push_back(key.str() + "=" + value.toString());
    std::vector<std::string> now;
    for (const auto& [key, value] : result->values()) now.push_back(key.str() + "=" + value.toString());
    if (copied != now) __builtin_trap();
    return 0;
}
