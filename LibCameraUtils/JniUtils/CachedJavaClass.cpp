#include "LibCameraUtils/JniUtils/CachedJavaClass.h"

#include <algorithm>
#include <string>

#include "core-utils/CoreUtils/Log.h"

namespace scandor {

jmethodID CachedJavaClass::find(const MethodKey& key) const {
    auto it = std::lower_bound(methods_.begin(), methods_.end(), key,
                               [](const CachedMethod& method, const MethodKey& k) { return method.key < k; });
    if (it != methods_.end() && !(key < it->key)) return it->id;
    return nullptr;
}

jmethodID CachedJavaClass::getMethodID(JNIEnv* env, const char* name, const char* signature, bool isStatic) {
    const MethodKey key{name, signature};
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (jmethodID id = find(key)) return id;
    }

    // Looked up outside the lock: the JVM may run Java code (class
    // initialisation) during the lookup. Two threads may both look a new
    // method up; they get the same id and one entry is kept.
    jmethodID id = isStatic ? env->GetStaticMethodID(classRef_, name, signature)
                            : env->GetMethodID(classRef_, name, signature);
    if (!id || env->ExceptionCheck()) {
        logMessage(LOG_FATAL, 0, "JNICache.cpp", 94, "Cannot find method '%s:%s'", name, signature);
        env->ExceptionDescribe();
        const std::string message = std::string("Cannot find method: ") + name + ":" + signature;
        env->FatalError(message.c_str());
        return nullptr;
    }

    std::lock_guard<std::mutex> lock(mutex_);
    auto it = std::lower_bound(methods_.begin(), methods_.end(), key,
                               [](const CachedMethod& method, const MethodKey& k) { return method.key < k; });
    if (it == methods_.end() || key < it->key) methods_.insert(it, CachedMethod{key, id});
    return id;
}

size_t CachedJavaClass::methodCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return methods_.size();
}

} // namespace scandor
