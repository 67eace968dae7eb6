/*
 * Turns Java's long[] of settings handles into a vector of counted settings references for the
 * recognizers. It pins the array's elements, asks each holder for its settings, and releases the
 * elements unchanged.
 */
#include "LibRecognizer/Settings/SettingsList.h"

#include "LibRecognizer/Settings/RecognizerSettingsHolder.h"
#include "core-utils/CoreUtils/Log.h"

namespace scandor {

std::vector<RecognizerSettingsPtr> buildSettingsList(JNIEnv* env, jlongArray handles) {
    logMessage(LOG_DEBUG, 0, "common.cpp", 77, "Create settings vector");
    std::vector<RecognizerSettingsPtr> list;
    if (!handles) {
        logMessage(LOG_DEBUG, 0, "common.cpp", 93, "Settings array is NULL. No recognizer will be enabled!");
        return list;
    }
    const jsize count = env->GetArrayLength(handles);
    jlong* elements = env->GetLongArrayElements(handles, nullptr);
    if (!elements) return list; // the JVM is out of memory; its exception is pending
    for (jsize i = 0; i < count; ++i) {
        // A 0 handle is skipped. Any other value is used as a holder pointer unchecked, so it must
        // be a live handle from a nativeConstruct.
        if (const RecognizerSettingsHolder* holder = fromHandle<RecognizerSettingsHolder>(elements[i])) {
            list.push_back(holder->getSettings());
        }
    }
    // JNI_ABORT releases without copying back, since the elements were only read.
    env->ReleaseLongArrayElements(handles, elements, JNI_ABORT);
    return list;
}

} // namespace scandor
