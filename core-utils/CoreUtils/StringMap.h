#pragma once

#include <string>
#include <unordered_map>

#include "core-utils/CoreUtils/JsonSerializable.h"

namespace scandor {

class StringMap;
using StringMapPtr = Ref<StringMap>;

// A shared map from text to text, stored as one flat JSON object of strings.
class StringMap : public JsonSerializable {
public:
    StringMap() = default;
    StringMap(const StringMap&) = default;
    StringMap& operator=(const StringMap&) = default;
    ~StringMap() override = default;

    // One string member per entry, in the map's iteration order.
    void toJson(JsonWriter& writer, ErrorStatus& status) const override;
    // Adds (or replaces) one entry per member; stops at the first member that
    // is not a string, keeping the entries read before it.
    void fromJson(const JsonValue& value, ErrorStatus& status) override;

    void print() const;

    // Filled and read directly by its holders.
    std::unordered_map<std::string, std::string> map_;
};

} // namespace scandor
