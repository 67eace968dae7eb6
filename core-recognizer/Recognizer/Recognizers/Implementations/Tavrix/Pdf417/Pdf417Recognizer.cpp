#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/Pdf417/Pdf417Recognizer.h"

#include <utility>

#include "core-recognizer/Recognizer/Recognizers/Callback/DecoderCallbackAdapter.h"
#include "core-recognizer/Recognizer/Recognizers/Data/ResultKeys.h"
#include "core-utils/CoreUtils/ErrorStatus.h"
#include "core-utils/CoreUtils/Log.h"
#include "core-utils/MVToolset/ImageFrameBase.h"
#include "core-utils/MVToolset/Quadrangle.h"

namespace scandor {

BarcodeResultPtr sharedPdf417Barcode(const RecognitionContext& context) {
    const auto entry = context.sharedData_.find(SHARED_DATA_PDF417_BARCODE);
    return entry != context.sharedData_.end() ? entry->second.object() : BarcodeResultPtr();
}

void sharePdf417Barcode(RecognitionContext& context, const BarcodeResultPtr& barcode) {
    context.sharedData_[SHARED_DATA_PDF417_BARCODE].setObject(barcode);
}

Pdf417Recognizer::Pdf417Recognizer(Ref<Pdf417RecognizerSettings> settings)
    : Recognizer(RecognitionDataPtr(new Pdf417ScanResult)), pdf417Reader_(30), settings_(std::move(settings)) {
    scanResult_ = static_cast<Pdf417ScanResult*>(result().get());
}

Pdf417Recognizer::~Pdf417Recognizer() = default;

bool Pdf417Recognizer::recognize(RecognitionContext& context) {
    BarcodeResultPtr barcode = sharedPdf417Barcode(context);
    RecognitionCallback& callback = callbackOrDefault(context.callback_);

    if (!barcode) {
        const ImageFrameBase* frame = context.frame_;
        // Symbols without a quiet zone are read only from sharp frames.
        if (frame == nullptr || (settings_->nullQuietZoneAllowed_ && !frame->isFocused())) {
            return finishAndContinue(context, result());
        }
        pdf417Reader_.nullQuietZoneAllowed_ = settings_->nullQuietZoneAllowed_;
        pdf417Reader_.setUncertainScanning(settings_->uncertainScanning_);

        const cv::Mat& image = frame->hasNativeGrayscale() ? frame->getGrayscaleImage() : frame->getColorImage();
        BarcodeResultPtr read(new BarcodeResult);
        DecoderCallbackAdapter adapter(callback);
        int status = STATUS_SUCCESS;
        readImage(image, *read, status, adapter, frame->isStillImage());
        // Only "nothing located" is worth a look at the inverted image: a
        // located symbol that failed to decode would be found again as is.
        if (settings_->inverseScanning_ && status == ERROR_STATUS_FAIL) {
            readImage(frame->getInvertedGrayscaleImage(), *read, status, adapter, frame->isStillImage());
        }
        if (status == STATUS_SUCCESS) {
            sharePdf417Barcode(context, read);
            barcode = std::move(read);
        }
    }

    // A located symbol whose decoding the callback declined counts as a read
    // too: the result becomes valid with an empty text and the location.
    if (barcode) fillResult(*barcode);
    callback.onRecognitionFinished(*scanResult_);
    return finishAndContinue(context, result());
}

void Pdf417Recognizer::readImage(const cv::Mat& image, BarcodeResult& barcode, int& status, DecoderCallback& callback,
                                 bool stillImage) {
    pdf417Reader_.recognize(image, barcode, status, callback, stillImage);
}

void Pdf417Recognizer::fillResult(const BarcodeResult& barcode) {
    scanResult_->value(KEY_BARCODE_DATA).setString(barcode.text);
    scanResult_->value(KEY_UNCERTAIN).setBool(barcode.uncertain);
    // An older element list and location stay when this read has none.
    if (barcode.data) scanResult_->value(KEY_RAW_BARCODE_DATA).setBarcodeData(*barcode.data);
    scanResult_->value(KEY_PAYMENT_DATA_TYPE).setString(std::string("PDF417"));
    if (barcode.location.size() == 4) {
        // The engine lists the corners upper-left, upper-right, lower-left,
        // lower-right: the order a Quadrangle is built in.
        scanResult_->value(KEY_BARCODE_LOCATION).setQuadrangle(Quadrangle(barcode.location));
    } else {
        logMessage(LOG_ERROR, 0, "Pdf417Recognizer.cpp", 57, "PDF417 barcode doesn't have a quadrangle location!");
    }
    scanResult_->valid_ = true;
    scanResult_->empty_ = false;
}

void Pdf417Recognizer::reset(bool) {
    pdf417Reader_.reset();
}

} // namespace scandor
