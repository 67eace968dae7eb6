/*
 * Builds and runs a chain of recognizers for each camera frame, always headed by a
 * LibraryInfoRecognizer. update checks the settings, sorts them by type and rebuilds the chain,
 * reusing the old recognizer at each type's recorded position where one exists. recognize points
 * the shared context at the frame and callback, runs the chain from its head, then drops empty
 * results and orders the rest. resetRecognizers walks the same chain to reset each recognizer and
 * its result.
 */
#include "core-recognizer/Recognizer/MasterRecognizer.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include <opencv2/imgproc.hpp>

#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/LibraryInfo/LibraryInfoRecognizer.h"
#include "core-utils/CoreUtils/Log.h"
#include "core-utils/MVToolset/ImageFrameBase.h"

namespace scandor {

namespace {

constexpr const char* kSource = "MasterRecognizer.cpp";

// A BGR copy of the frame's colour image for the engine to draw into.
cv::Mat detectionImage(const ImageFrameBase& frame) {
    const cv::Mat& colour = frame.getColorImage();
    cv::Mat copy;
    // An empty colour image, or a conversion that throws, leaves the callback with an empty Mat
    // rather than a partial one.
    if (colour.empty()) return copy;
    try {
        switch (colour.channels()) {
        case 4: cv::cvtColor(colour, copy, cv::COLOR_BGRA2BGR); break;
        case 1: cv::cvtColor(colour, copy, cv::COLOR_GRAY2BGR); break;
        default: copy = colour.clone(); break;
        }
    } catch (const cv::Exception&) {
        SCANDOR_LOG(LOG_ERROR, "Frame image could not be converted for detection drawing");
        copy.release();
    }
    return copy;
}

} // namespace

MasterRecognizer::MasterRecognizer(ResourceContext* resourceContext, const DeviceInfo& device,
                                   std::vector<RecognizerSettingsPtr>& settings, bool allowMultipleResults,
                                   ErrorStatus& status)
    : resourceContext_(resourceContext), deviceInfo_(device) {
    // Texts and scalars copied, the property map shared; the count stays.
    currentDeviceInfo = deviceInfo_;
    // Without a resource context the cache is created with a null provider.
    resourceCache_ = ResourceCache::create(resourceContext_ != nullptr ? resourceContext_->provider_ : nullptr);
    update(settings, allowMultipleResults, status);
    srand48(4);
}

MasterRecognizer::~MasterRecognizer() = default;

void MasterRecognizer::update(std::vector<RecognizerSettingsPtr>& settings, bool allowMultipleResults,
                              ErrorStatus& status) {
    // All checks run before the chain is touched, so a null or duplicate entry returns with the
    // previous chain still in place.
    std::set<int32_t> types;
    for (const RecognizerSettingsPtr& entry : settings) {
        if (!entry) {
            status = ERROR_STATUS_POINTER_IS_NULL;
            SCANDOR_LOG(LOG_ERROR, "Settings list holds a null entry");
            return;
        }
        if (!types.insert(entry->type_).second) {
            status = ERROR_STATUS_DUPLICATE_ENTRY;
            logMessage(LOG_ERROR, 0, kSource, 60,
                       "Multiple settings objects of type '%s' found. This is not supported!",
                       recognizerTitle(entry->type_));
            return;
        }
    }

    context_.stopOnFirstValid_ = !allowMultipleResults;
    // The caller's vector is sorted in place, so chain order follows type order whatever order the
    // caller used.
    std::stable_sort(settings.begin(), settings.end(),
                     [](const RecognizerSettingsPtr& a, const RecognizerSettingsPtr& b) { return a->type_ < b->type_; });

    // The old chain in chain order, links cut.
    std::vector<RecognizerPtr> old;
    // Collected in chain order, so old[i] is the recognizer that recognizerPositions_ recorded at
    // position i. Position 0 is the library-info head.
    for (RecognizerPtr r = std::move(firstRecognizer_); r;) {
        RecognizerPtr next = r->next();
        r->setNext(nullptr);
        old.push_back(std::move(r));
        r = std::move(next);
    }

    // Example: enabled types 5 and 7 and disabled type 3 sort to 3, 5, 7. Type 3 is skipped,
    // giving {library info: 0, 5: 1, 7: 2}. The next update then reuses old[2] for type 7.
    std::map<int32_t, int32_t> positions{{RECOGNIZER_LIBRARY_INFO, 0}};
    firstRecognizer_ = new LibraryInfoRecognizer;
    Recognizer* tail = firstRecognizer_.get();

    RecognizerCreationContext creation;
    creation.device = &deviceInfo_;
    creation.resourceContext = resourceContext_;
    creation.resourceCache = resourceCache_.get();

    int32_t position = 1;
    for (const RecognizerSettingsPtr& entry : settings) {
        if (!entry->enabled_) continue;
        RecognizerPtr made;
        auto before = recognizerPositions_.find(entry->type_);
        // The bounds check stops a stale position from indexing past the old chain.
        if (before != recognizerPositions_.end() && before->second >= 0 &&
            static_cast<size_t>(before->second) < old.size()) {
            made = old[before->second]->update(entry, creation);
        } else {
            made = entry->createRecognizer(creation);
        }
        // A null result from update or create leaves the type out of the chain and does not use up
        // a position number.
        if (!made) continue;
        tail->setNext(made);
        tail = made.get();
        positions[entry->type_] = position++;
    }

    recognizerPositions_ = std::move(positions);
}

std::vector<RecognitionDataPtr> MasterRecognizer::recognize(const ImageFrameBase& frame,
                                                            RecognitionCallback* callback) {
    // A paused callback gets the previous frame's results back without the chain running.
    if (callback != nullptr && callback->paused_) return context_.results_;

    if (callback != nullptr) {
        if (callback->wantsDetectionImage_) callback->frameImage_ = detectionImage(frame);
        if (callback->wantsImages_) {
            const double quality = frame.getQuality();
            if (frame.isFocused()) callback->onFrameImage(frame, ShowImageType::ORIGINAL, quality, "focusedFrame");
        }
        callback->detectionFailed_ = true;
    }

    context_.frame_ = &frame;
    context_.callback_ = callback;
    context_.clear();

    // Held for the frame, so that a chain rebuilt from a callback outlives it.
    const RecognizerPtr head = firstRecognizer_;
    // The head is null only when the constructor's update returned early on bad settings.
    const bool found = head ? head->recognize(context_) : false;

    std::vector<RecognitionDataPtr>& results = context_.results_;
    results.erase(std::remove_if(results.begin(), results.end(),
                                 [](const RecognitionDataPtr& r) { return !r || r->empty_; }),
                  results.end());
    // Bar-decoder results come first, and then results with more values. Example: [other with 3
    // values, bar with 1, other with 5] becomes bar, other with 5, other with 3. A stable sort
    // keeps chain order among ties.
    std::stable_sort(results.begin(), results.end(), [](const RecognitionDataPtr& a, const RecognitionDataPtr& b) {
        const bool aFirst = a->type_ == DATA_TYPE_BAR_DECODER;
        const bool bFirst = b->type_ == DATA_TYPE_BAR_DECODER;
        if (aFirst != bFirst) return aFirst;
        return a->values().size() > b->values().size();
    });

    if (callback != nullptr) {
        if (callback->wantsImages_ && found) {
            callback->onFrameImage(frame, ShowImageType::SUCCESSFUL_SCAN, frame.getQuality(), "Success");
        }
        if (frame.isFocused()) callback->onDetectionFailed();
        callback->onFrameProcessed(context_);
    }

    // The frame belongs to the caller, so the context holds it only for the length of this call.
    context_.frame_ = nullptr;
    return context_.results_;
}

void MasterRecognizer::resetRecognizers(bool hard) {
    context_.clear();
    context_.frame_ = nullptr;
    for (RecognizerPtr r = firstRecognizer_; r; r = r->next()) {
        if (r->result()) r->result()->reset(hard);
        r->reset(hard);
    }
    // Reseeds with the same fixed seed as the constructor, so drand48 draws after a reset repeat
    // the sequence seen after construction.
    srand48(4);
}

} // namespace scandor
