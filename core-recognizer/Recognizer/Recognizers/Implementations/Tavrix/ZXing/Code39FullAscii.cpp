/*
 * Converts Code 39 full-ASCII text. code39FullAscii copies plain characters and sends each shift
 * character, together with the one after it, through shifted. The first pair that cannot convert,
 * or a shift at the end, makes the whole result empty.
 */
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/ZXing/Code39FullAscii.h"

namespace scandor {

namespace {

// The character a shift and its partner stand for, or -1.
int shifted(char shift, char partner) {
    const bool upper = partner >= 'A' && partner <= 'Z';
    switch (shift) {
    case '$':
        // '$A' to '$Z' give codes 1 to 26 (65 - 64 = 1).
        return upper ? partner - 64 : -1;
    case '+':
        // '+A' to '+Z' give 'a' to 'z' (65 + 32 = 97).
        return upper ? partner + 32 : -1;
    case '/':
        // '/A' to '/O' give codes 33 to 47 (65 - 32 = 33, '!'); '/Z' gives ':'.
        if (partner >= 'A' && partner <= 'O') return partner - 32;
        return partner == 'Z' ? ':' : -1;
    case '%':
        // Each range maps onto a run of codes: %A gives 27, %F gives 59, %K gives 91 and %P gives
        // 123, counting up within each range.
        if (partner >= 'A' && partner <= 'E') return partner - 38;
        if (partner >= 'F' && partner <= 'J') return partner - 11;
        if (partner >= 'K' && partner <= 'O') return partner + 16;
        if (partner >= 'P' && partner <= 'T') return partner + 43;
        if (partner == 'U') return 0;
        if (partner == 'V') return '@';
        if (partner == 'W') return '`';
        return -1;
    default:
        return -1;
    }
}

bool isShift(char c) {
    return c == '$' || c == '%' || c == '+' || c == '/';
}

} // namespace

std::string code39FullAscii(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!isShift(c)) {
            out.push_back(c);
            continue;
        }
        if (i + 1 >= text.size()) return std::string();
        // The pre-increment uses up the partner, so it is never read again as a character of its
        // own.
        const int converted = shifted(c, text[++i]);
        if (converted < 0) return std::string();
        out.push_back(static_cast<char>(converted));
    }
    return out;
}

} // namespace scandor
