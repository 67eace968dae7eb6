/*
 * Stores the standard's year and version code texts for the counted version descriptors.
 */
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/AamvaVersionDescriptor.h"

#include <utility>

namespace scandor {

AamvaVersionDescriptor::AamvaVersionDescriptor(std::string year, std::string versionCode)
    : year_(std::move(year)), versionCode_(std::move(versionCode)) {}

} // namespace scandor
