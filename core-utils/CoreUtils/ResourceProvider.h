#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string_view>

#include "core-utils/CoreUtils/ErrorStatus.h"

namespace scandor {

// A loaded resource. The bytes belong to the provider.
struct ResourceBuffer {
    const uint8_t* data = nullptr;
    size_t size = 0;
};

// Where native code gets its named data files from.
class ResourceProvider {
public:
    virtual ~ResourceProvider() = default;

    // On success: the whole resource, valid and unchanged while the provider
    // lives; status untouched. A missing resource gives an empty buffer and
    // ERROR_STATUS_FILE_NOT_FOUND.
    virtual ResourceBuffer loadResource(std::string_view name, ErrorStatus& status) = 0;

protected:
    ResourceProvider() = default;
    ResourceProvider(const ResourceProvider&) = delete;
    ResourceProvider& operator=(const ResourceProvider&) = delete;

    // For implementations: a plain value and a table of opened resources.
    int32_t state_ = 0;
    std::map<uint64_t, const void*> table_;
};

} // namespace scandor
