/*
 * Marks a record invalid (-1) or erased (-2) in its value, cluster, module and width fields.
 */
#include "core-recognizer/BarDecoder/Pdf417/Decoder/CodewordRecord.h"

namespace scandor {

void CodewordRecord::markInvalid() {
    invalid_ = true;
    erased_ = false;
    value_ = -1;
    cluster_ = -1;
    for (int j = 0; j < 8; ++j) {
        modules_[j] = -1;
        widths_[j] = -1.0f;
    }
}

void CodewordRecord::markErased() {
    invalid_ = false;
    erased_ = true;
    value_ = -2;
    cluster_ = -2;
    for (int j = 0; j < 8; ++j) {
        modules_[j] = -2;
        widths_[j] = -2.0f;
    }
}

} // namespace scandor
