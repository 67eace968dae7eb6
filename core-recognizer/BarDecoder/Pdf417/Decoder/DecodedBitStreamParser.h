#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core-recognizer/ZXingBarcode/BarcodeResult.h"

namespace scandor {

// PDF417 high-level decoding: data codewords to text and typed byte segments
// through Text (900), Byte (901, 924, shift 913) and Numeric (902) Compaction.
//
// ECI, Macro PDF417, reader initialisation and reserved codewords are not
// interpreted, and bytes go into the text as they are.
class DecodedBitStreamParser {
public:
    // codewords: the whole symbol, codewords[0] the length descriptor N (the
    // data codewords are 1..N-1). On success the result's text is replaced
    // and, when it holds a BarcodeData, its elements (one per segment);
    // status 0. On malformed data status ERROR_STATUS_PDF417_INVALID and the
    // result is left as it was.
    //
    // A negative codeword (left unread) ends the data where it stands.
    static void decode(const std::vector<int32_t>& codewords, BarcodeResult& result, int& status);

private:
    struct Codewords {
        const std::vector<int32_t>& values;
        size_t end; // index of the first codeword after the data
    };

    // Each mode decoder appends to text and segment and returns the index of
    // the first codeword it did not consume.
    static size_t decodeText(const Codewords& codewords, size_t index, std::string& text, ByteSegment& segment);
    static size_t decodeBytes(int32_t mode, const Codewords& codewords, size_t index, std::string& text,
                              ByteSegment& segment);
    // False when a group is not a valid number.
    static bool decodeNumeric(const Codewords& codewords, size_t& index, std::string& text, ByteSegment& segment);
    // A group of up to 15 base-900 digits to its decimal digits after the
    // leading 1; false when the number does not begin with 1.
    static bool decodeBase900toBase10(const std::vector<int32_t>& group, std::string& digits);
};

} // namespace scandor
