// Natives of com.vorzent.recognition.NativeRecognizerWrapper: the entry of
// the library for Java.

#include <string>
#include <vector>

#include "LibCameraUtils/CameraFrame/AndroidFrame.h"
#include "LibCameraUtils/JniUtils/JNICache.h"
#include "LibCameraUtils/JniUtils/JavaConversion.h"
#include "LibCameraUtils/JniUtils/JavaExceptions.h"
#include "LibRecognizer/Delegate/NativeRecognizerDelegate.h"
#include "LibRecognizer/NativeLibraryInfo.h"
#include "LibRecognizer/NativeRecognizer/LogFolder.h"
#include "LibRecognizer/NativeRecognizer/NativeRecognizerContext.h"
#include "LibRecognizer/NativeResourceProvider.h"
#include "LibRecognizer/Recognition/JavaRecognitionResult.h"
#include "LibRecognizer/Settings/SettingsList.h"
#include "com_vorzent_recognition_NativeRecognizerWrapper.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/LibraryInfo/LibraryInfoRecognizer.h"
#include "core-utils/CoreUtils/ErrorStatus.h"
#include "core-utils/CoreUtils/Log.h"
#include "core-utils/CoreUtils/ThreadPool.h"

namespace scandor {

namespace {

constexpr const char* kSource = "NativeRecognizer.cpp";
constexpr const char* kProductName = "Scandor";
constexpr const char* kBuildTime = "2017-04-18T12:21:19";
// The element class of the array that recognize returns. Each entry is made from the class that
// its result type picks.
constexpr const char* kResultClass = "com/vorzent/recognizers/BaseRecognitionResult";

// Marks the context busy for one call; refused (with a log line) while
// another call, a frame above all, is using it.
class ContextUse {
public:
    // A refused use leaves held_ false and the context untouched. The destructor then neither
    // clears busy_ nor deletes anything.
    ContextUse(NativeRecognizerContext& context, const char* what) : context_(context) {
        std::lock_guard<std::mutex> lock(context.stateMutex_);
        if (context.busy_) {
            SCANDOR_LOG(LOG_ERROR, "Recognizer is busy with another call; %s refused", what);
            return;
        }
        context.busy_ = true;
        held_ = true;
    }
    // Gives the context back, and destroys it when it was ended meanwhile.
    ~ContextUse() {
        if (!held_) return;
        bool destroy;
        {
            std::lock_guard<std::mutex> lock(context_.stateMutex_);
            context_.busy_ = false;
            destroy = context_.destroyWhenFree_;
        }
        // The delete comes after the lock's scope has closed, because the mutex lives inside the
        // context and must not be destroyed while locked.
        if (destroy) delete &context_;
    }
    ContextUse(const ContextUse&) = delete;
    ContextUse& operator=(const ContextUse&) = delete;

    bool held() const { return held_; }

    // Ended meanwhile (by a listener, or another thread): it goes when this use is over.
    bool ended() const {
        // Read under the lock, because endContext may set the flag from any thread.
        std::lock_guard<std::mutex> lock(context_.stateMutex_);
        return context_.destroyWhenFree_;
    }

private:
    NativeRecognizerContext& context_;
    bool held_ = false;
};

// Takes the callback for one frame, whose Java calls all run on this thread,
// and gives it back on every way out; a callback Java closed meanwhile goes
// then.
class FrameOfDelegate {
public:
    // beginFrame reports whether this thread got the callback. A callback already in another frame
    // is not taken, and the destructor then gives nothing back.
    FrameOfDelegate(JNIEnv* env, NativeRecognizerDelegate& delegate, const AndroidFrame& frame)
        : env_(env), delegate_(delegate), taken_(delegate.beginFrame(env, &frame)) {
        if (!taken_) SCANDOR_LOG(LOG_ERROR, "The callback is busy with another frame; recognize refused");
    }
    ~FrameOfDelegate() {
        if (!taken_ || !delegate_.endFrame()) return;
        // The delegate's Java references are released with this frame's env before the delegate
        // itself is deleted.
        delegate_.releaseJavaResources(env_);
        delete &delegate_;
    }
    FrameOfDelegate(const FrameOfDelegate&) = delete;
    FrameOfDelegate& operator=(const FrameOfDelegate&) = delete;

    bool taken() const { return taken_; }

private:
    JNIEnv* env_;
    NativeRecognizerDelegate& delegate_;
    const bool taken_;
};

// Ends the context now, or, while a call is using it (a listener ending the
// recognizers from inside a frame), once that call is over. Terminate and
// destruct end it alike: the context gives back what it holds, and a handle
// of 0 (a wrapper already ended) holds nothing.
void endContext(NativeRecognizerContext* context) {
    // A handle of 0 yields null here, so ending a wrapper that was already ended does nothing.
    if (!context) return;
    {
        std::lock_guard<std::mutex> lock(context->stateMutex_);
        // When the context is busy, the ContextUse holding it deletes it on the way out; deleting
        // here would free it under the running call.
        if (context->busy_) {
            SCANDOR_LOG(LOG_WARNING, "Recognizer ended during a frame; it goes when the frame is over");
            context->destroyWhenFree_ = true;
            return;
        }
    }
    // Deleted outside the lock, because the mutex is a member of the context.
    delete context;
}

// Builds everything again on each call and returns the handle from createNativeLibraryInfo: empty
// text and a success flag, or the error text and a failure flag. The log folder is stored first.
jlong initialise(JNIEnv* env, NativeRecognizerContext& context, jlongArray settingsHandles,
                 jboolean allowMultipleResults, jlong resourceProvider, jlong deviceManager) {
    // Not owned: the Java ResourceProvider keeps it alive.
    context.resourceProvider_ = fromHandle<NativeResourceProvider>(resourceProvider);
    storeLogFolder(env);

    context.resourceContext_ = ResourceContextPtr(new ResourceContext(context.resourceProvider_), false);

    const DeviceInfo* device = fromHandle<DeviceInfo>(deviceManager);
    if (!device) SCANDOR_LOG(LOG_ERROR, "No device description given; an unknown device is assumed");
    // The context keeps its own copy, so the caller's description need not outlive it. When none
    // is given, a default DeviceInfo is used.
    context.deviceInfo_ = device ? new DeviceInfo(*device) : new DeviceInfo();
    // Worked count for a second initialisation: acquire makes this context two users, the release
    // below brings it back to one, and holdsPoolUser_ stays true.
    ThreadPool::acquire(context.deviceInfo_->numberOfProcessors);
    // Initialised again, the context still counts as one user: the new one
    // is taken before the old goes, so that the pool is not rebuilt between.
    if (context.holdsPoolUser_) ThreadPool::release();
    context.holdsPoolUser_ = true;

    std::vector<RecognizerSettingsPtr> settings = buildSettingsList(env, settingsHandles);
    // A second initialisation logs the problem and drops the old engine before it builds a new
    // one.
    if (context.masterRecognizer_) {
        logMessage(LOG_FATAL, 0, kSource, 308, "Recognizer was already initialized. This is wrong!");
        context.masterRecognizer_.reset();
    }
    ErrorStatus status = STATUS_SUCCESS;
    // The constructor writes status. The engine is stored even when status reports a failure.
    context.masterRecognizer_ = std::make_unique<MasterRecognizer>(
        context.resourceContext_.get(), *context.deviceInfo_, settings, isJniTrue(allowMultipleResults), status);
    if (status == STATUS_SUCCESS) return createNativeLibraryInfo(std::string(), true, false);

    logMessage(LOG_ERROR, 0, kSource, 318, "Failed to initialize %s", kProductName);
    logErrorStatus(status);
    std::string errorText;
    // Java gets the status message, appended as one line, together with a failure flag.
    appendLine(errorText, errorStatusMessage(status));
    return createNativeLibraryInfo(errorText, false, false);
}

// The results as Java objects; null when there are none.
jobjectArray javaResults(JNIEnv* env, const std::vector<RecognitionDataPtr>& results) {
    // When there are no results, the caller gets null, not an empty array.
    if (results.empty()) return nullptr;
    CachedJavaClass* resultClass = JNICache::getInstance().findClass(env, kResultClass);
    if (!resultClass) return nullptr;
    // The array starts with null entries, so a result whose Java object cannot be made stays null.
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(results.size()), resultClass->classRef(), nullptr);
    if (clearJavaException(env, "the result array") || !array) return nullptr;
    for (size_t i = 0; i < results.size(); ++i) {
        jobject object = createJavaRecognitionResult(env, *results[i]);
        env->SetObjectArrayElement(array, static_cast<jsize>(i), object);
        // Each element's local reference is dropped at once, so many results do not fill the local
        // reference table.
        if (object) env->DeleteLocalRef(object);
    }
    return array;
}

jobjectArray recognizeFrame(JNIEnv* env, NativeRecognizerContext& context, AndroidFrame& frame,
                            NativeRecognizerDelegate& delegate) {
    // The context is taken before the callback and given back after it. This keeps the engine
    // marked busy for the whole frame and for the conversion below.
    ContextUse use(context, "recognize");
    if (!use.held()) return nullptr;
    std::vector<RecognitionDataPtr> results;
    bool paused;
    {
        FrameOfDelegate bracket(env, delegate, frame);
        if (!bracket.taken()) return nullptr;
        results = context.masterRecognizer_->recognize(frame, &delegate);
        // paused_ is read inside the bracket, because the bracket's end may delete the delegate.
        paused = delegate.paused_;
    }
    // The results are the recognizers' own objects, which the next frame
    // changes in place: they are copied while the context is still busy.
    if (paused || use.ended()) return nullptr;
    return javaResults(env, results);
}

} // namespace

} // namespace scandor

using scandor::ContextUse;
using scandor::contextFromHandle;
using scandor::logMessage;
using scandor::NativeRecognizerContext;
using scandor::kSource;

extern "C" JNIEXPORT jlong JNICALL Java_com_vorzent_recognition_NativeRecognizerWrapper_nativeConstruct(JNIEnv*,
                                                                                                     jobject) {
    // Creates a new empty context. Java keeps the handle until terminate or destruct ends it.
    return scandor::toContextHandle(new NativeRecognizerContext());
}

extern "C" JNIEXPORT jlong JNICALL Java_com_vorzent_recognition_NativeRecognizerWrapper_initNativeRecognizers(
    JNIEnv* env, jobject, jlong contextHandle, jlongArray settings, jboolean allowMultipleResults,
    jlong resourceProvider, jlong deviceManager) {
    logMessage(scandor::LOG_DEBUG, 0, kSource, 256, "This is Vorzent's %s native library version %s",
               scandor::kProductName, scandor::LIBRARY_VERSION);
    logMessage(scandor::LOG_DEBUG, 0, kSource, 257, "Built at %s", scandor::kBuildTime);
    NativeRecognizerContext* context = contextFromHandle(contextHandle);
    if (!context) {
        SCANDOR_LOG(scandor::LOG_ERROR, "Cannot initialize recognizers without a context");
        return scandor::createNativeLibraryInfo("\nRecognizer context is NULL", false, false);
    }
    // A call made while a frame runs, such as a listener initialising again, is refused with a
    // failed library info; the engine is not rebuilt under the frame.
    ContextUse use(*context, "initialization");
    if (!use.held()) return scandor::createNativeLibraryInfo("\nRecognizer is busy with a frame", false, false);
    // No C++ exception may unwind into the JVM, so every failure here becomes a failed library
    // info.
    try {
        return scandor::initialise(env, *context, settings, allowMultipleResults, resourceProvider, deviceManager);
    } catch (...) {
        SCANDOR_LOG(scandor::LOG_ERROR, "Initialization failed with an exception");
        return scandor::createNativeLibraryInfo("\nInitialization failed", false, false);
    }
}

extern "C" JNIEXPORT jobjectArray JNICALL Java_com_vorzent_recognition_NativeRecognizerWrapper_recognize(
    JNIEnv* env, jobject, jlong contextHandle, jlong frameHandle, jlong callbackHandle) {
    // A frame handle of 0 is refused before the context is looked at.
    if (frameHandle == 0) {
        logMessage(scandor::LOG_FATAL, 0, kSource, 347, "Cannot process NULL frame!");
        return nullptr;
    }
    NativeRecognizerContext* context = contextFromHandle(contextHandle);
    // Needs an engine built by initNativeRecognizers. A context that was never initialised has
    // none.
    if (!context || !context->masterRecognizer_) {
        logMessage(scandor::LOG_FATAL, 0, kSource, 352, "Recognizer is NULL. Did the initialization fail?");
        return nullptr;
    }
    scandor::NativeRecognizerDelegate* delegate = scandor::delegateFromHandle(callbackHandle);
    if (!delegate) {
        SCANDOR_LOG(scandor::LOG_ERROR, "Cannot process a frame without a callback!");
        return nullptr;
    }
    // The catch lies outside recognizeFrame, so by the time it runs, unwinding has already given
    // back the context and the callback.
    try {
        return scandor::recognizeFrame(env, *context, *scandor::frameFromHandle(frameHandle), *delegate);
    } catch (...) {
        SCANDOR_LOG(scandor::LOG_ERROR, "Recognition failed with an exception");
        return nullptr;
    }
}

extern "C" JNIEXPORT jstring JNICALL Java_com_vorzent_recognition_NativeRecognizerWrapper_updateRecognizers(
    JNIEnv* env, jobject, jlong contextHandle, jlongArray settingsHandles, jboolean allowMultipleResults) {
    NativeRecognizerContext* context = contextFromHandle(contextHandle);
    if (!context || !context->masterRecognizer_) {
        logMessage(scandor::LOG_FATAL, 0, kSource, 410, "Recognizer is NULL. Did the initialization fail?");
        return scandor::toJavaString(env, std::string("Recognizer not initialized!"));
    }
    // A busy context counts as a failure like any other, and the update is not tried.
    ContextUse use(*context, "update");
    scandor::ErrorStatus status = scandor::STATUS_SUCCESS;
    if (use.held()) {
        try {
            std::vector<scandor::RecognizerSettingsPtr> settings = scandor::buildSettingsList(env, settingsHandles);
            context->masterRecognizer_->update(settings, scandor::isJniTrue(allowMultipleResults), status);
        } catch (...) {
            SCANDOR_LOG(scandor::LOG_ERROR, "Update failed with an exception");
            status = scandor::ERROR_STATUS_FAIL;
        }
    } else {
        status = scandor::ERROR_STATUS_FAIL;
    }
    // Success returns null and any failure returns an empty Java string, so Java tells them apart
    // by null alone.
    return status == scandor::STATUS_SUCCESS ? nullptr : scandor::toJavaString(env, std::string());
}

extern "C" JNIEXPORT void JNICALL Java_com_vorzent_recognition_NativeRecognizerWrapper_resetRecognizers(
    JNIEnv*, jobject, jlong contextHandle, jboolean hard) {
    NativeRecognizerContext* context = contextFromHandle(contextHandle);
    // On handle 0 or before initialisation, reset does nothing. A busy context skips the reset
    // without any result.
    if (!context || !context->masterRecognizer_) return;
    ContextUse use(*context, "reset");
    // Any non-zero jboolean counts as a hard reset.
    if (use.held()) context->masterRecognizer_->resetRecognizers(hard != JNI_FALSE);
}

extern "C" JNIEXPORT void JNICALL Java_com_vorzent_recognition_NativeRecognizerWrapper_terminateNativeRecognizers(
    JNIEnv*, jobject, jlong contextHandle) {
    scandor::endContext(contextFromHandle(contextHandle));
}

extern "C" JNIEXPORT void JNICALL Java_com_vorzent_recognition_NativeRecognizerWrapper_nativeDestruct(
    JNIEnv*, jobject, jlong contextHandle) {
    scandor::endContext(contextFromHandle(contextHandle));
}
