#pragma once
// The recognition engine: builds the recognizer chain from settings (the
// library-information recognizer first, then one recognizer per enabled
// settings object in ascending type order), runs it over each frame and
// hands back the frame's results. One thread at a time.

#include <cstdint>
#include <map>
#include <vector>

#include "core-recognizer/Recognizer/RecognitionContext.h"
#include "core-recognizer/Recognizer/ResourceContext.h"
#include "core-recognizer/Recognizer/Recognizers/Recognizer.h"
#include "core-recognizer/Recognizer/Recognizers/Settings/RecognizerSettings.h"
#include "core-utils/CoreUtils/DeviceInfo.h"
#include "core-utils/CoreUtils/ErrorStatus.h"
#include "core-utils/CoreUtils/ResourceCache.h"

namespace scandor {

class ImageFrameBase;

class MasterRecognizer {
public:
    // Copies the device (and publishes it as the current device) and runs
    // update. status is written only on failure; the object is usable
    // whatever it says (with a duplicate type it recognises nothing until an
    // update succeeds). resourceContext is not owned and may be null.
    MasterRecognizer(ResourceContext* resourceContext, const DeviceInfo& device,
                     std::vector<RecognizerSettingsPtr>& settings, bool allowMultipleResults, ErrorStatus& status);
    MasterRecognizer(const MasterRecognizer&) = delete;
    MasterRecognizer& operator=(const MasterRecognizer&) = delete;
    virtual ~MasterRecognizer();

    // Rebuilds the whole chain; every recognizer is made anew. Sorts the
    // caller's list by type. Two settings of one type (disabled ones count)
    // give ERROR_STATUS_DUPLICATE_ENTRY and change nothing.
    void update(std::vector<RecognizerSettingsPtr>& settings, bool allowMultipleResults, ErrorStatus& status);

    // The frame's results, non-empty ones only: custom 1D results first, then
    // those with more values, ties in chain order. They are the recognizers'
    // own objects, changed in place by later calls: copy what must outlive
    // the next call. A paused callback gets the previous results untouched
    // and no calls.
    std::vector<RecognitionDataPtr> recognize(const ImageFrameBase& frame, RecognitionCallback* callback);

    // Clears the results and every recognizer's result and learnt state.
    void resetRecognizers(bool hard);

    // Chain position of each type that has a recognizer (type 0 at 0).
    const std::map<int32_t, int32_t>& recognizerPositions() const { return recognizerPositions_; }
    const RecognizerPtr& firstRecognizer() const { return firstRecognizer_; }
    const RecognitionContext& context() const { return context_; }

private:
    std::map<int32_t, int32_t> recognizerPositions_;
    ResourceContext* resourceContext_;
    DeviceInfo deviceInfo_;
    RecognizerPtr firstRecognizer_;
    RecognitionContext context_;
    Ref<ResourceCache> resourceCache_;
};

} // namespace scandor
