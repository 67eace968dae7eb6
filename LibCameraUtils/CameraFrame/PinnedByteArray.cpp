/*
 * Holds a Java byte array across JNI calls: pin checks it and takes a global reference and its
 * elements, release gives both back.
 */
#include "LibCameraUtils/CameraFrame/PinnedByteArray.h"

#include "core-utils/CoreUtils/Log.h"

namespace scandor {

bool PinnedByteArray::pin(JNIEnv* env, jbyteArray array, int64_t minimumLength) {
    if (!array) {
        SCANDOR_LOG(LOG_ERROR, "No frame data");
        return false;
    }
    const jsize length = env->GetArrayLength(array);
    // minimumLength is 64-bit, so a size needing more bytes than a jsize can count simply fails
    // here.
    if (length < minimumLength) {
        SCANDOR_LOG(LOG_ERROR, "Frame data of %d bytes is shorter than the %lld bytes its size needs",
                    static_cast<int>(length), static_cast<long long>(minimumLength));
        return false;
    }
    // A global reference keeps the array valid after this native call returns; a local one would
    // not.
    array_ = static_cast<jbyteArray>(env->NewGlobalRef(array));
    if (array_) elements_ = env->GetByteArrayElements(array_, nullptr);
    // A failed NewGlobalRef also leaves elements_ null, so one cleanup path covers both failures.
    if (!elements_) {
        SCANDOR_LOG(LOG_ERROR, "Failed to get frame data");
        if (array_) env->DeleteGlobalRef(array_);
        array_ = nullptr;
        return false;
    }
    return true;
}

void PinnedByteArray::release(JNIEnv* env, jint mode) {
    if (!array_) return;
    // Both fields are cleared afterwards, so a second release returns at once.
    env->ReleaseByteArrayElements(array_, elements_, mode);
    env->DeleteGlobalRef(array_);
    array_ = nullptr;
    elements_ = nullptr;
}

} // namespace scandor
