#pragma once

#include <jni.h>

#include <cstdint>

namespace scandor {

// A Java byte[] held by a global reference with its elements obtained
// (pinned or copied, as the JVM chooses) until release. The destructor does
// not touch Java: release first.
class PinnedByteArray {
public:
    PinnedByteArray() = default;
    PinnedByteArray(const PinnedByteArray&) = delete;
    PinnedByteArray& operator=(const PinnedByteArray&) = delete;

    // Refuses (logged, nothing held) a null array, one shorter than
    // minimumLength and one whose elements cannot be had.
    bool pin(JNIEnv* env, jbyteArray array, int64_t minimumLength);
    // mode 0 copies a copy back; JNI_ABORT drops it. Safe to repeat.
    void release(JNIEnv* env, jint mode);

    jbyte* elements() const { return elements_; }
    jbyteArray array() const { return array_; }

private:
    jbyteArray array_ = nullptr;
    jbyte* elements_ = nullptr;
};

} // namespace scandor
