#include "support/Pdf417Geometry.h"

#include <algorithm>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include "core-recognizer/BarDecoder/Pdf417/Decoder/Pdf417CodewordTable.h"
#include "support/Symbols.h"

namespace scandor::test {

namespace {

int32_t moduleCodeword(const cv::Mat& modules, int y, int x, int32_t* cluster) {
    uint32_t pattern = 0;
    for (int k = 0; k < kPdf417CodewordWidth; ++k)
        pattern = (pattern << 1) | (modules.at<uint8_t>(y, x + k) < 128 ? 1u : 0u);
    return Pdf417CodewordTable::find(pattern, cluster);
}

// Module x of boundary k: 0 start, 17 left indicator, 34 + 17 i data column
// i, then right indicator, stop pattern and the stop pattern's outer edge.
int boundaryModule(int k, int dataColumns) {
    if (k <= dataColumns + 3) return 17 * k;
    return 17 * (dataColumns + 3) + 18;
}

} // namespace

Pdf417Drawing drawPdf417(const std::string& data, const std::vector<std::string>& args, int moduleSize,
                         int quietZone) {
    Pdf417Drawing d;
    cv::Mat modules = drawModules(ZINT_PDF417, data, args);
    if (modules.empty()) return d;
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
    cv::resize(padded, d.image, cv::Size(), moduleSize, moduleSize, cv::INTER_NEAREST);

    for (int r = 0; r < d.rows; ++r) {
        const int y = r * kPdf417RowHeight + 1;
        std::vector<int32_t> row;
        for (int c = 0; c < d.dataColumns + 2; ++c) {
            int32_t cluster = -1;
            row.push_back(moduleCodeword(modules, y, 17 + 17 * c, &cluster));
            EXPECT_EQ(cluster, 3 * (r % 3)) << "row " << r << " column " << c;
        }
        d.codewords.push_back(row);
    }
    if (d.rows >= 2) d.ecLevel = (d.codewords[1][0] % 30) / 3;

    const int top = quietZone * moduleSize;
    const int bottom = (quietZone + d.rows * kPdf417RowHeight) * moduleSize - 1;
    for (int k = 0; k < d.dataColumns + 5; ++k) {
        const int x = (quietZone + boundaryModule(k, d.dataColumns)) * moduleSize;
        std::vector<cv::Point> line;
        for (int y = top; y <= bottom; ++y) line.emplace_back(x, y);
        d.lines.push_back(line);
    }
    return d;
}

std::vector<int32_t> dataCodewords(const Pdf417Drawing& drawing) {
    std::vector<int32_t> out;
    for (const std::vector<int32_t>& row : drawing.codewords) out.insert(out.end(), row.begin() + 1, row.end() - 1);
    return out;
}

cv::Rect cellRect(const Pdf417Drawing& d, int row, int column) {
    const int m = d.moduleSize;
    return cv::Rect((d.quietZone + 34 + 17 * column) * m, (d.quietZone + kPdf417RowHeight * row) * m, 17 * m,
                    kPdf417RowHeight * m);
}

cv::Rect rowsRect(const Pdf417Drawing& d, int first, int last) {
    const int m = d.moduleSize;
    return cv::Rect((d.quietZone + 17) * m, (d.quietZone + kPdf417RowHeight * first) * m, 17 * (d.dataColumns + 2) * m,
                    kPdf417RowHeight * (last - first + 1) * m);
}

ColumnLines stopFirst(const ColumnLines& lines) {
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
    for (auto line = drawing.lines.rbegin(); line != drawing.lines.rend(); ++line) {
        std::vector<cv::Point> points;
        for (auto p = line->rbegin(); p != line->rend(); ++p) points.emplace_back(w - 1 - p->x, h - 1 - p->y);
        t.lines.push_back(points);
    }
    return t;
}

std::vector<uint8_t> codewordSamples(int32_t value, int32_t cluster, int moduleSize) {
    uint32_t pattern = 0;
    bool found = false;
    const Pdf417CodewordTable::Entry* entries = Pdf417CodewordTable::entries();
    for (size_t i = 0; i < Pdf417CodewordTable::kSize; ++i) {
        if (entries[i].value == value && entries[i].cluster == cluster) {
            pattern = entries[i].pattern;
            found = true;
            break;
        }
    }
    EXPECT_TRUE(found) << "no codeword " << value << " in cluster " << cluster;
    const size_t extension = static_cast<size_t>(3 + moduleSize);
    const size_t m = static_cast<size_t>(moduleSize);
    std::vector<uint8_t> samples(extension, 255);
    for (int k = 16; k >= 0; --k) samples.insert(samples.end(), m, (pattern >> k) & 1u ? 0 : 255);
    // The segment ends on the next character's first pixel, then the extension.
    samples.insert(samples.end(), m, 0);
    samples.insert(samples.end(), extension + 1 - m, 255);
    return samples;
}

} // namespace scandor::test
