#pragma once

namespace scandor {

// Why a reader of the barcode library's order of formats found nothing. The
// kinds mirror the library's failure kinds; every one of them lets the next
// format try.
struct ReaderFailure {
    enum Kind {
        NONE = 0,
        GENERAL,          // general reader failure (detector)
        NOT_FOUND,        // nothing there to read
        FORMAT,           // found, but the contents do not decode
        INVALID_ARGUMENT, // the input cannot be used
    };

    Kind kind = NONE;
    const char* message = ""; // a fixed text, never barcode contents

    void set(Kind k, const char* text) {
        kind = k;
        message = text;
    }
    explicit operator bool() const { return kind != NONE; }
};

} // namespace scandor
