#pragma once
// How values cross the JNI boundary.

#include <jni.h>

#include <cstdint>

namespace scandor {

// A native object travels to Java as its address in a long; 0 is no object.
// Each class has one canonical pointer type, used both ways (a class with two
// bases must not come back as the other base).
template <class T>
inline jlong toHandle(T* object) {
    return static_cast<jlong>(reinterpret_cast<uintptr_t>(object));
}

template <class T>
inline T* fromHandle(jlong handle) {
    return reinterpret_cast<T*>(static_cast<uintptr_t>(handle));
}

// A JNI boolean counts as true only when it is exactly 1.
inline bool isJniTrue(jboolean value) {
    return value == JNI_TRUE;
}

inline jboolean toJniBoolean(bool value) {
    return value ? JNI_TRUE : JNI_FALSE;
}

} // namespace scandor
