/*
 * Tests PixelConverter, which maps a blue, green, red triple to one byte. It weights each channel
 * in units of 1/256, adds an offset, clamps to 0..255 and then applies an optional lookup table.
 * Converters keep original factors and offset beside the current ones, and the hash and JSON
 * output come from the originals. The tests also cover the float setters and getters, saturation
 * of float factors, cloning and reference counts, and self-assignment of PixelConverterPtr.
 */
#include <gtest/gtest.h>

#include "core-utils/MVToolset/PixelConverter.h"
#include "support/Json.h"
#include "support/LogCapture.h"

namespace scandor {
namespace {

using test::toJsonText;

TEST(PixelConverter, DefaultGreyConverter) {
    PixelConverter grey;
    EXPECT_EQ(grey.getHash(), 0x11c974du);
    EXPECT_EQ(grey.convert(255, 255, 255), 255);
    const uint8_t bgr[] = {10, 20, 30};
    EXPECT_EQ(grey.convertBgr(bgr), 21);
    EXPECT_EQ((28 * 10 + 151 * 20 + 77 * 30) >> 8, 21);
    const uint8_t bgra[] = {10, 20, 30, 99};
    EXPECT_EQ(grey.convertBgra(bgra), 21);
    EXPECT_FALSE(grey.useContrastStretch());
}

TEST(PixelConverter, ClampsAndAppliesTheTableAfterTheClamp) {
    PixelConverter blue(512, 0, 0, 0, 1, false, nullptr);
    // 512 * 200 >> 8 is 400, which clamps to 255. In the next case, 255 plus an offset of -300
    // clamps to 0, and the inverting table then maps 0 to 255, so the table is applied after the
    // clamp.
    EXPECT_EQ(blue.convert(0, 0, 200), 255);
    PixelConverter dark(28, 151, 77, -300, 1, false, nullptr);
    EXPECT_EQ(dark.convert(255, 255, 255), 0);

    uint8_t table[256];
    for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(255 - i);
    PixelConverter inverted(28, 151, 77, -300, 1, false, table);
    EXPECT_EQ(inverted.convert(255, 255, 255), 255);
    PixelConverter huge(1 << 30, 1 << 30, 1 << 30, 0, 1, false, nullptr);
    (void)huge.convert(255, 255, 255); // wraps, never undefined
}

TEST(PixelConverter, FloatFactorsRoundAndKeepOriginalsAndHash) {
    PixelConverter converter;
    // Float factors are given as red, green, blue and scaled by 256 with rounding: 76.8, 151.04
    // and 28.16 become 77, 151 and 28.
    converter.setFactors(0.3f, 0.59f, 0.11f);
    EXPECT_EQ(converter.currentRedFactor(), 77);
    EXPECT_EQ(converter.currentGreenFactor(), 151);
    EXPECT_EQ(converter.currentBlueFactor(), 28);

    // Setting factors leaves the hash and the original factors unchanged.
    converter.setFactors(1.0f, 1.0f, 1.0f);
    EXPECT_EQ(converter.getHash(), 0x11c974du);
    int r, g, b;
    converter.getOriginalFactors(r, g, b);
    EXPECT_EQ(r, 77);
    EXPECT_EQ(g, 151);
    EXPECT_EQ(b, 28);

    PixelConverterPtr copy = converter.clone();
    EXPECT_EQ(copy->currentRedFactor(), 77);
    EXPECT_EQ(copy->currentGreenFactor(), 151);
    EXPECT_EQ(copy->currentBlueFactor(), 28);
}

TEST(PixelConverter, FloatFactorsOutsideInt32Saturate) {
    PixelConverter converter;
    // NaN becomes 0, and values beyond the int32 range clamp to its ends.
    converter.setFactors(std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -1e30f);
    EXPECT_EQ(converter.currentRedFactor(), 0);
    EXPECT_EQ(converter.currentGreenFactor(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(converter.currentBlueFactor(), std::numeric_limits<int32_t>::min());
}

TEST(PixelConverter, CloneHoldsExactlyOneReferenceAndCarriesTheCurrentOffset) {
    PixelConverterPtr source(new PixelConverter());
    source->setOffset(12);
    source->setFactors(1, 2, 3);
    // The clone starts with one reference of its own and leaves the source's count alone. Its
    // offset, current and original, is the source's current 12, while its factors are the
    // originals rather than 1, 2, 3, and its hash is computed from these values.
    PixelConverterPtr copy = source->clone();
    EXPECT_EQ(copy->refCount(), 1);
    EXPECT_EQ(source->refCount(), 1);
    EXPECT_EQ(copy->currentOffset(), 12);
    int offset;
    copy->getOriginalOffset(offset);
    EXPECT_EQ(offset, 12);
    EXPECT_EQ(copy->getHash(), PixelConverter::computeHash(28, 151, 77, 12, nullptr));
    EXPECT_EQ(copy->currentBlueFactor(), 28);
}

TEST(PixelConverter, LookupTableHash) {
    uint8_t sevens[256] = {};
    // Table bytes enter the hash by XOR, so four equal sevens cancel. Changing one seven to a one
    // XORs 7 and 1 into the default hash, and a clone points at the same table.
    for (int i : {0, 64, 128, 192}) sevens[i] = 7;
    PixelConverter withTable(28, 151, 77, 0, 1, false, sevens);
    EXPECT_EQ(withTable.getHash(), 0x11c974du);
    sevens[64] = 1;
    PixelConverter other(28, 151, 77, 0, 1, false, sevens);
    EXPECT_EQ(other.getHash(), 0x11c974du ^ 7u ^ 1u);
    EXPECT_EQ(other.clone()->lookupTable(), sevens);
}

TEST(PixelConverter, FloatGetters) {
    // The float getters report factors divided by 256 and the offset times about 1/255;
    // setScaledOffset(2) stores 2 times 256.
    PixelConverter converter(28, 151, 77, 255, 1, true, nullptr);
    float r, g, b, offset;
    converter.getOriginalFactors(r, g, b);
    EXPECT_FLOAT_EQ(r, 77 / 256.0f);
    EXPECT_FLOAT_EQ(b, 28 / 256.0f);
    converter.getOriginalOffset(offset);
    EXPECT_FLOAT_EQ(offset, 255 * 0.003921569f);
    converter.setScaledOffset(2);
    EXPECT_EQ(converter.currentOffset(), 512);
}

TEST(PixelConverter, JsonWritesOriginalsAndRefusesToRead) {
    PixelConverter converter;
    converter.setFactors(1, 1, 1);
    // The JSON holds the original factors, not the 1, 1, 1 just set.
    EXPECT_EQ(toJsonText(converter),
              "{\"type\":\"PixelConverter\",\"originalBFactor\":28,\"originalGFactor\":151,\"originalRfactor\":77,"
              "\"originalOffset\":0,\"PCType\":1,\"useContrastStretch\":false}");

    test::LogCapture log;
    rapidjson::Document doc;
    doc.Parse("{\"originalBFactor\":1}");
    ErrorStatus status = STATUS_SUCCESS;
    // fromJson refuses: it sets the failure status, logs one error and leaves the original factors
    // as they were.
    converter.fromJson(doc, status);
    EXPECT_EQ(status, ERROR_STATUS_FAIL);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].tag, "PixelConverter.cpp:117");
    EXPECT_EQ(log.entries()[0].message, "Class PixelConverter can not be read from json, has const elements");
    int r, g, b;
    converter.getOriginalFactors(r, g, b);
    EXPECT_EQ(b, 28);
}

TEST(PixelConverterPtr, SelfAssignmentKeepsTheConverterAlive) {
    PixelConverterPtr p(new PixelConverter());
    PixelConverter* raw = p.get();
    // Assigning the raw pointer the smart pointer already holds must not drop the only reference
    // before taking it again.
    p = raw;
    EXPECT_EQ(p->refCount(), 1);
    EXPECT_EQ(p->getHash(), 0x11c974du);
}

} // namespace
} // namespace scandor
