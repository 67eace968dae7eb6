#pragma once

#include <string>

#include <opencv2/core.hpp>

#include "core-recognizer/BarDecoder/OneDimensional/OnedReader.h"
#include "support/RecordingCallback.h"
#include "support/ResultBytes.h"
#include "support/Symbols.h"

namespace scandor {
namespace test {

// What one recognition by a one-dimensional reader gave.
struct OnedRead {
    int status = -1;
    std::string text;
    std::string bytes;   // the element list's bytes
    size_t patterns = 0; // detection points: one per kind of pattern found
};

inline OnedRead readOnce(OnedReader& reader, const cv::Mat& image, bool tryHarder = false) {
    reader.setTryHarder(tryHarder);
    RecordingCallback callback;
    BarcodeResult result;
    OnedRead r;
    reader.recognize(image, result, r.status, callback);
    r.text = result.text;
    r.bytes = allBytes(result);
    r.patterns = callback.points.size();
    return r;
}

// The modules at `module` pixels with a 10-module quiet zone, turned by
// `angle` on a 960x720 canvas, then blurred if `sigma` is set.
inline cv::Mat onedFrame(const cv::Mat& modules, double module, double angle, double sigma = 0) {
    const cv::Mat placed = placeOnCanvas(scaleModules(modules, module, 10), cv::Size(960, 720), angle);
    return sigma > 0 ? blur(placed, sigma) : placed;
}

} // namespace test
} // namespace scandor
