/*
 * Runs the Code 39 and Code 128 readers over each frame and writes successful reads into the
 * recognizer's scan result. recognize reads the grey image when the frame has one natively, else
 * the colour image, and hands each enabled symbology to readPass. readPass retries on the inverted
 * grey image only when inverse scanning is on and the first attempt failed. The finishing callback
 * receives the scan result before the result is passed on.
 */
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/BarDecoder/BarDecoderRecognizer.h"

#include <algorithm>
#include <utility>

#include "core-recognizer/Recognizer/RecognitionContext.h"
#include "core-recognizer/Recognizer/Recognizers/Callback/DecoderCallbackAdapter.h"
#include "core-recognizer/Recognizer/Recognizers/Data/ResultKeys.h"
#include "core-utils/CoreUtils/ErrorStatus.h"
#include "core-utils/MVToolset/ImageFrameBase.h"

namespace scandor {

namespace {

// Whether an earlier recognizer of this frame already read this symbology.
bool alreadyRead(const RecognitionContext& context, const std::string& name) {
    // Null entries among the context's results are skipped rather than dereferenced.
    return std::any_of(context.results_.begin(), context.results_.end(), [&](const RecognitionDataPtr& r) {
        return r && r->getString(KEY_PAYMENT_DATA_TYPE) == name;
    });
}

} // namespace

BarDecoderRecognizer::BarDecoderRecognizer(Ref<BarDecoderRecognizerSettings> settings)
    : Recognizer(RecognitionDataPtr(new BarDecoderScanResult)),
      code39Reader_(30),
      code128Reader_(30),
      settings_(std::move(settings)) {
    // scanResult_ points at the same object that result() returns, typed so that setBarcode can be
    // called without a cast on each frame.
    scanResult_ = static_cast<BarDecoderScanResult*>(result().get());
    code39Reader_.setTryHarder(settings_->tryHarder_);
    code128Reader_.setTryHarder(settings_->tryHarder_);
}

BarDecoderRecognizer::~BarDecoderRecognizer() = default;

bool BarDecoderRecognizer::recognize(RecognitionContext& context) {
    const ImageFrameBase* frame = context.frame_;
    // Without a frame, the result passes on unchanged and no finishing callback is made.
    if (frame == nullptr) return finishAndContinue(context, result());
    RecognitionCallback& callback = callbackOrDefault(context.callback_);
    DecoderCallbackAdapter adapter(callback);

    // The inverted image is fetched only when inverse scanning is on; a null pointer tells
    // readPass there is no second attempt.
    const cv::Mat* inverted = settings_->inverseScanning_ ? &frame->getInvertedGrayscaleImage() : nullptr;
    const cv::Mat& image = frame->hasNativeGrayscale() ? frame->getGrayscaleImage() : frame->getColorImage();

    if (settings_->scanCode39_ && !alreadyRead(context, "Code 39")) {
        readPass(code39Reader_, "Code 39", image, inverted, adapter);
    }
    // Code 128 has no already-read check, so it runs whenever its switch is on.
    if (settings_->scanCode128_) readPass(code128Reader_, "Code 128", image, inverted, adapter);

    callback.onRecognitionFinished(*scanResult_);
    return finishAndContinue(context, result());
}

void BarDecoderRecognizer::readPass(OnedReader& reader, const std::string& name, const cv::Mat& image,
                                    const cv::Mat* inverted, DecoderCallback& callback) {
    // Each pass gets a fresh BarcodeResult, so text from the Code 39 pass cannot carry into the
    // Code 128 pass.
    const BarcodeResultPtr barcode(new BarcodeResult);
    int status = STATUS_SUCCESS;
    reader.recognize(image, *barcode, status, callback);
    // The retry reuses the same result object and status; only the final status decides whether
    // anything is written.
    if (status != STATUS_SUCCESS && inverted != nullptr) reader.recognize(*inverted, *barcode, status, callback);
    if (status == STATUS_SUCCESS) scanResult_->setBarcode(name, *barcode);
}

} // namespace scandor
