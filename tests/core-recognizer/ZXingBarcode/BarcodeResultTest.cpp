/*
 * Checks the barcode result and data containers. setFromByteSegments splits each segment into a
 * type (the first byte, read unsigned) and the remaining bytes, and logs a warning for any segment
 * shorter than two bytes. The tests also cover how addTextElement appends, how getAllData joins
 * all element bytes into a new array, the reference counts of shared byte arrays, and the display
 * names of barcode types. Each test builds its own objects, and test::LogCapture gathers log
 * entries only while it exists.
 */
#include <gtest/gtest.h>

#include "core-recognizer/ZXingBarcode/BarcodeResult.h"
#include "platform/AndroidLog.h"
#include "support/LogCapture.h"

namespace scandor {
namespace {

// Returns a copy of the element's byte vector; it dereferences bytes(), so use it only on elements
// that hold an array.
std::vector<uint8_t> bytesOf(const BarcodeElementPtr& element) {
    return element->bytes()->bytes;
}

TEST(BarcodeResult, NewResultIsEmpty) {
    BarcodeResultPtr result(new BarcodeResult());
    EXPECT_EQ(result->refCount(), 1);
    EXPECT_EQ(result->type, NONE);
    EXPECT_TRUE(result->text.empty());
    EXPECT_FALSE(result->data);
    EXPECT_FALSE(result->uncertain);
    EXPECT_TRUE(result->location.empty());
}

TEST(BarcodeResult, SetFromByteSegmentsSkipsShortSegmentsWithWarning) {
    test::LogCapture log;
    BarcodeResult result;
    result.data = new BarcodeData();
    // Segment {1,65,66} becomes type 1 with bytes 65,66, and {0,49} becomes type 0 with byte 49.
    // {0} and {} are dropped, so two elements remain.
    result.setFromByteSegments({{1, 65, 66}, {0}, {0, 49}, {}});

    ASSERT_EQ(result.data->elementCount(), 2u);
    EXPECT_EQ(result.data->elements()[0]->type(), BYTE_ELEMENT);
    EXPECT_EQ(bytesOf(result.data->elements()[0]), (std::vector<uint8_t>{65, 66}));
    EXPECT_EQ(result.data->elements()[1]->type(), TEXT_ELEMENT);
    EXPECT_EQ(bytesOf(result.data->elements()[1]), (std::vector<uint8_t>{49}));

    auto entries = log.entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].priority, ANDROID_LOG_WARN);
    // The tag carries the source file and line of the logging call, so moving that call changes
    // the expected tag.
    EXPECT_EQ(entries[0].tag, "BarcodeData.cpp:116");
    // The warning counts segments by their place in the input list (1 and 3), not among the
    // elements kept.
    EXPECT_EQ(entries[0].message, "Element 1 in barcode byte segments contains only 1 elements.");
    EXPECT_EQ(entries[1].message, "Element 3 in barcode byte segments contains only 0 elements.");
}

TEST(BarcodeResult, SegmentTypeIsTheUnsignedFirstByte) {
    BarcodeResult result;
    result.data = new BarcodeData();
    // 255 must come back as 255, not -1: a signed read of the first byte would change the type.
    result.setFromByteSegments({{2, 7}, {255, 8}});
    ASSERT_EQ(result.data->elementCount(), 2u);
    EXPECT_EQ(result.data->elements()[0]->type(), 2);
    EXPECT_EQ(result.data->elements()[1]->type(), 255);
}

TEST(BarcodeResult, SetFromByteSegmentsReplacesAndAddTextElementAppends) {
    BarcodeResult result;
    result.data = new BarcodeData();
    result.addTextElement("abc");
    result.addTextElement("");
    ASSERT_EQ(result.data->elementCount(), 2u);
    EXPECT_TRUE(bytesOf(result.data->elements()[1]).empty());

    // Each call first clears the earlier elements, so the two text elements are gone and one is
    // left.
    result.setFromByteSegments({{1, 9}});
    ASSERT_EQ(result.data->elementCount(), 1u);
    // The length is given explicitly, so the embedded NUL and the 'y' after it must survive as
    // element bytes.
    result.addTextElement(std::string("x\0y", 3));
    ASSERT_EQ(result.data->elementCount(), 2u);
    EXPECT_EQ(bytesOf(result.data->elements()[1]), (std::vector<uint8_t>{'x', 0, 'y'}));

    result.setFromByteSegments({});
    EXPECT_EQ(result.data->elementCount(), 0u);
}

TEST(BarcodeResult, WithoutAttachedDataTheBytesAreStillKept) {
    BarcodeResult result;
    // No BarcodeData is attached here, yet setFromByteSegments still ends with data set and one
    // element.
    result.setFromByteSegments({{0, 'a'}});
    ASSERT_TRUE(result.data);
    EXPECT_EQ(result.data->elementCount(), 1u);
}

TEST(BarcodeData, GetAllDataIsANewCopyNeverNull) {
    BarcodeDataPtr data(new BarcodeData());
    // Even with no elements, the result is a non-null, empty array whose only owner is the caller
    // (count 1).
    ByteArrayPtr empty = data->getAllData();
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->bytes.empty());
    EXPECT_EQ(empty->refCount(), 1);

    data->appendElement(TEXT_ELEMENT, new ByteArray({1, 2}));
    data->appendElement(BYTE_ELEMENT, new ByteArray({3}));
    // An element with a null array adds nothing, so the joined bytes are just 1,2,3.
    data->appendElement(BYTE_ELEMENT, nullptr);
    ByteArrayPtr all = data->getAllData();
    EXPECT_EQ(all->bytes, (std::vector<uint8_t>{1, 2, 3}));
    // Changing an element afterwards leaves the earlier result as it was, because getAllData hands
    // back a copy.
    data->elements()[0]->bytes()->bytes.push_back(9);
    EXPECT_EQ(all->bytes, (std::vector<uint8_t>{1, 2, 3}));
}

TEST(BarcodeData, ReleasingTheListKeepsByteArraysStillHeldByClients) {
    ByteArrayPtr kept;
    {
        BarcodeDataPtr data(new BarcodeData());
        data->appendElement(BYTE_ELEMENT, new ByteArray({5, 6}));
        kept = data->elements()[0]->bytes();
        // The element and the client each hold one reference, so the count is 2.
        EXPECT_EQ(kept->refCount(), 2);
    }
    EXPECT_EQ(kept->refCount(), 1);
    EXPECT_EQ(kept->bytes, (std::vector<uint8_t>{5, 6}));
}

TEST(BarcodeType, DisplayNames) {
    EXPECT_STREQ(barcodeTypeName(QR_CODE), "QR code");
    EXPECT_STREQ(barcodeTypeName(AZTEC), "Aztec");
    EXPECT_STREQ(barcodeTypeName(EAN_13), "EAN 13");
    // Values outside the known types, here 11 and -1, give "Unknown".
    EXPECT_STREQ(barcodeTypeName(11), "Unknown");
    EXPECT_STREQ(barcodeTypeName(-1), "Unknown");
}

} // namespace
} // namespace scandor
