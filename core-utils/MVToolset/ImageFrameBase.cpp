/*
 * Builds a frame's derived images and measurements lazily and caches them: each getter checks its
 * mutable cache, builds from the raw views the derived class supplies on first use, and returns a
 * reference into the cache. The chain runs from colour image to centre-quarter analysis, then to
 * white-balanced image, then to converter image, so a single getConvertedImage call can build all
 * of them. Wrong channel counts and allocation failures leave an empty image as the result.
 */
#include "core-utils/MVToolset/ImageFrameBase.h"

#include <cstdint>

#include "core-utils/CoreUtils/Log.h"
#include "core-utils/FrameQuality/BrennerQualityEstimator.h"
#include "core-utils/MVToolset/GreyWorldContrastStretchAnalyzer.h"
#include "core-utils/MVToolset/PixelConverter.h"

namespace scandor {

namespace {

bool isColour(const cv::Mat& image) {
    return image.channels() == 3 || image.channels() == 4;
}

// Byte c of every pixel times its 8.8 factor, >> 8, clamped: one table per channel.
void makeWhiteBalanceTable(int32_t factor, uint8_t* table) {
    for (int v = 0; v < 256; ++v) {
        // Here the factor is 8.8 fixed point, and the result is clamped to 0..255. With factor 307
        // (≈1.2), 200 maps to 61400 >> 8 = 239, while 250 maps to 299 and is clamped to 255.
        int64_t out = (static_cast<int64_t>(v) * factor) >> 8;
        table[v] = static_cast<uint8_t>(out < 0 ? 0 : out > 255 ? 255 : out);
    }
}

} // namespace

ImageFrameBase::ImageFrameBase(GreyWorldContrastStretchAnalyzer* whiteBalanceAnalyzer,
                               BrennerQualityEstimator* qualityEstimator)
    : whiteBalanceAnalyzer_(whiteBalanceAnalyzer), qualityEstimator_(qualityEstimator) {}

// Members go in reverse order: converted images, white-balanced image, inverted image.
ImageFrameBase::~ImageFrameBase() = default;

const cv::Mat& ImageFrameBase::getInvertedGrayscaleImage() const {
    // The cache test is emptiness, so a failed inversion or an empty grey image is retried on the
    // next call.
    if (invertedGrayscaleImage_.empty()) {
        try {
            cv::bitwise_not(getGrayscaleImage(), invertedGrayscaleImage_);
        } catch (const cv::Exception&) {
            invertedGrayscaleImage_.release();
        }
    }
    return invertedGrayscaleImage_;
}

const cv::Mat& ImageFrameBase::getWhiteBalancedImage(const float gains[3]) const {
    // No analyser, no gains or identity gains return the colour image itself, without building or
    // caching anything.
    if (whiteBalanceAnalyzer_ == nullptr || gains == nullptr ||
        (gains[0] == 1.0f && gains[1] == 1.0f && gains[2] == 1.0f)) {
        return getColorImage();
    }
    if (!whiteBalancedImage_.empty()) return whiteBalancedImage_;

    const cv::Mat& colour = getColorImage();
    // A non-colour image returns the still-empty cache, so the next call tries again.
    if (!isColour(colour)) {
        logMessage(LOG_ERROR, 0, "ImageProcessing.cpp", 283, "Image is not in BGR or BGRA mode");
        return whiteBalancedImage_;
    }
    WhiteBalanceFactors factors;
    // computeFactors runs only when an analysis exists; otherwise the tables come from factors as
    // constructed.
    if (const WhiteBalanceAnalysis* analysis = getWhiteBalanceAnalysis()) {
        whiteBalanceAnalyzer_->computeFactors(*analysis, gains, factors);
    }
    uint8_t tables[3][256];
    for (int c = 0; c < 3; ++c) makeWhiteBalanceTable(factors.fixedFactors[c], tables[c]);

    // Images with more than two dimensions have no rows to walk, so they give an empty result.
    if (colour.dims > 2) return whiteBalancedImage_;
    try {
        // The output is always three-channel; a BGRA source loses its alpha channel.
        whiteBalancedImage_.create(colour.rows, colour.cols, CV_8UC3);
    } catch (const cv::Exception&) {
        whiteBalancedImage_.release();
        return whiteBalancedImage_;
    }
    const int channels = colour.channels();
    for (int y = 0; y < colour.rows; ++y) {
        const uint8_t* s = colour.ptr<uint8_t>(y);
        uint8_t* d = whiteBalancedImage_.ptr<uint8_t>(y);
        // s advances by the source's 3 or 4 channels and d by 3.
        for (int x = 0; x < colour.cols; ++x, s += channels, d += 3) {
            d[0] = tables[0][s[0]];
            d[1] = tables[1][s[1]];
            d[2] = tables[2][s[2]];
        }
    }
    return whiteBalancedImage_;
}

const cv::Mat& ImageFrameBase::getConvertedImage(const PixelConverter* converter, const float gains[3]) const {
    if (converter == nullptr) return getWhiteBalancedImage(gains);
    // The hash alone is the key, and gains play no part, so converters with equal hashes share one
    // image.
    const uint32_t hash = converter->getHash();
    auto found = convertedImages_.find(hash);
    if (found != convertedImages_.end()) return found->second;

    const cv::Mat& source = getWhiteBalancedImage(gains);
    cv::Mat converted;
    if (isColour(source)) {
        if (source.dims <= 2) {
            try {
                converted.create(source.rows, source.cols, CV_8UC1);
                const int channels = source.channels();
                for (int y = 0; y < source.rows; ++y) {
                    const uint8_t* s = source.ptr<uint8_t>(y);
                    uint8_t* d = converted.ptr<uint8_t>(y);
                    // convert() is called with red, green, blue, so the BGR bytes are passed in
                    // reverse.
                    for (int x = 0; x < source.cols; ++x, s += channels) d[x] = converter->convert(s[2], s[1], s[0]);
                }
            } catch (const cv::Exception&) {
                converted.release();
            }
        }
    } else {
        logMessage(LOG_ERROR, 0, "ImageProcessing.cpp", 309, "Image is not in BGR or BGRA mode");
    }
    // The result is cached even when empty (non-colour source, allocation failure or more than two
    // dimensions), so a failed conversion is not retried for that hash.
    return convertedImages_.emplace(hash, converted).first->second;
}

GreyWorldContrastStretchAnalyzer* ImageFrameBase::getWhiteBalanceAnalyzer() const {
    return whiteBalanceAnalyzer_;
}

const WhiteBalanceAnalysis* ImageFrameBase::getWhiteBalanceAnalysis() const {
    if (whiteBalanceAnalysis_ != nullptr) return whiteBalanceAnalysis_;
    if (whiteBalanceAnalyzer_ == nullptr) return nullptr;

    const cv::Mat& colour = getColorImage();
    // The centre quarter, every second pixel of every second row.
    cv::Mat centre;
    if (colour.dims <= 2) {
        const int cols = colour.cols, rows = colour.rows;
        // Centre quarter: for 640x480 this is x = 320 - 160 = 160, y = 240 - 120 = 120, width 320,
        // height 240.
        const cv::Rect region(cols / 2 - cols / 4, rows / 2 - rows / 4, cols / 2, rows / 2);
        try {
            // Images 1 pixel wide or high give a zero-area region; an empty matrix of the same
            // type still lets analyze() check the channel count.
            centre = region.area() > 0 ? colour(region) : cv::Mat(0, 0, colour.type());
        } catch (const cv::Exception&) {
            centre = cv::Mat(0, 0, colour.type());
        }
    } else {
        centre = cv::Mat(0, 0, colour.type());
    }
    ErrorStatus status = STATUS_SUCCESS;
    // analyze() returns null for a non-BGR/BGRA type, which leaves the cache null so the analysis
    // is tried again next time.
    whiteBalanceAnalysis_ = whiteBalanceAnalyzer_->analyze(centre, 2, status);
    return whiteBalanceAnalysis_;
}

double ImageFrameBase::getQuality() const {
    // A negative quality_ means not yet computed; a derived frame can store a value first so the
    // estimator is never called.
    if (quality_ >= 0.0 || qualityEstimator_ == nullptr) return quality_;
    // The estimator gets the frame itself, so it can read any of this frame's images.
    quality_ = qualityEstimator_->estimateQuality(*this, nullptr);
    return quality_;
}

BrennerQualityEstimator* ImageFrameBase::getQualityEstimator() const {
    return qualityEstimator_;
}

} // namespace scandor
