#pragma once

#include <functional>
#include <string>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core-utils/CoreUtils/ErrorStatus.h"
#include "core-utils/CoreUtils/RefCounted.h"

namespace scandor {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;
using JsonValue = rapidjson::Value;

// Base of the objects stored as JSON; also carries their reference count.
class JsonSerializable : public RefCounted<JsonSerializable> {
public:
    virtual void toJson(JsonWriter& writer, ErrorStatus& status) const = 0;
    virtual void fromJson(const JsonValue& value, ErrorStatus& status) = 0;
    virtual ~JsonSerializable() = default;

protected:
    JsonSerializable() = default;
    JsonSerializable(const JsonSerializable&) = default;
    JsonSerializable& operator=(const JsonSerializable&) = default;
};

// Member readers. Each sets status on every call (readObject only when the
// member is required or present); the target is unchanged on failure.
void readInt(const JsonValue& object, const char* name, int& out, ErrorStatus& status);
void readString(const JsonValue& object, const char* name, std::string& out, ErrorStatus& status);
void readBool(const JsonValue& object, const char* name, bool& out, ErrorStatus& status);
void readObject(const JsonValue& object, const char* name,
                const std::function<void(const JsonValue&, ErrorStatus&)>& read, ErrorStatus& status,
                bool required);

// A JSON string up to its first NUL, as the readers take it; empty for any
// other value.
std::string jsonText(const JsonValue& value);

// Writes a std::string up to its first NUL, as the writers give it.
void writeJsonText(JsonWriter& writer, const std::string& text);

} // namespace scandor
