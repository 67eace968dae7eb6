/*
 * Serialises the device description to and from a JSON object with fixed keys, logs it, and
 * defines the process-wide currentDeviceInfo. toJson writes the scalar members in a fixed order
 * and then the shared map, and fromJson reads them back in the same order. The "data" map is
 * shared between copies, so filling it through one DeviceInfo changes what every copy sees.
 */
#include "core-utils/CoreUtils/DeviceInfo.h"

#include "core-utils/CoreUtils/Log.h"
#include "platform/CpuFeatures.h"

namespace scandor {

namespace {

constexpr const char* kSource = "DeviceInfo.cpp";

// Only ARM and ARM64 CPUs can report vector support; on ARM64 the ASIMD flag is the one that marks
// it. Any other family gives false.
bool neonSupported() {
    const AndroidCpuFamily family = android_getCpuFamily();
    const uint64_t features = android_getCpuFeatures();
    if (family == ANDROID_CPU_FAMILY_ARM) return (features & ANDROID_CPU_ARM_FEATURE_NEON) != 0;
    if (family == ANDROID_CPU_FAMILY_ARM64) return (features & ANDROID_CPU_ARM64_FEATURE_ASIMD) != 0;
    return false;
}

} // namespace

DeviceInfo currentDeviceInfo;

DeviceInfo::DeviceInfo() : data(new StringMap()) {}

void DeviceInfo::toJson(JsonWriter& writer, ErrorStatus& status) const {
    writer.StartObject();
    writer.Key("operatingSystem");
    writeJsonText(writer, operatingSystem);
    writer.Key("osVersion");
    writeJsonText(writer, osVersion);
    writer.Key("deviceName");
    writeJsonText(writer, deviceName);
    writer.Key("model");
    writeJsonText(writer, model);
    writer.Key("manufacturer");
    writeJsonText(writer, manufacturer);
    writer.Key("hq");
    writer.Bool(hq);
    writer.Key("numberOfProcessors");
    writer.Int(numberOfProcessors);
    writer.Key("maxCPUFrequency");
    writer.Int(maxCPUFrequency);
    writer.Key("data");
    // The map writes its own object, and its status is overwritten just below.
    if (data) {
        data->toJson(writer, status);
    } else {
        // Holders may clear the public pointer; write it as the empty map it stands for.
        StringMap().toJson(writer, status);
    }
    writer.EndObject();
    // Success is set unconditionally, so a nested failure from the map is never passed on.
    status = STATUS_SUCCESS;
}

void DeviceInfo::fromJson(const JsonValue& value, ErrorStatus& status) {
    if (!value.IsObject()) {
        logMessage(LOG_ERROR, 0, kSource, 189, "JSON element not an object!");
        status = ERROR_STATUS_DESERIALIZATION_FAILED;
        return;
    }
    // A member that is missing or of the wrong type keeps its previous value, so a partial object
    // leaves defaults or earlier values in place.
    readString(value, "operatingSystem", operatingSystem, status);
    readString(value, "osVersion", osVersion, status);
    readString(value, "deviceName", deviceName, status);
    readString(value, "model", model, status);
    readString(value, "manufacturer", manufacturer, status);
    readBool(value, "hq", hq, status);
    readInt(value, "numberOfProcessors", numberOfProcessors, status);
    readInt(value, "maxCPUFrequency", maxCPUFrequency, status);

    // Failures inside "data" are logged only; the caller's status stays that of the scalars.
    ErrorStatus dataStatus = STATUS_SUCCESS;
    readObject(
        value, "data",
        [this](const JsonValue& member, ErrorStatus& memberStatus) {
            // A fresh map is made only when the pointer was cleared. Otherwise entries merge into
            // the existing map, whose keys missing from the JSON survive.
            if (!data) data = new StringMap();
            data->fromJson(member, memberStatus);
        },
        dataStatus, false);
}

void DeviceInfo::print() const {
    logMessage(LOG_DEBUG, 0, kSource, 101, "OS name: %s", operatingSystem.c_str());
    logMessage(LOG_DEBUG, 0, kSource, 102, "OS version: %s", osVersion.c_str());
    logMessage(LOG_DEBUG, 0, kSource, 103, "Device name: %s", deviceName.c_str());
    logMessage(LOG_DEBUG, 0, kSource, 104, "Model: %s", model.c_str());
    logMessage(LOG_DEBUG, 0, kSource, 105, "Manufacturer: %s", manufacturer.c_str());
    logMessage(LOG_DEBUG, 0, kSource, 106, "High quality: %d", hq ? 1 : 0);
    logMessage(LOG_DEBUG, 0, kSource, 107, "Number of processors: %d", numberOfProcessors);
    logMessage(LOG_DEBUG, 0, kSource, 108, "Max CPU frequency: %d MHz", maxCPUFrequency);
    // Reports the CPU running this call, not a stored member, so a deserialised description prints
    // the local answer.
    logMessage(LOG_DEBUG, 0, kSource, 109, "NEON supported: %d", neonSupported() ? 1 : 0);
    // An empty or absent map prints nothing, not even the heading.
    if (data && !data->map_.empty()) {
        logMessage(LOG_DEBUG, 0, kSource, 111, "Data: ");
        data->print();
    }
}

} // namespace scandor
