/*
 * Reduces a colour pixel to one grey byte using integer factors scaled by 256. The steps are:
 * weighted sum of red, green and blue, arithmetic shift right by 8, add the offset, clamp to
 * 0..255, then optionally map through a lookup table. The construction values are kept apart as
 * originals; the setters change only the working copies that convert reads. The hash is fixed at
 * construction, so later setter calls never change it. toJson writes the originals, not the
 * current working state.
 */
#include "core-utils/MVToolset/PixelConverter.h"

#include <cmath>
#include <limits>

#include "core-utils/CoreUtils/Log.h"

namespace scandor {

namespace {

// floor(x*256 + 0.5): the product in float, the rounding in double. Values an
// int32 cannot hold (including NaN from a degenerate white balance) saturate.
int32_t toFixedPoint(float x) {
    // Example: 1.1 gives 281.6 + 0.5, floored to 282.
    double v = std::floor(static_cast<double>(x * 256.0f) + 0.5);
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (v <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

} // namespace

// Delegates with offset 0, type 1, no contrast stretch and no lookup table.
PixelConverter::PixelConverter() : PixelConverter(28, 151, 77, 0, 1, false, nullptr) {}

PixelConverter::PixelConverter(int32_t blueFactor, int32_t greenFactor, int32_t redFactor, int32_t offset,
                               uint32_t pcType, bool useContrastStretch, const uint8_t* lookupTable)
    : originalBlueFactor_(blueFactor), originalGreenFactor_(greenFactor), originalRedFactor_(redFactor),
      originalOffset_(offset), blueFactor_(blueFactor), greenFactor_(greenFactor), redFactor_(redFactor),
      offset_(offset), pcType_(pcType), useContrastStretch_(useContrastStretch),
      hash_(computeHash(blueFactor, greenFactor, redFactor, offset, lookupTable)), lookupTable_(lookupTable) {}

uint32_t PixelConverter::computeHash(int32_t blue, int32_t green, int32_t red, int32_t offset,
                                     const uint8_t* lookupTable) {
    // Only table entries 0, 64, 128 and 192 enter the hash, so tables that agree there hash alike.
    uint32_t hash = static_cast<uint32_t>(red) ^ (static_cast<uint32_t>(offset) << 20) ^
                    (static_cast<uint32_t>(green) << 8) ^ (static_cast<uint32_t>(blue) << 16) ^ 0x1000000u;
    if (lookupTable) {
        for (int i : {0, 64, 128, 192}) hash ^= lookupTable[i];
    }
    return hash;
}

uint8_t PixelConverter::convert(int r, int g, int b) const {
    // Wrapping 32-bit sum, as the fixed-point arithmetic defines it.
    uint32_t sum = static_cast<uint32_t>(blueFactor_) * static_cast<uint32_t>(b) +
                   static_cast<uint32_t>(greenFactor_) * static_cast<uint32_t>(g) +
                   static_cast<uint32_t>(redFactor_) * static_cast<uint32_t>(r);
    // The shift acts on the signed sum, so a negative sum stays negative before the offset.
    // Example with the default factors: white (255,255,255) gives (28+151+77)*255 = 65280, and
    // 65280 >> 8 = 255.
    int64_t v = (static_cast<int32_t>(sum) >> 8) + static_cast<int64_t>(offset_);
    // Anything at or below 0 becomes 0, and anything at or above 256 becomes 255.
    int clamped = v <= 0 ? 0 : v >= 256 ? 255 : static_cast<int>(v);
    // The table is indexed by the clamped value, so it must hold 256 entries.
    return lookupTable_ ? lookupTable_[clamped] : static_cast<uint8_t>(clamped);
}

uint8_t PixelConverter::convertBgr(const uint8_t* pixel) const {
    return convert(pixel[2], pixel[1], pixel[0]);
}

uint8_t PixelConverter::convertBgra(const uint8_t* pixel) const {
    // The alpha byte is never read, so BGRA converts exactly like BGR.
    return convert(pixel[2], pixel[1], pixel[0]);
}

PixelConverterPtr PixelConverter::clone() const {
    // Original factors (white-balance changes are not carried) and the current offset.
    return PixelConverterPtr(new PixelConverter(originalBlueFactor_, originalGreenFactor_, originalRedFactor_, offset_,
                                                1, useContrastStretch_, lookupTable_));
}

void PixelConverter::setFactors(int r, int g, int b) {
    redFactor_ = r;
    greenFactor_ = g;
    blueFactor_ = b;
}

void PixelConverter::setOffset(int offset) {
    offset_ = offset;
}

void PixelConverter::setFactors(float r, float g, float b) {
    redFactor_ = toFixedPoint(r);
    greenFactor_ = toFixedPoint(g);
    blueFactor_ = toFixedPoint(b);
}

void PixelConverter::setScaledOffset(int offset) {
    // The multiply is unsigned, so a large offset wraps instead of overflowing a signed int.
    // Offset 2 stores 512.
    offset_ = static_cast<int32_t>(static_cast<uint32_t>(offset) * 256u);
}

void PixelConverter::getOriginalFactors(int& r, int& g, int& b) const {
    r = originalRedFactor_;
    g = originalGreenFactor_;
    b = originalBlueFactor_;
}

void PixelConverter::getOriginalOffset(int& offset) const {
    offset = originalOffset_;
}

void PixelConverter::getOriginalFactors(float& r, float& g, float& b) const {
    // 0.00390625 is 1/256, which undoes the fixed-point scale: factor 77 reads back as 0.30078125.
    const float scale = 0.00390625f;
    r = static_cast<float>(originalRedFactor_) * scale;
    g = static_cast<float>(originalGreenFactor_) * scale;
    b = static_cast<float>(originalBlueFactor_) * scale;
}

void PixelConverter::getOriginalOffset(float& offset) const {
    offset = static_cast<float>(originalOffset_) * (1.0f / 255.0f);
}

bool PixelConverter::useContrastStretch() const {
    return useContrastStretch_;
}

uint32_t PixelConverter::getHash() const {
    return hash_;
}

void PixelConverter::toJson(JsonWriter& writer, ErrorStatus& status) const {
    writer.StartObject();
    writer.Key("type");
    writer.String("PixelConverter");
    writer.Key("originalBFactor");
    writer.Int(originalBlueFactor_);
    writer.Key("originalGFactor");
    writer.Int(originalGreenFactor_);
    writer.Key("originalRfactor");
    writer.Int(originalRedFactor_);
    writer.Key("originalOffset");
    writer.Int(originalOffset_);
    writer.Key("PCType");
    writer.Uint(pcType_);
    writer.Key("useContrastStretch");
    writer.Bool(useContrastStretch_);
    writer.EndObject();
    // Reports success every time.
    status = STATUS_SUCCESS;
}

void PixelConverter::fromJson(const JsonValue&, ErrorStatus& status) {
    // Always fails and leaves the converter unchanged.
    logMessage(LOG_ERROR, 0, "PixelConverter.cpp", 117, "Class PixelConverter can not be read from json, has const elements");
    status = ERROR_STATUS_FAIL;
}

} // namespace scandor
