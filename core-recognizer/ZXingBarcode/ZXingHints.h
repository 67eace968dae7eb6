#pragma once

#include <cstdint>

#include "core-recognizer/ZXingBarcode/BarcodeType.h"
#include "core-recognizer/ZXingBarcode/DetectionPointCollector.h"

namespace scandor {

// The formats a ZXing decode asks for: bit n for BarcodeType n, bit 31 for
// try-harder; and, during one decode, the collector of detection points.
class ZXingHints {
public:
    static constexpr uint32_t TRY_HARDER = 0x80000000u;

    // The switches in the order of the ZXing recognizer's settings.
    ZXingHints(bool aztec, bool code128, bool code39, bool dataMatrix, bool ean13, bool ean8, bool itf, bool qrCode,
               bool upcA, bool upcE, bool tryHarder);
    virtual ~ZXingHints();

    uint32_t hints() const { return hints_; }
    bool wants(int32_t type) const { return type > 0 && type < 31 && (hints_ & (1u << type)) != 0; }
    bool tryHarder() const { return (hints_ & TRY_HARDER) != 0; }

    const DetectionPointCollectorPtr& pointCallback() const { return pointCallback_; }
    void setPointCallback(DetectionPointCollectorPtr collector) { pointCallback_ = std::move(collector); }

private:
    uint32_t hints_ = 0;
    DetectionPointCollectorPtr pointCallback_;
};

} // namespace scandor
