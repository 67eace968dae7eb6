#pragma once
// A seeded random source for test data generators: the same seed gives the
// same draws on every platform (raw std::mt19937 output, our own mapping).

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace scandor::test {

class SeededRandom {
public:
    explicit SeededRandom(uint32_t seed) : engine_(seed) {}

    // The small modulo bias does not matter here; the mapping must not change.
    uint32_t below(uint32_t n) { return n == 0 ? 0 : static_cast<uint32_t>(engine_() % n); }
    int between(int low, int high) { return low + static_cast<int>(below(static_cast<uint32_t>(high - low + 1))); }
    bool chance(int percent) { return below(100) < static_cast<uint32_t>(percent); }
    template <class T>
    const T& pick(const std::vector<T>& items) {
        return items[below(static_cast<uint32_t>(items.size()))];
    }
    template <class T>
    void shuffle(std::vector<T>& items) {
        for (size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[below(static_cast<uint32_t>(i))]);
    }
    char pick(std::string_view alphabet) { return alphabet[below(static_cast<uint32_t>(alphabet.size()))]; }
    std::string word(std::string_view alphabet, int length) {
        std::string text;
        for (int i = 0; i < length; ++i) text += pick(alphabet);
        return text;
    }

private:
    std::mt19937 engine_;
};

} // namespace scandor::test
