/*
 * Reads a SIM number from a one-dimensional barcode and publishes it through the recognizer's
 * result. Each frame's grey image goes to the library's Code 128 reader, then to its Code 39
 * reader and then to zxing-cpp, each only while the ones before have not succeeded. All three
 * readers share one BarcodeResult. Whatever text comes out is judged by isValidSimNumber, and the
 * callback is given the result after every frame that has an image.
 */
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/SimNumber/SimNumberRecognizer.h"

#include <utility>

#include "core-recognizer/Recognizer/RecognitionContext.h"
#include "core-recognizer/Recognizer/Recognizers/Callback/DecoderCallbackAdapter.h"
#include "core-recognizer/Recognizer/Recognizers/Callback/ZXingDetectionReporter.h"
#include "core-recognizer/Recognizer/Recognizers/Data/ResultKeys.h"
#include "core-recognizer/ZXingBarcode/ZXingBridge.h"
#include "core-utils/CoreUtils/ErrorStatus.h"
#include "core-utils/CoreUtils/Log.h"
#include "core-utils/MVToolset/ImageFrameBase.h"

namespace scandor {

SimNumberRecognizer::SimNumberRecognizer(Ref<SimNumberRecognizerSettings> settings)
    : Recognizer(RecognitionDataPtr(new SimNumberScanResult)),
      // Code 128, Code 39 and ITF, trying harder.
      hints_(false, true, true, false, false, false, true, false, false, false, true),
      code39Reader_(30),
      code128Reader_(30),
      settings_(std::move(settings)) {
    // The base class was built with a SimNumberScanResult, so this cast is sound. scanResult_ is a
    // typed view of that same object, and whatever is written through it is what finishAndContinue
    // reports.
    scanResult_ = static_cast<SimNumberScanResult*>(result().get());
}

SimNumberRecognizer::~SimNumberRecognizer() = default;

bool SimNumberRecognizer::recognize(RecognitionContext& context) {
    const ImageFrameBase* frame = context.frame_;
    // Without a frame, the previous result is reported unchanged and the callback is not called.
    if (frame == nullptr) return finishAndContinue(context, result());
    RecognitionCallback& callback = callbackOrDefault(context.callback_);

    const cv::Mat& grey = frame->getGrayscaleImage();
    // One BarcodeResult is shared by all three readers. The zxing path replaces it wholesale
    // rather than merging into it.
    const BarcodeResultPtr barcode(new BarcodeResult);
    int status = STATUS_SUCCESS;
    DecoderCallbackAdapter adapter(callback);
    // A reader that ends with status 0 ends the search, also when the
    // callback declined decoding what it located.
    code128Reader_.recognize(grey, *barcode, status, adapter);
    // Code 39 runs only when Code 128 ended with a status other than success.
    if (status != STATUS_SUCCESS) code39Reader_.recognize(grey, *barcode, status, adapter);
    if (status != STATUS_SUCCESS) {
        // The bridge's hints hold a counted reference while they decode.
        const Ref<ZXingDetectionReporter> reporter(new ZXingDetectionReporter(callback, grey.cols, grey.rows));
        *barcode = decodeWithZXing(hints_, grey, reporter.get());
    }
    callback.onRecognitionStarted();

    if (!barcode->text.empty()) {
        // A non-empty text first marks the result invalid. A text that then fails isValidSimNumber
        // leaves it invalid and empty, but the stored number value is not erased.
        scanResult_->valid_ = false;
        scanResult_->empty_ = true;
        // The number itself is personal data: only its length is logged.
        logMessage(LOG_DEBUG, 0, "SimNumberData.cpp", 36, "Add barcode data of %lu bytes",
                   static_cast<unsigned long>(barcode->text.size()));
        // For example, a 12-byte text is accepted as it is, while a 19-byte text with a wrong
        // final digit leaves the result invalid.
        if (isValidSimNumber(barcode->text)) {
            scanResult_->value(KEY_SIM_NUMBER).setString(barcode->text);
            scanResult_->valid_ = true;
            scanResult_->empty_ = false;
        }
    }
    callback.onRecognitionFinished(*scanResult_);
    return finishAndContinue(context, result());
}

} // namespace scandor
