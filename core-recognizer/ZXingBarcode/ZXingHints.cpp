/*
 * Sets bit 1u << type for each enabled switch and the top bit for tryHarder; wants reads only bits
 * 1 to 30, so type values outside that range are never reported as wanted.
 */
#include "core-recognizer/ZXingBarcode/ZXingHints.h"

namespace scandor {

ZXingHints::ZXingHints(bool aztec, bool code128, bool code39, bool dataMatrix, bool ean13, bool ean8, bool itf,
                       bool qrCode, bool upcA, bool upcE, bool tryHarder) {
    const struct {
        bool on;
        BarcodeType type;
    } switches[] = {{aztec, AZTEC}, {code128, CODE_128}, {code39, CODE_39}, {dataMatrix, DATA_MATRIX},
                    {ean13, EAN_13}, {ean8, EAN_8},       {itf, ITF},         {qrCode, QR_CODE},
                    {upcA, UPC_A},  {upcE, UPC_E}};
    for (const auto& s : switches)
        if (s.on) hints_ |= 1u << s.type;
    if (tryHarder) hints_ |= TRY_HARDER;
}

ZXingHints::~ZXingHints() = default;

} // namespace scandor
