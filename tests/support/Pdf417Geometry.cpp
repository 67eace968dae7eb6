/*
 * Builds axis-aligned PDF417 test symbols and the geometry a detector would report for them. A
 * symbol comes either from zint's module image or from codewords laid out here, with correction
 * codewords from a plain GF(929) Reed-Solomon encoder. Both paths end in drawingOf, which checks
 * the module image's shape and scales it into a quiet zone. It also reads every row's indicators
 * and data back through the decoder's codeword table and places one vertical line per character
 * boundary. The other helpers derive pixel rectangles, a reversed line order, a copy turned by 180
 * degrees and the sampled pixels of one character.
 */
#include "support/Pdf417Geometry.h"

#include <algorithm>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include "core-recognizer/BarDecoder/Pdf417/Decoder/Pdf417CodewordTable.h"
#include "support/Symbols.h"

namespace scandor::test {

namespace {

// Reads 17 modules from column x of pixel row y as a bit pattern, the first module in the high bit
// and a pixel below 128 as dark, and looks it up in the table, which also reports the cluster.
int32_t moduleCodeword(const cv::Mat& modules, int y, int x, int32_t* cluster) {
    uint32_t pattern = 0;
    for (int k = 0; k < kPdf417CodewordWidth; ++k)
        pattern = (pattern << 1) | (modules.at<uint8_t>(y, x + k) < 128 ? 1u : 0u);
    return Pdf417CodewordTable::find(pattern, cluster);
}

// Module x of boundary k: 0 start, 17 left indicator, 34 + 17 i data column
// i, then right indicator, stop pattern and the stop pattern's outer edge.
int boundaryModule(int k, int dataColumns) {
    // With 2 data columns, k 0 to 5 give 0, 17, 34, 51, 68 and 85 (the stop pattern's start), and
    // k 6 gives 85 + 18 = 103, the full width 69 + 17 * 2.
    if (k <= dataColumns + 3) return 17 * k;
    return 17 * (dataColumns + 3) + 18;
}

} // namespace

namespace {

// The drawing of a module image (rows 3 modules tall, no quiet zone).
Pdf417Drawing drawingOf(const cv::Mat& modules, int moduleSize, int quietZone) {
    Pdf417Drawing d;
    // Rejects a width that is not 69 plus whole codewords, a height that is not whole 3-module
    // rows, and a width under 86, which is 69 + 17, one data column.
    if ((modules.cols - kPdf417Overhead) % kPdf417CodewordWidth != 0 || modules.cols < 86 ||
        modules.rows % kPdf417RowHeight != 0) {
        ADD_FAILURE() << "unexpected PDF417 module image " << modules.cols << "x" << modules.rows;
        return d;
    }
    d.modules = modules;
    d.moduleSize = moduleSize;
    d.quietZone = quietZone;
    d.rows = modules.rows / kPdf417RowHeight;
    d.dataColumns = pdf417DataColumns(modules.cols);

    cv::Mat padded;
    cv::copyMakeBorder(modules, padded, quietZone, quietZone, quietZone, quietZone, cv::BORDER_CONSTANT, 255);
    // Nearest-neighbour scaling keeps each module a solid square of moduleSize pixels with no grey
    // edges.
    cv::resize(padded, d.image, cv::Size(), moduleSize, moduleSize, cv::INTER_NEAREST);

    for (int r = 0; r < d.rows; ++r) {
        // The middle pixel row of each 3-module symbol row is sampled.
        const int y = r * kPdf417RowHeight + 1;
        std::vector<int32_t> row;
        // The dataColumns + 2 characters run from the left indicator at module 17 through the data
        // to the right indicator.
        for (int c = 0; c < d.dataColumns + 2; ++c) {
            int32_t cluster = -1;
            row.push_back(moduleCodeword(modules, y, 17 + 17 * c, &cluster));
            // Rows must use clusters 0, 3, 6 in turn; a mismatch only records a failure, and the
            // drawing is still returned.
            EXPECT_EQ(cluster, 3 * (r % 3)) << "row " << r << " column " << c;
        }
        d.codewords.push_back(row);
    }
    // Row 1's left indicator is 3 * ecLevel + (rows - 1) % 3 in the range 0..29, so (value % 30) /
    // 3 gives the level; level 2 with 10 rows gives 6, and 6 / 3 = 2.
    if (d.rows >= 2) d.ecLevel = (d.codewords[1][0] % 30) / 3;

    const int top = quietZone * moduleSize;
    // The symbol's last pixel row, inclusive, just above the bottom quiet zone.
    const int bottom = (quietZone + d.rows * kPdf417RowHeight) * moduleSize - 1;
    for (int k = 0; k < d.dataColumns + 5; ++k) {
        // Each line runs down the first pixel column of the character to the right of boundary k.
        const int x = (quietZone + boundaryModule(k, d.dataColumns)) * moduleSize;
        std::vector<cv::Point> line;
        for (int y = top; y <= bottom; ++y) line.emplace_back(x, y);
        d.lines.push_back(line);
    }
    return d;
}

// The 17-module pattern of a codeword in a cluster (bit 16 the first module, 1 dark).
uint32_t codewordPattern(int32_t value, int32_t cluster) {
    // A linear search for the value and cluster pair; on failure the pattern 0 is returned, which
    // draws no bars.
    const Pdf417CodewordTable::Entry* entries = Pdf417CodewordTable::entries();
    for (size_t i = 0; i < Pdf417CodewordTable::kSize; ++i) {
        if (entries[i].value == value && entries[i].cluster == cluster) return entries[i].pattern;
    }
    ADD_FAILURE() << "no codeword " << value << " in cluster " << cluster;
    return 0;
}

int32_t mod929(int64_t v) {
    // Adding 929 after the first % lifts a negative remainder into 0..928, so -5 becomes 924.
    return static_cast<int32_t>(((v % 929) + 929) % 929);
}

} // namespace

Pdf417Drawing drawPdf417(const std::string& data, const std::vector<std::string>& args, int moduleSize,
                         int quietZone) {
    const cv::Mat modules = drawModules(ZINT_PDF417, data, args);
    // An empty module image gives a default drawing with ecLevel -1 and no lines.
    if (modules.empty()) return Pdf417Drawing();
    return drawingOf(modules, moduleSize, quietZone);
}

Pdf417Drawing drawPdf417Codewords(const std::vector<int32_t>& dataRegion, int columns, int ecLevel, int moduleSize,
                                  int quietZone) {
    // ecLevel 2 gives 8 correction codewords.
    const int numEC = 1 << (ecLevel + 1);
    const std::vector<int32_t> codewords = withCorrectionCodewords(dataRegion, numEC);
    // Integer division counts whole rows only. The 28-codeword region with ecLevel 2 makes 36
    // codewords, 12 rows at 3 columns; at 5 columns 36 / 5 is 7, and 35 != 36 fails the check
    // below.
    const int rows = columns > 0 ? static_cast<int>(codewords.size()) / columns : 0;
    if (columns < 1 || columns > 30 || ecLevel < 0 || ecLevel > 8 || rows < 3 || rows > 90 ||
        static_cast<size_t>(rows * columns) != codewords.size()) {
        ADD_FAILURE() << codewords.size() << " codewords do not fill " << columns << " columns";
        return Pdf417Drawing();
    }
    // Start pattern, left row indicator, data, right row indicator, stop pattern.
    cv::Mat modules(rows * kPdf417RowHeight, kPdf417Overhead + kPdf417CodewordWidth * columns, CV_8UC1,
                    cv::Scalar::all(255));
    // Darkens a 3-pixel-tall column for each set bit of a width-bit pattern, the highest bit at x;
    // clear bits keep the white background.
    auto put = [&](int row, int x, uint32_t pattern, int width) {
        for (int k = 0; k < width; ++k) {
            if (((pattern >> (width - 1 - k)) & 1u) == 0) continue;
            modules(cv::Rect(x + k, row * kPdf417RowHeight, 1, kPdf417RowHeight)).setTo(0);
        }
    };
    const uint32_t start = 0x1FEA8; // 8 1 1 1 1 1 1 3
    const uint32_t stop = 0x3FA29;  // 7 1 1 3 1 1 1 2 1
    // The indicator values; each is later added to 30 times the row's group of three (r / 3).
    const int rowNumbers = (rows - 1) / 3, level = ecLevel * 3 + (rows - 1) % 3;
    for (int r = 0; r < rows; ++r) {
        const int cluster = 3 * (r % 3);
        // Each cluster's indicators carry two of rows, level and columns.
        const int left[3] = {rowNumbers, level, columns - 1};
        // The right indicator rotates the same three values: cluster 0 carries columns - 1,
        // cluster 3 the row numbers, cluster 6 the level.
        const int right[3] = {columns - 1, rowNumbers, level};
        put(r, 0, start, 17);
        put(r, 17, codewordPattern(30 * (r / 3) + left[r % 3], cluster), 17);
        for (int c = 0; c < columns; ++c) {
            put(r, 34 + 17 * c, codewordPattern(codewords[static_cast<size_t>(r * columns + c)], cluster), 17);
        }
        put(r, 34 + 17 * columns, codewordPattern(30 * (r / 3) + right[r % 3], cluster), 17);
        // The stop pattern is 18 modules, one more than a codeword, so the width is 69 + 17 *
        // columns.
        put(r, 51 + 17 * columns, stop, 18);
    }
    return drawingOf(modules, moduleSize, quietZone);
}

std::vector<int32_t> withCorrectionCodewords(const std::vector<int32_t>& data, int numEC) {
    // g(x) = prod (x - 3^i), highest degree first, monic.
    std::vector<int32_t> g{1};
    // root runs through 3^1 to 3^numEC mod 929.
    int64_t root = 1;
    for (int i = 1; i <= numEC; ++i) {
        root = root * 3 % 929;
        std::vector<int32_t> next(g.size() + 1, 0);
        for (size_t j = 0; j < g.size(); ++j) {
            next[j] = mod929(next[j] + g[j]);
            // Multiplying by (x - root): g[j] stays at its place as the x term, and times -root it
            // adds to the next lower degree at j + 1.
            next[j + 1] = mod929(next[j + 1] - g[j] * root);
        }
        g = next;
    }
    // Long division of data times x^numEC by the monic g leaves the remainder in the last numEC
    // places.
    std::vector<int32_t> r(data);
    r.resize(data.size() + static_cast<size_t>(numEC), 0);
    for (size_t i = 0; i < data.size(); ++i) {
        const int64_t coef = r[i];
        // A zero leading coefficient skips the row; the product is taken in int64, with both
        // factors below 929.
        for (int j = 1; j <= numEC && coef != 0; ++j) r[i + j] = mod929(r[i + j] - coef * g[j]);
    }
    std::vector<int32_t> word(data);
    // The correction codewords are the negated remainder, so the whole word is divisible by g and
    // vanishes at every root 3^i.
    for (int j = 0; j < numEC; ++j) word.push_back(mod929(-static_cast<int64_t>(r[data.size() + j])));
    return word;
}

std::vector<int32_t> dataCodewords(const Pdf417Drawing& drawing) {
    std::vector<int32_t> out;
    // Drops each row's first and last entries, the two row indicators.
    for (const std::vector<int32_t>& row : drawing.codewords) out.insert(out.end(), row.begin() + 1, row.end() - 1);
    return out;
}

cv::Rect cellRect(const Pdf417Drawing& d, int row, int column) {
    const int m = d.moduleSize;
    // Column 0 starts at module 34; column -1 gives module 17, the left indicator, and column
    // dataColumns the right indicator.
    return cv::Rect((d.quietZone + 34 + 17 * column) * m, (d.quietZone + kPdf417RowHeight * row) * m, 17 * m,
                    kPdf417RowHeight * m);
}

cv::Rect rowsRect(const Pdf417Drawing& d, int first, int last) {
    const int m = d.moduleSize;
    // Starts at the left indicator, module 17, and spans dataColumns + 2 characters so that both
    // indicators are included.
    return cv::Rect((d.quietZone + 17) * m, (d.quietZone + kPdf417RowHeight * first) * m, 17 * (d.dataColumns + 2) * m,
                    kPdf417RowHeight * (last - first + 1) * m);
}

ColumnLines stopFirst(const ColumnLines& lines) {
    // Only the order of the lines is reversed; the points within each line stay as they are.
    return ColumnLines(lines.rbegin(), lines.rend());
}

Pdf417Drawing turned(const Pdf417Drawing& drawing) {
    Pdf417Drawing t = drawing;
    // A fresh matrix: rotating into the shared one would turn the original too.
    t.image = cv::Mat();
    cv::rotate(drawing.image, t.image, cv::ROTATE_180);
    const int w = drawing.image.cols;
    const int h = drawing.image.rows;
    t.lines.clear();
    // Lines are walked in reverse and each point is mirrored through the centre, so the old last
    // line, the stop pattern's outer edge, comes first, and its points are reversed too, so they
    // still run from the new image's top.
    for (auto line = drawing.lines.rbegin(); line != drawing.lines.rend(); ++line) {
        std::vector<cv::Point> points;
        for (auto p = line->rbegin(); p != line->rend(); ++p) points.emplace_back(w - 1 - p->x, h - 1 - p->y);
        t.lines.push_back(points);
    }
    return t;
}

std::vector<uint8_t> codewordSamples(int32_t value, int32_t cluster, int moduleSize) {
    const uint32_t pattern = codewordPattern(value, cluster);
    // With moduleSize 3: 6 light pixels, 51 character pixels, 3 dark pixels, then 4 light pixels,
    // 64 in all.
    const size_t extension = static_cast<size_t>(3 + moduleSize);
    const size_t m = static_cast<size_t>(moduleSize);
    std::vector<uint8_t> samples(extension, 255);
    // Bit 16 comes first, each module repeated moduleSize times, with dark as 0 and light as 255.
    for (int k = 16; k >= 0; --k) samples.insert(samples.end(), m, (pattern >> k) & 1u ? 0 : 255);
    // The segment ends on the next character's first pixel, then the extension.
    samples.insert(samples.end(), m, 0);
    // Together with the one-module bar, the tail after the character is extension + 1 pixels long.
    samples.insert(samples.end(), extension + 1 - m, 255);
    return samples;
}

} // namespace scandor::test
