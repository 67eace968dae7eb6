#ifndef __ANDROID__

#include "platform/CpuFeatures.h"

extern "C" AndroidCpuFamily android_getCpuFamily() {
#if defined(__x86_64__)
    return ANDROID_CPU_FAMILY_X86_64;
#elif defined(__i386__)
    return ANDROID_CPU_FAMILY_X86;
#elif defined(__aarch64__)
    return ANDROID_CPU_FAMILY_ARM64;
#elif defined(__arm__)
    return ANDROID_CPU_FAMILY_ARM;
#else
    return ANDROID_CPU_FAMILY_UNKNOWN;
#endif
}

// Off Android nothing reads the SIMD features; reporting none keeps the
// device log the same on every build host.
extern "C" uint64_t android_getCpuFeatures() {
    return 0;
}

#endif
