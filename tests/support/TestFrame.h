#pragma once
// An input frame over a cv::Mat for tests: grey, BGR or BGRA pixels with the
// camera-side switches (focus, still image, native grey, orientation) set by hand.

#include <opencv2/core.hpp>

#include "core-utils/MVToolset/ImageFrameBase.h"

namespace scandor::test {

class TestFrame : public ImageFrameBase {
public:
    // Input by channel count (8-bit):
    //   1: grey; native grey on; colour image BGRA (as a camera frame makes it)
    //   3: BGR; colour image BGR; grey by convertToGrayscale
    //   4: BGRA; colour image BGRA; grey by convertToGrayscale
    //   other: the input is the colour image as it is (for failure paths);
    //          grey, BGR and BGRA are empty.
    // The frame shares the pixels of `image` (like a camera frame wrapping its
    // buffer), so leave them unchanged while it lives; the other views are
    // made on first request and kept. Defaults: a live camera frame (not still) that is focused, camera
    // focused, not focusing, orientation 0.
    explicit TestFrame(const cv::Mat& image, GreyWorldContrastStretchAnalyzer* analyzer = nullptr,
                       BrennerQualityEstimator* estimator = nullptr);

    cv::Size getSize() const override { return size_; }
    cv::Size getOriginalSize() const override { return originalSize_; }
    const cv::Mat& getBgrImage() const override;
    const cv::Mat& getBgraImage() const override;
    const cv::Mat& getColorImage() const override;
    const cv::Mat& getGrayscaleImage() const override;
    bool isStillImage() const override { return stillImage_; }
    bool hasNativeGrayscale() const override { return nativeGrayscale_; }
    bool isFocused() const override { return focused_; }
    bool isCameraFocused() const override { return cameraFocused_; }
    bool isCameraFocusing() const override { return cameraFocusing_; }
    int getOrientation() const override { return orientation_; }

    TestFrame& setStillImage(bool still) { stillImage_ = still; return *this; }
    TestFrame& setNativeGrayscale(bool native) { nativeGrayscale_ = native; return *this; }
    TestFrame& setFocused(bool focused) { focused_ = focused; return *this; }
    TestFrame& setCameraFocused(bool focused) { cameraFocused_ = focused; return *this; }
    TestFrame& setCameraFocusing(bool focusing) { cameraFocusing_ = focusing; return *this; }
    TestFrame& setOrientation(int orientation) { orientation_ = orientation; return *this; }
    TestFrame& setOriginalSize(cv::Size size) { originalSize_ = size; return *this; }

    // The raw quality of the base (negative: not computed).
    double rawQuality() const { return quality_; }

private:
    enum class Source { Grey, Bgr, Bgra, Other };

    Source source_;
    cv::Mat input_;
    mutable cv::Mat grey_;
    mutable cv::Mat bgr_;
    mutable cv::Mat bgra_;
    cv::Size size_;
    cv::Size originalSize_;
    bool stillImage_ = false;
    bool nativeGrayscale_ = false;
    bool focused_ = true;
    bool cameraFocused_ = true;
    bool cameraFocusing_ = false;
    int orientation_ = 0;
};

} // namespace scandor::test
