/*
 * Defines strlcpy only where the header sets SCANDOR_OWN_STRLCPY; source is always read to its end
 * for the length.
 */
#include "platform/Strlcpy.h"

#ifdef SCANDOR_OWN_STRLCPY

extern "C" size_t strlcpy(char* destination, const char* source, size_t size) {
    const size_t length = std::strlen(source);
    if (size > 0) {
        const size_t n = length < size - 1 ? length : size - 1;
        std::memcpy(destination, source, n);
        destination[n] = '\0';
    }
    return length;
}

#endif
