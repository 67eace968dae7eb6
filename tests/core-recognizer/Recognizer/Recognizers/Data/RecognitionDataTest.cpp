/*
 * Tests RecognitionData, an ordered map from ResultKey to RecognitionValue in which every result
 * starts with a single PaymentDataType entry holding its name. It checks what reset keeps and how
 * keys are ordered. It also checks that typed getters fall back to a default or EMPTY_STRING and
 * log when the stored value is of another kind, and what logContents writes at level zero. Keys
 * with owned text are stored once per object, and a copy gets its own texts instead of pointing
 * into its source.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core-recognizer/Recognizer/Recognizers/Data/EmptyString.h"
#include "core-recognizer/Recognizer/Recognizers/Data/RecognitionData.h"
#include "core-recognizer/Recognizer/Recognizers/Data/ResultKeys.h"
#include "support/LogCapture.h"

namespace scandor {
namespace {

using test::LogCapture;

// Collects the key texts in the map's iteration order, which the ordering test relies on.
std::vector<std::string> keysOf(const RecognitionData& data) {
    std::vector<std::string> keys;
    for (const auto& entry : data.values()) keys.push_back(entry.first.str());
    return keys;
}

TEST(RecognitionData, NewResultHoldsOnlyItsName) {
    struct Case {
        RecognitionDataType type;
        const char* name;
    };
    // DATA_TYPE_ZXING is given an empty name, and the PaymentDataType entry still exists, holding
    // an empty string.
    for (const Case& c : {Case{DATA_TYPE_PDF417, "PDF417"}, Case{DATA_TYPE_ZXING, ""},
                          Case{DATA_TYPE_USDL, "US Driver's License"}, Case{DATA_TYPE_LIBRARY_INFO, "LibInfo"}}) {
        SCOPED_TRACE(c.name);
        Ref<RecognitionData> data(new RecognitionData(c.type, c.name));
        EXPECT_EQ(data->refCount(), 1);
        EXPECT_EQ(data->type_, c.type);
        EXPECT_FALSE(data->valid_);
        EXPECT_TRUE(data->empty_);
        ASSERT_EQ(keysOf(*data), std::vector<std::string>{"PaymentDataType"});
        const RecognitionValue* name = data->find(KEY_PAYMENT_DATA_TYPE);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->type(), VALUE_STRING);
        EXPECT_EQ(data->getString(KEY_PAYMENT_DATA_TYPE), c.name);
    }
}

TEST(RecognitionData, ResetKeepsNameAndCurrencyOnly) {
    RecognitionData data(DATA_TYPE_PDF417, "PDF417");
    data.value(KEY_CURRENCY).setString(std::string("EUR"));
    data.value(KEY_BARCODE_DATA).setString(std::string("payload"));
    data.value(KEY_UNCERTAIN).setBool(true);
    data.valueForOwnedKey("DAQ").setString(std::string("D1234"));
    data.valid_ = true;
    data.empty_ = false;

    // A hard reset drops every entry except Currency and PaymentDataType, owned-key entries
    // included, then clears valid_ and sets empty_.
    data.reset(true);

    EXPECT_EQ(keysOf(data), (std::vector<std::string>{"Currency", "PaymentDataType"}));
    EXPECT_EQ(data.getString(KEY_CURRENCY), "EUR");
    EXPECT_EQ(data.getString(KEY_PAYMENT_DATA_TYPE), "PDF417");
    EXPECT_FALSE(data.valid_);
    EXPECT_TRUE(data.empty_);
    // The key text stays owned: a later write reuses it.
    EXPECT_EQ(data.ownedKeyTexts().size(), 1u);
}

TEST(RecognitionData, ContainsKeyCountsNullEntries) {
    RecognitionData data(DATA_TYPE_PDF417, "PDF417");
    EXPECT_FALSE(data.containsKey(KEY_BARCODE_DATA));
    // Calling value() alone inserts an entry holding null, and containsKey reports it.
    data.value(KEY_BARCODE_DATA);
    EXPECT_TRUE(data.containsKey(KEY_BARCODE_DATA));
    EXPECT_EQ(data.find(KEY_BARCODE_DATA)->type(), VALUE_NULL);
}

TEST(RecognitionData, KeysAreOrderedByUnsignedBytesShorterFirst) {
    RecognitionData data(DATA_TYPE_PDF417, "PDF417");
    data.value(KEY_SIM_NUMBER).setInt(1);
    data.value(KEY_REFERENCE_MODEL).setInt(2);
    data.value(KEY_RAW_BARCODE_DATA).setInt(3);
    data.value(KEY_REFERENCE).setInt(4);
    data.valueForOwnedKey("\xc3\xa9t\xc3\xa9").setInt(5); // above every ASCII key
    data.valueForOwnedKey("Ref").setInt(6);
    // Keys are ordered by their bytes taken as unsigned, with a prefix before any longer key it
    // starts. So "Ref" precedes "Reference", upper case precedes lower case, and the UTF-8 key,
    // whose lead byte is not ASCII, comes last.
    EXPECT_EQ(keysOf(data), (std::vector<std::string>{"PaymentDataType", "RawBarcodeData", "Ref", "Reference",
                                                       "ReferenceModel", "simNumber", "\xc3\xa9t\xc3\xa9"}));
}

TEST(RecognitionData, LaterWriteReplacesTheValue) {
    RecognitionData data(DATA_TYPE_PDF417, "PDF417");
    data.value(KEY_BARCODE_DATA).setString(std::string("first"));
    data.value(KEY_BARCODE_DATA).setBool(true);
    // Two entries: the name and the one barcode key, whose string was replaced by a bool.
    EXPECT_EQ(data.values().size(), 2u);
    EXPECT_EQ(data.find(KEY_BARCODE_DATA)->type(), VALUE_BOOL);
}

TEST(RecognitionData, TypedReadersFallBackAndLogOtherKinds) {
    RecognitionData data(DATA_TYPE_PDF417, "PDF417");
    data.value(KEY_BARCODE_DATA).setString(std::string("text"));
    data.value(KEY_UNCERTAIN).setBool(true);
    data.value(KEY_AMOUNT).setInt(12);
    data.value(KEY_CURRENCY); // null

    LogCapture log;
    EXPECT_EQ(data.getString(KEY_BARCODE_DATA), "text");
    EXPECT_EQ(&data.getString(KEY_IBAN), &EMPTY_STRING);
    // A null entry reads like a missing one: the shared EMPTY_STRING by address, with no log.
    EXPECT_EQ(&data.getString(KEY_CURRENCY), &EMPTY_STRING);
    EXPECT_TRUE(log.entries().empty());
    // A value of another kind also gives EMPTY_STRING, but logs one line tagged with the getter's
    // place in the source.
    EXPECT_EQ(&data.getString(KEY_AMOUNT), &EMPTY_STRING);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].tag, "RecognitionData.cpp:538");
    EXPECT_EQ(log.entries()[0].message, "Recognition value is not string!");

    log.clear();
    // Missing and null keys give the passed default without logging.
    EXPECT_EQ(data.getInt(KEY_AMOUNT, -1), 12);
    EXPECT_EQ(data.getInt(KEY_IBAN, -1), -1);
    EXPECT_EQ(data.getInt(KEY_CURRENCY, -1), -1);
    EXPECT_TRUE(data.getBool(KEY_UNCERTAIN, false));
    EXPECT_TRUE(data.getBool(KEY_IBAN, true));
    EXPECT_TRUE(log.entries().empty());
    // Wrong kinds give the default too, each with its own log line, in call order.
    EXPECT_EQ(data.getInt(KEY_BARCODE_DATA, 7), 7);
    EXPECT_FALSE(data.getBool(KEY_AMOUNT, false));
    ASSERT_EQ(log.entries().size(), 2u);
    EXPECT_EQ(log.entries()[0].tag, "RecognitionData.cpp:568");
    EXPECT_EQ(log.entries()[0].message, "Recognition value is not int!");
    EXPECT_EQ(log.entries()[1].tag, "RecognitionData.cpp:553");
    EXPECT_EQ(log.entries()[1].message, "Recognition value is not bool!");
}

TEST(RecognitionData, LogContentsOnlyAtLevelZero) {
    RecognitionData data(DATA_TYPE_PDF417, "PDF417");
    LogCapture log;
    // At level 1 nothing is logged. At level 0 each entry is logged, then the valid and empty
    // flags, each on its own line.
    data.logContents(1);
    EXPECT_TRUE(log.entries().empty());

    data.logContents(0);
    const auto entries = log.entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].tag, "RecognitionData.cpp:482");
    EXPECT_EQ(entries[0].message, "PaymentDataType: PDF417");
    EXPECT_EQ(entries[1].tag, "RecognitionData.cpp:485");
    EXPECT_EQ(entries[1].message, "VALID: FALSE");
    EXPECT_EQ(entries[2].tag, "RecognitionData.cpp:486");
    EXPECT_EQ(entries[2].message, "EMPTY: TRUE");
}

TEST(RecognitionData, OwnedKeyTextIsKeptOnce) {
    RecognitionData data(DATA_TYPE_USDL, "US Driver's License");
    std::string text = "ZVA";
    // ownKeyText keeps its own copy of the text, so overwriting the caller's string afterwards
    // changes nothing. A second call with the same text returns a key sharing that stored text.
    const ResultKey first = data.ownKeyText(text);
    text = "overwritten";
    const ResultKey second = data.ownKeyText("ZVA");
    EXPECT_EQ(first.text(), second.text());
    EXPECT_EQ(first.str(), "ZVA");
    data.valueForOwnedKey("ZVA").setString(std::string("x"));
    // The write through valueForOwnedKey found the stored "ZVA" and added no second text.
    EXPECT_EQ(data.ownedKeyTexts().size(), 1u);
    EXPECT_EQ(data.getString(first), "x");
}

// A key of the copy must not point into the source's texts: reading the copy
// after the source is gone is a use after free under the sanitizer build.
TEST(RecognitionData, CopyOwnsItsKeyTexts) {
    auto source = std::make_unique<RecognitionData>(DATA_TYPE_USDL, "US Driver's License");
    source->valueForOwnedKey("ZVA").setString(std::string("first"));
    source->valueForOwnedKey("ZVB").setInt(2);
    source->value(KEY_PDF417).setString(std::string("raw"));
    source->valid_ = true;
    source->empty_ = false;

    // Copy construction copies the type, flags and values, and stores its own texts for owned
    // keys.
    Ref<RecognitionData> copy(new RecognitionData(*source));
    EXPECT_EQ(copy->refCount(), 1);
    EXPECT_EQ(copy->type_, DATA_TYPE_USDL);
    EXPECT_TRUE(copy->valid_);
    EXPECT_FALSE(copy->empty_);
    // Addresses of the source's two stored texts, taken before the source is destroyed.
    const char* sourceTexts[2] = {source->ownedKeyTexts().begin()->data(),
                                  std::next(source->ownedKeyTexts().begin())->data()};
    for (const auto& entry : copy->values()) {
        EXPECT_NE(entry.first.text(), sourceTexts[0]) << entry.first.str();
        EXPECT_NE(entry.first.text(), sourceTexts[1]) << entry.first.str();
    }
    // Destroying the source here makes any key still pointing into it a dangling read below.
    source.reset();

    EXPECT_EQ(keysOf(*copy), (std::vector<std::string>{"PaymentDataType", "ZVA", "ZVB", "pdf417"}));
    EXPECT_EQ(copy->getString(ResultKey("ZVA")), "first");
    EXPECT_EQ(copy->getInt(ResultKey("ZVB"), 0), 2);
    // The copy reuses its own text for the same key.
    copy->valueForOwnedKey("ZVA").setString(std::string("second"));
    // Writing ZVA again replaces its value: there are still four entries and two owned texts.
    EXPECT_EQ(copy->values().size(), 4u);
    EXPECT_EQ(copy->ownedKeyTexts().size(), 2u);
}

TEST(RecognitionData, SubclassCopyIsABaseResultWithTheSameValues) {
    // A subclass that counts its resets, to show that the copy does not keep its override.
    struct NamedResult : RecognitionData {
        NamedResult() : RecognitionData(DATA_TYPE_SIM_NUMBER, "SimNumber") {}
        void reset(bool hard) override {
            RecognitionData::reset(hard);
            ++resets;
        }
        int resets = 0;
    };
    NamedResult result;
    result.value(KEY_SIM_NUMBER).setString(std::string("8901"));
    // Copying into a base RecognitionData keeps only the base part, so the copy's reset is the
    // base one and the subclass counter stays 0.
    Ref<RecognitionData> copy(new RecognitionData(result));
    copy->reset(false);
    EXPECT_EQ(result.resets, 0);
    EXPECT_EQ(result.getString(KEY_SIM_NUMBER), "8901");
    // A soft reset of the copy drops the SIM number key, while the original keeps its value.
    EXPECT_FALSE(copy->containsKey(KEY_SIM_NUMBER));
}

} // namespace
} // namespace scandor
