/*
 * Helpers that read typed members of a rapidjson object and write strings. Each reader finds the
 * member, checks its type, logs and fails on a mismatch, and otherwise stores the value and
 * reports success.
 */
#include "core-utils/CoreUtils/JsonSerializable.h"

#include <cstring>

#include "core-utils/CoreUtils/Log.h"

namespace scandor {

namespace {

const JsonValue* findMember(const JsonValue& object, const char* name) {
    // rapidjson's FindMember requires an object, so a non-object or a null name is treated as a
    // missing member.
    if (!object.IsObject() || name == nullptr) return nullptr;
    auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

constexpr const char* kSource = "JsonSerializable.cpp";

} // namespace

std::string jsonText(const JsonValue& value) {
    // Non-strings give an empty text rather than failing. The readers check the type first, so
    // only direct callers see this case.
    if (!value.IsString()) return {};
    return std::string(value.GetString());
}

void writeJsonText(JsonWriter& writer, const std::string& text) {
    writer.String(text.c_str());
}

void readBool(const JsonValue& object, const char* name, bool& out, ErrorStatus& status) {
    const JsonValue* member = findMember(object, name);
    if (member == nullptr || !member->IsBool()) {
        logMessage(LOG_ERROR, 0, kSource, 87, "Member %s either non-existing or not boolean", name ? name : "");
        status = ERROR_STATUS_DESERIALIZATION_FAILED;
        return;
    }
    out = member->GetBool();
    status = STATUS_SUCCESS;
}

void readInt(const JsonValue& object, const char* name, int& out, ErrorStatus& status) {
    const JsonValue* member = findMember(object, name);
    // IsInt rejects numbers written with a fraction or exponent, such as 3.0, and values outside
    // int, such as 2147483648, so these fail as well.
    if (member == nullptr || !member->IsInt()) {
        logMessage(LOG_ERROR, 0, kSource, 101, "Member %s either non-existing or not integer", name ? name : "");
        status = ERROR_STATUS_DESERIALIZATION_FAILED;
        return;
    }
    out = member->GetInt();
    status = STATUS_SUCCESS;
}

void readString(const JsonValue& object, const char* name, std::string& out, ErrorStatus& status) {
    const JsonValue* member = findMember(object, name);
    if (member == nullptr || !member->IsString()) {
        logMessage(LOG_ERROR, 0, kSource, 157, "Member %s either non-existing or not string", name ? name : "");
        status = ERROR_STATUS_DESERIALIZATION_FAILED;
        return;
    }
    out = jsonText(*member);
    status = STATUS_SUCCESS;
}

void readObject(const JsonValue& object, const char* name,
                const std::function<void(const JsonValue&, ErrorStatus&)>& read, ErrorStatus& status,
                bool required) {
    const JsonValue* member = findMember(object, name);
    // A null callback counts as a missing member. For an optional member the caller's status is
    // left exactly as it was.
    if (member == nullptr || !member->IsObject() || !read) {
        if (required) {
            logMessage(LOG_ERROR, 0, kSource, 187, "Member %s either non-existing or not object", name ? name : "");
            status = ERROR_STATUS_DESERIALIZATION_FAILED;
        }
        return;
    }
    // The callback receives the caller's status and alone decides its final value.
    read(*member, status);
}

} // namespace scandor
