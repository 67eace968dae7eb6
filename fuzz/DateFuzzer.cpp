// Dates and the text helpers over arbitrary bytes. Input: pattern, NUL, text;
// the last 12 bytes also give the day, month and year of a raw struct tm.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/DigitsToInt.h"
#include "core-utils/CoreUtils/Date.h"
#include "core-utils/CoreUtils/StringUtils.h"

using namespace scandor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    const std::string input(bytes, size);
    // With no NUL, split is npos, so the whole input is the pattern and the text stays empty;
    // "ab\0cd" gives pattern "ab" and text "cd".
    const std::size_t split = input.find('\0');
    const std::string pattern = input.substr(0, split);
    const std::string text = split == std::string::npos ? std::string() : input.substr(split + 1);

    Date parsed;
    if (parseDate(pattern, text, parsed)) {
        const struct tm& t = parsed.tm_;
        // tm_year counts years from 1900, so these bounds keep an accepted year between 0 and
        // 9999.
        if (t.tm_mday < 1 || t.tm_mday > 31 || t.tm_mon < 0 || t.tm_mon > 11 || t.tm_year < -1900 ||
            t.tm_year > 9999 - 1900) {
            __builtin_trap();
        }
        // Every field of an accepted date fits its placeholder exactly.
        if (formatDate(pattern, parsed).size() != pattern.size()) __builtin_trap();
    }

    int32_t fields[3] = {0, 0, 0};
    // Inputs shorter than 12 bytes fill only the leading bytes of fields, and the rest stay zero;
    // 5 bytes set fields[0] and one byte of fields[1].
    const std::size_t tail = size < sizeof fields ? size : sizeof fields;
    if (tail > 0) std::memcpy(fields, data + size - tail, tail);
    struct tm raw;
    std::memset(&raw, 0, sizeof raw);
    raw.tm_mday = fields[0];
    raw.tm_mon = fields[1];
    raw.tm_year = fields[2];
    const std::string formatted = formatDate(pattern, Date(raw));
    // The raw fields may be negative or huge, so only a lower bound on the formatted length is
    // checked.
    if (formatted.size() < pattern.size()) __builtin_trap();

    digitsToInt(bytes, static_cast<int>(size > INT32_MAX ? INT32_MAX : size));
    digitsToInt(text.c_str(), static_cast<int>(text.size()));

    std::vector<std::string> parts;
    splitString(input, size > 0 ? bytes[0] : ',', parts);
    // One separator lies between each pair of parts, so "a,b" gives 1 + 2 = 3, which may not
    // exceed the input length.
    std::size_t joined = parts.empty() ? 0 : parts.size() - 1;
    for (const std::string& part : parts) joined += part.size();
    if (joined > size) __builtin_trap();

    std::string trimmed = input;
    trimLeft(trimRight(trimmed));
    if (trimmed.size() > size) __builtin_trap();

    const std::string upper = toUpper(input);
    const std::string lower = toLower(input);
    // Lowering the upper-cased text must give the same string as lowering the input.
    if (upper.size() != size || lower.size() != size || toLower(upper) != lower) __builtin_trap();

    // At most 16 four-byte values from the start are fed to isSpace, in host byte order.
    for (std::size_t i = 0; i + 4 <= size && i < 64; i += 4) {
        int32_t character;
        std::memcpy(&character, data + i, sizeof character);
        isSpace(character);
    }
    return 0;
}
