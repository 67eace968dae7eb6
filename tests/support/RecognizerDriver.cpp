/*
 * Implements the recognizer driver. make builds a recognizer from its settings. run clears the
 * recording callback and the context, loads the earlier results and the frame, calls recognize and
 * detaches the frame again. elementBytes joins the bytes of a result's barcode elements.
 */
#include "support/RecognizerDriver.h"

#include "support/TestFrame.h"

namespace scandor::test {

void RecognizerDriver::make(const RecognizerSettingsPtr& settings) {
    RecognizerCreationContext creation;
    recognizer = settings->createRecognizer(creation);
}

bool RecognizerDriver::run(const ImageFrameBase& frame, const std::vector<RecognitionDataPtr>& earlier) {
    callback.clear();
    context.clear();
    context.results_ = earlier;
    context.frame_ = &frame;
    context.callback_ = &callback;
    const bool valid = recognizer->recognize(context);
    // The frame is only borrowed, and in the Mat overload it is a local TestFrame that dies on
    // return, so the context must not keep pointing at it.
    context.frame_ = nullptr;
    return valid;
}

bool RecognizerDriver::run(const cv::Mat& image, bool still) {
    TestFrame frame(image);
    frame.setStillImage(still);
    return run(frame);
}

std::string elementBytes(const RecognitionData& data, ResultKey key) {
    const RecognitionValue* value = data.find(key);
    // "(none)" keeps a missing or wrongly typed key apart from a list whose elements are empty.
    if (value == nullptr || value->asBarcodeElements() == nullptr) return "(none)";
    std::string bytes;
    for (const BarcodeElementPtr& element : *value->asBarcodeElements())
        bytes.append(element->bytes()->bytes.begin(), element->bytes()->bytes.end());
    return bytes;
}

} // namespace scandor::test
