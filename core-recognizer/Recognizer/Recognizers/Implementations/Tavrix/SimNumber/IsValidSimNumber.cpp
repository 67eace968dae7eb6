/*
 * Decides whether a decoded barcode text can be a SIM number. The text's byte length is checked
 * first: 12 and 14 bytes pass as they are, and 19 and 20 bytes must also pass a Luhn check. Every
 * other length fails, so an empty text gives false.
 */
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/SimNumber/IsValidSimNumber.h"

namespace scandor {

namespace {

constexpr size_t kAcceptedLengths[] = {12, 14, 19, 20};
constexpr size_t kCheckedLengths[] = {19, 20};

// Linear search over a fixed list of lengths; the template size lets both tables share one helper.
template <size_t N>
bool contains(const size_t (&lengths)[N], size_t length) {
    for (size_t l : lengths)
        if (l == length) return true;
    return false;
}

} // namespace

bool isValidSimNumber(const std::string& text) {
    const size_t length = text.size();
    if (!contains(kAcceptedLengths, length)) return false;
    // From here the length is 19 or 20, so length - 1 is at least 18 and the loop below cannot
    // underflow.
    if (!contains(kCheckedLengths, length)) return true;

    // Luhn: every second digit from the right of the check digit doubled.
    int weight = 2;
    int sum = 0;
    // i starts at length - 2, the digit just left of the check digit, and runs down to 0
    // inclusive.
    for (size_t i = length - 1; i-- > 0;) {
        const char c = text[i];
        // A non-digit is skipped without flipping the weight, so the next digit takes the weight
        // the skipped one would have had.
        if (c < '0' || c > '9') continue;
        int p = (c - '0') * weight;
        // Doubling a digit gives at most 18, so subtracting 9 equals summing its two digits, e.g.
        // 7 * 2 = 14 gives 5.
        if (p > 9) p -= 9;
        sum += p;
        weight = 3 - weight;
    }
    // The check digit tops the sum up to a multiple of ten, e.g. sum 53 gives 7 and sum 60 gives
    // 0.
    const int check = sum % 10 == 0 ? 0 : 10 - sum % 10;
    return text[length - 1] - '0' == check;
}

} // namespace scandor
