#pragma once
// Interposes on the calling thread's JNI function table while it lives:
// counts class and method lookups and global references, and can make
// lookups fail (a null result without a Java exception).

#include <jni.h>

namespace scandor::test {

class JniCallCounter {
public:
    explicit JniCallCounter(JNIEnv* env);
    ~JniCallCounter();
    JniCallCounter(const JniCallCounter&) = delete;
    JniCallCounter& operator=(const JniCallCounter&) = delete;

    int findClass = 0;
    int getMethodID = 0;
    int getStaticMethodID = 0;
    int newGlobalRef = 0;
    int deleteGlobalRef = 0;

    bool failFindClass = false;
    bool failGetMethodID = false;

    int lookups() const { return findClass + getMethodID + getStaticMethodID; }

private:
    static jclass JNICALL countFindClass(JNIEnv* env, const char* name);
    static jmethodID JNICALL countGetMethodID(JNIEnv* env, jclass cls, const char* name, const char* sig);
    static jmethodID JNICALL countGetStaticMethodID(JNIEnv* env, jclass cls, const char* name, const char* sig);
    static jobject JNICALL countNewGlobalRef(JNIEnv* env, jobject object);
    static void JNICALL countDeleteGlobalRef(JNIEnv* env, jobject object);

    JNIEnv* env_;
    const JNINativeInterface_* original_;
    JNINativeInterface_ table_;
};

} // namespace scandor::test
