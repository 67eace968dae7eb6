#pragma once
// Reads one PDF417 symbol per frame with the library's own engine.
//
// A frame's PDF417 is decoded at most once: whichever of this recognizer and
// the driver's licence recognizer decodes it first shares the engine's result
// in the context (sharePdf417Barcode), and the other takes it from there
// (sharedPdf417Barcode) without reading the image.
//
// The result is never cleared by a frame: a frame without a read leaves the
// last read in place (and valid) until the recognizers are reset.

#include "core-recognizer/BarDecoder/Pdf417/Pdf417Reader.h"
#include "core-recognizer/Recognizer/RecognitionContext.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/Pdf417/Pdf417ScanResult.h"
#include "core-recognizer/Recognizer/Recognizers/Recognizer.h"
#include "core-recognizer/Recognizer/Recognizers/Settings/Pdf417RecognizerSettings.h"

namespace scandor {

class Pdf417Recognizer : public Recognizer {
public:
    explicit Pdf417Recognizer(Ref<Pdf417RecognizerSettings> settings);
    ~Pdf417Recognizer() override;

    // Takes the frame's shared PDF417 read when there is one; otherwise skips
    // unfocused frames when symbols without a quiet zone are allowed, reads
    // the frame (and its inverted grey image when nothing was found and
    // inverse scanning is on) and shares a successful read.
    bool recognize(RecognitionContext& context) override;
    // Forgets the symbol and the codeword votes of earlier frames; the result
    // is left to MasterRecognizer.
    void reset(bool hard) override;

    const Pdf417Reader& reader() const { return pdf417Reader_; }

protected:
    // One run of the reader over an image. Virtual so that a test can stand
    // in for the engine's statuses, of which the reader itself gives only 0
    // and 1.
    virtual void readImage(const cv::Mat& image, BarcodeResult& barcode, int& status, DecoderCallback& callback,
                           bool stillImage);

private:
    // Writes a read into the result and makes it valid.
    void fillResult(const BarcodeResult& barcode);

    Ref<Pdf417ScanResult> scanResult_;
    Pdf417Reader pdf417Reader_;
    Ref<Pdf417RecognizerSettings> settings_;
};

// The PDF417 read an earlier recognizer shared in this frame, or null.
BarcodeResultPtr sharedPdf417Barcode(const RecognitionContext& context);
// Shares a frame's PDF417 read (replacing what was shared).
void sharePdf417Barcode(RecognitionContext& context, const BarcodeResultPtr& barcode);

} // namespace scandor
