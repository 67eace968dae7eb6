/*
 * Fills a result's BarcodeData, creating it on first use, either from typed byte segments or from
 * a plain text string.
 */
#include "core-recognizer/ZXingBarcode/BarcodeResult.h"

#include "core-utils/CoreUtils/Log.h"

namespace scandor {

void BarcodeResult::setFromByteSegments(const ByteSegments& segments) {
    // Producers attach data first; should one not, keep the bytes anyway.
    if (!data) data = new BarcodeData();
    data->clearElements();
    for (size_t i = 0; i < segments.size(); ++i) {
        const ByteSegment& segment = segments[i];
        // A segment of one byte holds only its type and no data, and an empty one holds nothing,
        // so both are skipped with a warning; e.g. {1} is dropped, while {1, 0x41} becomes a
        // BYTE_ELEMENT holding one byte.
        if (segment.size() <= 1) {
            logMessage(LOG_WARNING, 0, "BarcodeData.cpp", 116,
                       "Element %d in barcode byte segments contains only %lu elements.", static_cast<int>(i),
                       static_cast<unsigned long>(segment.size()));
            continue;
        }
        data->appendElement(segment[0], new ByteArray(std::vector<uint8_t>(segment.begin() + 1, segment.end())));
    }
}

void BarcodeResult::addTextElement(const std::string& text) {
    if (!data) data = new BarcodeData();
    data->appendElement(TEXT_ELEMENT, new ByteArray(std::vector<uint8_t>(text.begin(), text.end())));
}

} // namespace scandor
