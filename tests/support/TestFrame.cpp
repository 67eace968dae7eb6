/*
 * Wraps the input Mat and makes grey, BGR and BGRA views lazily in mutable caches on first
 * request. The constructor picks the source kind once from depth, dimensions and channel count,
 * and every getter switches on it. The view that matches the source returns the input itself; the
 * others convert once and then return the cached copy. Other inputs give empty views, except the
 * colour image, which is the input as it is.
 */
#include "support/TestFrame.h"

#include <opencv2/imgproc.hpp>

#include "core-utils/MVToolset/ImageProcessing.h"

namespace scandor::test {

namespace {

// Converts once; an empty input stays empty.
void convertOnce(const cv::Mat& input, cv::Mat& view, int code) {
    if (view.empty() && !input.empty()) cv::cvtColor(input, view, code);
}

} // namespace

TestFrame::TestFrame(const cv::Mat& image, GreyWorldContrastStretchAnalyzer* analyzer,
                     BrennerQualityEstimator* estimator)
    : ImageFrameBase(analyzer, estimator), input_(image), size_(image.size()), originalSize_(image.size()) {
    // Only 8-bit images of at most two dimensions are classified by channel count; a CV_32FC3
    // image maps to 0 and so to Other.
    const bool bytes = image.depth() == CV_8U && image.dims <= 2;
    switch (bytes ? image.channels() : 0) {
    case 1: source_ = Source::Grey; break;
    case 3: source_ = Source::Bgr; break;
    case 4: source_ = Source::Bgra; break;
    default: source_ = Source::Other; break;
    }
    nativeGrayscale_ = source_ == Source::Grey;
}

const cv::Mat& TestFrame::getBgrImage() const {
    switch (source_) {
    case Source::Bgr: return input_;
    case Source::Grey: convertOnce(input_, bgr_, cv::COLOR_GRAY2BGR); break;
    case Source::Bgra: convertOnce(input_, bgr_, cv::COLOR_BGRA2BGR); break;
    case Source::Other: break;
    }
    return bgr_;
}

const cv::Mat& TestFrame::getBgraImage() const {
    switch (source_) {
    case Source::Bgra: return input_;
    case Source::Grey: convertOnce(input_, bgra_, cv::COLOR_GRAY2BGRA); break;
    case Source::Bgr: convertOnce(input_, bgra_, cv::COLOR_BGR2BGRA); break;
    case Source::Other: break;
    }
    return bgra_;
}

const cv::Mat& TestFrame::getColorImage() const {
    switch (source_) {
    case Source::Bgr: return input_;
    case Source::Other: return input_;
    // Grey and BGRA sources both give the BGRA view as the colour image.
    default: return getBgraImage();
    }
}

const cv::Mat& TestFrame::getGrayscaleImage() const {
    switch (source_) {
    case Source::Grey: return input_;
    case Source::Bgr:
    case Source::Bgra:
        if (grey_.empty() && !input_.empty()) {
            ErrorStatus status = STATUS_SUCCESS;
            convertToGrayscale(input_, grey_, status);
        }
        break;
    case Source::Other: break;
    }
    return grey_;
}

} // namespace scandor::test
