#pragma once

#include <opencv2/core/mat.hpp>

#include "core-recognizer/ZXingBarcode/BarcodeResult.h"
#include "core-recognizer/ZXingBarcode/DetectionPointCollector.h"
#include "core-recognizer/ZXingBarcode/ZXingHints.h"

namespace scandor {

// Reads one symbol of the hinted formats from an 8-bit grey image through
// zxing-cpp, with our own Aztec reader at the Aztec place. The formats are
// tried in this order: the one-dimensional ones (when try-harder is off), QR
// Code, Data Matrix, Aztec, the one-dimensional ones (when try-harder is on);
// the first that reads gives the result.
//
// The collector (may be null) gets onDetectionStarted before decoding; after
// a read, the symbol's four corners (upper-left, upper-right, lower-left,
// lower-right) through addPoint and reportPoints; after a failure, an empty
// list through onPointsDetected. The caller must hold a counted reference to
// it: the hints hold one too during the call.
//
// Failure gives type NONE, an empty text and an empty element list. Nothing
// is logged and nothing is thrown.
BarcodeResult decodeWithZXing(ZXingHints& hints, const cv::Mat& grey, DetectionPointCollector* collector);

} // namespace scandor
