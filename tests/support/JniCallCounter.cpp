/*
 * Replaces the JNIEnv's function table with a copy in which FindClass, GetMethodID,
 * GetStaticMethodID, NewGlobalRef and DeleteGlobalRef are static hooks. JNI hands the hooks only
 * the env, so they reach the live counter and the saved table through file-level pointers.
 * Construction installs the copy and destruction puts the saved table back, so only one counter
 * may be installed at a time.
 */
#include "support/JniCallCounter.h"

#include <gtest/gtest.h>

namespace scandor::test {

namespace {
// The counter the hooks update; null while none is installed.
JniCallCounter* active = nullptr;
// Table saved at install; hooks forward to it so real lookups still happen.
const JNINativeInterface_* activeOriginal = nullptr;
} // namespace

// table_ starts as a full copy, so every entry not replaced below behaves as before.
JniCallCounter::JniCallCounter(JNIEnv* env) : env_(env), original_(env->functions), table_(*env->functions) {
    EXPECT_EQ(active, nullptr) << "one JniCallCounter at a time";
    table_.FindClass = &countFindClass;
    table_.GetMethodID = &countGetMethodID;
    table_.GetStaticMethodID = &countGetStaticMethodID;
    table_.NewGlobalRef = &countNewGlobalRef;
    table_.DeleteGlobalRef = &countDeleteGlobalRef;
    active = this;
    activeOriginal = original_;
    // Installed last, so no hook can run before active and activeOriginal are set.
    env_->functions = &table_;
}

JniCallCounter::~JniCallCounter() {
    env_->functions = original_;
    active = nullptr;
    activeOriginal = nullptr;
}

jclass JNICALL JniCallCounter::countFindClass(JNIEnv* env, const char* name) {
    ++active->findClass;
    // A forced failure is still counted and returns null without raising a Java exception.
    if (active->failFindClass) return nullptr;
    return activeOriginal->FindClass(env, name);
}

jmethodID JNICALL JniCallCounter::countGetMethodID(JNIEnv* env, jclass cls, const char* name, const char* sig) {
    ++active->getMethodID;
    if (active->failGetMethodID) return nullptr;
    return activeOriginal->GetMethodID(env, cls, name, sig);
}

jmethodID JNICALL JniCallCounter::countGetStaticMethodID(JNIEnv* env, jclass cls, const char* name,
                                                         const char* sig) {
    ++active->getStaticMethodID;
    // Static lookups obey the same failGetMethodID switch as instance lookups.
    if (active->failGetMethodID) return nullptr;
    return activeOriginal->GetStaticMethodID(env, cls, name, sig);
}

jobject JNICALL JniCallCounter::countNewGlobalRef(JNIEnv* env, jobject object) {
    ++active->newGlobalRef;
    return activeOriginal->NewGlobalRef(env, object);
}

void JNICALL JniCallCounter::countDeleteGlobalRef(JNIEnv* env, jobject object) {
    ++active->deleteGlobalRef;
    activeOriginal->DeleteGlobalRef(env, object);
}

} // namespace scandor::test
