#pragma once

#include <memory>
#include <mutex>

#include "LibCameraUtils/JniUtils/JniArguments.h"
#include "core-recognizer/Recognizer/MasterRecognizer.h"
#include "core-recognizer/Recognizer/ResourceContext.h"
#include "core-utils/CoreUtils/DeviceInfo.h"

namespace scandor {

class NativeResourceProvider;

// The native side of a Java NativeRecognizerWrapper: the engine and what it
// was made from. Empty until initNativeRecognizers; the handle is a
// NativeRecognizerContext*.
class NativeRecognizerContext {
public:
    NativeRecognizerContext() = default;
    // The engine first, then the device copy, then the resource context, then
    // the worker-pool user, if it holds one.
    ~NativeRecognizerContext();
    NativeRecognizerContext(const NativeRecognizerContext&) = delete;
    NativeRecognizerContext& operator=(const NativeRecognizerContext&) = delete;

    std::unique_ptr<MasterRecognizer> masterRecognizer_;
    ResourceContextPtr resourceContext_;
    DeviceInfoPtr deviceInfo_;
    NativeResourceProvider* resourceProvider_ = nullptr; // not owned
    // At most one user of the process-wide worker pool, taken by the first
    // initialisation and given back only by this context's end: the pool is
    // shared with other contexts, which a release too many would rob of it.
    bool holdsPoolUser_ = false;

    // Set while a call (a frame above all) uses the engine. Calls that would
    // change it under the running chain (a listener calling back, another
    // thread) are refused; ending the context is put off until it is free.
    std::mutex stateMutex_;
    bool busy_ = false;
    bool destroyWhenFree_ = false;
};

inline jlong toContextHandle(NativeRecognizerContext* context) {
    return toHandle<NativeRecognizerContext>(context);
}

inline NativeRecognizerContext* contextFromHandle(jlong handle) {
    return fromHandle<NativeRecognizerContext>(handle);
}

} // namespace scandor
