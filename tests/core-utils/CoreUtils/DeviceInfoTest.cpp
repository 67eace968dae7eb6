/*
 * Tests DeviceInfo, a record of operating system, model, manufacturer, quality flag and processor
 * fields plus a string map, and the fixed name tables. DeviceInfo writes a fixed-order JSON object
 * and reads one back member by member, logging each member it cannot use and keeping that member's
 * old value. Its data field is a reference-counted map that copies and assignments share rather
 * than duplicate. print writes one debug line per field, then the map when it has entries. Log
 * output is caught with LogCapture and checked by tag, priority and message; the test that assigns
 * to the global currentDeviceInfo restores it afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "core-utils/CoreUtils/DeviceInfo.h"
#include "core-utils/CoreUtils/DeviceNames.h"
#include "platform/AndroidLog.h"
#include "support/Json.h"
#include "support/LogCapture.h"

namespace scandor {
namespace {

using test::parseJson;
using test::toJsonText;

// A fully filled device used as the source in copy, assignment and print tests; its map starts
// empty.
DeviceInfo sampleDevice() {
    DeviceInfo device;
    device.operatingSystem = "Android";
    device.osVersion = "14";
    device.deviceName = "husky";
    device.model = "Pixel 8 Pro";
    device.manufacturer = "Google";
    device.hq = true;
    device.numberOfProcessors = 9;
    device.maxCPUFrequency = 2910;
    return device;
}

// The same device as JSON with one data entry; the line breaks between members are whitespace the
// parser skips.
constexpr const char* kComplete = R"({"operatingSystem":"Android","osVersion":"14","deviceName":"husky",
    "model":"Pixel 8 Pro","manufacturer":"Google","hq":true,"numberOfProcessors":9,"maxCPUFrequency":2910,
    "data":{"camera":"back"}})";

TEST(DeviceInfo, DefaultHasAnEmptyMapOfItsOwn) {
    DeviceInfo device;
    // A default DeviceInfo owns a map held once; a DeviceInfo on the stack has a zero count of its
    // own.
    ASSERT_TRUE(device.data);
    EXPECT_EQ(device.data->refCount(), 1);
    EXPECT_TRUE(device.data->map_.empty());
    EXPECT_EQ(device.refCount(), 0);
    // Defaults: empty strings, hq false, one processor and 1000 for maxCPUFrequency.
    EXPECT_EQ(toJsonText(device), R"({"operatingSystem":"","osVersion":"","deviceName":"","model":"",)"
                                  R"("manufacturer":"","hq":false,"numberOfProcessors":1,"maxCPUFrequency":1000,)"
                                  R"("data":{}})");
    test::LogCapture log;
    device.print();
    // Nine field lines and no map lines, since the map is empty.
    EXPECT_EQ(log.entries().size(), 9u);
}

TEST(DeviceInfo, CurrentDeviceStartsAsTheUnknownDevice) {
    // The global starts from the same defaults as a new DeviceInfo; the test that assigns to it
    // restores it.
    EXPECT_EQ(currentDeviceInfo.operatingSystem, "");
    EXPECT_FALSE(currentDeviceInfo.hq);
    EXPECT_EQ(currentDeviceInfo.numberOfProcessors, 1);
    EXPECT_EQ(currentDeviceInfo.maxCPUFrequency, 1000);
    ASSERT_TRUE(currentDeviceInfo.data);
    EXPECT_EQ(currentDeviceInfo.data->refCount(), 1);
    EXPECT_TRUE(currentDeviceInfo.data->map_.empty());
}

TEST(DeviceInfo, ToJsonWritesEveryFieldInOrderAndReadsBack) {
    DeviceInfo device = sampleDevice();
    // The embedded NUL ends the string in the JSON, so only the part before it is written as the
    // model.
    device.model = std::string("Pixel\0junk", 10);
    device.data->map_["camera"] = "back";
    const std::string json = toJsonText(device);
    EXPECT_EQ(json, R"({"operatingSystem":"Android","osVersion":"14","deviceName":"husky","model":"Pixel",)"
                    R"("manufacturer":"Google","hq":true,"numberOfProcessors":9,"maxCPUFrequency":2910,)"
                    R"("data":{"camera":"back"}})");

    DeviceInfo copy;
    ErrorStatus status = ERROR_STATUS_FAIL;
    test::LogCapture log;
    // Reading the written JSON back logs nothing and writes the same text again, so every member
    // round-trips.
    copy.fromJson(parseJson(json), status);
    EXPECT_EQ(status, STATUS_SUCCESS);
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(toJsonText(copy), json);
}

TEST(DeviceInfo, ToJsonOfAClearedMapWritesAnEmptyObject) {
    DeviceInfo device;
    // A null map is written as an empty object, and print still gives its nine lines.
    device.data = nullptr;
    EXPECT_NE(toJsonText(device).find(R"("data":{}})"), std::string::npos);
    test::LogCapture log;
    device.print();
    EXPECT_EQ(log.entries().size(), 9u);
}

// One fromJson input: a name for the trace, the JSON, the status expected, the exact log messages
// in order, and a check run on the device afterwards.
struct FromJsonCase {
    const char* name;
    std::string json;
    ErrorStatus status;
    std::vector<std::string> log;
    void (*check)(const DeviceInfo&);
};

TEST(DeviceInfo, FromJsonReadsEveryMemberWhateverTheEarlierOnesGave) {
    // Each member is read even after an earlier one failed; a member that is missing or of the
    // wrong type is logged and keeps its old value. Earlier failures leave the status at success;
    // in these cases only a bad or missing maxCPUFrequency, or input that is not an object, sets
    // ERROR_STATUS_DESERIALIZATION_FAILED.
    const FromJsonCase cases[] = {
        {"complete", kComplete, STATUS_SUCCESS, {},
         [](const DeviceInfo& d) {
             EXPECT_EQ(d.model, "Pixel 8 Pro");
             EXPECT_TRUE(d.hq);
             EXPECT_EQ(d.maxCPUFrequency, 2910);
             EXPECT_EQ(d.data->map_.at("camera"), "back");
         }},
        {"lacking osVersion",
         R"({"operatingSystem":"Android","deviceName":"husky","model":"Pixel 8 Pro","manufacturer":"Google",
             "hq":true,"numberOfProcessors":9,"maxCPUFrequency":2910})",
         STATUS_SUCCESS, {"Member osVersion either non-existing or not string"},
         [](const DeviceInfo& d) {
             // osVersion keeps its preset value while the members after it are still read.
             EXPECT_EQ(d.osVersion, "old version");
             EXPECT_EQ(d.deviceName, "husky");
         }},
        {"data holding a number",
         R"({"operatingSystem":"Android","osVersion":"14","deviceName":"husky","model":"Pixel 8 Pro",
             "manufacturer":"Google","hq":true,"numberOfProcessors":9,"maxCPUFrequency":2910,"data":5})",
         STATUS_SUCCESS, {},
         [](const DeviceInfo& d) { EXPECT_EQ(d.data->map_, (std::unordered_map<std::string, std::string>{{"kept", "1"}})); }},
        {"last member wrong, data fine",
         R"({"operatingSystem":"Android","osVersion":"14","deviceName":"husky","model":"Pixel 8 Pro",
             "manufacturer":"Google","hq":true,"numberOfProcessors":9,"maxCPUFrequency":"fast","data":{"a":"b"}})",
         ERROR_STATUS_DESERIALIZATION_FAILED, {"Member maxCPUFrequency either non-existing or not integer"},
         [](const DeviceInfo& d) {
             // The bad member keeps the default 1000 while data, read after it, is still filled.
             EXPECT_EQ(d.maxCPUFrequency, 1000);
             EXPECT_EQ(d.numberOfProcessors, 9);
             EXPECT_EQ(d.data->map_.at("a"), "b");
         }},
        {"first member wrong, later ones fine",
         R"({"operatingSystem":7,"osVersion":"14","deviceName":"husky","model":"Pixel 8 Pro",
             "manufacturer":"Google","hq":1,"numberOfProcessors":9,"maxCPUFrequency":2910})",
         STATUS_SUCCESS,
         {"Member operatingSystem either non-existing or not string", "Member hq either non-existing or not boolean"},
         [](const DeviceInfo& d) {
             // "hq":1 is a number, not a boolean, so hq stays false.
             EXPECT_EQ(d.operatingSystem, "old os");
             EXPECT_FALSE(d.hq);
             EXPECT_EQ(d.manufacturer, "Google");
         }},
        {"bad entry inside data is only logged",
         R"({"operatingSystem":"Android","osVersion":"14","deviceName":"husky","model":"Pixel 8 Pro",
             "manufacturer":"Google","hq":false,"numberOfProcessors":4,"maxCPUFrequency":1800,
             "data":{"a":"b","n":3,"z":"y"}})",
         STATUS_SUCCESS, {"Parameter value is not a string!"},
         [](const DeviceInfo& d) {
             // The entry before the number is kept, and neither the number nor "z" after it is
             // added; the problem is only logged and the status stays success.
             EXPECT_EQ(d.data->map_.size(), 1u);
             EXPECT_EQ(d.data->map_.at("a"), "b");
             EXPECT_EQ(d.data->map_.count("z"), 0u);
         }},
        {"empty object", "{}", ERROR_STATUS_DESERIALIZATION_FAILED,
         {"Member operatingSystem either non-existing or not string",
          "Member osVersion either non-existing or not string", "Member deviceName either non-existing or not string",
          "Member model either non-existing or not string", "Member manufacturer either non-existing or not string",
          "Member hq either non-existing or not boolean",
          "Member numberOfProcessors either non-existing or not integer",
          "Member maxCPUFrequency either non-existing or not integer"},
         [](const DeviceInfo& d) {
             // Nothing is read from an empty object: all eight members are logged and keep their
             // earlier values.
             EXPECT_EQ(d.operatingSystem, "old os");
             EXPECT_EQ(d.numberOfProcessors, 1);
         }},
        {"array", R"(["Android"])", ERROR_STATUS_DESERIALIZATION_FAILED, {"JSON element not an object!"},
         [](const DeviceInfo& d) { EXPECT_EQ(d.operatingSystem, "old os"); }},
        {"string", R"("Android")", ERROR_STATUS_DESERIALIZATION_FAILED, {"JSON element not an object!"},
         [](const DeviceInfo& d) { EXPECT_EQ(d.osVersion, "old version"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceInfo device;
        device.operatingSystem = "old os";
        device.osVersion = "old version";
        device.data->map_["kept"] = "1";
        // The preset "kept" entry is removed when the JSON carries a data object, so those checks
        // see only what was read; where data is missing or not an object, the "kept" entry shows
        // the map is left alone.
        if (c.json.find("\"data\":{") != std::string::npos) device.data->map_.clear();
        auto document = parseJson(c.json);
        test::LogCapture log;
        ErrorStatus status = ERROR_STATUS_FAIL;
        device.fromJson(document, status);
        EXPECT_EQ(status, c.status);
        // Messages must match exactly and in member order.
        EXPECT_EQ(log.messages(), c.log);
        c.check(device);
    }
}

TEST(DeviceInfo, NotAnObjectIsLoggedWithItsOwnTag) {
    DeviceInfo device;
    test::LogCapture log;
    ErrorStatus status = STATUS_SUCCESS;
    // A bare number is not an object: one error-priority line with the tag pinned here, and
    // nothing else.
    device.fromJson(parseJson("42"), status);
    auto entries = log.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].priority, ANDROID_LOG_ERROR);
    EXPECT_EQ(entries[0].tag, "DeviceInfo.cpp:189");
}

TEST(DeviceInfo, FromJsonGivesAClearedMapANewOne) {
    DeviceInfo device;
    // A null map is replaced by a new one, held once, before the data entries are read into it.
    device.data = nullptr;
    ErrorStatus status = ERROR_STATUS_FAIL;
    device.fromJson(parseJson(kComplete), status);
    EXPECT_EQ(status, STATUS_SUCCESS);
    ASSERT_TRUE(device.data);
    EXPECT_EQ(device.data->refCount(), 1);
    EXPECT_EQ(device.data->map_.at("camera"), "back");
}

// Tag and message pair so whole log sequences compare with one EXPECT_EQ; operator<< lets gtest
// print them on failure.
struct LogLine {
    std::string tag;
    std::string message;
    bool operator==(const LogLine& o) const { return tag == o.tag && message == o.message; }
};

std::ostream& operator<<(std::ostream& out, const LogLine& line) {
    return out << line.tag << " " << line.message;
}

// Runs print under a fresh capture and returns its lines; every line must be at debug priority.
std::vector<LogLine> printed(const DeviceInfo& device) {
    test::LogCapture log;
    device.print();
    std::vector<LogLine> lines;
    for (const auto& entry : log.entries()) {
        EXPECT_EQ(entry.priority, ANDROID_LOG_DEBUG);
        lines.push_back({entry.tag, entry.message});
    }
    return lines;
}

TEST(DeviceInfo, PrintLogsNineLinesAndTheMapOnlyWhenItHasEntries) {
    DeviceInfo device = sampleDevice();
    const std::vector<LogLine> nine = {
        {"DeviceInfo.cpp:101", "OS name: Android"},
        {"DeviceInfo.cpp:102", "OS version: 14"},
        {"DeviceInfo.cpp:103", "Device name: husky"},
        {"DeviceInfo.cpp:104", "Model: Pixel 8 Pro"},
        {"DeviceInfo.cpp:105", "Manufacturer: Google"},
        {"DeviceInfo.cpp:106", "High quality: 1"},
        {"DeviceInfo.cpp:107", "Number of processors: 9"},
        {"DeviceInfo.cpp:108", "Max CPU frequency: 2910 MHz"},
        {"DeviceInfo.cpp:109", "NEON supported: 0"},
    };
    EXPECT_EQ(printed(device), nine);

    device.data->map_["a"] = "1";
    device.data->map_["b"] = "2";
    auto lines = printed(device);
    // Two entries add four lines: the "Data: " line, the map's own header and one line per entry,
    // 9 + 1 + 1 + 2 = 13.
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(std::vector<LogLine>(lines.begin(), lines.begin() + 9), nine);
    EXPECT_EQ(lines[9], (LogLine{"DeviceInfo.cpp:111", "Data: "}));
    EXPECT_EQ(lines[10], (LogLine{"StringMap.cpp:27", "String map:"}));
    std::vector<std::string> entries = {lines[11].message, lines[12].message};
    // The map is unordered, so entry lines are sorted before comparing.
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"a => 1", "b => 2"}));
}

TEST(DeviceInfo, CopySharesTheMapAndStartsItsOwnCount) {
    // Copy construction shares the map pointer, adding one count to it, while the new object's own
    // count comes only from the Ref that holds it.
    DeviceInfoPtr original(new DeviceInfo(sampleDevice()));
    EXPECT_EQ(original->refCount(), 1);
    StringMap* map = original->data.get();
    EXPECT_EQ(map->refCount(), 1);

    DeviceInfoPtr copy(new DeviceInfo(*original));
    EXPECT_EQ(copy->refCount(), 1);
    EXPECT_EQ(copy->model, "Pixel 8 Pro");
    EXPECT_EQ(copy->maxCPUFrequency, 2910);
    EXPECT_EQ(copy->data.get(), map);
    EXPECT_EQ(map->refCount(), 2);

    // A write through the copy is visible through the original, because both hold the same map.
    copy->data->map_["added"] = "through the copy";
    EXPECT_EQ(original->data->map_.at("added"), "through the copy");

    // Dropping the copy releases its hold on the map.
    copy.reset();
    EXPECT_EQ(map->refCount(), 1);
}

TEST(DeviceInfo, AssignmentCopiesValuesSwapsTheMapAndKeepsTheCount) {
    // target is held twice so the test can show that assignment leaves its own count at 2.
    DeviceInfoPtr source(new DeviceInfo(sampleDevice()));
    DeviceInfoPtr target(new DeviceInfo());
    DeviceInfoPtr secondHolder = target;
    EXPECT_EQ(target->refCount(), 2);

    // oldMap keeps target's first map alive so its count can be watched after the assignment.
    StringMapPtr oldMap = target->data;
    EXPECT_EQ(oldMap->refCount(), 2);
    *target = *source;
    // Assignment copies the values, points target at source's map (count 2) and releases target's
    // old map (back to 1, held only by oldMap); target's own count is untouched.
    EXPECT_EQ(target->refCount(), 2);
    EXPECT_EQ(source->refCount(), 1);
    EXPECT_EQ(target->deviceName, "husky");
    EXPECT_TRUE(target->hq);
    EXPECT_EQ(target->data, source->data);
    EXPECT_EQ(source->data->refCount(), 2);
    EXPECT_EQ(oldMap->refCount(), 1);

    *target = *target;
    // Self-assignment leaves the map count unchanged.
    EXPECT_EQ(source->data->refCount(), 2);
}

TEST(DeviceInfo, AssigningToTheCurrentDeviceSharesTheMap) {
    // saved shares the global's map, so the original state can be put back at the end.
    const DeviceInfo saved = currentDeviceInfo;
    {
        DeviceInfoPtr device(new DeviceInfo(sampleDevice()));
        currentDeviceInfo = *device;
        EXPECT_EQ(currentDeviceInfo.model, "Pixel 8 Pro");
        // The global now shares the device's map.
        EXPECT_EQ(device->data->refCount(), 2);
    }
    EXPECT_EQ(currentDeviceInfo.model, "Pixel 8 Pro");
    // With the device gone, the global is the map's only holder.
    EXPECT_EQ(currentDeviceInfo.data->refCount(), 1);
    currentDeviceInfo = saved;
    // Restoring makes the global share saved's map again, count 2.
    EXPECT_EQ(currentDeviceInfo.data->refCount(), 2);
}

TEST(DeviceNames, TablesHoldTheFixedNamesInOrder) {
    // Enum values index the name tables; the size checks pin how many names each table holds.
    EXPECT_EQ(operatingSystemNames[OS_ANDROID], "Android");
    EXPECT_EQ(operatingSystemNames[OS_UNIVERSAL_WINDOWS_PLATFORM], "UniversalWindowsPlatform");
    EXPECT_EQ(operatingSystemNames.size(), 7u);
    EXPECT_EQ(deviceModelNames.size(), 16u);
    EXPECT_EQ(deviceModelNames[DEVICE_MODEL_DEFAULT], "Default");
    EXPECT_EQ(deviceModelNames[DEVICE_MODEL_IPAD_AIR_MINI_RETINA], "iPad Air/Mini retina");
    EXPECT_EQ(deviceModelNames[DEVICE_MODEL_GALAXY_NEXUS], "Galaxy Nexus");
    EXPECT_EQ(deviceKindNames.size(), 5u);
    EXPECT_EQ(deviceKindNames[DEVICE_KIND_IPOD_TOUCH], "iPod Touch");
    EXPECT_EQ(deviceKindNames[DEVICE_KIND_PC], "PC");
    EXPECT_EQ(debugName, "Debug");
}

} // namespace
} // namespace scandor
