#pragma once

#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "core-recognizer/BarDecoder/DecoderCallback.h"

namespace scandor {
namespace test {

// Records every report in order, named after the call ("onDetection found" or
// "onDetection not found" for detections), and keeps what the reader handed
// over. Answers detections with `answer`; hands out `debugImage`.
class RecordingCallback : public DecoderCallback {
public:
    void onDetectionStarted() override { events.push_back("onDetectionStarted"); }
    bool onDetection(const std::vector<cv::Point>& p, const cv::Size& size, bool f) override {
        events.push_back(f ? "onDetection found" : "onDetection not found");
        points = p;
        imageSize = size;
        found = f;
        return answer;
    }
    void onModuleSize(float size) override {
        events.push_back("onModuleSize");
        moduleSize = size;
    }
    void onRecognitionStarted() override { events.push_back("onRecognitionStarted"); }
    void onBarcodeDecoded(const BarcodeResult& result) override {
        events.push_back("onBarcodeDecoded");
        decodedText = result.text;
    }
    cv::Mat* getDebugImage() override {
        events.push_back("getDebugImage");
        return debugImage;
    }
    void onDebugImageReady() override { events.push_back("onDebugImageReady"); }

    bool answer = true;
    cv::Mat* debugImage = nullptr;
    std::vector<std::string> events;
    std::vector<cv::Point> points;
    cv::Size imageSize;
    bool found = false;
    float moduleSize = 0;
    std::string decodedText;
};

} // namespace test
} // namespace scandor
