#pragma once
// The settings of one recognizer class, shared (not copied) between Java's
// holder and the recognizers made from it, which read it on every frame.
// A new settings object has a count of 1, owned by whoever made it: adopt
// it with Ref<T>(new T, false).

#include "core-recognizer/Recognizer/Recognizers/Recognizer.h"
#include "core-recognizer/Recognizer/Recognizers/RecognizerCreationContext.h"
#include "core-recognizer/Recognizer/Recognizers/RecognizerType.h"
#include "core-utils/CoreUtils/RefCounted.h"

namespace scandor {

class RecognizerSettings : public RefCounted<RecognizerSettings> {
public:
    RecognizerSettings(const RecognizerSettings&) = delete;
    RecognizerSettings& operator=(const RecognizerSettings&) = delete;
    virtual ~RecognizerSettings() = default;

    // A new recognizer of the matching class that keeps a reference to these
    // settings; null when that recognizer is not part of this build.
    virtual Ref<Recognizer> createRecognizer(RecognizerCreationContext& creation) = 0;

    // Only enabled settings get a recognizer.
    bool enabled_ = true;
    const RecognizerType type_;
    // Frames need a quality estimate.
    bool requiresFrameQuality_ = false;
    // Reported to Java.
    bool requiresAutofocus_ = false;
    bool requiresLandscapeMode_ = false;

protected:
    explicit RecognizerSettings(RecognizerType type) : RefCounted<RecognizerSettings>(1), type_(type) {}
};

using RecognizerSettingsPtr = Ref<RecognizerSettings>;

} // namespace scandor
