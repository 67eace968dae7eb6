#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace scandor {

// A result key: a text it does not own and its length. The text is a constant
// of the key lists or a string owned by the result that uses the key.
class ResultKey {
public:
    constexpr ResultKey() = default;
    constexpr ResultKey(const char* text, int32_t length) : text_(text), length_(length) {}
    template <size_t N>
    constexpr ResultKey(const char (&literal)[N]) : text_(literal), length_(static_cast<int32_t>(N - 1)) {}
    // Points into `text`, which must outlive the key.
    explicit ResultKey(const std::string& text) : text_(text.data()), length_(static_cast<int32_t>(text.size())) {}

    constexpr const char* text() const { return text_; }
    constexpr int32_t length() const { return length_; }
    constexpr bool empty() const { return length_ == 0; }
    constexpr std::string_view view() const { return {text_, static_cast<size_t>(length_)}; }
    std::string str() const { return std::string(view()); }

    // Unsigned bytes over the shorter length, then the shorter key first.
    friend constexpr int compare(ResultKey a, ResultKey b) {
        int32_t n = a.length_ < b.length_ ? a.length_ : b.length_;
        for (int32_t i = 0; i < n; ++i) {
            unsigned char x = static_cast<unsigned char>(a.text_[i]);
            unsigned char y = static_cast<unsigned char>(b.text_[i]);
            if (x != y) return x < y ? -1 : 1;
        }
        return a.length_ == b.length_ ? 0 : (a.length_ < b.length_ ? -1 : 1);
    }
    friend constexpr bool operator==(ResultKey a, ResultKey b) { return compare(a, b) == 0; }
    friend constexpr bool operator!=(ResultKey a, ResultKey b) { return compare(a, b) != 0; }
    friend constexpr bool operator<(ResultKey a, ResultKey b) { return compare(a, b) < 0; }

private:
    const char* text_ = "";
    int32_t length_ = 0;
};

} // namespace scandor
