#pragma once

#include <jni.h>

#include <cstdint>
#include <vector>

namespace scandor {

// A new Java byte[] holding the bytes; null only when the JVM cannot allocate.
inline jbyteArray toJavaByteArray(JNIEnv* env, const std::vector<uint8_t>& bytes) {
    jbyteArray array = env->NewByteArray(static_cast<jsize>(bytes.size()));
    if (array && !bytes.empty()) {
        env->SetByteArrayRegion(array, 0, static_cast<jsize>(bytes.size()),
                                reinterpret_cast<const jbyte*>(bytes.data()));
    }
    return array;
}

} // namespace scandor
