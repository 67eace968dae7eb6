#pragma once

#include <cstddef>
#include <vector>

namespace scandor {

// GF(2^m) with exp and log tables; elements are ints 0 .. size-1 and the
// primitive element is x (2).
class GaloisField {
public:
    // `primitive` is the field's reduction polynomial, `size` = 2^m.
    GaloisField(int primitive, int size, int generatorBase);

    // The Aztec fields: mode message GF(16), and data GF(64), GF(256),
    // GF(1024), GF(4096) for 6-, 8-, 10- and 12-bit codewords.
    static const GaloisField& aztecParam();
    static const GaloisField& aztecData6();
    static const GaloisField& aztecData8();
    static const GaloisField& aztecData10();
    static const GaloisField& aztecData12();

    int size() const { return size_; }
    int primitive() const { return primitive_; }
    int generatorBase() const { return generatorBase_; }

    static int add(int a, int b) { return a ^ b; }
    // 2^power, for any power >= 0.
    int exp(int power) const { return expTable_[static_cast<size_t>(power % (size_ - 1))]; }
    // Callers pass a non-zero element.
    int log(int a) const { return logTable_[static_cast<size_t>(a)]; }
    // Callers pass a non-zero element.
    int inverse(int a) const { return expTable_[static_cast<size_t>(size_ - 1 - logTable_[static_cast<size_t>(a)])]; }
    int multiply(int a, int b) const {
        if (a == 0 || b == 0) return 0;
        return expTable_[static_cast<size_t>((logTable_[static_cast<size_t>(a)] + logTable_[static_cast<size_t>(b)]) %
                                             (size_ - 1))];
    }

private:
    int primitive_;
    int size_;
    int generatorBase_;
    std::vector<int> expTable_;
    std::vector<int> logTable_;
};

} // namespace scandor
