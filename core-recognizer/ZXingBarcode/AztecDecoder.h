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

    // The matrix without the reference grid rows and columns of a full symbol.
    static BitMatrix removeReferenceGrid(const BitMatrix& matrix);
    // The data region bits, outermost layer first; false when the matrix does
    // not hold `layers` layers.
    static bool extractBits(const BitMatrix& matrix, bool compact, int layers, std::vector<bool>& bits);
    // Corrected data bits with stuffed bits removed, ready for decodeBits.
    static bool correctBits(const std::vector<bool>& rawBits, bool compact, int layers, int dataCodewords,
                            std::vector<bool>& dataBits, ReaderFailure& failure);
    // Character decoding from mode Upper.
    static void decodeBits(const std::vector<bool>& bits, AztecDecoderResult& result);
};

} // namespace scandor
