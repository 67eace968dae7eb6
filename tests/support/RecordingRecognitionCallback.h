#pragma once
// A RecognitionCallback that records every call, in order, with its
// arguments, for tests of recognizers and of the recognition framework.
//
//   RecordingRecognitionCallback callback;
//   callback.detectionAnswer = false;                  // refuse decoding
//   callback.pauseAfter("onRecognitionFinished", 2);   // pause mid-frame
//   master.recognize(frame, &callback);
//   EXPECT_EQ(callback.count("onDetectionFailed"), 1u);
//
// Detection results are cloned and recognition data copied when heard, so
// what a call saw stays as it was. The callback starts like the default one:
// not paused, wanting no images.

#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "core-recognizer/Recognizer/Recognizers/Callback/RecognitionCallback.h"
#include "core-recognizer/Recognizer/Recognizers/Data/RecognitionData.h"
#include "core-recognizer/Recognizer/Recognizers/Detection/DetectorResult.h"

namespace scandor::test {

class RecordingRecognitionCallback : public RecognitionCallback {
public:
    struct Call {
        std::string name;               // the operation, e.g. "onDetectionFinished"
        DetectorResultPtr detection;    // onDetectionResult, onDetectionFinished: a clone
        RecognitionDataPtr data;        // onRecognitionResult, onRecognitionFinished: a copy
        cv::Mat image;                  // image operations: a deep copy
        ShowImageType imageType = ShowImageType::ORIGINAL;
        int32_t orientation = 0;        // also onDetectionImage
        std::string imageName;
        double quality = 0;             // onFrameImage
        cv::Size size;                  // getCoordinateTransform: width and height
        bool rotated = false;           // getCoordinateTransform
        size_t results = 0;             // onFrameProcessed: results in the context
        bool detectionFailed = false;   // onDetectionFailed: detectionFailed_ at the call
    };

    // Answer of onDetectionFinished (the base behaviour runs first).
    bool detectionAnswer = true;
    // Returned by getCoordinateTransform.
    cv::Mat transform;

    // Sets paused_ once `name` has been heard `times` more times.
    void pauseAfter(const std::string& name, int times = 1);

    std::vector<std::string> names() const;
    size_t count(const std::string& name) const;
    // The last call of that name, or null.
    const Call* last(const std::string& name) const;
    void clear() { calls.clear(); }

    std::vector<Call> calls;

    void onOcrInputImage(const cv::Mat& image) override;
    void onDetectionStarted() override;
    void onDetectionResult(const DetectorResult& result) override;
    bool onDetectionFinished(const DetectorResult& result) override;
    void onRecognitionStarted() override;
    void onRecognitionResult(const RecognitionData& data) override;
    void onRecognitionFinished(const RecognitionData& data) override;
    void onFrameProcessed(const RecognitionContext& context) override;
    cv::Mat getCoordinateTransform(int32_t width, int32_t height, const Quadrangle& a, const Quadrangle& b,
                                   bool rotated) override;
    void onImage(const cv::Mat& image, ShowImageType type, int32_t orientation, std::string_view name) override;
    void onFrameImage(const ImageFrameBase& frame, ShowImageType type, double quality,
                      std::string_view name) override;
    void onDetectionImage(int32_t orientation) override;
    void onDewarpedDebugImage(const cv::Mat& image, int32_t unused, std::string_view name) override;
    void onDetectionFailed() override;

private:
    Call& record(const char* name);

    std::string pauseName_;
    int pauseCountdown_ = 0;
};

} // namespace scandor::test
