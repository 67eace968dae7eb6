/*
 * Keeps the process-wide map from class name to cached class. findClass holds a binary semaphore
 * across the whole lookup, so each class is searched for and inserted once. Every path posts the
 * semaphore before returning or ending the process.
 */
#include "LibCameraUtils/JniUtils/JNICache.h"

#include <string>

#include "core-utils/CoreUtils/Log.h"
#include "core-utils/CoreUtils/Semaphore.h"

namespace scandor {

JNICache& JNICache::getInstance() {
    // A function-local static, built on first use; C++ makes that construction thread-safe.
    static JNICache instance;
    return instance;
}

JNICache::JNICache() {
    // A count of 1 makes the semaphore a lock.
    Semaphore::init(semaphore_, 1);
}

// The global class references stay: no JNIEnv is available at process exit.
JNICache::~JNICache() {
    Semaphore::destroy(semaphore_);
}

CachedJavaClass* JNICache::findClass(JNIEnv* env, const char* name) {
    // The key only views the caller's text, hence the string-literal rule.
    const std::string_view key(name);
    Semaphore::wait(semaphore_);
    auto it = classes_.find(key);
    if (it != classes_.end()) {
        Semaphore::post(semaphore_);
        return &it->second;
    }

    jclass local = env->FindClass(name);
    if (!local || env->ExceptionCheck()) {
        logMessage(LOG_FATAL, 0, "JNICache.cpp", 51, "Cannot find class %s", name);
        env->ExceptionDescribe();
        const std::string message = std::string("Unable to find class ") + name;
        // Posted before FatalError, which does not return.
        Semaphore::post(semaphore_);
        env->FatalError(message.c_str());
        return nullptr;
    }
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    // try_emplace builds the entry in place; the name cannot be present, as it was searched for
    // under the same lock.
    CachedJavaClass* entry = &classes_.try_emplace(key, global).first->second;
    Semaphore::post(semaphore_);
    return entry;
}

size_t JNICache::classCount() {
    Semaphore::wait(semaphore_);
    const size_t count = classes_.size();
    Semaphore::post(semaphore_);
    return count;
}

} // namespace scandor
