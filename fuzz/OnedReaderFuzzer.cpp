// The Code 128 and Code 39 readers over arbitrary bytes: no crash, no hang,
// and texts only from well-formed value lists. The first byte picks the part:
//   0: Code 128 decodeText over symbol values (mostly 0..106, some outside)
//   1: Code 39 decodeText over character codes
//   2, 3: Code 128 / Code 39 matchCharacter and locateCharacter over edge
//      positions (any float, NaN and infinities included)
//   4, 5: Code 128 / Code 39 recognize on a small image of bars: run lengths
//      from the bytes, the same on every row (or every column), lightly noised
//   6, 7: Code 128 / Code 39 recognize on a small image of raw bytes
// The second byte holds switches: try-harder, a scan region, the reading
// direction of the bars.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "core-recognizer/BarDecoder/OneDimensional/Code128Reader.h"
#include "core-recognizer/BarDecoder/OneDimensional/Code39Reader.h"
#include "core-utils/CoreUtils/ErrorStatus.h"
#include "platform/LogSink.h"
#include "tests/support/QuietCallback.h"

using namespace scandor;

namespace {

std::unique_ptr<OnedReader> makeReader(bool code128) {
    if (code128) return std::make_unique<Code128Reader>();
    return std::make_unique<Code39Reader>();
}

void decodeValues(const uint8_t* data, size_t size, bool code128) {
    std::vector<int> values;
    for (size_t i = 0; i < size; ++i) {
        int v = data[i];
        if (code128) v = v < 214 ? v % 107 : v - 300; // mostly symbol values, some negative
        values.push_back(v);
    }
    // Often a well-framed list.
    if (!values.empty() && (size % 3) == 0) {
        values.front() = code128 ? 103 + data[0] % 3 : '*';
        values.back() = code128 ? Code128Reader::kStop : '*';
    }
    std::unique_ptr<OnedReader> reader = makeReader(code128);
    std::string text = "stale";
    int status = -1;
    reader->decodeText(values, text, status);
    if (status == STATUS_SUCCESS && text.empty()) abort();
    if (status != STATUS_SUCCESS && !text.empty()) abort();
    if (status != STATUS_SUCCESS && status != ERROR_STATUS_FAIL && status != ERROR_STATUS_PDF417_INVALID) abort();
}

void matchEdges(const uint8_t* data, size_t size, bool code128, bool reversed) {
    std::vector<float> edges;
    for (size_t i = 0; i + 4 <= size && edges.size() < 40; i += 4) {
        float v;
        std::memcpy(&v, data + i, sizeof v);
        edges.push_back(v);
    }
    std::vector<cv::Point> points;
    for (size_t i = 0; i < size % 50; ++i) points.emplace_back(static_cast<int>(i), static_cast<int>(i / 2));
    std::unique_ptr<OnedReader> reader = makeReader(code128);
    int value = -1, status = -1;
    reader->matchCharacter(edges, reversed, value, status);
    if (status == STATUS_SUCCESS && (value < 0 || value > 106)) abort();
    if (!points.empty()) {
        const LocatedCharacter c = reader->locateCharacter(points, edges, value);
        (void)c;
    }
}

// A small image of vertical (or horizontal) bars, run lengths from the bytes.
cv::Mat barImage(const uint8_t* data, size_t size, bool vertical) {
    const int length = 40 + static_cast<int>(size % 160);
    const int across = 30 + (size > 0 ? data[0] % 40 : 0);
    cv::Mat row(1, length, CV_8UC1, cv::Scalar(230));
    int x = 0;
    bool dark = false;
    for (size_t i = 0; i < size && x < length; ++i) {
        const int run = 1 + data[i] % 12;
        if (dark) row.colRange(x, std::min(length, x + run)).setTo(cv::Scalar(25));
        x += run;
        dark = !dark;
    }
    cv::Mat image;
    cv::repeat(row, across, 1, image);
    // A little noise, so the rows differ.
    for (size_t i = 0; i < size; ++i) {
        const int at = static_cast<int>((i * 2654435761u) % static_cast<size_t>(image.total()));
        image.data[at] = cv::saturate_cast<uint8_t>(image.data[at] + (data[i] & 31) - 16);
    }
    if (vertical) image = image.t();
    return image;
}

void recognize(const cv::Mat& image, bool code128, uint8_t switches) {
    std::unique_ptr<OnedReader> reader = makeReader(code128);
    reader->setTryHarder((switches & 1) != 0);
    if (switches & 2) reader->setScanRegion({0.1f * (switches >> 4), 0.0f, 0.5f, 1.0f});
    test::QuietCallback callback(cv::Mat(40, 40, CV_8UC3, cv::Scalar::all(0)));
    BarcodeResult result;
    int status = -1;
    reader->recognize(image, result, status, callback);
    if (status == STATUS_SUCCESS && (result.text.empty() || !result.data)) abort();
    if (status != STATUS_SUCCESS && (!result.text.empty() || result.data)) abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static platform::NullLogSink quiet;
    platform::setLogSink(&quiet);
    if (size < 2) return 0;
    const int part = data[0] % 8;
    const uint8_t switches = data[1];
    data += 2;
    size -= 2;
    switch (part) {
    case 0: decodeValues(data, size, true); break;
    case 1: decodeValues(data, size, false); break;
    case 2: matchEdges(data, size, true, switches & 1); break;
    case 3: matchEdges(data, size, false, switches & 1); break;
    case 4: recognize(barImage(data, size, switches & 4), true, switches); break;
    case 5: recognize(barImage(data, size, switches & 4), false, switches); break;
    default: {
        const int cols = 30 + static_cast<int>(size % 50);
        const int rows = 3 + static_cast<int>((size / 50) % 60);
        cv::Mat image(rows, cols, CV_8UC1);
        for (size_t i = 0; i < image.total(); ++i) image.data[i] = size ? data[i % size] : 0;
        recognize(image, part == 6, switches);
        break;
    }
    }
    return 0;
}
