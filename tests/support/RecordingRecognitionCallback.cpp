/*
 * Implements the recording callback. Each override goes through record, which appends a named
 * Call, may arm the pause and returns the new entry for the override to fill. Images are
 * deep-copied, detections cloned and data copied, so records stay as they were when heard.
 * onDetectionFinished and onFrameImage also run the base behaviour.
 */
#include "support/RecordingRecognitionCallback.h"

#include "core-recognizer/Recognizer/RecognitionContext.h"

namespace scandor::test {

// A new request replaces any pending one; counting starts from the next call, and times of zero or
// less never pauses.
void RecordingRecognitionCallback::pauseAfter(const std::string& name, int times) {
    pauseName_ = name;
    pauseCountdown_ = times;
}

std::vector<std::string> RecordingRecognitionCallback::names() const {
    std::vector<std::string> out;
    for (const Call& call : calls) out.push_back(call.name);
    return out;
}

size_t RecordingRecognitionCallback::count(const std::string& name) const {
    size_t n = 0;
    for (const Call& call : calls) n += call.name == name ? 1 : 0;
    return n;
}

const RecordingRecognitionCallback::Call* RecordingRecognitionCallback::last(const std::string& name) const {
    // Searching from the back returns the latest matching call.
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
        if (it->name == name) return &*it;
    }
    return nullptr;
}

// The returned reference is only good until the next record, since push_back may reallocate;
// overrides fill the fields at once.
RecordingRecognitionCallback::Call& RecordingRecognitionCallback::record(const char* name) {
    calls.push_back(Call{});
    calls.back().name = name;
    // Pausing takes effect when the call returns, as if another thread had
    // paused while it ran.
    if (pauseCountdown_ > 0 && pauseName_ == name && --pauseCountdown_ == 0) paused_ = true;
    return calls.back();
}

void RecordingRecognitionCallback::onOcrInputImage(const cv::Mat& image) {
    // The clone keeps the record unchanged if the caller later reuses its buffer.
    record("onOcrInputImage").image = image.clone();
}

void RecordingRecognitionCallback::onDetectionStarted() {
    record("onDetectionStarted");
}

void RecordingRecognitionCallback::onDetectionResult(const DetectorResult& result) {
    record("onDetectionResult").detection = result.clone();
}

bool RecordingRecognitionCallback::onDetectionFinished(const DetectorResult& result) {
    // The base behaviour runs before the call is recorded; its answer is dropped and
    // detectionAnswer is returned instead.
    RecognitionCallback::onDetectionFinished(result);
    record("onDetectionFinished").detection = result.clone();
    return detectionAnswer;
}

void RecordingRecognitionCallback::onRecognitionStarted() {
    record("onRecognitionStarted");
}

void RecordingRecognitionCallback::onRecognitionResult(const RecognitionData& data) {
    record("onRecognitionResult").data = new RecognitionData(data);
}

void RecordingRecognitionCallback::onRecognitionFinished(const RecognitionData& data) {
    record("onRecognitionFinished").data = new RecognitionData(data);
}

void RecordingRecognitionCallback::onFrameProcessed(const RecognitionContext& context) {
    // Only the number of results in the context is kept, not the results themselves.
    record("onFrameProcessed").results = context.results_.size();
}

cv::Mat RecordingRecognitionCallback::getCoordinateTransform(int32_t width, int32_t height, const Quadrangle&,
                                                             const Quadrangle&, bool rotated) {
    Call& call = record("getCoordinateTransform");
    call.size = cv::Size(width, height);
    call.rotated = rotated;
    // The quadrangles are ignored; the answer is whatever transform holds, which is an empty Mat
    // unless a test sets it.
    return transform;
}

void RecordingRecognitionCallback::onImage(const cv::Mat& image, ShowImageType type, int32_t orientation,
                                           std::string_view name) {
    Call& call = record("onImage");
    call.image = image.clone();
    call.imageType = type;
    call.orientation = orientation;
    call.imageName = std::string(name);
}

void RecordingRecognitionCallback::onFrameImage(const ImageFrameBase& frame, ShowImageType type, double quality,
                                                std::string_view name) {
    Call& call = record("onFrameImage");
    call.imageType = type;
    call.quality = quality;
    call.imageName = std::string(name);
    // Recording comes before the base call, so the entry exists even if the base behaviour changes
    // inherited state.
    RecognitionCallback::onFrameImage(frame, type, quality, name);
}

void RecordingRecognitionCallback::onDetectionImage(int32_t orientation) {
    Call& call = record("onDetectionImage");
    call.orientation = orientation;
    // Copies the inherited frameImage_ as it is at this moment.
    call.image = frameImage_.clone();
}

void RecordingRecognitionCallback::onDewarpedDebugImage(const cv::Mat& image, int32_t, std::string_view name) {
    Call& call = record("onDewarpedDebugImage");
    call.image = image.clone();
    call.imageName = std::string(name);
}

void RecordingRecognitionCallback::onDetectionFailed() {
    // Snapshots the inherited detectionFailed_ flag, so a test can see its value at each failure
    // report.
    record("onDetectionFailed").detectionFailed = detectionFailed_;
}

} // namespace scandor::test
