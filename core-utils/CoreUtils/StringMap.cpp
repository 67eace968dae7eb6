/*
 * Logs a map of strings and writes it to and reads it from a flat JSON object. Reading merges into
 * the existing entries rather than replacing them.
 */
#include "core-utils/CoreUtils/StringMap.h"

#include "core-utils/CoreUtils/Log.h"

namespace scandor {

namespace {
constexpr const char* kSource = "StringMap.cpp";
} // namespace

void StringMap::print() const {
    logMessage(LOG_DEBUG, 0, kSource, 27, "String map:");
    for (const auto& [key, value] : map_) {
        logMessage(LOG_DEBUG, 0, kSource, 29, "%s => %s", key.c_str(), value.c_str());
    }
}

void StringMap::toJson(JsonWriter& writer, ErrorStatus& status) const {
    writer.StartObject();
    for (const auto& [key, value] : map_) {
        // The key goes out as a C string, so a key containing a NUL is written only up to that
        // NUL.
        writer.Key(key.c_str());
        writeJsonText(writer, value);
    }
    writer.EndObject();
    status = STATUS_SUCCESS;
}

void StringMap::fromJson(const JsonValue& value, ErrorStatus& status) {
    if (!value.IsObject()) {
        logMessage(LOG_ERROR, 0, kSource, 57, "Element is not an object!");
        status = ERROR_STATUS_DESERIALIZATION_FAILED;
        return;
    }
    // Members are handled in document order, so when a name appears twice the later value wins. A
    // member that is not a string stops the loop, and the entries stored before it remain.
    for (auto member = value.MemberBegin(); member != value.MemberEnd(); ++member) {
        if (!member->value.IsString()) {
            status = ERROR_STATUS_DESERIALIZATION_FAILED;
            logMessage(LOG_ERROR, 0, kSource, 50, "Parameter value is not a string!");
            return;
        }
        // Both the name and the value pass through jsonText, which cuts them at the first NUL, so
        // two names that differ only after a NUL land in the same entry.
        map_[jsonText(member->name)] = jsonText(member->value);
    }
    status = STATUS_SUCCESS;
}

} // namespace scandor
