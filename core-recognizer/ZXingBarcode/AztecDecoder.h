#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core-recognizer/ZXingBarcode/AztecSymbolDetector.h"
#include "core-recognizer/ZXingBarcode/BarcodeResult.h"
#include "core-recognizer/ZXingBarcode/ReaderFailure.h"

namespace scandor {

// What an Aztec symbol holds.
struct AztecDecoderResult {
    std::string text;              // UTF-8
    std::vector<uint8_t> rawBytes; // every decoded byte, in order
    ByteSegments segments;         // flag 1 for binary shift bytes, 0 otherwise, then the bytes
};

// Turns the sampled modules of an Aztec symbol into its contents: reference
// grid removal, layer reading, Reed-Solomon correction, bit unstuffing and
// the character modes.
class AztecDecoder {
public:
    // False with a FORMAT failure when the contents do not decode.
    static bool decode(const AztecDetectionResult& detection, AztecDecoderResult& result, ReaderFailure& failure);

    // The steps, exposed for tests.

    // Data region bits and codewords of a symbol (the capacity tables).
    static int totalBits(bool compact, int layers);
    static int codewordSize(int layers);
    static int totalCodewords(bool compact, int layers);
    // The data codeword count of a mode message's count D, the reader
    // initialisation flag (the top bit of the count field) taken out.
    static int announcedDataCodewords(bool compact, int layers, int dataCodewords);

    // The matrix without the reference grid rows and columns of a full symbol.
    static BitMatrix removeReferenceGrid(const BitMatrix& matrix);
    // The data region bits, outermost layer first; false when the matrix does
    // not hold `layers` layers.
    static bool extractBits(const BitMatrix& matrix, bool compact, int layers, std::vector<bool>& bits);
    // Corrected data bits with stuffed bits removed, ready for decodeBits.
    static bool correctBits(const std::vector<bool>& rawBits, bool compact, int layers, int dataCodewords,
                            std::vector<bool>& dataBits, ReaderFailure& failure);
    // Character decoding from mode Upper. Punct code 0 is FLG(n): FLG(0) is
    // FNC1 (nothing at the very start, where it marks GS1 data; a GS, 0x1D,
    // anywhere else) and FLG(1) to FLG(6) an ECI designator of n digits. The
    // designator adds no bytes; the text of the bytes after it is made in its
    // character set (ISO-8859-1 for the default, for unknown designators and
    // for bytes not valid in theirs). False with a FORMAT failure (when
    // `failure` is given) for the reserved FLG(7) or an ECI digit that is not
    // a digit; `result` then holds what was decoded before it.
    static bool decodeBits(const std::vector<bool>& bits, AztecDecoderResult& result,
                           ReaderFailure* failure = nullptr);
};

} // namespace scandor
