/*
 * Builds exp and log tables for GF(2^m), so that multiplying becomes adding logarithms; each Aztec
 * field is built once, on its first use.
 */
#include "core-recognizer/ZXingBarcode/GaloisField.h"

namespace scandor {

GaloisField::GaloisField(int primitive, int size, int generatorBase)
    : primitive_(primitive), size_(size), generatorBase_(generatorBase), expTable_(size), logTable_(size) {
    int x = 1;
    for (int i = 0; i < size; ++i) {
        expTable_[static_cast<size_t>(i)] = x;
        x <<= 1;
        // Doubling past the field reduces by the polynomial; e.g. in GF(16) with 0x13, 8 doubles
        // to 16, and (16 ^ 0x13) & 15 = 3, so 2^4 = 3.
        if (x >= size) x = (x ^ primitive) & (size - 1);
    }
    for (int i = 0; i < size - 1; ++i) logTable_[static_cast<size_t>(expTable_[static_cast<size_t>(i)])] = i;
}

const GaloisField& GaloisField::aztecParam() {
    static const GaloisField field(0x13, 16, 1);
    return field;
}

const GaloisField& GaloisField::aztecData6() {
    static const GaloisField field(0x43, 64, 1);
    return field;
}

const GaloisField& GaloisField::aztecData8() {
    static const GaloisField field(0x12D, 256, 1);
    return field;
}

const GaloisField& GaloisField::aztecData10() {
    static const GaloisField field(0x409, 1024, 1);
    return field;
}

const GaloisField& GaloisField::aztecData12() {
    static const GaloisField field(0x1069, 4096, 1);
    return field;
}

} // namespace scandor
