#pragma once
// The abstract input frame every recognizer and the engine read.
//
// A derived frame supplies the raw views of its pixels; the base derives the
// inverted grey image, a white-balanced image, converter images, the
// white-balance analysis and the quality value from them and keeps each for
// the frame's lifetime (a frame's pixels never change). Getters are const so
// a frame can be read through a const reference; the caches are mutable.
// A frame is used by one thread at a time.

#include <cstdint>
#include <map>

#include <opencv2/core.hpp>

namespace scandor {

class BrennerQualityEstimator;
class GreyWorldContrastStretchAnalyzer;
class PixelConverter;
struct WhiteBalanceAnalysis;

class ImageFrameBase {
public:
    // Neither pointer is owned; either may be null.
    ImageFrameBase(GreyWorldContrastStretchAnalyzer* whiteBalanceAnalyzer, BrennerQualityEstimator* qualityEstimator);
    virtual ~ImageFrameBase();
    ImageFrameBase(const ImageFrameBase&) = delete;
    ImageFrameBase& operator=(const ImageFrameBase&) = delete;

    // Size of the image the recognizers see (the frame cut to the scanning region).
    virtual cv::Size getSize() const = 0;
    // Size of the whole source frame before cutting.
    virtual cv::Size getOriginalSize() const = 0;
    // These four stay valid and unchanged for the frame's lifetime, have
    // getSize() and 8-bit samples. The colour image is BGR or BGRA, or empty
    // for a frame without colour.
    virtual const cv::Mat& getBgrImage() const = 0;
    virtual const cv::Mat& getBgraImage() const = 0;
    virtual const cv::Mat& getColorImage() const = 0;
    virtual const cv::Mat& getGrayscaleImage() const = 0;

    // 255 - grey, made on first use.
    virtual const cv::Mat& getInvertedGrayscaleImage() const;
    // The colour image white-balanced with gains for blue, green, red. Gains
    // (1, 1, 1) or no analyser give the colour image itself. Otherwise the
    // first call's image is kept and returned whatever later calls pass.
    virtual const cv::Mat& getWhiteBalancedImage(const float gains[3]) const;
    // Every pixel of the white-balanced image through the converter, cached
    // by the converter's hash alone. A null converter gives the
    // white-balanced image.
    virtual const cv::Mat& getConvertedImage(const PixelConverter* converter, const float gains[3]) const;

    virtual bool isStillImage() const = 0;
    // The grey image is the frame's own data (camera luma, a grey image), not a conversion.
    virtual bool hasNativeGrayscale() const = 0;

    virtual GreyWorldContrastStretchAnalyzer* getWhiteBalanceAnalyzer() const;
    // The analysis of the colour image's centre quarter; null without an
    // analyser or for a colour image that is not BGR/BGRA (retried next call).
    virtual const WhiteBalanceAnalysis* getWhiteBalanceAnalysis() const;
    // Sharpness, estimated once; negative without an estimator.
    virtual double getQuality() const;
    virtual BrennerQualityEstimator* getQualityEstimator() const;

    virtual bool isFocused() const = 0;
    virtual bool isCameraFocused() const = 0;
    virtual bool isCameraFocusing() const = 0;
    // Orientation code 0 to 3.
    virtual int getOrientation() const = 0;

private:
    GreyWorldContrastStretchAnalyzer* whiteBalanceAnalyzer_;
    mutable const WhiteBalanceAnalysis* whiteBalanceAnalysis_ = nullptr; // the analyser's record

    BrennerQualityEstimator* qualityEstimator_;

protected:
    // Raw quality; negative until computed. Derived frames may read and write it.
    mutable double quality_ = -1.0;

private:
    mutable cv::Mat invertedGrayscaleImage_;
    mutable cv::Mat whiteBalancedImage_;
    mutable std::map<uint32_t, cv::Mat> convertedImages_;
};

} // namespace scandor
