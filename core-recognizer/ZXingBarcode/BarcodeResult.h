#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <opencv2/core/types.hpp>

#include "core-recognizer/ZXingBarcode/BarcodeData.h"
#include "core-recognizer/ZXingBarcode/BarcodeType.h"
#include "core-utils/CoreUtils/RefCounted.h"

namespace scandor {

// A byte segment: the first byte is the BarcodeElementType of the bytes after it.
using ByteSegment = std::vector<uint8_t>;
using ByteSegments = std::vector<ByteSegment>;

// What one reader run decoded.
class BarcodeResult : public RefCounted<BarcodeResult> {
public:
    BarcodeResult() = default;
    virtual ~BarcodeResult() = default;

    // Replaces the elements with one per segment longer than one byte.
    void setFromByteSegments(const ByteSegments& segments);

    // Appends one TEXT_ELEMENT with the text's bytes.
    void addTextElement(const std::string& text);

    int32_t type = NONE;
    std::string text; // bytes as decoded, NUL included
    BarcodeDataPtr data;
    bool uncertain = false;
    std::vector<cv::Point> location;
};

using BarcodeResultPtr = Ref<BarcodeResult>;

} // namespace scandor
