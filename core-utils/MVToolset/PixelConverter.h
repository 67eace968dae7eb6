#pragma once

#include <cstdint>

#include "core-utils/CoreUtils/JsonSerializable.h"

namespace scandor {

class PixelConverter;
using PixelConverterPtr = Ref<PixelConverter>;

// Turns one colour pixel into one byte: ((B*fb + G*fg + R*fr) >> 8) + offset,
// clamped to 0..255, then an optional lookup table. Factors are 8.8 fixed
// point. Setters and getters take red, green, blue; pixels in memory are B, G, R.
class PixelConverter : public JsonSerializable {
public:
    // The default grey converter (blue 28, green 151, red 77), the same grey as convertToGrayscale.
    PixelConverter();
    PixelConverter(int32_t blueFactor, int32_t greenFactor, int32_t redFactor, int32_t offset, uint32_t pcType,
                   bool useContrastStretch, const uint8_t* lookupTable);

    void toJson(JsonWriter& writer, ErrorStatus& status) const override;
    void fromJson(const JsonValue& value, ErrorStatus& status) override;
    ~PixelConverter() override = default;

    virtual uint8_t convert(int r, int g, int b) const;
    virtual PixelConverterPtr clone() const;
    virtual void setFactors(int r, int g, int b);
    virtual void setOffset(int offset);
    virtual void setFactors(float r, float g, float b);
    virtual void setScaledOffset(int offset);
    virtual uint8_t convertBgr(const uint8_t* pixel) const;
    virtual uint8_t convertBgra(const uint8_t* pixel) const;
    virtual void getOriginalFactors(int& r, int& g, int& b) const;
    virtual void getOriginalOffset(int& offset) const;
    virtual void getOriginalFactors(float& r, float& g, float& b) const;
    virtual void getOriginalOffset(float& offset) const;
    virtual bool useContrastStretch() const;
    virtual uint32_t getHash() const;

    // Current values, for callers that convert whole images in a tight loop.
    int32_t currentBlueFactor() const { return blueFactor_; }
    int32_t currentGreenFactor() const { return greenFactor_; }
    int32_t currentRedFactor() const { return redFactor_; }
    int32_t currentOffset() const { return offset_; }
    const uint8_t* lookupTable() const { return lookupTable_; }

    static uint32_t computeHash(int32_t blue, int32_t green, int32_t red, int32_t offset, const uint8_t* lookupTable);

private:
    const int32_t originalBlueFactor_;
    const int32_t originalGreenFactor_;
    const int32_t originalRedFactor_;
    const int32_t originalOffset_;
    int32_t blueFactor_;
    int32_t greenFactor_;
    int32_t redFactor_;
    int32_t offset_;
    uint32_t pcType_;
    bool useContrastStretch_;
    uint32_t hash_;
    const uint8_t* lookupTable_; // not owned; shared by clones
};

} // namespace scandor
