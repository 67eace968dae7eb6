/*
 * Checks the JSON readers readInt, readString, readBool and readObject, plus the jsonText helpers,
 * against parsed documents, mostly through tables of JSON snippets. For each case the test parses
 * the text with parseJson and creates a LogCapture to collect log lines. It presets the output and
 * the status to sentinel values, then expects one of two results: success with no log output, or
 * ERROR_STATUS_DESERIALIZATION_FAILED with the output untouched and exactly one error line. Later
 * tests chain several readers on one status variable to show that each call replaces the status
 * rather than accumulating it, except when an optional object is absent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core-utils/CoreUtils/JsonSerializable.h"
#include "platform/AndroidLog.h"
#include "support/Json.h"
#include "support/LogCapture.h"

namespace scandor {
namespace {

using test::parseJson;

// A failed read logs exactly one error line with the reader's tag and the member name.
void expectOneError(const test::LogCapture& log, const std::string& tag, const std::string& message) {
    // The entries are copied so the size can be checked before indexing; on a count mismatch
    // ASSERT_EQ returns from this helper, so entries[0] is never read out of range.
    auto entries = log.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].priority, ANDROID_LOG_ERROR);
    EXPECT_EQ(entries[0].tag, tag);
    EXPECT_EQ(entries[0].message, message);
}

// One table row: the JSON text, whether readInt should succeed, and the value it must store when
// it does.
struct IntCase {
    const char* json;
    bool ok;
    int expected;
};

TEST(JsonReaders, ReadIntAcceptsOnlyInt32Integers) {
    // The rows cover the int32 edges: 2147483647 and -2147483648 pass, and one past either side
    // fails. Any number written with a fraction or exponent fails even when whole, such as 5.0 or
    // 1e2. The minimum is spelled -2147483647 - 1 because the literal 2147483648 does not fit in
    // int.
    const IntCase cases[] = {
        {R"({"v":5})", true, 5},
        {R"({"v":-5})", true, -5},
        {R"({"v":0})", true, 0},
        {R"({"v":2147483647})", true, 2147483647},
        {R"({"v":-2147483648})", true, -2147483647 - 1},
        {R"({"v":2147483648})", false, 0},
        {R"({"v":3000000000})", false, 0},
        {R"({"v":-2147483649})", false, 0},
        {R"({"v":18446744073709551615})", false, 0},
        {R"({"v":5.5})", false, 0},
        {R"({"v":5.0})", false, 0},
        {R"({"v":1e2})", false, 0},
        {R"({"v":"5"})", false, 0},
        {R"({"v":true})", false, 0},
        {R"({"v":null})", false, 0},
        {R"({"v":[5]})", false, 0},
        {R"({"v":{"v":5}})", false, 0},
        {R"({"w":5})", false, 0},
        {R"({})", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        auto document = parseJson(c.json);
        test::LogCapture log;
        // 77 and ERROR_STATUS_FAIL are sentinels: success must replace both, and failure must
        // change the status while leaving out at 77.
        int out = 77;
        ErrorStatus status = ERROR_STATUS_FAIL;
        readInt(document, "v", out, status);
        if (c.ok) {
            EXPECT_EQ(status, STATUS_SUCCESS);
            EXPECT_EQ(out, c.expected);
            EXPECT_TRUE(log.entries().empty());
        } else {
            EXPECT_EQ(status, ERROR_STATUS_DESERIALIZATION_FAILED);
            EXPECT_EQ(out, 77);
            expectOneError(log, "JsonSerializable.cpp:101", "Member v either non-existing or not integer");
        }
    }
}

struct StringCase {
    std::string json;
    bool ok;
    std::string expected;
};

TEST(JsonReaders, ReadStringTakesTheTextUpToTheFirstNul) {
    // 1 << 20 gives 1048576 bytes of 'x', showing that readString imposes no length cap.
    const std::string huge(1 << 20, 'x');
    const StringCase cases[] = {
        {R"({"v":"abc"})", true, "abc"},
        {R"({"v":""})", true, ""},
        {R"({"v":"a\u0000b"})", true, "a"},
        {R"({"v":"\u0000b"})", true, ""},
        {R"({"v":"Stra\u00dfe \"q\" \\"})", true, "Stra\xc3\x9f" "e \"q\" \\"},
        {R"({"v":")" + huge + R"("})", true, huge},
        {R"({"v":5})", false, ""},
        {R"({"v":null})", false, ""},
        {R"({"v":false})", false, ""},
        {R"({"v":["abc"]})", false, ""},
        {R"({"v":{}})", false, ""},
        {R"({"V":"abc"})", false, ""},
    };
    for (const auto& c : cases) {
        // Only the first 60 characters go into the trace so the huge case does not flood failure
        // output.
        SCOPED_TRACE(c.json.substr(0, 60));
        auto document = parseJson(c.json);
        test::LogCapture log;
        std::string out = "kept";
        ErrorStatus status = ERROR_STATUS_FAIL;
        readString(document, "v", out, status);
        if (c.ok) {
            EXPECT_EQ(status, STATUS_SUCCESS);
            EXPECT_EQ(out, c.expected);
            EXPECT_TRUE(log.entries().empty());
        } else {
            EXPECT_EQ(status, ERROR_STATUS_DESERIALIZATION_FAILED);
            EXPECT_EQ(out, "kept");
            expectOneError(log, "JsonSerializable.cpp:157", "Member v either non-existing or not string");
        }
    }
}

struct BoolCase {
    const char* json;
    bool ok;
    bool expected;
};

TEST(JsonReaders, ReadBoolAcceptsOnlyJsonBooleans) {
    const BoolCase cases[] = {
        {R"({"v":true})", true, true},   {R"({"v":false})", true, false}, {R"({"v":0})", false, false},
        {R"({"v":1})", false, false},    {R"({"v":"true"})", false, false}, {R"({"v":null})", false, false},
        {R"({"w":true})", false, false},
    };
    // Every row runs with out preset to false and to true, showing that a failed read keeps
    // whatever was there instead of writing false.
    for (bool preset : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.json);
            auto document = parseJson(c.json);
            test::LogCapture log;
            bool out = preset;
            ErrorStatus status = ERROR_STATUS_FAIL;
            readBool(document, "v", out, status);
            if (c.ok) {
                EXPECT_EQ(status, STATUS_SUCCESS);
                EXPECT_EQ(out, c.expected);
                EXPECT_TRUE(log.entries().empty());
            } else {
                EXPECT_EQ(status, ERROR_STATUS_DESERIALIZATION_FAILED);
                EXPECT_EQ(out, preset);
                expectOneError(log, "JsonSerializable.cpp:87", "Member v either non-existing or not boolean");
            }
        }
    }
}

// For a document that is not an object, every reader fails as if the member were missing, and
// readObject never calls its function.
TEST(JsonReaders, ReadersOnAValueThatIsNotAnObjectReportTheMemberMissing) {
    for (const char* json : {"[1,2]", "5", "\"v\"", "null", "true"}) {
        SCOPED_TRACE(json);
        auto document = parseJson(json);
        test::LogCapture log;
        int number = 1;
        std::string text = "t";
        bool flag = true;
        // The status starts as success and is reset before each reader, so each failure is
        // observed on its own.
        ErrorStatus status = STATUS_SUCCESS;
        readInt(document, "v", number, status);
        EXPECT_EQ(status, ERROR_STATUS_DESERIALIZATION_FAILED);
        status = STATUS_SUCCESS;
        readString(document, "v", text, status);
        EXPECT_EQ(status, ERROR_STATUS_DESERIALIZATION_FAILED);
        status = STATUS_SUCCESS;
        readBool(document, "v", flag, status);
        EXPECT_EQ(status, ERROR_STATUS_DESERIALIZATION_FAILED);
        status = STATUS_SUCCESS;
        bool called = false;
        readObject(
            document, "v", [&](const JsonValue&, ErrorStatus&) { called = true; }, status, true);
        EXPECT_EQ(status, ERROR_STATUS_DESERIALIZATION_FAILED);
        EXPECT_FALSE(called);
        EXPECT_EQ(number, 1);
        EXPECT_EQ(text, "t");
        EXPECT_TRUE(flag);
        // Four lines, one per reader: each failure logs independently, readObject included because
        // it is called as required.
        EXPECT_EQ(log.entries().size(), 4u);
    }
}

// Expected outcome of one readObject call: whether the reader ran, the resulting status and
// whether one error line was logged.
struct ObjectCase {
    const char* json;
    bool required;
    bool withFunction;
    bool called;
    ErrorStatus status; // with status preset to ERROR_STATUS_FAIL
    bool logged;
};

TEST(JsonReaders, ReadObjectCallsTheReaderOrReportsOnlyWhenRequired) {
    // The reader reports ERROR_STATUS_INVALID_JSON so its decision is visible.
    const ObjectCase cases[] = {
        {R"({"v":{"a":1}})", true, true, true, ERROR_STATUS_INVALID_JSON, false},
        {R"({"v":{}})", false, true, true, ERROR_STATUS_INVALID_JSON, false},
        {R"({})", true, true, false, ERROR_STATUS_DESERIALIZATION_FAILED, true},
        {R"({"v":[1]})", true, true, false, ERROR_STATUS_DESERIALIZATION_FAILED, true},
        {R"({"v":5})", true, true, false, ERROR_STATUS_DESERIALIZATION_FAILED, true},
        {R"({"v":null})", true, true, false, ERROR_STATUS_DESERIALIZATION_FAILED, true},
        {R"({})", false, true, false, ERROR_STATUS_FAIL, false},
        {R"({"v":"x"})", false, true, false, ERROR_STATUS_FAIL, false},
        // Without a function the member counts as missing.
        {R"({"v":{}})", true, false, false, ERROR_STATUS_DESERIALIZATION_FAILED, true},
        {R"({"v":{}})", false, false, false, ERROR_STATUS_FAIL, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.json) + (c.required ? " required" : " optional") +
                     (c.withFunction ? "" : " no function"));
        auto document = parseJson(c.json);
        test::LogCapture log;
        bool called = false;
        // A default-constructed std::function stands for no reader; rows with withFunction false
        // leave it empty.
        std::function<void(const JsonValue&, ErrorStatus&)> read;
        if (c.withFunction) {
            // The reader sets ERROR_STATUS_INVALID_JSON, which no other path yields here, so
            // c.status reveals whether readObject handed control to it.
            read = [&](const JsonValue& member, ErrorStatus& status) {
                called = true;
                EXPECT_TRUE(member.IsObject());
                status = ERROR_STATUS_INVALID_JSON;
            };
        }
        // Where ERROR_STATUS_FAIL survives, readObject touched neither status nor log: optional
        // members that are absent, not objects, or lack a reader.
        ErrorStatus status = ERROR_STATUS_FAIL;
        readObject(document, "v", read, status, c.required);
        EXPECT_EQ(called, c.called);
        EXPECT_EQ(status, c.status);
        if (c.logged) {
            expectOneError(log, "JsonSerializable.cpp:187", "Member v either non-existing or not object");
        } else {
            EXPECT_TRUE(log.entries().empty());
        }
    }
}

// After readObject the status is whatever the reader left: an empty reader keeps the preset
// ERROR_STATUS_INVALID_JSON, while a reader that calls readInt on the inner object turns it into
// STATUS_SUCCESS.
TEST(JsonReaders, ReadObjectLeavesStatusToTheReader) {
    auto document = parseJson(R"({"inner":{"n":7,"s":"x"}})");
    int n = 0;
    ErrorStatus status = ERROR_STATUS_INVALID_JSON;
    readObject(
        document, "inner", [](const JsonValue&, ErrorStatus&) {}, status, true);
    EXPECT_EQ(status, ERROR_STATUS_INVALID_JSON);

    readObject(
        document, "inner", [&](const JsonValue& inner, ErrorStatus& s) { readInt(inner, "n", n, s); }, status, true);
    EXPECT_EQ(status, STATUS_SUCCESS);
    EXPECT_EQ(n, 7);
}

// The status is a single slot: "missing" fails, "a" succeeds and clears it, "b" read as bool
// fails, the absent optional "d" leaves that failure, and "b" read as string succeeds again.
TEST(JsonReaders, EachReaderOverwritesTheStatusOfTheOneBefore) {
    auto document = parseJson(R"({"a":1,"b":"x","c":true})");
    test::LogCapture log;
    int a = 0;
    int missing = 0;
    std::string b;
    bool c = false;
    ErrorStatus status = STATUS_SUCCESS;
    readInt(document, "missing", missing, status);
    EXPECT_EQ(status, ERROR_STATUS_DESERIALIZATION_FAILED);
    readInt(document, "a", a, status);
    EXPECT_EQ(status, STATUS_SUCCESS);
    readBool(document, "b", c, status);
    EXPECT_EQ(status, ERROR_STATUS_DESERIALIZATION_FAILED);
    // An optional member that is absent keeps the failure of the reader before it.
    readObject(
        document, "d", [](const JsonValue&, ErrorStatus& s) { s = STATUS_SUCCESS; }, status, false);
    EXPECT_EQ(status, ERROR_STATUS_DESERIALIZATION_FAILED);
    readString(document, "b", b, status);
    EXPECT_EQ(status, STATUS_SUCCESS);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, "x");
    EXPECT_FALSE(c);
    // Only the two failed reads log; the absent optional object adds no line.
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"Member missing either non-existing or not integer",
                                                        "Member b either non-existing or not boolean"}));
}

// With a repeated key the first occurrence wins, so 1 is read, not 2.
TEST(JsonReaders, DuplicateMembersReadTheFirst) {
    auto document = parseJson(R"({"v":1,"v":2})");
    int out = 0;
    ErrorStatus status = ERROR_STATUS_FAIL;
    readInt(document, "v", out, status);
    EXPECT_EQ(status, STATUS_SUCCESS);
    EXPECT_EQ(out, 1);
}

// jsonText gives an empty string for a non-string value and stops at an embedded NUL;
// writeJsonText likewise writes only "ab".
TEST(JsonText, ReadsAndWritesUpToTheFirstNul) {
    auto document = parseJson(R"({"s":"ab\u0000cd","n":3})");
    EXPECT_EQ(jsonText(document["s"]), "ab");
    EXPECT_EQ(jsonText(document["n"]), "");

    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    // The explicit length 5 keeps the NUL and "cd" inside the std::string; building it from the
    // literal alone would already stop at the NUL.
    writeJsonText(writer, std::string("ab\0cd", 5));
    EXPECT_STREQ(buffer.GetString(), "\"ab\"");
}

} // namespace
} // namespace scandor
