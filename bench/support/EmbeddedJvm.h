#pragma once
// The one JVM of a Java binding benchmark program. Header only: the other
// benchmarks do not link the JVM.

#include <jni.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace scandor::bench {

// A JVM made with the options ("-Djava.class.path=...", "-Xmx1g", ...); the
// program ends when it cannot be made.
inline JNIEnv* startEmbeddedJvm(const std::vector<std::string>& options) {
    std::vector<JavaVMOption> jvmOptions;
    for (const std::string& option : options) jvmOptions.push_back({const_cast<char*>(option.c_str()), nullptr});
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(jvmOptions.size());
    args.options = jvmOptions.data();
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        std::fprintf(stderr, "cannot create the JVM\n");
        std::exit(2);
    }
    return env;
}

// Ends the program when a Java exception is pending.
inline void exitOnJavaException(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) return;
    env->ExceptionDescribe();
    std::fprintf(stderr, "%s failed\n", what);
    std::exit(2);
}

// libScandor.so loaded through the test classes (-Dscandor.library), so that
// the natives of Java's classes resolve in the application class loader.
inline void loadLibraryFromJava(JNIEnv* env) {
    jclass loader = env->FindClass("com/vorzent/testing/NativeLibrary");
    exitOnJavaException(env, "finding com.vorzent.testing.NativeLibrary");
    env->CallStaticVoidMethod(loader, env->GetStaticMethodID(loader, "load", "()V"));
    exitOnJavaException(env, "loading libScandor.so");
    env->DeleteLocalRef(loader);
}

} // namespace scandor::bench
