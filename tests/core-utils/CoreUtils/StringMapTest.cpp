/*
 * Tests StringMap's JSON round trip, its debug print and its reference counting, reaching into its
 * map_ member directly. fromJson is driven by a table of contents before and after, expected
 * status and exact log messages. The table shows that it merges into existing entries, lets a
 * later duplicate key win, and stops at the first non-string member without undoing earlier
 * additions. toJson output is parsed and fed back to fromJson to check that the two agree, and
 * print is checked through the captured debug log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core-utils/CoreUtils/StringMap.h"
#include "platform/AndroidLog.h"
#include "support/Json.h"
#include "support/LogCapture.h"

namespace scandor {
namespace {

using test::parseJson;

using Entries = std::map<std::string, std::string>;

// Copies map_ into a std::map so the result compares directly with Entries whatever map_'s own
// type.
Entries entriesOf(const StringMap& map) {
    return Entries(map.map_.begin(), map.map_.end());
}

struct FromJsonCase {
    const char* json;
    Entries before;
    Entries after;
    ErrorStatus status;
    std::vector<std::string> log;
};

TEST(StringMap, FromJsonAddsStringMembersAndStopsAtTheFirstOtherValue) {
    const FromJsonCase cases[] = {
        {R"({"a":"1","b":"2"})", {}, {{"a", "1"}, {"b", "2"}}, STATUS_SUCCESS, {}},
        // Entries are added to what is there; the map is never emptied first.
        {R"({"b":"new","c":"3"})", {{"a", "old"}, {"b", "old"}}, {{"a", "old"}, {"b", "new"}, {"c", "3"}}, STATUS_SUCCESS, {}},
        {R"({})", {{"a", "1"}}, {{"a", "1"}}, STATUS_SUCCESS, {}},
        {R"({"a":"1","a":"2"})", {}, {{"a", "2"}}, STATUS_SUCCESS, {}},
        {R"({"k\u0000x":"v\u0000y","":""})", {}, {{"k", "v"}, {"", ""}}, STATUS_SUCCESS, {}},
        {R"({"a":"1","b":2,"c":"3"})", {}, {{"a", "1"}}, ERROR_STATUS_DESERIALIZATION_FAILED,
         {"Parameter value is not a string!"}},
        {R"({"a":null})", {{"z", "0"}}, {{"z", "0"}}, ERROR_STATUS_DESERIALIZATION_FAILED,
         {"Parameter value is not a string!"}},
        {R"({"a":{"b":"c"}})", {}, {}, ERROR_STATUS_DESERIALIZATION_FAILED, {"Parameter value is not a string!"}},
        {R"(["a","b"])", {{"z", "0"}}, {{"z", "0"}}, ERROR_STATUS_DESERIALIZATION_FAILED, {"Element is not an object!"}},
        {R"("a")", {}, {}, ERROR_STATUS_DESERIALIZATION_FAILED, {"Element is not an object!"}},
        {R"(null)", {}, {}, ERROR_STATUS_DESERIALIZATION_FAILED, {"Element is not an object!"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        auto document = parseJson(c.json);
        StringMap map;
        map.map_.insert(c.before.begin(), c.before.end());
        test::LogCapture log;
        // The ERROR_STATUS_FAIL preset shows that fromJson writes the status on success too.
        ErrorStatus status = ERROR_STATUS_FAIL;
        map.fromJson(document, status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(entriesOf(map), c.after);
        EXPECT_EQ(log.messages(), c.log);
        for (const auto& entry : log.entries()) {
            EXPECT_EQ(entry.priority, ANDROID_LOG_ERROR);
            // The two messages come from different places, told apart by first letter: "Element is
            // not an object!" starts with 'E'.
            EXPECT_EQ(entry.tag, entry.message[0] == 'E' ? "StringMap.cpp:57" : "StringMap.cpp:50");
        }
    }
}

TEST(StringMap, ToJsonWritesOneStringPerEntryAndReadsBack) {
    StringMap map;
    map.map_["camera"] = "back";
    map.map_["quote\"d"] = "line\nbreak \xc3\xa9";
    // Explicit lengths keep the NULs inside the strings; toJson writes only up to them, so the key
    // comes back as "cut" with value "v".
    map.map_[std::string("cut\0off", 7)] = std::string("v\0w", 3);

    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    ErrorStatus status = ERROR_STATUS_FAIL;
    map.toJson(writer, status);
    EXPECT_EQ(status, STATUS_SUCCESS);

    auto document = parseJson(buffer.GetString());
    ASSERT_TRUE(document.IsObject());
    // Three members confirm the truncated key did not collide with another entry.
    EXPECT_EQ(document.MemberCount(), 3u);
    EXPECT_STREQ(document["cut"].GetString(), "v");

    StringMap copy;
    copy.fromJson(document, status);
    EXPECT_EQ(status, STATUS_SUCCESS);
    EXPECT_EQ(entriesOf(copy), (Entries{{"camera", "back"}, {"quote\"d", "line\nbreak \xc3\xa9"}, {"cut", "v"}}));
}

TEST(StringMap, EmptyMapWritesAnEmptyObject) {
    StringMap map;
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    ErrorStatus status = ERROR_STATUS_FAIL;
    map.toJson(writer, status);
    EXPECT_EQ(status, STATUS_SUCCESS);
    EXPECT_STREQ(buffer.GetString(), "{}");
}

TEST(StringMap, PrintLogsAHeaderAndOneLinePerEntry) {
    StringMap map;
    {
        test::LogCapture log;
        // An empty map still logs the header line and nothing else.
        map.print();
        auto entries = log.entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].priority, ANDROID_LOG_DEBUG);
        EXPECT_EQ(entries[0].tag, "StringMap.cpp:27");
        EXPECT_EQ(entries[0].message, "String map:");
    }
    map.map_["a"] = "1";
    // Format specifiers stored as data check that entries are printed literally rather than used
    // as a format.
    map.map_["%s"] = "%d";
    test::LogCapture log;
    map.print();
    auto entries = log.entries();
    ASSERT_EQ(entries.size(), 3u);
    std::vector<std::string> lines;
    for (size_t i = 1; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].tag, "StringMap.cpp:29");
        EXPECT_EQ(entries[i].priority, ANDROID_LOG_DEBUG);
        lines.push_back(entries[i].message);
    }
    // Sorted because entry lines follow map_ iteration order, which the test does not rely on.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"%s => %d", "a => 1"}));
}

TEST(StringMap, LastReleaseDestroysTheMap) {
    auto* map = new StringMap();
    map->map_["k"] = std::string(4096, 'v');
    // A StringMap made with new starts at zero references: two retains and one release leave 1,
    // and the last release frees it.
    map->retain();
    map->retain();
    map->release();
    EXPECT_EQ(map->refCount(), 1);
    map->release(); // LeakSanitizer reports the map if this does not free it
}

} // namespace
} // namespace scandor
