#pragma once

#include <string_view>
#include <vector>

#include "core-recognizer/Recognizer/Recognizers/Data/ResultKey.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/AamvaVersionDescriptor.h"

namespace scandor {

// Titles and licence keys of the fields of the compact licence encoding, by
// group and column. Built once, then only read.
class CompactFieldTitles : public AamvaVersionDescriptor {
public:
    // Texts of constant storage. elementId is always empty: compact fields
    // have no identifiers. A few fields have no licence key either.
    struct Entry {
        ResultKey outputKey;
        std::string_view title;
        std::string_view elementId;
    };

    CompactFieldTitles();
    ~CompactFieldTitles() override = default;

    // The entry of field `column` of group `group` with status 0; an entry of
    // empty texts and status 1 outside the table.
    virtual Entry lookup(int group, int column, int& status) const;

private:
    // Indexed by group 0 to 11; groups 0 and 4 to 10 are empty.
    std::vector<std::vector<Entry>> rows_;
};

} // namespace scandor
