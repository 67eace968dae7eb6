#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/USDLRecognizer.h"

#include <utility>
#include <vector>

#include "core-recognizer/Recognizer/RecognitionContext.h"
#include "core-recognizer/Recognizer/Recognizers/Data/ResultKeys.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/Pdf417/Pdf417Recognizer.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/BarcodeAreaBlanking.h"
#include "core-utils/CoreUtils/ErrorStatus.h"
#include "core-utils/MVToolset/ImageFrameBase.h"

namespace scandor {

namespace {

// The values the 1D barcodes gave, which outlive a replaced PDF417 read.
constexpr ResultKey kOneDKeys[] = {KEY_CODE39, KEY_RAWCODE39, KEY_CODE128, KEY_RAWCODE128};

} // namespace

USDLRecognizer::USDLRecognizer(Ref<USDLRecognizerSettings> settings)
    : Recognizer(RecognitionDataPtr(new USDLScanResult)),
      pdf417Reader_(30),
      code39Reader_(30),
      code128Reader_(30),
      settings_(std::move(settings)) {
    scanResult_ = static_cast<USDLScanResult*>(result().get());
    textScanResult_ = new USDLScanResult;
    candidateResult_ = new USDLScanResult;
    code128Reader_.setAutoScaleDetection(settings_->autoScaleDetection_);
    code39Reader_.setAutoScaleDetection(settings_->autoScaleDetection_);
    nullQuietZoneAllowed_ = settings_->nullQuietZoneAllowed_;
    pdf417Reader_.nullQuietZoneAllowed_ = settings_->nullQuietZoneAllowed_;
    pdf417Reader_.setUncertainScanning(settings_->uncertainScanning_);
    code128Reader_.setTryHarder(settings_->tryHarder_);
    code39Reader_.setTryHarder(settings_->tryHarder_);
}

USDLRecognizer::~USDLRecognizer() = default;

bool USDLRecognizer::recognize(RecognitionContext& context) {
    RecognitionCallback& callback = callbackOrDefault(context.callback_);
    const auto shared = context.sharedData_.find(SHARED_DATA_BARCODE_TEXT);
    if (shared != context.sharedData_.end() && shared->second.string() != nullptr) {
        return recognizeSharedText(context, callback, *shared->second.string());
    }

    const ImageFrameBase* frame = context.frame_;
    // Symbols without a quiet zone are read only from sharp frames.
    if (frame == nullptr || (nullQuietZoneAllowed_ && !frame->isFocused())) {
        return finishAndContinue(context, result());
    }
    const cv::Mat& image = frame->hasNativeGrayscale() ? frame->getGrayscaleImage() : frame->getColorImage();
    readPdf417(context, callback, image, *frame);
    if (settings_->scan1DBarcodes_) read1D(callback, image);
    updateFlags();
    callback.onRecognitionFinished(*scanResult_);
    return finishAndContinue(context, result());
}

bool USDLRecognizer::recognizeSharedText(RecognitionContext& context, RecognitionCallback& callback,
                                         const std::string& text) {
    callback.onRecognitionStarted();
    BarcodeResult barcode;
    barcode.text = text;
    textScanResult_->parseBarcode(barcode);
    textScanResult_->valid_ = textScanResult_->parsedOk();
    textScanResult_->empty_ = !textScanResult_->parsedOk();
    callback.onRecognitionFinished(*textScanResult_);
    return finishAndContinue(context, textScanResult_);
}

void USDLRecognizer::readPdf417(RecognitionContext& context, RecognitionCallback& callback, const cv::Mat& image,
                                const ImageFrameBase& frame) {
    BarcodeResultPtr barcode = sharedPdf417Barcode(context);
    if (barcode) {
        pdf417Adapter_.takeLocation(barcode->location);
    } else {
        barcode = new BarcodeResult;
        pdf417Adapter_.bind(callback);
        int status = STATUS_SUCCESS;
        pdf417Reader_.recognize(image, *barcode, status, pdf417Adapter_, frame.isStillImage());
        // A symbol located but not decoded (the licence was read already, or
        // the callback declined) has no text: shared, it would pass for an
        // empty read.
        if (status != STATUS_SUCCESS || barcode->text.empty()) return;
        sharePdf417Barcode(context, barcode);
    }
    // Only a certain licence read ends the decoding: any other PDF417, or a
    // misread, must not keep the licence from being read in later frames.
    if (parseLicence(*barcode) && !barcode->uncertain) pdf417Adapter_.markDecoded();
}

bool USDLRecognizer::parseLicence(const BarcodeResult& barcode) {
    if (barcode.text.empty()) return false;
    if (!scanResult_->parsedOk()) {
        scanResult_->parseBarcode(barcode);
        return scanResult_->parsedOk();
    }
    // A licence was read before, uncertain (a certain read ends the
    // decoding) unless a caller shared it. A new licence text replaces it
    // whole, so that elements only a misread had do not stay behind.
    candidateResult_->reset(true);
    candidateResult_->parseBarcode(barcode);
    if (!candidateResult_->parsedOk()) return false;
    std::vector<std::pair<ResultKey, RecognitionValue>> oneD;
    for (ResultKey key : kOneDKeys) {
        if (const RecognitionValue* value = scanResult_->find(key)) oneD.emplace_back(key, *value);
    }
    scanResult_->reset(true);
    for (const auto& [key, value] : oneD) scanResult_->value(key) = value;
    scanResult_->parseBarcode(barcode);
    return true;
}

void USDLRecognizer::read1D(RecognitionCallback& callback, const cv::Mat& image) {
    // Both read: no reader runs, and the frame is not copied for nothing.
    if (code39Adapter_.barcodeDecoded() && code128Adapter_.barcodeDecoded()) return;
    // A copy with the PDF417 blanked: the frame's pixels may be the caller's
    // buffer, and the recognizers after this one read them too.
    const cv::Mat oneDImage = imageWithAreaBlanked(image, pdf417Adapter_.points());
    read1DBarcode(code39Reader_, code39Adapter_, callback, oneDImage, KEY_CODE39, KEY_RAWCODE39);
    read1DBarcode(code128Reader_, code128Adapter_, callback, oneDImage, KEY_CODE128, KEY_RAWCODE128);
}

void USDLRecognizer::read1DBarcode(OnedReader& reader, USDLDecoderCallbackAdapter& adapter,
                                   RecognitionCallback& callback, const cv::Mat& image, ResultKey textKey,
                                   ResultKey rawKey) {
    if (adapter.barcodeDecoded()) return;
    adapter.bind(callback);
    BarcodeResult barcode;
    int status = STATUS_SUCCESS;
    reader.recognize(image, barcode, status, adapter);
    if (status != STATUS_SUCCESS || barcode.text.empty()) return;
    adapter.markDecoded();
    scanResult_->value(KEY_PAYMENT_DATA_TYPE).setString(std::string("US Driver's License"));
    scanResult_->value(textKey).setString(barcode.text);
    if (barcode.data) scanResult_->value(rawKey).setBarcodeData(*barcode.data);
}

void USDLRecognizer::updateFlags() {
    // A 1D barcode located but not read yet keeps the licence incomplete.
    const bool oneDPending = (code39Adapter_.pointsSeen() && !code39Adapter_.barcodeDecoded()) ||
                             (code128Adapter_.pointsSeen() && !code128Adapter_.barcodeDecoded());
    scanResult_->valid_ = !oneDPending && scanResult_->parsedOk();
    scanResult_->empty_ = !(code128Adapter_.barcodeDecoded() || code39Adapter_.barcodeDecoded() ||
                            scanResult_->parsedOk());
}

void USDLRecognizer::reset(bool hard) {
    textScanResult_->reset(hard);
    pdf417Reader_.reset();
    pdf417Adapter_.reset();
    code39Adapter_.reset();
    code128Adapter_.reset();
}

} // namespace scandor
