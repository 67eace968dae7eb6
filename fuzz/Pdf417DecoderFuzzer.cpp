// PDF417 high-level decoding of arbitrary codeword arrays: no crash, no hang,
// and either success with segments that add up to the text, or status 25
// with the result untouched.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core-recognizer/BarDecoder/Pdf417/Decoder/DecodedBitStreamParser.h"
#include "core-utils/CoreUtils/ErrorStatus.h"

using namespace scandor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Two bytes per codeword. Values 0..928 mostly; the rest become unread
    // codewords (-1) or values past the codeword range.
    std::vector<int32_t> codewords;
    for (size_t i = 0; i + 1 < size; i += 2) {
        int32_t v = (data[i] | (data[i + 1] << 8)) % 1024;
        if (v >= 1000) v = -1;
        else if (v >= 990) v = 929 + v;
        else if (v >= 929) v = 900 + v % 29; // more mode codewords
        codewords.push_back(v);
    }
    // The length descriptor: near the array size, so both overflow and data
    // that reach the end occur.
    if (!codewords.empty() && size % 2 == 1) {
        codewords[0] = static_cast<int32_t>(codewords.size()) - static_cast<int32_t>(data[size - 1] % 4);
    }

    BarcodeResult result;
    result.data = new BarcodeData();
    result.text = "untouched";
    int status = -1;
    DecodedBitStreamParser::decode(codewords, result, status);
    if (status == STATUS_SUCCESS) {
        std::string all;
        for (const BarcodeElementPtr& e : result.data->elements()) {
            if (e->bytes()->bytes.empty()) abort();
            all.append(e->bytes()->bytes.begin(), e->bytes()->bytes.end());
        }
        if (all != result.text) abort();
    } else if (status != ERROR_STATUS_PDF417_INVALID || result.text != "untouched" ||
               result.data->elementCount() != 0) {
        abort();
    }
    return 0;
}
