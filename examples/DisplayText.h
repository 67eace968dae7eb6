/*
 * Makes any byte string usable as UTF-8 JSON text by keeping well-formed UTF-8 and re-encoding
 * each stray byte.
 */
#pragma once
// Text for the example programs' JSON output.

#include <cstddef>
#include <cstdint>
#include <string>

namespace scandor::example {

// The text as UTF-8: valid sequences as they are, every other byte as its Latin-1 character.
inline std::string displayText(const std::string& text) {
    std::string out;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        size_t length = 0;
        uint32_t minimum = 0;
        // 0xC0 and 0xC1 are left out because they only start overlong forms, and lead bytes above
        // 0xF4 would pass U+10FFFF.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            minimum = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            minimum = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            minimum = 0x10000;
        }
        bool valid = c < 0x80;
        if (length > 0 && i + length <= n) {
            // Keeps the lead byte's payload bits: the mask is 0x1F for two bytes, 0x0F for three
            // and 0x07 for four.
            uint32_t code = c & (0xFF >> (length + 1));
            valid = true;
            for (size_t k = 1; k < length && valid; ++k) {
                valid = (s[i + k] & 0xC0) == 0x80;
                code = (code << 6) | (s[i + k] & 0x3F);
            }
            valid = valid && code >= minimum && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
        }
        if (valid) {
            const size_t take = length > 0 ? length : 1;
            out.append(text, i, take);
            i += take;
        } else {
            // Byte 0xE9 becomes C3 A9 (é). Only one byte is consumed, so the byte after it is
            // examined afresh.
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
            ++i;
        }
    }
    return out;
}

} // namespace scandor::example
