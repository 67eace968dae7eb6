#pragma once
// Reads the back of a North American driver's licence or identity card: the
// PDF417 symbol, parsed as AAMVA licence data (standard text, compact or
// magnetic-stripe encoding), and on request the Code 39 and Code 128 barcodes
// some cards carry.
//
// A licence may take several frames: the PDF417 codeword votes carry over
// until a symbol decodes, and each 1D barcode is read until it has been read
// once. A certain licence read (confirmed by the error correction) ends the
// PDF417 decoding until reset; an uncertain one is replaced by the next read.
// The frame's PDF417 read is shared with the PDF417 recognizer through the
// context, so a frame's symbol is decoded once.
//
// The result is never cleared by a frame: it stays (and stays valid) until
// the recognizers are reset.

#include <opencv2/core.hpp>

#include "core-recognizer/BarDecoder/OneDimensional/Code128Reader.h"
#include "core-recognizer/BarDecoder/OneDimensional/Code39Reader.h"
#include "core-recognizer/BarDecoder/Pdf417/Pdf417Reader.h"
#include "core-recognizer/Recognizer/Recognizers/Data/ResultKey.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/USDLDecoderCallbackAdapter.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/USDLScanResult.h"
#include "core-recognizer/Recognizer/Recognizers/Recognizer.h"
#include "core-recognizer/Recognizer/Recognizers/Settings/USDLRecognizerSettings.h"

namespace scandor {

class ImageFrameBase;
class RecognitionCallback;
class RecognitionContext;

class USDLRecognizer : public Recognizer {
public:
    // Takes the readers' switches from the settings now: later changes need
    // an update, which makes a new recognizer.
    explicit USDLRecognizer(Ref<USDLRecognizerSettings> settings);
    ~USDLRecognizer() override;

    // A barcode text shared in the context is parsed into a result of its own
    // and the frame is not read. Otherwise (unfocused frames skipped when
    // symbols without quiet zone are allowed) the PDF417 is taken from the
    // context or read and shared, parsed, and the 1D barcodes read with the
    // PDF417's area blanked.
    bool recognize(RecognitionContext& context) override;
    // Forgets the shared-text result, the codeword votes and what the
    // adapters kept; the frame result is left to MasterRecognizer.
    void reset(bool hard) override;

    const Pdf417Reader& pdf417Reader() const { return pdf417Reader_; }
    const Code39Reader& code39Reader() const { return code39Reader_; }
    const Code128Reader& code128Reader() const { return code128Reader_; }
    const USDLDecoderCallbackAdapter& pdf417Adapter() const { return pdf417Adapter_; }
    const USDLDecoderCallbackAdapter& code39Adapter() const { return code39Adapter_; }
    const USDLDecoderCallbackAdapter& code128Adapter() const { return code128Adapter_; }
    const USDLScanResult& textScanResult() const { return *textScanResult_; }

private:
    bool recognizeSharedText(RecognitionContext& context, RecognitionCallback& callback, const std::string& text);
    void readPdf417(RecognitionContext& context, RecognitionCallback& callback, const cv::Mat& image,
                    const ImageFrameBase& frame);
    // Parses the barcode into the result; true when it is licence data.
    bool parseLicence(const BarcodeResult& barcode);
    void read1D(RecognitionCallback& callback, const cv::Mat& image);
    void read1DBarcode(OnedReader& reader, USDLDecoderCallbackAdapter& adapter, RecognitionCallback& callback,
                       const cv::Mat& image, ResultKey textKey, ResultKey rawKey);
    void updateFlags();

    USDLDecoderCallbackAdapter pdf417Adapter_;
    USDLDecoderCallbackAdapter code39Adapter_;
    USDLDecoderCallbackAdapter code128Adapter_;
    Ref<USDLScanResult> scanResult_;
    Ref<USDLScanResult> textScanResult_;
    // Tries a licence text before it replaces an earlier, uncertain read.
    Ref<USDLScanResult> candidateResult_;
    Pdf417Reader pdf417Reader_;
    Code39Reader code39Reader_;
    Code128Reader code128Reader_;
    bool nullQuietZoneAllowed_ = false;
    Ref<USDLRecognizerSettings> settings_;
};

} // namespace scandor
