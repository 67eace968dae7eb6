#pragma once
// JSON round-trip helpers for the serialisable classes.

#include <string>

#include <gtest/gtest.h>

#include "core-utils/CoreUtils/JsonSerializable.h"

namespace scandor::test {

// Parses text that the test expects to be well-formed JSON.
inline rapidjson::Document parseJson(const std::string& json) {
    rapidjson::Document document;
    document.Parse(json.c_str(), json.size());
    EXPECT_FALSE(document.HasParseError()) << json;
    return document;
}

// Writes an object's JSON form; writing always reports success.
inline std::string toJsonText(const JsonSerializable& object) {
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    ErrorStatus status = ERROR_STATUS_FAIL;
    object.toJson(writer, status);
    EXPECT_EQ(status, STATUS_SUCCESS);
    return buffer.GetString();
}

} // namespace scandor::test
