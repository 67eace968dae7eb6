#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/LibraryInfo/LibraryInfoRecognizer.h"

#include "core-recognizer/Recognizer/RecognitionContext.h"
#include "core-recognizer/Recognizer/Recognizers/Data/ResultKeys.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/LibraryInfo/SilentDecoderCallbackAdapter.h"
#include "core-utils/MVToolset/ImageFrameBase.h"

#include <algorithm>
#include <cmath>

namespace scandor {

namespace {

// Frames passed over after each read.
constexpr int32_t kFramesBetweenReads = 5;
// Frames wider than this are read in a centred band of this width.
constexpr float kBandWidth = 250.0f;

const std::string& triggerText() {
    static const std::string trigger(LIBRARY_INFO_TRIGGER);
    return trigger;
}

} // namespace

LibraryInfoRecognizer::LibraryInfoRecognizer()
    : Recognizer(RecognitionDataPtr(new LibraryInfoResult)), pdf417Reader_(30) {
    scanResult_ = static_cast<LibraryInfoResult*>(result().get());
}

LibraryInfoRecognizer::~LibraryInfoRecognizer() = default;

bool LibraryInfoRecognizer::recognize(RecognitionContext& context) {
    if (framesToSkip_ != 0 || context.frame_ == nullptr) {
        if (framesToSkip_ != 0) --framesToSkip_;
        return finishAndContinue(context, result());
    }
    framesToSkip_ = kFramesBetweenReads;

    const ImageFrameBase& frame = *context.frame_;
    const cv::Mat& image = frame.hasNativeGrayscale() ? frame.getGrayscaleImage() : frame.getColorImage();

    // The reader's scan region only filters what it finds; a view of the band
    // keeps it from scanning the whole frame for a symbol it would then drop.
    cv::Mat band = image;
    const int width = image.cols;
    if (width > kBandWidth) {
        float w = kBandWidth / static_cast<float>(width);
        float x = 0.5f - 0.5f * w;
        if (w < 0.0f) w = 0.0f;
        if (x + w > 1.0f) w = 1.0f - x;
        const int left = static_cast<int>(std::lround(x * static_cast<float>(width)));
        const int bandWidth = std::min(width - left, static_cast<int>(std::lround(w * static_cast<float>(width))));
        band = image(cv::Rect(left, 0, bandWidth, image.rows));
    }

    BarcodeResultPtr barcode(new BarcodeResult);
    int status = STATUS_SUCCESS;
    SilentDecoderCallbackAdapter silent;
    pdf417Reader_.recognize(band, *barcode, status, silent, frame.isStillImage());

    if (status == STATUS_SUCCESS && barcode->text == triggerText()) {
        scanResult_->value(KEY_LIB_INFO).setString(std::string("Build version: v") + LIBRARY_VERSION);
        scanResult_->valid_ = true;
        scanResult_->empty_ = false;
    }
    return finishAndContinue(context, result());
}

void LibraryInfoRecognizer::reset(bool hard) {
    scanResult_->reset(hard);
    pdf417Reader_.reset();
    framesToSkip_ = 0;
}

} // namespace scandor
