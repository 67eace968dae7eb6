#pragma once

#include <jni.h>
#include <semaphore.h>

#include <map>
#include <string_view>

#include "LibCameraUtils/JniUtils/CachedJavaClass.h"

namespace scandor {

// Every Java class the library uses, looked up once per process and kept as a
// global reference, with the method ids found in it. Names are string
// literals (the cache keeps the pointers), slash-separated as JNI wants them.
class JNICache {
public:
    static JNICache& getInstance();

    // The entry of the class; a class that cannot be found ends the process
    // through FatalError. Callers look the entry up each time they need it.
    // A class's static initialiser runs here, with the cache locked: it must
    // not call natives that create Java objects.
    CachedJavaClass* findClass(JNIEnv* env, const char* name);

    // Classes held, for tests.
    size_t classCount();

    ~JNICache();
    JNICache(const JNICache&) = delete;
    JNICache& operator=(const JNICache&) = delete;

private:
    JNICache();

    sem_t semaphore_;
    // Node-based: entries never move, so their addresses stay valid.
    std::map<std::string_view, CachedJavaClass> classes_;
};

} // namespace scandor
