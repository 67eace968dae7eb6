#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace scandor {

// A black/white image: one byte per pixel, 1 for dark. Reads outside the
// matrix answer light and writes outside are ignored, so a caller that must
// treat "outside" as a failure checks contains() first.
class BitMatrix {
public:
    BitMatrix() = default;
    // Negative sizes give an empty matrix.
    BitMatrix(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    bool get(int x, int y) const {
        return contains(x, y) && bits_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
    }

    void set(int x, int y, bool dark = true) {
        if (contains(x, y))
            bits_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = dark ? 1 : 0;
    }

    void flip(int x, int y) { set(x, y, !get(x, y)); }

    // Row y (0 <= y < height), width() bytes.
    uint8_t* row(int y) { return bits_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_); }
    const uint8_t* row(int y) const { return bits_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_); }

    bool operator==(const BitMatrix& other) const {
        return width_ == other.width_ && height_ == other.height_ && bits_ == other.bits_;
    }
    bool operator!=(const BitMatrix& other) const { return !(*this == other); }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> bits_;
};

} // namespace scandor
