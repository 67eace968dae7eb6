#pragma once
// BSD strlcpy: glibc before 2.38 has none. Android's C library has it.

#include <cstddef>
#include <cstring>

#if !defined(__ANDROID__) && defined(__GLIBC__) && (__GLIBC__ < 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ < 38))
#define SCANDOR_OWN_STRLCPY 1
// Copies at most size - 1 bytes and always ends the copy with a zero byte
// (size 0 copies nothing); returns strlen(source).
extern "C" size_t strlcpy(char* destination, const char* source, size_t size);
#endif
