#pragma once
// The state of one recognize call: the frame, the results gathered so far,
// the callback, whether the chain stops at the first valid result, and data
// the recognizers of one frame hand to each other.

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "core-recognizer/Recognizer/Recognizers/Callback/RecognitionCallback.h"
#include "core-recognizer/Recognizer/Recognizers/Data/RecognitionData.h"
#include "core-recognizer/ZXingBarcode/BarcodeResult.h"

namespace scandor {

class ImageFrameBase;

enum SharedDataKey : int32_t {
    // A barcode text; read by the driver's licence recognizer when present.
    SHARED_DATA_BARCODE_TEXT = 0,
    // The frame's decoded PDF417 symbol: stored by whichever recognizer
    // decodes it first, read by the others.
    SHARED_DATA_PDF417_BARCODE = 1,
};

// Nothing, a counted barcode result, or a text.
class SharedDataValue {
public:
    // Replaces the content; a null result makes the value hold nothing.
    void setObject(const BarcodeResultPtr& object);
    void setString(std::string text);

    bool empty() const { return std::holds_alternative<std::monostate>(content_); }
    // The held result, or null.
    BarcodeResultPtr object() const;
    // The held text, or null.
    const std::string* string() const { return std::get_if<std::string>(&content_); }

private:
    std::variant<std::monostate, BarcodeResultPtr, std::string> content_;
};

class RecognitionContext {
public:
    RecognitionContext() = default;
    RecognitionContext(const RecognitionContext&) = delete;
    RecognitionContext& operator=(const RecognitionContext&) = delete;

    // Releases the results (last first) and empties the shared data; the
    // frame, callback and switch stay.
    void clear();

    // The frame being recognised; null outside a recognize call.
    const ImageFrameBase* frame_ = nullptr;
    // Appended in chain order by Recognizer::finishAndContinue.
    std::vector<RecognitionDataPtr> results_;
    // The caller's callback, may be null: reach it through callbackOrDefault.
    RecognitionCallback* callback_ = nullptr;
    bool stopOnFirstValid_ = true;
    std::map<SharedDataKey, SharedDataValue> sharedData_;
};

// The callback, or the process-wide default one (never paused, wants no
// images) for null.
RecognitionCallback& callbackOrDefault(RecognitionCallback* callback);

// Appends a line feed and the line.
void appendLine(std::string& text, const std::string& line);

} // namespace scandor
