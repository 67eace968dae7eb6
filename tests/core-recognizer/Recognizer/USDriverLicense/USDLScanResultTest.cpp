/*
 * Exercises USDLScanResult parsing end to end: barcodeOf wraps bytes in a BarcodeResult,
 * parseBarcode reads it, and licenceValues strips the general keys so the rest can be compared
 * whole with an expected table. Expected tables come from two hand-written licence texts or from
 * the text, compact and magnetic stripe generators, each run over 300 seeds on one reused result.
 * Other cases pin the state rules: parsedOk stays true through later failed parses until reset, a
 * later parse overwrites equal keys and keeps the rest, ids read from the text survive as owned
 * keys in a copy, and copyAamvaElementsToResult files elements by key, then by id, dropping those
 * with neither.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "core-recognizer/Recognizer/Recognizers/Data/ResultKeys.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/AamvaSubfile.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/LicenceKeys.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/USDLScanResult.h"
#include "core-recognizer/ZXingBarcode/BarcodeResult.h"
#include "support/AamvaCompactGenerator.h"
#include "support/AamvaMagStripeGenerator.h"
#include "support/AamvaTextGenerator.h"

namespace scandor {
namespace {

using Values = std::map<std::string, std::string>;

// A licence text of version 8: a "DL" subfile and a jurisdiction's "ZC".
const std::string STANDARD_V8 =
    "@\n\x1e\rANSI 636014080102DL00410278ZC03190024DL"
    "DAQD1234562\nDCSSMITH\nDDEN\nDACJOHN\nDDFN\nDADPAUL\nDDGN\nDCAC\nDCBNONE\nDCDNONE\nDBD01012020\n"
    "DBB05151990\nDBA20280515\nDBCM\nDAU070 IN\nDAYBRO\nDAG123 MAIN ST\nDAISACRAMENTO\nDAJCA\nDAK958140000  \n"
    "DCF0123456789\nDCGUSA\nDAW180\nDDAF\nDDB01012019\r"
    "ZCZCAGOLD\nZCBNONE\r";

// Everything a scan result holds for STANDARD_V8 besides the general keys.
const Values STANDARD_V8_VALUES = {
    {"Document Type", "AAMVA"},
    {"Issuer Identification Number", "636014"},
    {"Issuing jurisdiction name", "California"},
    {"Standard Version Number", "8"},
    {"Jurisdiction Version Number", "1"},
    {"Issuing jurisdiction", "ZC"},
    {"Customer ID Number", "D1234562"},
    {"Customer Family Name", "SMITH"},
    {"Family name truncation", "N"},
    {"Customer First Name", "JOHN"},
    {"First name truncation", "N"},
    {"Customer Middle Name", "PAUL"},
    {"Middle name truncation", "N"},
    {"Jurisdiction-specific vehicle class", "C"},
    {"Jurisdiction-specific restriction codes", "NONE"},
    {"Jurisdiction-specific endorsement codes", "NONE"},
    {"Document Issue Date", "01012020"},
    {"Date of Birth", "05151990"},
    {"Document Expiration Date", "05152028"},
    {"Sex", "1"},
    {"Eye Color", "BRO"},
    {"Address - Street 1", "123 MAIN ST"},
    {"Address - City", "SACRAMENTO"},
    {"Address - Jurisdiction Code", "CA"},
    {"Address - Postal Code", "958140000"},
    {"Document Discriminator", "0123456789"},
    {"Country Identification", "USA"},
    {"Weight (pounds)", "180"},
    {"Compliance Type", "F"},
    {"Card Revision Date", "01012019"},
    {"ZCA", "GOLD"},
    {"ZCB", "NONE"},
    // Derived.
    {"Customer Name", "SMITH,JOHN,PAUL"},
    {"Full Address", "123 MAIN ST, SACRAMENTO, CA, 958140000"},
    {"Height", "70 in"},
    {"Height in", "70"},
    {"Height cm", "178"},
    {"Weight (kilograms)", "81"},
    {"Weight Range", "4"},
};

// Version 1 names the holder in one element, first name first.
const std::string STANDARD_V1 =
    "@\n\x1e\rANSI 6360150101DL00290150DL"
    "DAAJOHN PAUL SMITH JR\nDAQ12345678\nDAU510\nDAX82\nDAG1 ELM ST AUSTIN TX 787010000\nDAIAUSTIN\nDAJTX\n"
    "DAK787010000\nDBA20300131\nDBB19800704\nDBCF\r";

// Expected values for STANDARD_V1. The single name element comes back family first with its parts
// split. The bare height 510 reads as 5 ft 10 in, giving 70 in, and 70 × 2.54 = 177.8 rounds to
// 178 cm. The 82 kg weight gives 180 lb (82 × 2.2046 ≈ 180.8, fraction dropped) and range 4. Both
// year-first dates come out month first, and the sex letter F is stored as 2, where the version 8
// table stores M as 1.
const Values STANDARD_V1_VALUES = {
    {"Document Type", "AAMVA"},
    {"Issuer Identification Number", "636015"},
    {"Issuing jurisdiction name", "Texas"},
    {"Standard Version Number", "1"},
    {"Jurisdiction Version Number", "0"},
    {"Customer Name", "SMITH,JOHN,PAUL,JR"},
    {"Customer First Name", "JOHN"},
    {"Customer Middle Name", "PAUL"},
    {"Customer Family Name", "SMITH"},
    {"Name Suffix", "JR"},
    {"Customer ID Number", "12345678"},
    {"Height in", "70"},
    {"Height cm", "178"},
    {"Height", "70 in"},
    {"Weight (kilograms)", "82"},
    {"Weight (pounds)", "180"},
    {"Weight Range", "4"},
    {"Address - Street 1", "1 ELM ST"},
    {"Address - City", "AUSTIN"},
    {"Address - Jurisdiction Code", "TX"},
    {"Address - Postal Code", "787010000"},
    {"Full Address", "1 ELM ST, AUSTIN, TX, 787010000"},
    {"Document Expiration Date", "01312030"},
    {"Date of Birth", "07041980"},
    {"Sex", "2"},
};

// The general keys a parse writes besides the licence keys.
const std::set<std::string> GENERAL_KEYS = {"PaymentDataType", "uncertain", "pdf417", "Rawpdf417"};

// The keys whose values the derivation may change or add.
const std::set<std::string> DERIVED_KEYS = {
    "Customer Name", "Customer Family Name", "Customer First Name", "Customer Middle Name", "Name Suffix",
    "Alias / AKA Name", "Alias / AKA Family Name", "Alias / AKA Given Name", "Alias / AKA Middle Name",
    "Alias / AKA Suffix Name", "Address - Street 1", "Driver Residence Street Address", "Full Address",
    "Driver Residence Full Address", "Height", "Height in", "Height cm", "Weight (pounds)", "Weight (kilograms)",
    "Weight Range", "Document Expiration Date"};

// Wraps bytes as a scan would deliver them: the same bytes go into text and into one element of a
// new BarcodeData. The element type is a text element by default and BYTE_ELEMENT for the compact
// samples, and this element list is what a parse later stores under KEY_RAWPDF417.
BarcodeResult barcodeOf(const std::string& bytes, int32_t elementType = TEXT_ELEMENT) {
    BarcodeResult barcode;
    barcode.text = bytes;
    barcode.data = new BarcodeData();
    barcode.data->appendElement(elementType, new ByteArray(std::vector<uint8_t>(bytes.begin(), bytes.end())));
    return barcode;
}

// The licence values of a result: every string value except the general keys.
Values licenceValues(const RecognitionData& result) {
    Values values;
    for (const auto& [key, value] : result.values()) {
        if (GENERAL_KEYS.count(key.str()) != 0) continue;
        // A non-string value is kept under a placeholder rather than skipped, so an unexpected key
        // of another type still makes the table comparison fail.
        values[key.str()] = value.asString() != nullptr ? *value.asString() : "(not a string)";
    }
    return values;
}

// A fresh result is the baseline that reset(true) must return to: USDL type, not parsed, and
// exactly one value, the payment data type text.
TEST(USDLScanResult, StartsEmptyAndUnparsed) {
    USDLScanResult result;
    EXPECT_EQ(result.type_, DATA_TYPE_USDL);
    EXPECT_FALSE(result.parsedOk());
    ASSERT_EQ(result.values().size(), 1u);
    EXPECT_EQ(result.getString(KEY_PAYMENT_DATA_TYPE), "US Driver's License");
}

TEST(USDLScanResult, ReadsAStandardTextWithItsDerivedFields) {
    struct Case {
        const char* name;
        const std::string& text;
        const Values& values;
    } cases[] = {{"version 8", STANDARD_V8, STANDARD_V8_VALUES}, {"version 1", STANDARD_V1, STANDARD_V1_VALUES}};
    for (const Case& c : cases) {
        // A new result per case keeps the keys of the two texts apart.
        USDLScanResult result;
        const BarcodeResult barcode = barcodeOf(c.text);
        result.parseBarcode(barcode);
        ASSERT_TRUE(result.parsedOk()) << c.name;
        EXPECT_EQ(licenceValues(result), c.values) << c.name;
        // Besides the licence keys, a successful parse stores the input text unchanged under
        // KEY_PDF417 and the barcode's element list under KEY_RAWPDF417.
        EXPECT_EQ(result.getString(KEY_PAYMENT_DATA_TYPE), "US Driver's License");
        EXPECT_EQ(result.getString(KEY_PDF417), c.text);
        // The default of true means a missing uncertain key fails as well; the key must be present
        // and false.
        EXPECT_FALSE(result.getBool(KEY_UNCERTAIN, true));
        const BarcodeElements* raw = result.find(KEY_RAWPDF417)->asBarcodeElements();
        ASSERT_NE(raw, nullptr);
        EXPECT_EQ(*raw, barcode.data->elements());
    }
}

// Checks each seed's sample in both directions. Every key the generator wrote must be present, and
// unless the derivation may rewrite it, it must hold the same value.
TEST(USDLScanResult, ReadsGeneratedStandardTexts) {
    USDLScanResult result;
    for (uint32_t seed = 0; seed < 300; ++seed) {
        const test::AamvaSample sample = test::makeStandardAamvaSample(seed);
        SCOPED_TRACE("seed " + std::to_string(seed) + ": " + sample.layout);
        // One result serves all seeds, so reset(false) must clear the previous seed's licence
        // values. A later parse keeps keys it does not overwrite, and leftovers would fail the
        // reverse check below.
        result.reset(false);
        result.parseBarcode(barcodeOf(sample.text));
        ASSERT_TRUE(result.parsedOk());
        const Values values = licenceValues(result);
        for (const auto& [key, value] : sample.values) {
            if (key == "Height") continue;  // a bare number moves to its unit's key
            ASSERT_EQ(values.count(key), 1u) << key;
            if (DERIVED_KEYS.count(key) == 0) {
                ASSERT_EQ(values.at(key), value) << key;
            }
        }
        // Reverse check: every stored key must come from the sample or be one the derivation may
        // add, so a parse that invents keys fails.
        for (const auto& [key, value] : values) {
            ASSERT_TRUE(sample.values.count(key) != 0 || DERIVED_KEYS.count(key) != 0) << key;
        }
    }
}

// Compact samples arrive as a byte element and must match the generator's table exactly, derived
// values included.
TEST(USDLScanResult, ReadsGeneratedCompactBytes) {
    USDLScanResult result;
    for (uint32_t seed = 0; seed < 300; ++seed) {
        const test::AamvaCompactSample sample = test::makeCompactAamvaSample(seed);
        SCOPED_TRACE("seed " + std::to_string(seed) + ": " + sample.layout);
        result.reset(false);
        result.parseBarcode(barcodeOf(sample.bytes, BYTE_ELEMENT));
        ASSERT_TRUE(result.parsedOk());
        // The fields without a licence key are not stored under an empty key.
        ASSERT_FALSE(result.containsKey(ResultKey()));
        ASSERT_EQ(licenceValues(result), sample.values);
    }
}

TEST(USDLScanResult, ReadsGeneratedMagneticStripes) {
    USDLScanResult result;
    // Magnetic stripe samples, with and without sentinels, arrive as text only, 300 seeds per
    // layout.
    for (test::MagStripeLayout layout : {test::MagStripeLayout::WithSentinels, test::MagStripeLayout::WithoutSentinels}) {
        for (uint32_t seed = 0; seed < 300; ++seed) {
            const test::AamvaMagStripeSample sample = test::makeMagStripeAamvaSample(seed, layout);
            SCOPED_TRACE("seed " + std::to_string(seed) + ": " + sample.layout);
            result.reset(false);
            BarcodeResult barcode;
            barcode.text = sample.text;  // as shared text: no element list
            // Alternating the flag per seed checks that the barcode's uncertain flag is copied
            // both ways. The default at the check below is its opposite, so a missing key fails.
            barcode.uncertain = seed % 2 == 0;
            result.parseBarcode(barcode);
            ASSERT_TRUE(result.parsedOk());
            ASSERT_EQ(licenceValues(result), sample.values);
            // With no element list, nothing is stored under KEY_RAWPDF417.
            ASSERT_FALSE(result.containsKey(KEY_RAWPDF417));
            ASSERT_EQ(result.getBool(KEY_UNCERTAIN, !barcode.uncertain), barcode.uncertain);
        }
    }
}

// A parse that finds no licence writes nothing. The three texts are empty, plain words, and only
// the opening of STANDARD_V8's header. After each one, the licence values and the stored pdf417
// text still belong to STANDARD_V8.
TEST(USDLScanResult, ChangesNothingWithoutALicence) {
    USDLScanResult result;
    result.parseBarcode(barcodeOf(STANDARD_V8));
    ASSERT_TRUE(result.parsedOk());
    const Values before = licenceValues(result);
    for (const std::string& text : {std::string(), std::string("HELLO WORLD"), std::string("@\n\x1e\rANSI 636014")}) {
        result.parseBarcode(barcodeOf(text));
        EXPECT_TRUE(result.parsedOk());  // sticky until reset
        EXPECT_EQ(licenceValues(result), before);
        EXPECT_EQ(result.getString(KEY_PDF417), STANDARD_V8);
    }

    USDLScanResult fresh;
    // On a fresh result the same failure leaves parsedOk false and only the payment data type.
    fresh.parseBarcode(barcodeOf("HELLO WORLD"));
    EXPECT_FALSE(fresh.parsedOk());
    EXPECT_EQ(fresh.values().size(), 1u);

    // reset(true) clears the licence values and the parsed flag but puts the payment data type
    // back.
    result.reset(true);
    EXPECT_FALSE(result.parsedOk());
    ASSERT_EQ(result.values().size(), 1u);
    EXPECT_EQ(result.getString(KEY_PAYMENT_DATA_TYPE), "US Driver's License");
}

// Two parses go into one result. The stripe sample's Document Type replaces the one from
// STANDARD_V8, while keys the stripe does not write, such as ZCA and the compliance type, keep
// their values.
TEST(USDLScanResult, LaterParsesReplaceEqualKeysAndKeepTheOthers) {
    USDLScanResult result;
    result.parseBarcode(barcodeOf(STANDARD_V8));
    result.parseBarcode(barcodeOf(test::makeMagStripeAamvaSample(3, test::MagStripeLayout::WithSentinels).text));
    EXPECT_EQ(result.getString(USDL_KEY_DOCUMENT_TYPE), "Magnetic");
    EXPECT_EQ(result.getString(ResultKey("ZCA")), "GOLD");
    EXPECT_EQ(result.getString(USDL_KEY_COMPLIANCE_TYPE), "F");
}

// Ids read from the text become keys the result owns: they outlive the
// parse and travel with a copy of the result.
TEST(USDLScanResult, KeepsJurisdictionIdsAsOwnedKeys) {
    std::unique_ptr<RecognitionData> copy;
    {
        USDLScanResult result;
        std::string text = STANDARD_V8;
        result.parseBarcode(barcodeOf(text));
        // The input string is scrambled and the result destroyed before the checks, so the
        // jurisdiction keys must be held by the copy itself.
        text.assign(text.size(), 'x');
        // Copying into a plain RecognitionData keeps only the base part, yet type_ must still be
        // USDL.
        copy = std::make_unique<RecognitionData>(result);
    }
    EXPECT_EQ(copy->getString(ResultKey("ZCA")), "GOLD");
    EXPECT_EQ(copy->getString(ResultKey("ZCB")), "NONE");
    EXPECT_EQ(copy->ownedKeyTexts().count("ZCA"), 1u);
    EXPECT_EQ(copy->type_, DATA_TYPE_USDL);
}

// The header lists DL, ZC and ZX subfiles. With more than one Z subfile, the last one, ZX, names
// the issuing jurisdiction, and its element ZXA still gets its own key.
TEST(USDLScanResult, NamesTheIssuingJurisdictionAfterTheLastZSubfile) {
    const std::string text =
        "@\n\x1e\rANSI 636014080103DL00410278ZC03190024ZX03430010DLDAQD1234562\nDCSSMITH\r"
        "ZCZCAGOLD\rZXZXA1\r";
    USDLScanResult result;
    result.parseBarcode(barcodeOf(text));
    ASSERT_TRUE(result.parsedOk());
    EXPECT_EQ(result.getString(USDL_KEY_ISSUING_JURISDICTION), "ZX");
    EXPECT_EQ(result.getString(ResultKey("ZXA")), "1");
}

// Builds a subfile directly. An element with a key is stored under that key, and one with only an
// owned id (ZCA) is stored under the id. One with neither is dropped rather than going under the
// empty key, and the second eye colour overwrites the first, so BLU wins.
TEST(USDLScanResult, CopiesElementsUnderTheirKeyOrId) {
    AamvaSubfile subfile("ZC", 0, 0);
    subfile.addElement(USDL_KEY_EYE_COLOR, "Eye color", "BRO");
    subfile.elements.push_back(AamvaElement::withOwnedId("ZCA", ResultKey(), "", "GOLD"));
    subfile.addElement(ResultKey(), "Inventory control number", "12345");  // no key, no id
    subfile.addElement(USDL_KEY_EYE_COLOR, "Eye color", "BLU");
    RecognitionData result(DATA_TYPE_USDL, "");
    copyAamvaElementsToResult(subfile, result);
    EXPECT_EQ(licenceValues(result), (Values{{"Eye Color", "BLU"}, {"ZCA", "GOLD"}}));
    EXPECT_FALSE(result.containsKey(ResultKey()));
}

} // namespace
} // namespace scandor
