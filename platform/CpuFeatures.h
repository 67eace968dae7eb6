#pragma once
// The part of Android's CPU-features probe the library uses. On Android the
// NDK's cpufeatures library provides it; elsewhere platform/CpuFeatures.cpp
// stands in for it and reports no NEON.

#include <cstdint>

#ifdef __ANDROID__
#include <cpu-features.h>
#else

enum AndroidCpuFamily {
    ANDROID_CPU_FAMILY_UNKNOWN = 0,
    ANDROID_CPU_FAMILY_ARM = 1,
    ANDROID_CPU_FAMILY_X86 = 2,
    ANDROID_CPU_FAMILY_MIPS = 3,
    ANDROID_CPU_FAMILY_ARM64 = 4,
    ANDROID_CPU_FAMILY_X86_64 = 5,
    ANDROID_CPU_FAMILY_MIPS64 = 6,
};

// Feature bits of the ARM families.
enum : uint64_t {
    ANDROID_CPU_ARM_FEATURE_NEON = 1u << 2,
    ANDROID_CPU_ARM64_FEATURE_ASIMD = 1u << 1,
};

extern "C" AndroidCpuFamily android_getCpuFamily();
extern "C" uint64_t android_getCpuFeatures();

#endif
