/*
 * Implements the value's moves, its object setter and its text rendering. A move leaves the source
 * holding nothing rather than an unspecified moved-from payload.
 */
#include "core-recognizer/Recognizer/Recognizers/Data/RecognitionValue.h"

#include <utility>

namespace scandor {

RecognitionValue::RecognitionValue(RecognitionValue&& other) noexcept : payload_(std::move(other.payload_)) {
    other.payload_ = std::monostate{};
}

RecognitionValue& RecognitionValue::operator=(RecognitionValue&& other) noexcept {
    // Without this check, a self-move would reset the value to nothing right after moving it onto
    // itself.
    if (this != &other) {
        payload_ = std::move(other.payload_);
        other.payload_ = std::monostate{};
    }
    return *this;
}

void RecognitionValue::setObject(const DetectorResultPtr& object) {
    if (object) {
        payload_ = object;
    } else {
        // A null pointer is stored as nothing, so a value set to null reads as holding no object.
        payload_ = std::monostate{};
    }
}

const DetectorResult* RecognitionValue::asObject() const {
    const DetectorResultPtr* object = std::get_if<DetectorResultPtr>(&payload_);
    return object != nullptr ? object->get() : nullptr;
}

std::string RecognitionValue::toString() const {
    switch (type()) {
    case VALUE_NULL: return "(NULL)";
    case VALUE_BOOL: return *asBool() ? "true" : "false";
    case VALUE_INT: return std::to_string(*asInt());
    case VALUE_STRING: return *asString();
    case VALUE_BARCODE_DATA: {
        std::string text;
        // The raw bytes of each element are joined with no separator. Null elements and elements
        // without bytes are skipped.
        for (const BarcodeElementPtr& element : *asBarcodeElements()) {
            if (element && element->bytes()) text.append(element->bytes()->bytes.begin(), element->bytes()->bytes.end());
        }
        return text;
    }
    case VALUE_QUADRANGLE: {
        const Quadrangle& q = *asQuadrangle();
        std::string text;
        // Corners come out upper-left, upper-right, lower-left, lower-right, for example "(0,0);
        // (10,0); (0,5); (10,5)".
        const cv::Point* corners[] = {&q.upperLeft, &q.upperRight, &q.lowerLeft, &q.lowerRight};
        for (size_t i = 0; i < 4; ++i) {
            if (i > 0) text += "; ";
            text += "(" + std::to_string(corners[i]->x) + "," + std::to_string(corners[i]->y) + ")";
        }
        return text;
    }
    case VALUE_OBJECT: return asObject() != nullptr ? asObject()->toString() : "(NULL)";
    case VALUE_OCR_RESULT: return "OCR not supported";
    case VALUE_DATE: return formatDate("DD/MM/YYYY", *asDate());
    case VALUE_BYTE_ARRAY: return "Byte array of size " + std::to_string(asByteArray()->size());
    }
    // Reached only for a type outside the cases listed above.
    return std::string();
}

} // namespace scandor
