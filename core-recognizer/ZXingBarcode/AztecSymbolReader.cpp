#include "core-recognizer/ZXingBarcode/AztecSymbolReader.h"

namespace scandor {

bool AztecSymbolReader::decode(const BitMatrix& image, AztecReaderResult& result, ReaderFailure& failure) {
    result = AztecReaderResult();
    AztecDetectionResult detection;
    if (!AztecSymbolDetector(image).detect(detection, failure)) return false;
    if (!AztecDecoder::decode(detection, result, failure)) return false;
    result.corners = detection.corners;
    result.shift = detection.shift;
    return true;
}

} // namespace scandor
