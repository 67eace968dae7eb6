#pragma once
// Axis-aligned PDF417 symbols drawn by zint or from given codewords, with
// the column lines a detector would find computed from the known module
// grid, so that the decoder can be driven without the detector.

#include <cstdint>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

namespace scandor::test {

using ColumnLines = std::vector<std::vector<cv::Point>>;

// Module geometry of a PDF417 as zint draws it (one pixel per module): start
// pattern and left row indicator before the data columns, every codeword 17
// modules wide, every row 3 modules tall; start, stop and both row indicators
// take 69 modules.
constexpr int kPdf417DataStart = 34;
constexpr int kPdf417Overhead = 69;
constexpr int kPdf417CodewordWidth = 17;
constexpr int kPdf417RowHeight = 3;

inline int pdf417DataColumns(int moduleWidth) { return (moduleWidth - kPdf417Overhead) / kPdf417CodewordWidth; }


struct Pdf417Drawing {
    cv::Mat modules;    // one pixel per module, symbol rows 3 modules tall, no quiet zone
    cv::Mat image;      // modules scaled by moduleSize inside a quiet zone of quietZone modules
    int moduleSize = 0; // pixels per module
    int quietZone = 0;  // modules
    int rows = 0;
    int dataColumns = 0;
    int ecLevel = -1;
    // Per symbol row: left row indicator, the data columns, right row indicator
    // (read from the modules with the codeword table).
    std::vector<std::vector<int32_t>> codewords;
    // The dataColumns + 5 column lines from the start pattern's outer edge to
    // the stop pattern's outer edge, each on the first pixel of the character
    // to its right, one point per pixel row from the symbol's top to its bottom.
    ColumnLines lines;
};

// Draws the symbol (zint -b 55 with `args`) at an integer module size.
// Returns an empty drawing (and adds a test failure) when zint refuses.
Pdf417Drawing drawPdf417(const std::string& data, const std::vector<std::string>& args = {}, int moduleSize = 3,
                         int quietZone = 2);

// The symbol of the given data region (length descriptor first, padding and
// whatever else an encoder leaves included) with its numEC = 2^(ecLevel + 1)
// correction codewords, `columns` data columns wide. The data region plus
// the correction codewords must fill whole rows (3 to 90 of them). Returns an
// empty drawing (and adds a test failure) otherwise.
Pdf417Drawing drawPdf417Codewords(const std::vector<int32_t>& dataRegion, int columns, int ecLevel,
                                  int moduleSize = 3, int quietZone = 2);

// Reed-Solomon over GF(929), generator roots 3^1..3^numEC, in plain integer
// arithmetic (independent of the decoder's field classes): `data` followed
// by its numEC correction codewords.
std::vector<int32_t> withCorrectionCodewords(const std::vector<int32_t>& data, int numEC);

// The data region of a photographed symbol from a public barcode test set
// (level 2, 36 codewords in all): the length descriptor 16, the text in 11
// codewords of text compaction, four padding codewords, then twelve
// codewords its encoder left that are no padding. Only the first 16 are data.
struct OtherCodewordsAfterTheData {
    static constexpr const char* kText = "This is just a test.";
    static constexpr int kEcLevel = 2;
    static constexpr size_t kDescriptor = 16;
    static std::vector<int32_t> dataRegion() {
        return {16,  597, 218, 566, 258, 789, 618, 596, 26, 574, 559, 887, 900, 900, 900, 900,
                682, 927, 63,  489, 265, 403, 125, 326, 0,  0,   0,   0};
    }
};

// The data codewords in row order (length descriptor first, indicators dropped).
std::vector<int32_t> dataCodewords(const Pdf417Drawing& drawing);

// Pixels of symbol row `row` in column `column` (-1: left row indicator,
// dataColumns: right row indicator) of the drawing's image.
cv::Rect cellRect(const Pdf417Drawing& drawing, int row, int column);
// Pixels of symbol rows first..last (inclusive) across all codeword columns.
cv::Rect rowsRect(const Pdf417Drawing& drawing, int first, int last);

// The lines in the order a detector reports a symbol found from its stop
// pattern: stop pattern first.
ColumnLines stopFirst(const ColumnLines& lines);

// The drawing turned by 180 degrees; its lines (stop pattern first, the
// order of the image's left to right) mark each character's first bar in
// the reading direction, points listed from the image top, i.e. from the
// symbol's bottom row.
Pdf417Drawing turned(const Pdf417Drawing& drawing);

// Pixel values of one symbol character (the codeword of the given value
// and cluster) as the segment across its column samples them: lengthened by
// 3 + moduleSize pixels at both ends, light before the character and a
// one-module bar (the next character's) right after it.
std::vector<uint8_t> codewordSamples(int32_t value, int32_t cluster, int moduleSize = 3);

} // namespace scandor::test
