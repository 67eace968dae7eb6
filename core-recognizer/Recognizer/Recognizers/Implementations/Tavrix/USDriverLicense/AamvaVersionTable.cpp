/*
 * Maps element identifiers of one AAMVA version to their output key and title. find reports a miss
 * through status.
 */
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/AamvaVersionTable.h"

#include <utility>

#include "core-utils/CoreUtils/ErrorStatus.h"

namespace scandor {

AamvaVersionTable::AamvaVersionTable(std::string year, std::string versionCode)
    : AamvaVersionDescriptor(std::move(year), std::move(versionCode)) {}

void AamvaVersionTable::addElement(std::string_view elementId, std::string_view title, ResultKey outputKey) {
    // Adding an id that is already present replaces its entry. The id is kept as the given view,
    // so its text must outlive the table.
    elements_[elementId] = Entry{outputKey, title, elementId};
}

AamvaVersionTable::Entry AamvaVersionTable::find(std::string_view elementId, int& status) const {
    const auto found = elements_.find(elementId);
    if (found == elements_.end()) {
        // On a miss the default Entry is returned, so callers must check status rather than the
        // entry.
        status = ERROR_STATUS_FAIL;
        return Entry{};
    }
    status = STATUS_SUCCESS;
    return found->second;
}

// A presence test that leaves status alone.
bool AamvaVersionTable::contains(std::string_view elementId) const { return elements_.count(elementId) != 0; }

} // namespace scandor
