#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "core-recognizer/Recognizer/Recognizers/Detection/DetectorResult.h"
#include "core-recognizer/ZXingBarcode/BarcodeData.h"
#include "core-utils/CoreUtils/Date.h"
#include "core-utils/MVToolset/Quadrangle.h"

namespace scandor {

// Kinds of result values; the numbers travel to Java.
enum RecognitionValueType : int32_t {
    VALUE_NULL = 0,
    VALUE_BOOL = 1,
    VALUE_INT = 2,
    VALUE_STRING = 3,
    VALUE_BARCODE_DATA = 4,
    VALUE_QUADRANGLE = 5,
    VALUE_OBJECT = 6,
    VALUE_OCR_RESULT = 7,
    VALUE_DATE = 8,
    VALUE_BYTE_ARRAY = 9,
};

// A barcode's element list held by value; the elements are shared.
using BarcodeElements = std::vector<BarcodeElementPtr>;

// This library never produces OCR results; the kind keeps its number.
struct OcrResultValue {};

// One typed value of a result. Copies copy texts, bytes, dates and
// quadrangles, and share the elements of a list and a held object. A value
// moved from holds nothing (VALUE_NULL).
class RecognitionValue {
public:
    RecognitionValue() = default;
    RecognitionValue(const RecognitionValue&) = default;
    RecognitionValue(RecognitionValue&& other) noexcept;
    RecognitionValue& operator=(const RecognitionValue&) = default;
    RecognitionValue& operator=(RecognitionValue&& other) noexcept;
    ~RecognitionValue() = default;

    RecognitionValueType type() const { return static_cast<RecognitionValueType>(payload_.index()); }
    bool isNull() const { return type() == VALUE_NULL; }

    // Each setter replaces the content and the type together.
    void setNull() { payload_ = std::monostate{}; }
    void setBool(bool value) { payload_ = value; }
    void setInt(int32_t value) { payload_ = value; }
    void setString(const std::string& value) { payload_ = value; }
    void setString(std::string&& value) { payload_ = std::move(value); }
    // A new list sharing the data's elements.
    void setBarcodeData(const BarcodeData& data) { payload_ = data.elements(); }
    void setQuadrangle(const Quadrangle& value) { payload_ = value; }
    // A null object makes a null value.
    void setObject(const DetectorResultPtr& object);
    void setDate(const Date& value) { payload_ = value; }
    void setByteArray(std::vector<uint8_t> bytes) { payload_ = std::move(bytes); }

    // The content when the value is of that kind, else null.
    const bool* asBool() const { return std::get_if<bool>(&payload_); }
    const int32_t* asInt() const { return std::get_if<int32_t>(&payload_); }
    const std::string* asString() const { return std::get_if<std::string>(&payload_); }
    const BarcodeElements* asBarcodeElements() const { return std::get_if<BarcodeElements>(&payload_); }
    const Quadrangle* asQuadrangle() const { return std::get_if<Quadrangle>(&payload_); }
    // The held object (not counted), or null.
    const DetectorResult* asObject() const;
    const Date* asDate() const { return std::get_if<Date>(&payload_); }
    const std::vector<uint8_t>* asByteArray() const { return std::get_if<std::vector<uint8_t>>(&payload_); }

    // The value as the debug log writes it.
    std::string toString() const;

private:
    // Alternatives in the order of RecognitionValueType.
    std::variant<std::monostate, bool, int32_t, std::string, BarcodeElements, Quadrangle, DetectorResultPtr,
                 OcrResultValue, Date, std::vector<uint8_t>>
        payload_;
};

} // namespace scandor
