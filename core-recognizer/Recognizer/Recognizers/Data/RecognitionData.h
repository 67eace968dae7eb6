#pragma once
// One recognizer's result: typed values under result keys, a valid and an
// empty flag, and the result type id that picks the Java result class.

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include <opencv2/core.hpp>

#include "core-recognizer/Recognizer/Recognizers/Data/RecognitionDataType.h"
#include "core-recognizer/Recognizer/Recognizers/Data/RecognitionValue.h"
#include "core-recognizer/Recognizer/Recognizers/Data/ResultKey.h"
#include "core-utils/CoreUtils/RefCounted.h"

namespace scandor {

// Every key of a result points to a constant text (the key lists) or to one
// of the result's owned key texts, so keys stay valid as long as the result.
class RecognitionData : public RefCounted<RecognitionData> {
public:
    using Values = std::map<ResultKey, RecognitionValue>;
    using KeyTexts = std::set<std::string, std::less<>>;

    // Count 0, not valid, empty; "PaymentDataType" holds the name (an empty
    // name gives an empty string).
    RecognitionData(RecognitionDataType type, std::string_view name);
    // Copies values, key set, owned key texts, images and flags. Keys of owned
    // texts point into the copy's own texts, never into other.
    RecognitionData(const RecognitionData& other);
    RecognitionData& operator=(const RecognitionData&) = delete;

    // Keeps "PaymentDataType" and "Currency", the images and the owned key
    // texts; drops every other value and the key set; not valid, empty.
    virtual void reset(bool hard);
    virtual ~RecognitionData();
    // True for any entry, a VALUE_NULL one included.
    virtual bool containsKey(ResultKey key) const;
    // Writes every value to the debug log at level 0; does nothing above 0.
    // The values may be personal data: never call it in production paths.
    virtual void logContents(int level) const;

    // The string under key; the process-wide empty string when the key is
    // missing or null, and (logged) when the value is of another kind.
    const std::string& getString(ResultKey key) const;
    // The int or bool under key; defaultValue when the key is missing or
    // null, and (logged) when the value is of another kind.
    int32_t getInt(ResultKey key, int32_t defaultValue) const;
    bool getBool(ResultKey key, bool defaultValue) const;
    // The value under key, or null.
    const RecognitionValue* find(ResultKey key) const;

    // The entry under a constant key (a KEY_... of the key lists, or a key
    // returned by ownKeyText), created as VALUE_NULL when missing. Set it
    // with one of its setters; a later write replaces the value.
    RecognitionValue& value(ResultKey key);
    // The entry under a key text that is not a constant; the result keeps
    // the text.
    RecognitionValue& valueForOwnedKey(std::string_view keyText);
    // Erases the value under key; false when there was none.
    bool removeValue(ResultKey key);
    // A key pointing into the result's copy of the text (an equal text
    // already kept is reused); valid as long as the result.
    ResultKey ownKeyText(std::string_view keyText);

    const Values& values() const { return values_; }
    const std::set<ResultKey>& keySet() const { return keySet_; }
    const KeyTexts& ownedKeyTexts() const { return ownedKeyTexts_; }
    const std::map<std::string, cv::Mat>& images() const { return images_; }

    bool valid_ = false;
    bool empty_ = true;
    const RecognitionDataType type_;

private:
    // Key of the same text in this result's owned texts when it has one,
    // else the key itself.
    ResultKey rehomed(ResultKey key) const;

    std::map<std::string, cv::Mat> images_;
    Values values_;
    std::set<ResultKey> keySet_;
    KeyTexts ownedKeyTexts_;
};

using RecognitionDataPtr = Ref<RecognitionData>;

} // namespace scandor
