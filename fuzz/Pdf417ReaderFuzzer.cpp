// The PDF417 reader (detection, column lines, row indicators, columns,
// correction, the corner refinement pass and the votes) over small images
// made from the bytes: no crash, no hang, no read outside the image.
//
//   byte 0: switches: bits 0-1 the channels (1, 3, 4, 1), bit 2 the second
//           pass, bit 3 uncertain scanning, bit 4 a still image, bit 5 the
//           image read twice by one reader (votes), bit 6 a scan region from
//           bytes 3 to 6, bit 7 a debug image
//   byte 1, 2: width and height, 1 to 256
//   then the grey pixels row by row, repeated when there are too few (the
//   seeds are small drawn symbols); colour pixels repeat the grey value with
//   small per-channel offsets.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

#include "core-recognizer/BarDecoder/Pdf417/Pdf417Reader.h"
#include "platform/LogSink.h"
#include "tests/support/QuietCallback.h"

using namespace scandor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static platform::NullLogSink quiet;
    platform::setLogSink(&quiet);
    if (size < 3) return 0;
    const uint8_t flags = data[0];
    const int width = static_cast<int>(data[1]) + 1;
    const int height = static_cast<int>(data[2]) + 1;
    size_t offset = 3;
    float region[4] = {0, 0, 1, 1};
    if ((flags & 0x40) != 0 && size >= 7) {
        for (int i = 0; i < 4; ++i) region[i] = static_cast<float>(data[3 + i]) / 255.0f;
        offset = 7;
    }
    const uint8_t* pixels = data + offset;
    const size_t count = size - offset;

    cv::Mat grey(height, width, CV_8UC1, cv::Scalar::all(255));
    if (count > 0) {
        for (int y = 0; y < height; ++y) {
            uint8_t* row = grey.ptr<uint8_t>(y);
            for (int x = 0; x < width; ++x) row[x] = pixels[(static_cast<size_t>(y) * width + x) % count];
        }
    }
    const int channels[4] = {1, 3, 4, 1};
    const int c = channels[flags & 3];
    cv::Mat image = grey;
    if (c > 1) {
        image = cv::Mat(height, width, CV_8UC(c));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                uint8_t* p = image.ptr<uint8_t>(y) + static_cast<size_t>(x) * c;
                const uint8_t v = grey.at<uint8_t>(y, x);
                for (int k = 0; k < c; ++k) p[k] = static_cast<uint8_t>(v ^ (k * 7));
            }
        }
    }

    Pdf417Reader reader(30);
    reader.nullQuietZoneAllowed_ = (flags & 0x04) != 0;
    reader.setUncertainScanning((flags & 0x08) != 0);
    if ((flags & 0x40) != 0) reader.setScanRegion(region);
    const bool still = (flags & 0x10) != 0;
    const int runs = (flags & 0x20) != 0 ? 2 : 1;
    test::QuietCallback callback((flags & 0x80) != 0 ? cv::Mat(50, 60, CV_8UC3, cv::Scalar::all(0)) : cv::Mat());
    for (int run = 0; run < runs; ++run) {
        BarcodeResult result;
        int status = 0;
        reader.recognize(image, result, status, callback, still);
    }
    return 0;
}
