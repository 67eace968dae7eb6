#pragma once

#include <string>

#include "core-utils/CoreUtils/RefCounted.h"

namespace scandor {

// Counted base of the per-version element tables and the compact field
// titles: the standard's year and version code texts, which parsing never reads.
class AamvaVersionDescriptor : public RefCounted<AamvaVersionDescriptor> {
public:
    AamvaVersionDescriptor(std::string year, std::string versionCode);
    virtual ~AamvaVersionDescriptor() = default;

    const std::string& year() const { return year_; }
    const std::string& versionCode() const { return versionCode_; }

protected:
    std::string year_;
    std::string versionCode_;
};

} // namespace scandor
