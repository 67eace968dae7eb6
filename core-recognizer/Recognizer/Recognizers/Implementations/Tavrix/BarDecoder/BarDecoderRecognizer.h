#pragma once
// Reads Code 39 and Code 128 with the library's own one-dimensional readers.
// Both symbologies are tried on every frame; a Code 128 read overwrites the
// common keys of a Code 39 read of the same frame, while Code 39's extended
// keys stay.
//
// The result is never cleared by a frame: a frame without a read leaves the
// last read in place (and valid) until the recognizers are reset.

#include <string>

#include <opencv2/core.hpp>

#include "core-recognizer/BarDecoder/OneDimensional/Code128Reader.h"
#include "core-recognizer/BarDecoder/OneDimensional/Code39Reader.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/BarDecoder/BarDecoderScanResult.h"
#include "core-recognizer/Recognizer/Recognizers/Recognizer.h"
#include "core-recognizer/Recognizer/Recognizers/Settings/BarDecoderRecognizerSettings.h"

namespace scandor {

class DecoderCallback;

class BarDecoderRecognizer : public Recognizer {
public:
    // Takes the try-harder switch now; the other switches are read every frame.
    explicit BarDecoderRecognizer(Ref<BarDecoderRecognizerSettings> settings);
    ~BarDecoderRecognizer() override;

    // The Code 39 pass (skipped when an earlier result of this frame already
    // is a Code 39 read), then the Code 128 pass; with inverse scanning a
    // failed pass is read once more on the inverted grey image.
    bool recognize(RecognitionContext& context) override;

    const Code39Reader& code39Reader() const { return code39Reader_; }
    const Code128Reader& code128Reader() const { return code128Reader_; }

private:
    void readPass(OnedReader& reader, const std::string& name, const cv::Mat& image, const cv::Mat* inverted,
                  DecoderCallback& callback);

    Ref<BarDecoderScanResult> scanResult_;
    Code39Reader code39Reader_;
    Code128Reader code128Reader_;
    Ref<BarDecoderRecognizerSettings> settings_;
};

} // namespace scandor
