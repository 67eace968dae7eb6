#pragma once
// The one JVM of a binding test program (see tests/JavaBinding.cmake): made
// once by JvmEnvironment with the Java classes of the binding on its class
// path and libScandor.so loaded into it, run with -Xcheck:jni. Its output goes
// to stderr; a "WARNING in native method" line fails the program.

#include <jni.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace scandor::test {

class Jvm {
public:
    static JavaVM* vm();
    // The calling thread's environment; the thread must be attached (the
    // main thread is).
    static JNIEnv* env();
    // "WARNING in native method" lines seen so far.
    static int jniWarningCount();
};

class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
};

// Base fixture of binding tests: a local reference frame per test, and no
// Java exception may be left pending.
class JniTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    JNIEnv* env_ = nullptr;

private:
    int warningsBefore_ = 0;
};

// Attaches the calling thread to the JVM for the lifetime of the object.
class AttachedThread {
public:
    AttachedThread();
    ~AttachedThread();
    AttachedThread(const AttachedThread&) = delete;
    AttachedThread& operator=(const AttachedThread&) = delete;
    JNIEnv* env() const { return env_; }

private:
    JNIEnv* env_ = nullptr;
};

// new cls(args...) through the constructor of the given signature; fails the
// test on a Java exception.
jobject newJavaObject(JNIEnv* env, const char* className, const char* signature, ...);

// obj.name(args...) for an instance method of the given signature; the
// result as a jvalue by the signature's return type (l for objects, a new
// local reference). Fails the test on a missing method or a Java exception.
jvalue callJava(JNIEnv* env, jobject object, const char* name, const char* signature, ...);

// Fully qualified, dotted name of the object's class ("java.lang.String").
std::string javaClassName(JNIEnv* env, jobject object);

// A Java byte[] holding the bytes.
jbyteArray newJavaBytes(JNIEnv* env, const void* bytes, size_t length);
// The android.graphics.Bitmap stand-in of a Config ("ARGB_8888", "ALPHA_8", ...).
jobject newBitmap(JNIEnv* env, int width, int height, const char* config);

// The elements of Java arrays.
std::vector<float> javaFloats(JNIEnv* env, jfloatArray array);
std::vector<uint8_t> javaBytes(JNIEnv* env, jbyteArray array);

// The UTF-16 units of a Java string.
std::u16string javaUnits(JNIEnv* env, jstring text);
// A Java string's text as UTF-8 (standard, not the JVM's modified form).
std::string javaText(JNIEnv* env, jstring text);

} // namespace scandor::test
