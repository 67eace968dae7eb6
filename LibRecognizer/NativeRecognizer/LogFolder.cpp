/*
 * Asks Java for the log folder on each initialisation and keeps a copy in a process-wide buffer
 * guarded by one mutex, which logFolder reads back. keep is the only writer, and both keep and
 * logFolder hold the lock while they touch the buffer.
 */
#include "LibRecognizer/NativeRecognizer/LogFolder.h"

#include <mutex>

#include "LibCameraUtils/JniUtils/JavaExceptions.h"
#include "platform/Strlcpy.h"

namespace scandor {

namespace {

std::mutex folderMutex;
char folderBuffer[256] = "";

void keep(const char* folder) {
    std::lock_guard<std::mutex> lock(folderMutex);
    // strlcpy cuts and terminates, so a 300-byte path keeps only its first 255 bytes.
    strlcpy(folderBuffer, folder, sizeof folderBuffer);
}

// The folder as Java gives it; null when it gives none.
jstring askJava(JNIEnv* env) {
    jclass logClass = env->FindClass("com/vorzent/util/Log");
    // A pending exception is cleared before the next JNI call, since most JNI functions must not
    // be called while one is pending.
    if (clearJavaException(env, "the log class") || !logClass) return nullptr;
    jmethodID getLogFolder = env->GetStaticMethodID(logClass, "getLogFolder", "()Ljava/lang/String;");
    jstring folder = nullptr;
    if (!clearJavaException(env, "the log folder method") && getLogFolder) {
        folder = static_cast<jstring>(env->CallStaticObjectMethod(logClass, getLogFolder));
        if (clearJavaException(env, "the log folder")) folder = nullptr;
    }
    env->DeleteLocalRef(logClass);
    return folder;
}

} // namespace

void storeLogFolder(JNIEnv* env) {
    jstring folder = askJava(env);
    if (!folder) {
        keep("");
        return;
    }
    const char* characters = env->GetStringUTFChars(folder, nullptr);
    if (characters) {
        keep(characters);
        env->ReleaseStringUTFChars(folder, characters);
    } else {
        clearJavaException(env, "the log folder's characters");
        keep("");
    }
    env->DeleteLocalRef(folder);
}

std::string logFolder() {
    std::lock_guard<std::mutex> lock(folderMutex);
    return folderBuffer;
}

} // namespace scandor
