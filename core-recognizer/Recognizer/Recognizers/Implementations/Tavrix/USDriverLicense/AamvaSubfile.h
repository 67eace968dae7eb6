#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core-recognizer/Recognizer/Recognizers/Data/ResultKey.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/AamvaElement.h"

namespace scandor {

// One subfile of parsed licence data: "DL", "ID", a jurisdiction's 'Z'
// subfile, or the single subfile ("Compact", "MagneticStripe") of the other
// encodings.
class AamvaSubfile {
public:
    AamvaSubfile() = default;
    AamvaSubfile(std::string designator, int offset, int length);

    // Appends an element without identifier.
    void addElement(ResultKey outputKey, std::string_view title, std::string value);

    std::string designator;
    int offset = 0;   // where the subfile's data starts in the text
    int length = 0;
    std::vector<AamvaElement> elements;
    // Identifiers already stored, to skip repeats. Owned copies: ids read from
    // the text must outlive the text.
    std::set<std::string, std::less<>> elementIds;
};

} // namespace scandor
