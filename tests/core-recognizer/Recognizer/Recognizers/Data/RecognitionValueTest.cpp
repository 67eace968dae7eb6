/*
 * Tests RecognitionValue, a value that holds one of several kinds: null, bool, int, string,
 * barcode elements, quadrangle, detector object, date or byte array. kinds() pairs each kind's
 * setter with its expected type and debug text, so one loop checks that every kind keeps both
 * through copy, move and both assignments. Other tests check that barcode element lists and held
 * objects are shared by reference count and released when replaced or destroyed. They also check
 * that self-assignment keeps the content and that each accessor answers only for the kind held.
 */
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core-recognizer/Recognizer/Recognizers/Data/RecognitionValue.h"
#include "core-recognizer/Recognizer/Recognizers/Detection/PointsDetectorResult.h"
#include "core-recognizer/Recognizer/Recognizers/Detection/QuadDetectorResult.h"

namespace scandor {
namespace {

// A barcode data of one element per text; the caller's reference keeps the
// elements' counts observable.
Ref<BarcodeData> makeData(const std::vector<std::string>& texts) {
    // Each element starts with one reference from this data's list; the sharing test counts on
    // that baseline of 1.
    Ref<BarcodeData> data(new BarcodeData);
    for (const std::string& text : texts) {
        // The bytes are copied by iterator with no terminator, so embedded NUL and 0xff bytes
        // reach the element unchanged, as BarcodeDataTextTakesEveryByte needs.
        data->appendElement(TEXT_ELEMENT, ByteArrayPtr(new ByteArray(std::vector<uint8_t>(text.begin(), text.end()))));
    }
    return data;
}

// Arguments are x,y pairs in the order upper-left, upper-right, lower-left, lower-right; the
// quadrangle kind expects its text to list them in that order, "(1,2); (3,4); (5,6); (7,8)".
Quadrangle makeQuadrangle(int a, int b, int c, int d, int e, int f, int g, int h) {
    Quadrangle q;
    q.upperLeft = {a, b};
    q.upperRight = {c, d};
    q.lowerLeft = {e, f};
    q.lowerRight = {g, h};
    return q;
}

// One table row: a name for SCOPED_TRACE, the type the setter must produce, the setter itself, and
// the exact toString text.
struct Kind {
    const char* name;
    RecognitionValueType type;
    // Called on fresh values and also on values already holding another kind, so it covers
    // replacement as well as first setting.
    std::function<void(RecognitionValue&)> set;
    std::string text; // as the debug log writes it
};

std::vector<Kind> kinds() {
    // The fields follow struct tm: months count from 0 and years from 1900, so day 7, month 2,
    // year 116 is 7 March 2016, which the text shows as "07/03/2016".
    Date date;
    date.tm_.tm_mday = 7;
    date.tm_.tm_mon = 2;
    date.tm_.tm_year = 116;
    // Each call builds new setters; the object setter allocates a new PointsDetectorResult every
    // time it runs.
    return {
        {"null", VALUE_NULL, [](RecognitionValue& v) { v.setNull(); }, "(NULL)"},
        {"bool", VALUE_BOOL, [](RecognitionValue& v) { v.setBool(true); }, "true"},
        {"int", VALUE_INT, [](RecognitionValue& v) { v.setInt(-42); }, "-42"},
        {"string", VALUE_STRING, [](RecognitionValue& v) { v.setString(std::string("text")); }, "text"},
        {"barcode data", VALUE_BARCODE_DATA, [](RecognitionValue& v) { v.setBarcodeData(*makeData({"ab", "cd"})); },
         "abcd"},
        {"quadrangle", VALUE_QUADRANGLE,
         [](RecognitionValue& v) { v.setQuadrangle(makeQuadrangle(1, 2, 3, 4, 5, 6, 7, 8)); },
         "(1,2); (3,4); (5,6); (7,8)"},
        {"object", VALUE_OBJECT,
         [](RecognitionValue& v) { v.setObject(new PointsDetectorResult(2, 1, 10, 10, {{1, 1}})); },
         "DetectorResult"},
        {"date", VALUE_DATE, [date](RecognitionValue& v) { v.setDate(date); }, "07/03/2016"},
        {"byte array", VALUE_BYTE_ARRAY, [](RecognitionValue& v) { v.setByteArray({1, 2, 3}); },
         "Byte array of size 3"},
    };
}

// A default-constructed value must already be the null kind, with the same text as setNull gives.
TEST(RecognitionValue, NewValueIsNull) {
    RecognitionValue value;
    EXPECT_EQ(value.type(), VALUE_NULL);
    EXPECT_TRUE(value.isNull());
    EXPECT_EQ(value.toString(), "(NULL)");
}

TEST(RecognitionValue, EveryKindCopiesMovesAndAssigns) {
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        RecognitionValue source;
        kind.set(source);
        EXPECT_EQ(source.type(), kind.type);
        EXPECT_EQ(source.toString(), kind.text);

        RecognitionValue copy(source);
        EXPECT_EQ(copy.type(), kind.type);
        EXPECT_EQ(copy.toString(), kind.text);

        RecognitionValue moved(std::move(source));
        EXPECT_EQ(moved.type(), kind.type);
        EXPECT_EQ(moved.toString(), kind.text);
        // The move constructor must leave its source null rather than sharing content with the new
        // value.
        EXPECT_TRUE(source.isNull()) << "moved-from value must hold nothing";

        RecognitionValue assigned;
        assigned.setString(std::string("old"));
        // The target holds a string first, so the copy must replace content of a different kind.
        assigned = copy;
        EXPECT_EQ(assigned.type(), kind.type);
        EXPECT_EQ(assigned.toString(), kind.text);

        RecognitionValue moveAssigned;
        moveAssigned.setInt(1);
        moveAssigned = std::move(copy);
        EXPECT_EQ(moveAssigned.type(), kind.type);
        // Move assignment must empty its source just as the move constructor does.
        EXPECT_TRUE(copy.isNull());

        // Replacing each kind by each other kind releases the old content.
        for (const Kind& other : kinds()) {
            // With nine kinds this runs 81 pairs, starting each time from a copy of the current
            // kind and overwriting it with the other.
            RecognitionValue value(moveAssigned);
            other.set(value);
            EXPECT_EQ(value.type(), other.type);
        }
    }
}

// The data's own list keeps one reference to each element, each value's list adds one, and the
// counts show when a list lets go.
TEST(RecognitionValue, CopiedElementListSharesElementsButNotTheList) {
    Ref<BarcodeData> data = makeData({"one", "two"});
    const BarcodeElement* first = data->elements()[0].get();
    {
        RecognitionValue source;
        source.setBarcodeData(*data);
        // 2: one reference from data and one from the list inside source.
        EXPECT_EQ(first->refCount(), 2);

        RecognitionValue copy(source);
        // The copy builds its own list but shares the same element objects, so the count rises to
        // 3.
        EXPECT_EQ(first->refCount(), 3);
        ASSERT_NE(copy.asBarcodeElements(), nullptr);
        EXPECT_EQ((*copy.asBarcodeElements())[0].get(), first);

        // Another list in the source leaves the copy's list alone.
        source.setBarcodeData(*makeData({"three"}));
        // Setting new data in source drops its old list, leaving data and the copy: 2.
        EXPECT_EQ(first->refCount(), 2);
        ASSERT_EQ(copy.asBarcodeElements()->size(), 2u);
        EXPECT_EQ((*copy.asBarcodeElements())[0].get(), first);
        EXPECT_EQ(copy.toString(), "onetwo");

        RecognitionValue moved(std::move(copy));
        // Moving hands the list over without taking or dropping references.
        EXPECT_EQ(first->refCount(), 2);
    }
    // With every value gone, only data still holds the element.
    EXPECT_EQ(first->refCount(), 1);
}

TEST(RecognitionValue, HeldObjectIsSharedAndReleasedOnce) {
    // The count starts at 1, held by object.
    DetectorResultPtr object(new QuadDetectorResult(2, 1, 10, 10, Quadrangle()));
    {
        RecognitionValue value;
        value.setObject(object);
        EXPECT_EQ(object->refCount(), 2);
        RecognitionValue copy(value);
        EXPECT_EQ(object->refCount(), 3);
        EXPECT_EQ(copy.asObject(), object.get());

        RecognitionValue moved(std::move(value));
        // The move transfers the reference, so the count stays 3 and the source no longer reports
        // an object.
        EXPECT_EQ(object->refCount(), 3);
        EXPECT_EQ(value.asObject(), nullptr);

        // Both sides hold the same object, so the count must stay 3 after the assignment.
        copy = moved; // same object on both sides
        EXPECT_EQ(object->refCount(), 3);
        // Switching the copy to another kind releases its reference.
        copy.setBool(false);
        EXPECT_EQ(object->refCount(), 2);
        // Assigning a null value releases the last reference any value held.
        moved = RecognitionValue();
        EXPECT_EQ(object->refCount(), 1);
    }
    EXPECT_EQ(object->refCount(), 1);
}

TEST(RecognitionValue, SelfAssignmentKeepsTheContent) {
    RecognitionValue value;
    value.setString(std::string("kept"));
    RecognitionValue& alias = value;
    // Copy and move assignment through an alias of the same object must both leave "kept" in
    // place.
    value = alias;
    EXPECT_EQ(value.toString(), "kept");
    value = std::move(alias);
    EXPECT_EQ(value.toString(), "kept");
}

TEST(RecognitionValue, NullObjectIsANullValue) {
    RecognitionValue value;
    // A null object pointer yields the null kind, not an object kind with no object.
    value.setObject(DetectorResultPtr());
    EXPECT_EQ(value.type(), VALUE_NULL);
}

TEST(RecognitionValue, AccessorsAnswerOnlyForTheirKind) {
    RecognitionValue value;
    value.setInt(5);
    // Accessors return a pointer to the stored content or nullptr when the value holds another
    // kind.
    ASSERT_NE(value.asInt(), nullptr);
    EXPECT_EQ(*value.asInt(), 5);
    EXPECT_EQ(value.asBool(), nullptr);
    EXPECT_EQ(value.asString(), nullptr);
    EXPECT_EQ(value.asObject(), nullptr);

    std::string text = "taken over";
    // The string is passed as an rvalue, and the stored text must match what it held.
    value.setString(std::move(text));
    ASSERT_NE(value.asString(), nullptr);
    EXPECT_EQ(*value.asString(), "taken over");
    EXPECT_EQ(value.asInt(), nullptr);
}

TEST(RecognitionValue, BarcodeDataTextTakesEveryByte) {
    RecognitionValue value;
    // Element texts are joined byte for byte: "a\0b" (3 bytes) then "\xff" (1 byte) give a 4-byte
    // string with the NUL kept.
    value.setBarcodeData(*makeData({std::string("a\0b", 3), "\xff"}));
    EXPECT_EQ(value.toString(), std::string("a\0b\xff", 4));
}

} // namespace
} // namespace scandor
