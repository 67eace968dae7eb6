#pragma once

#include "core-utils/CoreUtils/JsonSerializable.h"

namespace scandor {

class Sample;
using SamplePtr = Ref<Sample>;

// An item a clustering procedure can average: summed with add, then divided
// by the number of items. Serialisation is not supported by default.
class Sample : public JsonSerializable {
public:
    // Log "Default implementation called" and report ERROR_STATUS_FAIL.
    void toJson(JsonWriter& writer, ErrorStatus& status) const override;
    void fromJson(const JsonValue& value, ErrorStatus& status) override;
    ~Sample() override = default;

    virtual double distance(const Sample& other) const = 0;
    virtual SamplePtr clone() const = 0;
    virtual void add(const SamplePtr& other) = 0;
    virtual void divide(double n) = 0;
    virtual void print(int verbosity) const = 0;

protected:
    Sample() = default;
    Sample(const Sample&) = default;
    Sample& operator=(const Sample&) = default;
};

} // namespace scandor
