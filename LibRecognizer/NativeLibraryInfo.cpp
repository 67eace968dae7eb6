/*
 * Creates and queries the initialisation outcome that a Java NativeLibraryInfo holds by handle.
 * createNativeLibraryInfo wraps an outcome in a new object whose ownership passes to Java, and
 * nativeDestruct deletes it. The getters read the object and treat a handle of 0 as absent.
 */
#include "LibRecognizer/NativeLibraryInfo.h"

#include "LibCameraUtils/JniUtils/JavaConversion.h"
#include "LibCameraUtils/JniUtils/JniArguments.h"
#include "com_vorzent_settings_NativeLibraryInfo.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/LibraryInfo/LibraryInfoRecognizer.h"

namespace scandor {

jlong createNativeLibraryInfo(const std::string& errorText, bool ok, bool failed) {
    // The object is released only through nativeDestruct.
    return toHandle(new NativeLibraryInfo(errorText, ok, failed));
}

} // namespace scandor

using scandor::fromHandle;
using scandor::NativeLibraryInfo;

extern "C" JNIEXPORT jlong JNICALL Java_com_vorzent_settings_NativeLibraryInfo_nativeConstruct(JNIEnv*, jobject) {
    // The Java-side constructor records an outcome with no error text, ok false and failed true,
    // so isInitialized reports false.
    return scandor::createNativeLibraryInfo(std::string(), false, true);
}

extern "C" JNIEXPORT void JNICALL Java_com_vorzent_settings_NativeLibraryInfo_nativeDestruct(JNIEnv*, jobject,
                                                                                           jlong handle) {
    delete fromHandle<NativeLibraryInfo>(handle);
}

// A handle of 0 reads as an initialisation that did not take place.
extern "C" JNIEXPORT jboolean JNICALL
Java_com_vorzent_settings_NativeLibraryInfo_nativeIsLibrarySuccessfullyInitialized(JNIEnv*, jobject, jlong handle) {
    const NativeLibraryInfo* info = fromHandle<NativeLibraryInfo>(handle);
    return scandor::toJniBoolean(info && info->isInitialized());
}

extern "C" JNIEXPORT jstring JNICALL Java_com_vorzent_settings_NativeLibraryInfo_nativeGetErrorList(JNIEnv* env,
                                                                                                   jobject,
                                                                                                   jlong handle) {
    const NativeLibraryInfo* info = fromHandle<NativeLibraryInfo>(handle);
    // A handle of 0 gives an empty error list.
    return scandor::toJavaString(env, info ? info->errorText() : std::string());
}

extern "C" JNIEXPORT jstring JNICALL Java_com_vorzent_settings_NativeLibraryInfo_getNativeBuildVersion(JNIEnv* env,
                                                                                                     jobject) {
    // The version comes from LIBRARY_VERSION and needs no handle.
    return env->NewStringUTF(scandor::LIBRARY_VERSION);
}
