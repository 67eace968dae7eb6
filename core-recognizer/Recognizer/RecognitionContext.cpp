/*
 * Implements the small helpers behind a recognize call: the shared-data setters and getter,
 * clearing a context, the fallback callback and line appending.
 */
#include "core-recognizer/Recognizer/RecognitionContext.h"

#include <utility>

namespace scandor {

void SharedDataValue::setObject(const BarcodeResultPtr& object) {
    if (object) {
        content_ = object;
    } else {
        // A null result is stored as nothing, so empty() then reports true instead of holding a
        // null reference.
        content_ = std::monostate{};
    }
}

void SharedDataValue::setString(std::string text) {
    content_ = std::move(text);
}

BarcodeResultPtr SharedDataValue::object() const {
    const BarcodeResultPtr* object = std::get_if<BarcodeResultPtr>(&content_);
    return object != nullptr ? *object : BarcodeResultPtr();
}

void RecognitionContext::clear() {
    while (!results_.empty()) results_.pop_back();
    sharedData_.clear();
}

RecognitionCallback& callbackOrDefault(RecognitionCallback* callback) {
    if (callback != nullptr) return *callback;
    // Built on first use and initialised only once, even if two threads reach it first together;
    // every null caller shares this one object.
    static RecognitionCallback defaultCallback;
    return defaultCallback;
}

void appendLine(std::string& text, const std::string& line) {
    // The feed always comes first, even for an empty text: appending "a" to "" gives "\na".
    text += '\n';
    text += line;
}

} // namespace scandor
