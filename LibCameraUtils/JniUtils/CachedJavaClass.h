#pragma once

#include <jni.h>

#include <mutex>
#include <string_view>
#include <vector>

namespace scandor {

// One Java class found through JNICache: a global reference that is never
// deleted and the method ids looked up in it so far.
class CachedJavaClass {
public:
    explicit CachedJavaClass(jclass classRef) : classRef_(classRef) {}
    CachedJavaClass(const CachedJavaClass&) = delete;
    CachedJavaClass& operator=(const CachedJavaClass&) = delete;

    jclass classRef() const { return classRef_; }

    // Static and instance methods share one table. Name and signature must be
    // string literals: the cache keeps the pointers. A method that cannot be
    // found ends the process through FatalError.
    jmethodID getMethodID(JNIEnv* env, const char* name, const char* signature, bool isStatic);

    // Methods held, for tests.
    size_t methodCount() const;

private:
    struct MethodKey {
        std::string_view name;
        std::string_view signature;
        bool operator<(const MethodKey& other) const {
            return name != other.name ? name < other.name : signature < other.signature;
        }
    };
    struct CachedMethod {
        MethodKey key;
        jmethodID id;
    };

    jmethodID find(const MethodKey& key) const;

    jclass classRef_;
    // Result objects may be read on one thread while recognition looks methods
    // up on another.
    mutable std::mutex mutex_;
    std::vector<CachedMethod> methods_; // sorted by key
};

} // namespace scandor
