#pragma once

#include "core-recognizer/Recognizer/Recognizers/Data/RecognitionValue.h"
#include "core-recognizer/ZXingBarcode/BarcodeData.h"

namespace scandor {

// A new element list with new elements and new byte arrays: nothing is
// shared with the source, so the copy may live on another thread than the
// engine's results (the counts are plain).
BarcodeDataPtr copyBarcodeData(const BarcodeElements& elements);

// The native side of a Java BarcodeDetailedData: a deep copy of one result
// value's elements, owned by the holder alone. Element handles given to Java
// point into it and stay valid as long as the holder.
class BarcodeDetailedDataHolder {
public:
    explicit BarcodeDetailedDataHolder(const BarcodeElements& elements) : data_(copyBarcodeData(elements)) {}
    BarcodeDetailedDataHolder(const BarcodeDetailedDataHolder&) = delete;
    BarcodeDetailedDataHolder& operator=(const BarcodeDetailedDataHolder&) = delete;

    const BarcodeData& data() const { return *data_; }

private:
    BarcodeDataPtr data_;
};

} // namespace scandor
