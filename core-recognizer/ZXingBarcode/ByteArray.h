/*
 * A reference-counted holder for a byte vector, shared through ByteArrayPtr by elements and
 * results.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "core-utils/CoreUtils/RefCounted.h"

namespace scandor {

class ByteArray : public RefCounted<ByteArray> {
public:
    ByteArray() = default;
    explicit ByteArray(std::vector<uint8_t> bytes) : bytes(std::move(bytes)) {}

    std::vector<uint8_t> bytes;
};

using ByteArrayPtr = Ref<ByteArray>;

} // namespace scandor
