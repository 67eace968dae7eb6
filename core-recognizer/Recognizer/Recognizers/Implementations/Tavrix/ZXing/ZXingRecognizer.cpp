/*
 * A recognizer that decodes barcodes from a frame's grey image with hints fixed from its settings
 * at construction. recognize tries the image, then the inverted image if that setting is on and
 * nothing was read, and writes a successful read into its own result object. In every case it
 * hands the result on through finishAndContinue.
 */
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/ZXing/ZXingRecognizer.h"

#include <utility>

#include "core-recognizer/Recognizer/RecognitionContext.h"
#include "core-recognizer/Recognizer/Recognizers/Callback/ZXingDetectionReporter.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/ZXing/BarcodeValues.h"
#include "core-recognizer/ZXingBarcode/ZXingBridge.h"
#include "core-utils/MVToolset/ImageFrameBase.h"

namespace scandor {

ZXingRecognizer::ZXingRecognizer(Ref<ZXingRecognizerSettings> settings)
    : Recognizer(RecognitionDataPtr(new ZXingScanResult)),
      hints_(settings->scanAztecCode_, settings->scanCode128_, settings->scanCode39_, settings->scanDataMatrixCode_,
             settings->scanEAN13Code_, settings->scanEAN8Code_, settings->scanITFCode_, settings->scanQRCode_,
             settings->scanUPCACode_, settings->scanUPCECode_, settings->slowThoroughScan_),
      settings_(std::move(settings)) {
    // A typed pointer to the same object that result() returns, so the writes below land in what
    // finishAndContinue reports.
    scanResult_ = static_cast<ZXingScanResult*>(result().get());
}

ZXingRecognizer::~ZXingRecognizer() = default;

bool ZXingRecognizer::recognize(RecognitionContext& context) {
    const ImageFrameBase* frame = context.frame_;
    // Without a frame, the unchanged result is still reported and the chain still continues.
    if (frame == nullptr) return finishAndContinue(context, result());
    RecognitionCallback& callback = callbackOrDefault(context.callback_);

    const cv::Mat& grey = frame->getGrayscaleImage();
    // The bridge's hints hold a counted reference while they decode.
    const Ref<ZXingDetectionReporter> reporter(new ZXingDetectionReporter(callback, grey.cols, grey.rows));
    BarcodeResult barcode = decodeWithZXing(hints_, grey, reporter.get());
    // The inverted image is decoded only when the first pass read nothing, and its result replaces
    // the first one outright.
    if (settings_->inverseScanning_ && barcode.text.empty()) {
        barcode = decodeWithZXing(hints_, frame->getInvertedGrayscaleImage(), reporter.get());
    }
    // Called after decoding, so detection reports made during decoding come before this callback.
    callback.onRecognitionStarted();

    // With no text the result is left untouched, so an earlier read stays as it was.
    if (!barcode.text.empty()) writeBarcodeValues(*scanResult_, zxingTypeName(barcode.type), barcode);
    callback.onRecognitionFinished(*scanResult_);
    return finishAndContinue(context, result());
}

} // namespace scandor
