/*
 * Builds subfiles and appends elements without identifiers to them.
 */
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/AamvaSubfile.h"

#include <utility>

namespace scandor {

AamvaSubfile::AamvaSubfile(std::string designator, int offset, int length)
    : designator(std::move(designator)), offset(offset), length(length) {}

void AamvaSubfile::addElement(ResultKey outputKey, std::string_view title, std::string value) {
    // The element gets an empty, non-owning id, and elementIds is not touched, so no repeat check
    // applies to it.
    elements.emplace_back(std::string_view(), outputKey, title, std::move(value));
}

} // namespace scandor
