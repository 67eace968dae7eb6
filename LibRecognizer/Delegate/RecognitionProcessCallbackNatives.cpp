// Natives of com.vorzent.recognition.callback.RecognitionProcessCallback.

#include "LibRecognizer/Delegate/NativeRecognizerDelegate.h"
#include "com_vorzent_recognition_callback_RecognitionProcessCallback.h"
#include "core-utils/CoreUtils/Log.h"

using scandor::delegateFromHandle;
using scandor::isJniTrue;
using scandor::NativeRecognizerDelegate;

extern "C" JNIEXPORT jlong JNICALL Java_com_vorzent_recognition_callback_RecognitionProcessCallback_nativeConstruct(
    JNIEnv* env, jobject callback, jboolean sendDetectionMetadata, jboolean collectTiming, jboolean, jboolean,
    jboolean showOriginal, jboolean showDewarped, jboolean showSuccessfulScan, jboolean showOcrInput,
    jboolean showDetection, jboolean showDewarpedDebug, jboolean showMarkedDewarped, jint mode) {
    NativeRecognizerDelegate::Flags flags;
    // Each flag counts only when it is exactly JNI_TRUE; the two unnamed booleans are ignored.
    flags.sendDetectionMetadata = isJniTrue(sendDetectionMetadata);
    flags.collectTiming = isJniTrue(collectTiming);
    flags.showOriginal = isJniTrue(showOriginal);
    flags.showDewarped = isJniTrue(showDewarped);
    flags.showSuccessfulScan = isJniTrue(showSuccessfulScan);
    flags.showOcrInput = isJniTrue(showOcrInput);
    flags.showDetection = isJniTrue(showDetection);
    flags.showDewarpedDebug = isJniTrue(showDewarpedDebug);
    flags.showMarkedDewarped = isJniTrue(showMarkedDewarped);
    // The delegate is handed to Java as its address and removed only through nativeDestruct or,
    // after a close during a frame, by the wrapper.
    return scandor::toDelegateHandle(new NativeRecognizerDelegate(env, callback, flags, mode));
}

extern "C" JNIEXPORT void JNICALL Java_com_vorzent_recognition_callback_RecognitionProcessCallback_nativeSetScanningRegion(
    JNIEnv*, jobject, jlong handle, jfloat x, jfloat y, jfloat width, jfloat height) {
    // A zero handle is ignored, here and in the other setters.
    if (NativeRecognizerDelegate* delegate = delegateFromHandle(handle)) delegate->setScanningRegion(x, y, width, height);
}

extern "C" JNIEXPORT void JNICALL Java_com_vorzent_recognition_callback_RecognitionProcessCallback_nativeSetMirrorType(
    JNIEnv*, jobject, jlong handle, jint mirrorType) {
    if (NativeRecognizerDelegate* delegate = delegateFromHandle(handle)) delegate->setMirrorType(mirrorType);
}

extern "C" JNIEXPORT void JNICALL Java_com_vorzent_recognition_callback_RecognitionProcessCallback_nativeSetPaused(
    JNIEnv*, jobject, jlong handle, jboolean paused) {
    // The flag is written without taking either of the delegate's mutexes.
    if (NativeRecognizerDelegate* delegate = delegateFromHandle(handle)) delegate->paused_ = isJniTrue(paused);
}

// Closed from inside one of its own frames (by the listener), the delegate
// pauses, so that the frame stops, and the wrapper destroys it when the
// frame is over.
extern "C" JNIEXPORT void JNICALL Java_com_vorzent_recognition_callback_RecognitionProcessCallback_nativeDestruct(
    JNIEnv* env, jobject, jlong handle) {
    NativeRecognizerDelegate* delegate = delegateFromHandle(handle);
    if (!delegate) return;
    // When this returns false, the delegate is left paused for the wrapper to destroy once
    // endFrame reports the close.
    if (!delegate->closeUnlessInFrame()) {
        SCANDOR_LOG(scandor::LOG_WARNING, "Recognition callback closed during its frame; destroyed when the frame ends");
        return;
    }
    // The global reference must be dropped before delete, or the destructor ends the process.
    delegate->releaseJavaResources(env);
    delete delegate;
}
