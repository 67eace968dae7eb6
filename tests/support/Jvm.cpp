/*
 * Makes one JVM per test process, loads the library into it through a Java class, and provides JNI
 * helpers for tests. JvmEnvironment::SetUp creates the VM with -Xcheck:jni and sends everything
 * the VM prints through jvmOutput, which counts JNI warning lines. JvmEnvironment::TearDown checks
 * that count for the whole run, and each JniTest checks it for one test. JniTest also wraps each
 * test in a local reference frame and fails it if a Java exception is left pending. The free
 * helpers build objects, call methods by signature and copy arrays and strings, reporting problems
 * as gtest failures rather than aborting.
 */
#include "support/Jvm.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace scandor::test {

namespace {

// Set once by SetUp and never cleared; null means no JVM exists yet.
JavaVM* theVm = nullptr;
// Atomic because the VM may print from any of its threads.
std::atomic<int> jniWarnings{0};

// Everything the JVM prints passes here: echoed to stderr (where death tests
// look) and scanned for -Xcheck:jni warnings.
jint JNICALL jvmOutput(FILE*, const char* format, va_list args) {
    // Static so that partial lines from separate calls are joined; the mutex keeps threads that
    // print at the same time from interleaving.
    static std::mutex mutex;
    static std::string pending;
    char buffer[4096];
    va_list copy;
    // The caller's list is formatted through a copy, leaving the original list untouched.
    va_copy(copy, args);
    int n = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    if (n < 0) return n;
    std::lock_guard<std::mutex> lock(mutex);
    // vsnprintf returns the full length even when it truncates, so the min keeps the append inside
    // the buffer: a 5000-byte message adds only its first 4095 bytes.
    pending.append(buffer, std::min<size_t>(static_cast<size_t>(n), sizeof buffer - 1));
    // Each complete line is printed and erased; text after the last newline waits in pending until
    // a later call finishes it.
    for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
        const std::string line = pending.substr(0, end);
        if (line.find("WARNING in native method") != std::string::npos) ++jniWarnings;
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    return n;
}

// Through a class of the application class loader: natives of the binding's
// classes are looked up in the libraries their own loader loaded, and
// System.load called straight from native code would register the library
// with no loader.
void loadLibrary(JNIEnv* env) {
    jclass loader = env->FindClass("com/vorzent/testing/NativeLibrary");
    // The lookups chain: no class means no method lookup, and either case aborts below.
    jmethodID load = loader ? env->GetStaticMethodID(loader, "load", "()V") : nullptr;
    if (load) env->CallStaticVoidMethod(loader, load);
    // A missing class, a missing method or an exception thrown by load all abort the process,
    // because no test can run without the library.
    if (!load || env->ExceptionCheck()) {
        env->ExceptionDescribe();
        std::fprintf(stderr, "cannot load %s into the JVM\n", SCANDOR_LIBRARY_PATH);
        std::abort();
    }
    env->DeleteLocalRef(loader);
}

} // namespace

JavaVM* Jvm::vm() {
    return theVm;
}

JNIEnv* Jvm::env() {
    JNIEnv* env = nullptr;
    // Returns null when the VM was never created or the calling thread is not attached; it never
    // attaches the thread itself.
    if (!theVm || theVm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8) != JNI_OK) return nullptr;
    return env;
}

int Jvm::jniWarningCount() {
    return jniWarnings.load();
}

void JvmEnvironment::SetUp() {
    if (theVm) return;
    std::string classPath = std::string("-Djava.class.path=") + SCANDOR_JAVA_CLASS_PATH;
    std::string library = std::string("-Dscandor.library=") + SCANDOR_LIBRARY_PATH;
    // The vfprintf option carries its hook in extraInfo, so everything the VM prints goes through
    // jvmOutput; -Xcheck:jni is what makes the VM print the warnings counted there.
    JavaVMOption options[] = {
        {const_cast<char*>(classPath.c_str()), nullptr},
        {const_cast<char*>(library.c_str()), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {const_cast<char*>("-Xmx256m"), nullptr},
        {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&jvmOutput)},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(sizeof options / sizeof options[0]);
    args.options = options;
    // An unrecognised option makes creation fail instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&theVm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        std::fprintf(stderr, "cannot create the JVM\n");
        std::abort();
    }
    // The library is loaded before any test runs, so natives resolve on their first call.
    loadLibrary(env);
}

// The JVM stays: it cannot be made again in this process, and destroying it
// waits for threads the tests do not own.
void JvmEnvironment::TearDown() {
    EXPECT_EQ(jniWarnings.load(), 0) << "the JVM reported JNI warnings (see \"WARNING in native method\" above)";
}

void JniTest::SetUp() {
    env_ = Jvm::env();
    ASSERT_NE(env_, nullptr);
    // Local references a test makes are all freed when TearDown pops this frame; 256 is the
    // capacity reserved for them.
    ASSERT_EQ(env_->PushLocalFrame(256), JNI_OK);
    // Warnings are counted per test by remembering the total at the start.
    warningsBefore_ = Jvm::jniWarningCount();
}

void JniTest::TearDown() {
    // A null env_ means SetUp stopped before pushing a frame, so there is nothing to pop.
    if (!env_) return;
    if (env_->ExceptionCheck()) {
        // ExceptionDescribe prints and clears the exception, so PopLocalFrame below runs with no
        // exception pending.
        env_->ExceptionDescribe();
        ADD_FAILURE() << "a Java exception was left pending";
    }
    env_->PopLocalFrame(nullptr);
    EXPECT_EQ(Jvm::jniWarningCount(), warningsBefore_) << "the JVM reported JNI warnings in this test";
}

AttachedThread::AttachedThread() {
    // The destructor detaches the current thread, so the object must be destroyed on the thread
    // that created it.
    Jvm::vm()->AttachCurrentThread(reinterpret_cast<void**>(&env_), nullptr);
}

AttachedThread::~AttachedThread() {
    Jvm::vm()->DetachCurrentThread();
}

jobject newJavaObject(JNIEnv* env, const char* className, const char* signature, ...) {
    jclass cls = env->FindClass(className);
    // Each failure path prints and clears the pending Java exception before adding a gtest
    // failure, so the caller gets null with no exception left pending.
    if (!cls) {
        env->ExceptionDescribe();
        ADD_FAILURE() << "no class " << className;
        return nullptr;
    }
    jmethodID constructor = env->GetMethodID(cls, "<init>", signature);
    if (!constructor) {
        env->ExceptionDescribe();
        env->DeleteLocalRef(cls);
        ADD_FAILURE() << "no constructor " << className << signature;
        return nullptr;
    }
    va_list args;
    va_start(args, signature);
    // The varargs pass straight through to the constructor and must match the types in its JNI
    // signature.
    jobject object = env->NewObjectV(cls, constructor, args);
    va_end(args);
    // cls is freed before the exception check, so both outcomes release it.
    env->DeleteLocalRef(cls);
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        ADD_FAILURE() << "constructor of " << className << " threw";
        return nullptr;
    }
    return object;
}

jvalue callJava(JNIEnv* env, jobject object, const char* name, const char* signature, ...) {
    jvalue result{};
    jclass cls = env->GetObjectClass(object);
    jmethodID method = env->GetMethodID(cls, name, signature);
    env->DeleteLocalRef(cls);
    if (!method) {
        env->ExceptionDescribe();
        ADD_FAILURE() << "no method " << name << signature;
        return result;
    }
    // The return type is the character after ')': "(I)Ljava/lang/String;" gives 'L', which goes to
    // the object case, and a signature with no ')' is treated as void.
    const char* returned = std::strchr(signature, ')');
    va_list args;
    va_start(args, signature);
    switch (returned ? returned[1] : 'V') {
    case 'Z': result.z = env->CallBooleanMethodV(object, method, args); break;
    case 'B': result.b = env->CallByteMethodV(object, method, args); break;
    case 'C': result.c = env->CallCharMethodV(object, method, args); break;
    case 'S': result.s = env->CallShortMethodV(object, method, args); break;
    case 'I': result.i = env->CallIntMethodV(object, method, args); break;
    case 'J': result.j = env->CallLongMethodV(object, method, args); break;
    case 'F': result.f = env->CallFloatMethodV(object, method, args); break;
    case 'D': result.d = env->CallDoubleMethodV(object, method, args); break;
    case 'V': env->CallVoidMethodV(object, method, args); break;
    // Object and array returns ('L' and '[') both end up here.
    default: result.l = env->CallObjectMethodV(object, method, args); break;
    }
    va_end(args);
    // A throw is reported, but result is still returned holding whatever the Call function gave
    // back.
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        ADD_FAILURE() << name << signature << " threw";
    }
    return result;
}

std::string javaClassName(JNIEnv* env, jobject object) {
    if (!object) return "null";
    jclass cls = env->GetObjectClass(object);
    // Calls Class.getName on the object's class, giving for example "java.lang.String".
    jstring name = static_cast<jstring>(callJava(env, cls, "getName", "()Ljava/lang/String;").l);
    std::string text = javaText(env, name);
    env->DeleteLocalRef(name);
    env->DeleteLocalRef(cls);
    return text;
}

jbyteArray newJavaBytes(JNIEnv* env, const void* bytes, size_t length) {
    jbyteArray array = env->NewByteArray(static_cast<jsize>(length));
    // A zero length skips the copy, so bytes may be null for an empty array.
    if (length > 0) env->SetByteArrayRegion(array, 0, static_cast<jsize>(length), static_cast<const jbyte*>(bytes));
    return array;
}

jobject newBitmap(JNIEnv* env, int width, int height, const char* config) {
    jclass bitmapClass = env->FindClass("android/graphics/Bitmap");
    jclass configClass = env->FindClass("android/graphics/Bitmap$Config");
    // The config name selects a static field of Bitmap.Config, such as "ARGB_8888".
    jobject configValue = env->GetStaticObjectField(
        configClass, env->GetStaticFieldID(configClass, config, "Landroid/graphics/Bitmap$Config;"));
    jmethodID create = env->GetStaticMethodID(bitmapClass, "createBitmap",
                                              "(IILandroid/graphics/Bitmap$Config;)Landroid/graphics/Bitmap;");
    jobject bitmap = env->CallStaticObjectMethod(bitmapClass, create, width, height, configValue);
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        ADD_FAILURE() << "no " << width << "x" << height << " " << config << " bitmap";
        bitmap = nullptr;
    }
    env->DeleteLocalRef(configValue);
    env->DeleteLocalRef(configClass);
    env->DeleteLocalRef(bitmapClass);
    return bitmap;
}

std::vector<float> javaFloats(JNIEnv* env, jfloatArray array) {
    if (!array) return {};
    // A null array gives an empty vector; otherwise the whole array is copied.
    std::vector<float> values(static_cast<size_t>(env->GetArrayLength(array)));
    env->GetFloatArrayRegion(array, 0, static_cast<jsize>(values.size()), values.data());
    return values;
}

std::vector<uint8_t> javaBytes(JNIEnv* env, jbyteArray array) {
    if (!array) return {};
    std::vector<uint8_t> values(static_cast<size_t>(env->GetArrayLength(array)));
    env->GetByteArrayRegion(array, 0, static_cast<jsize>(values.size()), reinterpret_cast<jbyte*>(values.data()));
    return values;
}

std::u16string javaUnits(JNIEnv* env, jstring text) {
    if (!text) return {};
    // The string is copied as UTF-16 units into a buffer already sized to its length.
    std::u16string units(static_cast<size_t>(env->GetStringLength(text)), u'\0');
    env->GetStringRegion(text, 0, static_cast<jsize>(units.size()), reinterpret_cast<jchar*>(units.data()));
    return units;
}

std::string javaText(JNIEnv* env, jstring text) {
    const std::u16string units = javaUnits(env, text);
    std::string out;
    for (size_t i = 0; i < units.size(); ++i) {
        uint32_t c = units[i];
        // A high surrogate with a following unit is joined with it: units D83D DE00 give 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size()) c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        // The UTF-8 byte count depends on the code point: one byte below 0x80, two below 0x800,
        // three below 0x10000, otherwise four; 0xE9 becomes C3 A9.
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace scandor::test
