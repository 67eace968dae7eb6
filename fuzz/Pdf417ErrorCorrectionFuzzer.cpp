// PDF417 error correction. Raw mode: arbitrary codeword arrays and numEC, no
// crash and no hang. Encoded mode: a real codeword with errors; up to numEC/2
// errors must be restored, and any reported success must leave a codeword.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core-recognizer/BarDecoder/Pdf417/Decoder/Pdf417ErrorCorrection.h"

using namespace scandor;

namespace {

int32_t mod929(int64_t v) {
    return static_cast<int32_t>(((v % 929) + 929) % 929);
}

int32_t power3(int k) {
    int64_t p = 1;
    for (int i = 0; i < k; ++i) p = p * 3 % 929;
    return static_cast<int32_t>(p);
}

// data followed by numEC correction codewords (generator roots 3^1..3^numEC).
std::vector<int32_t> encode(const std::vector<int32_t>& data, int numEC) {
    std::vector<int32_t> g{1};
    for (int i = 1; i <= numEC; ++i) {
        int32_t root = power3(i);
        std::vector<int32_t> next(g.size() + 1, 0);
        for (size_t j = 0; j < g.size(); ++j) {
            next[j] = mod929(next[j] + g[j]);
            next[j + 1] = mod929(next[j + 1] - static_cast<int64_t>(g[j]) * root);
        }
        g = next;
    }
    std::vector<int32_t> r(data);
    r.resize(data.size() + static_cast<size_t>(numEC), 0);
    for (size_t i = 0; i < data.size(); ++i) {
        int64_t coef = r[i];
        for (int j = 1; j <= numEC && coef != 0; ++j) r[i + j] = mod929(r[i + j] - coef * g[j]);
    }
    std::vector<int32_t> word(data);
    for (int j = 0; j < numEC; ++j) word.push_back(mod929(-static_cast<int64_t>(r[data.size() + j])));
    return word;
}

bool isCodeword(const std::vector<int32_t>& word, int numEC) {
    for (int k = 1; k <= numEC; ++k) {
        int64_t x = power3(k), value = 0;
        for (int32_t c : word) value = (value * x + c) % 929;
        if (value != 0) return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t mode = data[0];
    std::vector<int32_t> values;
    for (size_t i = 2; i + 1 < size; i += 2) values.push_back(data[i] | (data[i + 1] << 8));

    if (mode & 0x80) {
        // Raw: numEC and codewords as given, out-of-range values included.
        int numEC = (mode & 0x40) ? static_cast<int>(data[1]) * 4 - 2 : 2 << (data[1] % 9);
        std::vector<int32_t> word;
        for (int32_t v : values) word.push_back(v % 932 - 1);
        Pdf417ErrorCorrection::correct(word, numEC, {});
        return 0;
    }

    // Encoded: levels 0..5 keep each run fast; the errors follow the data.
    int numEC = 2 << (mode % 6);
    size_t dataCount = 1 + data[1] % 64;
    if (values.size() < dataCount) return 0;
    std::vector<int32_t> message;
    for (size_t i = 0; i < dataCount; ++i) message.push_back(values[i] % 929);
    std::vector<int32_t> original = encode(message, numEC);
    std::vector<int32_t> word = original;
    for (size_t i = dataCount; i < values.size(); ++i) {
        size_t position = static_cast<size_t>(values[i] >> 6) % word.size();
        word[position] = mod929(word[position] + (values[i] & 0x3F));
    }
    int wrong = 0;
    for (size_t i = 0; i < word.size(); ++i) wrong += word[i] != original[i] ? 1 : 0;

    bool ok = Pdf417ErrorCorrection::correct(word, numEC, {});
    if (wrong <= numEC / 2) {
        if (!ok || word != original) abort();
    } else if (ok && !isCodeword(word, numEC)) {
        abort();
    }
    return 0;
}
