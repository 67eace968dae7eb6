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
    // The engine first, then the device copy, then the resource context.
    ~NativeRecognizerContext();
    NativeRecognizerContext(const NativeRecognizerContext&) = delete;
    NativeRecognizerContext& operator=(const NativeRecognizerContext&) = delete;

    std::unique_ptr<MasterRecognizer> masterRecognizer_;
    ResourceContextPtr resourceContext_;
    DeviceInfoPtr deviceInfo_;
    NativeResourceProvider* resourceProvider_ = nullptr; // not owned

    // Set while a call (a frame above all) uses the engine. Calls that would
    // change it under the running chain (a listener calling back, another
    // thread) are refused; ending the context is put off until it is free.
    std::mutex stateMutex_;
    bool busy_ = false;
    bool destroyWhenFree_ = false;
    bool releasePoolWhenFree_ = false; // the end was a terminate
};

inline jlong toContextHandle(NativeRecognizerContext* context) {
    return toHandle<NativeRecognizerContext>(context);
}

inline NativeRecognizerContext* contextFromHandle(jlong handle) {
    return fromHandle<NativeRecognizerContext>(handle);
}

} // namespace scandor
