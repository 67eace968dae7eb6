#include "LibRecognizer/NativeRecognizer/NativeRecognizerContext.h"

namespace scandor {

NativeRecognizerContext::~NativeRecognizerContext() {
    masterRecognizer_.reset();
    deviceInfo_.reset();
    resourceContext_.reset();
}

} // namespace scandor
