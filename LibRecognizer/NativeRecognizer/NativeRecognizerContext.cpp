/*
 * Releases the context's members in a fixed order: the engine goes before the resources and device
 * copy it was built from.
 */
#include "LibRecognizer/NativeRecognizer/NativeRecognizerContext.h"

#include "core-utils/CoreUtils/ThreadPool.h"

namespace scandor {

NativeRecognizerContext::~NativeRecognizerContext() {
    masterRecognizer_.reset();
    deviceInfo_.reset();
    resourceContext_.reset();
    if (holdsPoolUser_) ThreadPool::release();
}

} // namespace scandor
