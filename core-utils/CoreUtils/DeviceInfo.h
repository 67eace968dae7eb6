#pragma once

#include <cstdint>
#include <string>

#include "core-utils/CoreUtils/JsonSerializable.h"
#include "core-utils/CoreUtils/StringMap.h"

namespace scandor {

class DeviceInfo;
using DeviceInfoPtr = Ref<DeviceInfo>;

// The device the library runs on. Copies share the map of further properties.
class DeviceInfo : public JsonSerializable {
public:
    // Unknown device: empty texts, one processor at 1000 MHz, an empty map.
    DeviceInfo();
    // Own count 0; texts and scalars copied; data shared.
    DeviceInfo(const DeviceInfo& other) = default;
    // Texts and scalars copied, other's data shared; the count is left alone.
    DeviceInfo& operator=(const DeviceInfo& other) = default;
    ~DeviceInfo() override = default;

    void toJson(JsonWriter& writer, ErrorStatus& status) const override;
    // Reads every member in order; status is that of the last scalar member.
    // "data" is optional and never changes status.
    void fromJson(const JsonValue& value, ErrorStatus& status) override;

    void print() const;

    std::string operatingSystem;
    std::string osVersion;
    std::string deviceName;
    std::string model;
    std::string manufacturer;
    bool hq = false;
    int32_t numberOfProcessors = 1;
    int32_t maxCPUFrequency = 1000;
    StringMapPtr data;
};

// The process-wide device, set up when the library is loaded and overwritten
// by the recognition framework while it is set up.
extern DeviceInfo currentDeviceInfo;

} // namespace scandor
