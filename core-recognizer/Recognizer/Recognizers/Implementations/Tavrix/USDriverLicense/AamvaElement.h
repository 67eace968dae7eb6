#pragma once

#include <string>
#include <string_view>

#include "core-recognizer/Recognizer/Recognizers/Data/ResultKey.h"

namespace scandor {

// One parsed data element of a licence barcode.
//
// elementId either views constant text (the version tables' ids) or, when
// ownsElementId is set, the element's own ownedElementId; copies and moves
// re-point it at their own string, so the view never dangles.
class AamvaElement {
public:
    AamvaElement() = default;
    // An element whose id views text that outlives it (or is empty).
    AamvaElement(std::string_view elementId, ResultKey outputKey, std::string_view title, std::string value);
    // An element holding its own copy of elementId.
    static AamvaElement withOwnedId(std::string_view elementId, ResultKey outputKey, std::string_view title,
                                    std::string value);

    AamvaElement(const AamvaElement& other);
    AamvaElement(AamvaElement&& other) noexcept;
    AamvaElement& operator=(const AamvaElement& other);
    AamvaElement& operator=(AamvaElement&& other) noexcept;
    ~AamvaElement() = default;

    std::string_view elementId;
    std::string ownedElementId;
    bool ownsElementId = false;
    ResultKey outputKey;
    std::string_view title;
    std::string value;

private:
    void repointOwnedId() {
        if (ownsElementId) elementId = ownedElementId;
    }
};

} // namespace scandor
