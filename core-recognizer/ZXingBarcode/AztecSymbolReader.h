#pragma once

#include <array>

#include <opencv2/core/types.hpp>

#include "core-recognizer/ZXingBarcode/AztecDecoder.h"
#include "core-recognizer/ZXingBarcode/BitMatrix.h"
#include "core-recognizer/ZXingBarcode/ReaderFailure.h"

namespace scandor {

// A read Aztec symbol.
struct AztecReaderResult : AztecDecoderResult {
    std::array<cv::Point2f, 4> corners{}; // detector order
    int shift = 0;                        // corners[shift] is the symbol's top-left
    int32_t format = AZTEC;

    // The corners in the symbol's own orientation.
    cv::Point2f topLeft() const { return corners[static_cast<size_t>(shift % 4)]; }
    cv::Point2f topRight() const { return corners[static_cast<size_t>((shift + 1) % 4)]; }
    cv::Point2f bottomRight() const { return corners[static_cast<size_t>((shift + 2) % 4)]; }
    cv::Point2f bottomLeft() const { return corners[static_cast<size_t>((shift + 3) % 4)]; }
};

// Reads one Aztec symbol from a black matrix: the reader that takes the Aztec
// place in the barcode library's order of formats.
class AztecSymbolReader {
public:
    // False with the detector's GENERAL or the decoder's FORMAT failure.
    static bool decode(const BitMatrix& image, AztecReaderResult& result, ReaderFailure& failure);
};

} // namespace scandor
