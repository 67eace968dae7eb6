// The JSON member readers, DeviceInfo and StringMap over arbitrary JSON text.
// The parser is iterative, so deep nesting cannot exhaust the stack; the
// nested reader below stops at a small depth for the same reason.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include <rapidjson/document.h>

#include "core-utils/CoreUtils/DeviceInfo.h"
#include "core-utils/CoreUtils/JsonSerializable.h"
#include "core-utils/CoreUtils/StringMap.h"
#include "platform/LogSink.h"

using namespace scandor;

namespace {

// Duplicate member names lead every visit to the same nested object, so both
// bounds keep the work per input small.
constexpr int kMaxDepth = 3;
constexpr int kMaxMembers = 16;

std::string write(const JsonSerializable& object) {
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    ErrorStatus status = ERROR_STATUS_FAIL;
    object.toJson(writer, status);
    if (status != STATUS_SUCCESS) __builtin_trap();
    return std::string(buffer.GetString(), buffer.GetSize());
}

void check(bool condition) {
    if (!condition) __builtin_trap();
}

// Runs every reader on one member name of value; a failed read must leave the target alone.
void readMembers(const JsonValue& value, const char* name, int depth) {
    ErrorStatus status = ERROR_STATUS_INVALID_JSON;
    int number = -7;
    readInt(value, name, number, status);
    check(status == STATUS_SUCCESS || (status == ERROR_STATUS_DESERIALIZATION_FAILED && number == -7));

    std::string text = "unchanged";
    readString(value, name, text, status);
    check(status == STATUS_SUCCESS || (status == ERROR_STATUS_DESERIALIZATION_FAILED && text == "unchanged"));

    bool flag = true;
    readBool(value, name, flag, status);
    check(status == STATUS_SUCCESS || (status == ERROR_STATUS_DESERIALIZATION_FAILED && flag));

    bool called = false;
    std::function<void(const JsonValue&, ErrorStatus&)> nested = [&](const JsonValue& member, ErrorStatus& s) {
        called = true;
        check(member.IsObject());
        s = STATUS_SUCCESS;
        if (depth >= kMaxDepth) return;
        int visited = 0;
        for (auto it = member.MemberBegin(); it != member.MemberEnd() && visited < kMaxMembers; ++it, ++visited) {
            readMembers(member, it->name.GetString(), depth + 1);
        }
    };
    status = ERROR_STATUS_INVALID_JSON;
    readObject(value, name, nested, status, false);
    check(called ? status == STATUS_SUCCESS : status == ERROR_STATUS_INVALID_JSON);
    const bool present = called;
    called = false;
    readObject(
        value, name, [&](const JsonValue&, ErrorStatus& s) { called = true; s = STATUS_SUCCESS; }, status, true);
    check(called == present);
    check(called ? status == STATUS_SUCCESS : status == ERROR_STATUS_DESERIALIZATION_FAILED);
    // Without a function the member counts as missing.
    status = ERROR_STATUS_INVALID_JSON;
    readObject(value, name, nullptr, status, false);
    check(status == ERROR_STATUS_INVALID_JSON);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static platform::NullLogSink quiet;
    platform::setLogSink(&quiet);

    rapidjson::Document document;
    document.Parse<rapidjson::kParseIterativeFlag>(reinterpret_cast<const char*>(data), size);
    if (document.HasParseError()) return 0;

    // DeviceInfo: whatever it read, what it writes reads back to the same record.
    Ref<DeviceInfo> device(new DeviceInfo());
    ErrorStatus status = STATUS_SUCCESS;
    device->fromJson(document, status);
    check(status == STATUS_SUCCESS || status == ERROR_STATUS_DESERIALIZATION_FAILED);
    const std::string deviceJson = write(*device);
    rapidjson::Document again;
    again.Parse(deviceJson.c_str(), deviceJson.size());
    check(!again.HasParseError());
    Ref<DeviceInfo> copy(new DeviceInfo());
    copy->fromJson(again, status);
    check(status == STATUS_SUCCESS);
    check(copy->operatingSystem == device->operatingSystem && copy->osVersion == device->osVersion &&
          copy->deviceName == device->deviceName && copy->model == device->model &&
          copy->manufacturer == device->manufacturer && copy->hq == device->hq &&
          copy->numberOfProcessors == device->numberOfProcessors &&
          copy->maxCPUFrequency == device->maxCPUFrequency && copy->data->map_ == device->data->map_);
    device->print();

    // StringMap: the same round trip.
    Ref<StringMap> map(new StringMap());
    map->fromJson(document, status);
    check(status == STATUS_SUCCESS || status == ERROR_STATUS_DESERIALIZATION_FAILED);
    const std::string mapJson = write(*map);
    again.Parse(mapJson.c_str(), mapJson.size());
    check(!again.HasParseError());
    Ref<StringMap> mapCopy(new StringMap());
    mapCopy->fromJson(again, status);
    check(status == STATUS_SUCCESS && mapCopy->map_ == map->map_);
    map->print();

    // The readers on the value itself and on each of its members.
    readMembers(document, "data", 0);
    if (document.IsObject()) {
        int visited = 0;
        for (auto it = document.MemberBegin(); it != document.MemberEnd() && visited < kMaxMembers; ++it, ++visited) {
            readMembers(document, it->name.GetString(), 0);
            readMembers(it->value, "data", 1);
        }
    }
    return 0;
}
