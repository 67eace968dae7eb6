/*
 * Implements result storage. Typed values live in a map keyed by ResultKey, and every typed read
 * goes through find and a kind check that logs mismatches. Key texts that are not constants are
 * copied into a per-result set, so the keys pointing at them live as long as the result. Both the
 * copy constructor and reset preserve that link between keys and owned texts.
 */
#include "core-recognizer/Recognizer/Recognizers/Data/RecognitionData.h"

#include "core-recognizer/Recognizer/Recognizers/Data/EmptyString.h"
#include "core-recognizer/Recognizer/Recognizers/Data/ResultKeys.h"
#include "core-utils/CoreUtils/Log.h"

namespace scandor {

namespace {

constexpr const char* kSource = "RecognitionData.cpp";

// The content of one kind; null for a missing or null value, and (logged at
// the reader's line) for a value of another kind.
template <class T>
const T* contentOf(const RecognitionValue* value, const T* (RecognitionValue::*as)() const, int line,
                   const char* kind) {
    // A missing or null entry is an expected absence and is not logged. Only a wrong kind is
    // logged: getInt on a string value logs "Recognition value is not int!" and returns the
    // default.
    if (value == nullptr || value->isNull()) return nullptr;
    if (const T* content = (value->*as)()) return content;
    logMessage(LOG_ERROR, 0, kSource, line, "Recognition value is not %s!", kind);
    return nullptr;
}

} // namespace

RecognitionData::RecognitionData(RecognitionDataType type, std::string_view name) : type_(type) {
    // Every result starts with this entry, and reset keeps it.
    values_[KEY_PAYMENT_DATA_TYPE].setString(std::string(name));
}

RecognitionData::RecognitionData(const RecognitionData& other)
    : RefCounted<RecognitionData>(other),
      valid_(other.valid_),
      empty_(other.empty_),
      type_(other.type_),
      images_(other.images_),
      ownedKeyTexts_(other.ownedKeyTexts_) {
    // Keys copied verbatim would point into other's owned texts and dangle once other is
    // destroyed, so rehomed swaps them for keys into this copy's texts. The end hint only affects
    // insertion speed.
    for (const auto& [key, value] : other.values_) values_.emplace_hint(values_.end(), rehomed(key), value);
    for (ResultKey key : other.keySet_) keySet_.insert(keySet_.end(), rehomed(key));
}

RecognitionData::~RecognitionData() = default;

ResultKey RecognitionData::rehomed(ResultKey key) const {
    auto owned = ownedKeyTexts_.find(key.view());
    // Set nodes never move and nothing in this class erases owned texts, so a key built from
    // *owned stays valid as long as the result.
    return owned != ownedKeyTexts_.end() ? ResultKey(*owned) : key;
}

// The hard flag is not read, so soft and hard resets behave alike.
void RecognitionData::reset(bool /*hard*/) {
    for (auto it = values_.begin(); it != values_.end();) {
        if (it->first == KEY_PAYMENT_DATA_TYPE || it->first == KEY_CURRENCY) {
            ++it;
        } else {
            it = values_.erase(it);
        }
    }
    keySet_.clear();
    valid_ = false;
    empty_ = true;
}

bool RecognitionData::containsKey(ResultKey key) const {
    return values_.count(key) != 0;
}

void RecognitionData::logContents(int level) const {
    if (level > 0) return;
    for (const auto& [key, value] : values_) {
        logMessage(LOG_DEBUG, 0, kSource, 482, "%s: %s", key.str().c_str(), value.toString().c_str());
    }
    logMessage(LOG_DEBUG, 0, kSource, 485, "VALID: %s", valid_ ? "TRUE" : "FALSE");
    logMessage(LOG_DEBUG, 0, kSource, 486, "EMPTY: %s", empty_ ? "TRUE" : "FALSE");
}

const RecognitionValue* RecognitionData::find(ResultKey key) const {
    auto it = values_.find(key);
    return it != values_.end() ? &it->second : nullptr;
}

const std::string& RecognitionData::getString(ResultKey key) const {
    const std::string* text = contentOf(find(key), &RecognitionValue::asString, 538, "string");
    // Returning the process-wide empty string keeps the reference valid even after this result is
    // destroyed.
    return text != nullptr ? *text : EMPTY_STRING;
}

bool RecognitionData::getBool(ResultKey key, bool defaultValue) const {
    const bool* flag = contentOf(find(key), &RecognitionValue::asBool, 553, "bool");
    return flag != nullptr ? *flag : defaultValue;
}

int32_t RecognitionData::getInt(ResultKey key, int32_t defaultValue) const {
    const int32_t* number = contentOf(find(key), &RecognitionValue::asInt, 568, "int");
    return number != nullptr ? *number : defaultValue;
}

RecognitionValue& RecognitionData::value(ResultKey key) {
    return values_[key];
}

bool RecognitionData::removeValue(ResultKey key) {
    return values_.erase(key) != 0;
}

RecognitionValue& RecognitionData::valueForOwnedKey(std::string_view keyText) {
    return values_[ownKeyText(keyText)];
}

ResultKey RecognitionData::ownKeyText(std::string_view keyText) {
    auto owned = ownedKeyTexts_.find(keyText);
    // The transparent comparator lets a string_view search without building a string. Asking twice
    // for "Foo" returns keys to the same stored text.
    if (owned == ownedKeyTexts_.end()) owned = ownedKeyTexts_.emplace(keyText).first;
    return ResultKey(*owned);
}

} // namespace scandor
