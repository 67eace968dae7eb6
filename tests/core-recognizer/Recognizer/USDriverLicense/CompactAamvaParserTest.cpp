/*
 * Drives CompactAamvaParser with hand-built and generated compact cards and checks what lands in
 * an AamvaParseResult, along with the CompactFieldTitles lookup that names its fields. Fixtures
 * are an identifier, a version byte, a length, then content of groups split by S and fields split
 * by F; barcodeOf wraps those bytes as a decoded barcode whose data elements carry them. parse
 * keeps one parser for every call and returns acceptance, status and result together. The tests
 * cover length reading, which groups are kept by their field counts, the titles of the last group,
 * inputs that must be refused with the result untouched, and every truncation and single-byte
 * change of generated cards.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/AamvaParseResult.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/CompactAamvaParser.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/CompactFieldTitles.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/LicenceKeys.h"
#include "core-recognizer/ZXingBarcode/BarcodeResult.h"
#include "core-utils/CoreUtils/ErrorStatus.h"
#include "support/AamvaCompactGenerator.h"

namespace scandor {
namespace {

using Elements = std::vector<std::pair<std::string, std::string>>;

// Eight bytes that every well-formed fixture starts with.
const std::string IDENTIFIER("\xA0\x00\x00\x02\x48\x01\x00\x01", 8);
constexpr char S = '\x1e';  // group separator of the hand-made fixtures
constexpr char F = '\x1f';  // field separator

// The barcode a PDF417 reader returns for bytes read in byte mode, split
// over two elements to show that all of them are read.
BarcodeResult barcodeOf(const std::string& bytes) {
    BarcodeResult barcode;
    barcode.text = bytes;
    barcode.data = new BarcodeData();
    // The bytes are split at the middle, e.g. 31 bytes give 15 then 16.
    const size_t half = bytes.size() / 2;
    barcode.data->appendElement(BYTE_ELEMENT, new ByteArray(std::vector<uint8_t>(bytes.begin(), bytes.begin() + half)));
    barcode.data->appendElement(TEXT_ELEMENT, new ByteArray(std::vector<uint8_t>(bytes.begin() + half, bytes.end())));
    return barcode;
}

std::string join(const std::vector<std::string>& fields) {
    std::string text;
    // Puts F between fields only, never after the last; an empty list gives an empty string.
    for (size_t i = 0; i < fields.size(); ++i) text += (i > 0 ? std::string(1, F) : "") + fields[i];
    return text;
}

// Distinct values such as g1f0 to g1f8, so a shifted column shows up in the comparison.
std::vector<std::string> numbered(const char* prefix, int count) {
    std::vector<std::string> fields;
    for (int i = 0; i < count; ++i) fields.push_back(prefix + std::to_string(i));
    return fields;
}

// Content of groups joined by S, each group's fields joined by F, ended by S.
std::string contentOf(const std::vector<std::vector<std::string>>& groups) {
    std::string content;
    for (const auto& fields : groups) content += S + join(fields);
    return content + S;
}

// Identifier, version '3', the length as hexadecimal digits, then content.
std::string withHexLength(const std::string& content) {
    char digits[16];
    // Upper-case hexadecimal, e.g. 31 bytes give "1F"; the byte before the digits holds their
    // count, here 2.
    std::snprintf(digits, sizeof digits, "%zX", content.size());
    return IDENTIFIER + "3" + static_cast<char>(std::strlen(digits)) + digits + content;
}

const std::vector<std::string> GROUP_1 = numbered("g1f", 9);
const std::vector<std::string> GROUP_2 = {"1", "178", "82", "BRO", "BLK", "OTTAWA", "1 MAIN ST"};
const std::vector<std::string> GROUP_3 = {"AUDIT", "DISC", "DATA", "636012"};

// Bundles the return of parse with the status and result it writes through references.
struct Parsed {
    bool accepted;
    int status;
    AamvaParseResult result;
};

Parsed parse(const BarcodeResult& barcode) {
    // One parser serves every call, so each parse runs on an object that has already parsed
    // earlier inputs.
    static CompactAamvaParser parser;
    // Status starts at -1, neither outcome, so checking it proves parse wrote a value.
    Parsed parsed{false, -1, {}};
    parsed.accepted = parser.parse(barcode, parsed.result, parsed.status);
    return parsed;
}

Parsed parse(const std::string& bytes) { return parse(barcodeOf(bytes)); }

// Flattens all subfiles into (output key text, value) pairs, in order.
Elements elementsOf(const AamvaParseResult& result) {
    Elements elements;
    for (const AamvaSubfile& subfile : result.subfiles) {
        for (const AamvaElement& element : subfile.elements) elements.emplace_back(element.outputKey.str(), element.value);
    }
    return elements;
}

// Pairs each value with the key at its index; keys may outnumber values, e.g. a group 2 of four
// fields takes the first four keys.
Elements keyed(const std::vector<std::string>& keys, const std::vector<std::string>& values) {
    Elements elements;
    for (size_t i = 0; i < values.size(); ++i) elements.emplace_back(keys[i], values[i]);
    return elements;
}

const std::vector<std::string> GROUP_1_KEYS = {
    "Customer Family Name", "Customer First Name",  "Date of Birth",      "Document Issue Date",
    "Document Expiration Date", "Country Identification", "Issuing jurisdiction", "Customer ID Number",
    "Standard vehicle classification"};
const std::vector<std::string> GROUP_2_KEYS = {"Sex",        "Height cm",      "Weight (kilograms)", "Eye Color",
                                               "Hair color", "Place of birth", "Full Address"};
const std::vector<std::string> GROUP_3_KEYS = {"Audit information", "Document Discriminator", "Data discriminator",
                                               "Issuer Identification Number"};

// Concatenates expectations group by group, keeping their order.
Elements operator+(Elements a, const Elements& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(CompactAamvaParser, ReadsGeneratedCards) {
    for (uint32_t seed = 0; seed < 400; ++seed) {
        // Three seeds in four pass true as the second argument, so both kinds of sample are
        // covered.
        const test::AamvaCompactSample sample = test::makeCompactAamvaSample(seed, seed % 4 != 0);
        const Parsed parsed = parse(sample.bytes);
        ASSERT_TRUE(parsed.accepted) << "seed " << seed << ": " << sample.layout;
        EXPECT_EQ(parsed.status, STATUS_SUCCESS);
        const AamvaParseResult& result = parsed.result;
        EXPECT_EQ(result.documentType, "Compact");
        EXPECT_EQ(result.issuerIdentificationNumber, "");
        EXPECT_EQ(result.jurisdictionName, "");
        // standardVersion stays 1 while jurisdictionVersion follows the sample.
        EXPECT_EQ(result.standardVersion, 1);
        EXPECT_EQ(std::to_string(result.jurisdictionVersion), sample.values.at("Jurisdiction Version Number"));
        EXPECT_EQ(result.numberOfEntries, 1);
        ASSERT_EQ(result.subfiles.size(), 1u);
        const AamvaSubfile& subfile = result.subfiles[0];
        EXPECT_EQ(subfile.designator, "Compact");
        // The single subfile runs to the last byte of the data.
        EXPECT_EQ(subfile.offset + subfile.length, static_cast<int>(sample.bytes.size()));
        EXPECT_EQ(elementsOf(result), sample.elements) << "seed " << seed << ": " << sample.layout;
        for (const AamvaElement& element : subfile.elements) {
            // Compact fields are placed by group and column, so they carry a title but no element
            // ID.
            EXPECT_TRUE(element.elementId.empty());
            EXPECT_FALSE(element.title.empty());
        }
    }
}

TEST(CompactAamvaParser, TakesTheLengthFromOneByteOrFromHexadecimalDigits) {
    // 129 content bytes after a length byte of 0x81: three groups and padding
    // after the last separator.
    std::string content = contentOf({GROUP_1, GROUP_2, GROUP_3});
    // Pads to exactly 129 bytes, the value of the single length byte 0x81.
    const std::string padding(129 - content.size(), 'x');
    content += padding;
    ASSERT_EQ(content.size(), 129u);
    // Here the length is one byte and not digit text.
    const std::string header = IDENTIFIER + "3" + "\x81";
    EXPECT_TRUE(parse(header + content).accepted);
    // Content must match the length exactly: 128 or 130 bytes are refused.
    EXPECT_FALSE(parse(header + content.substr(0, 128)).accepted);
    EXPECT_FALSE(parse(header + content + "x").accepted);

    // Two digits "1F": 31 content bytes from offset 12.
    const std::string shortContent =
        contentOf({{"A", "B", "C", "D", "E", "F", "G", "H", "I"}, {"1", "2", "3", "4"}, {"Z"}}) + "xx";
    ASSERT_EQ(shortContent.size(), 31u);
    // The byte 2 says two length digits follow.
    const Parsed parsed = parse(IDENTIFIER + "3" + '\x02' + "1F" + shortContent);
    ASSERT_TRUE(parsed.accepted);
    // Content starts after 8 identifier bytes, the version byte, the digit count and two digits: 8
    // + 1 + 1 + 2 = 12.
    EXPECT_EQ(parsed.result.subfiles[0].offset, 12);
    EXPECT_EQ(parsed.result.subfiles[0].length, 31);
    // The version byte '3' is reported as the jurisdiction version.
    EXPECT_EQ(parsed.result.jurisdictionVersion, 3);

    // Digits are read in either case, with leading zeros and surrounding blanks or tabs allowed;
    // any other byte, a sign or a prefix refuses the card, as does any value other than 31.
    struct Case {
        std::string lengthText;
        bool accepted;
    } cases[] = {
        {"1f", true},       {"001F", true},  {"  1F", true},   {"1F ", true},   {"\t01f", true},
        {"1E", false},      {"20", false},   {"", false},      {"  ", false},   {"0x1F", false},
        {"+1F", false},     {"-1F", false},  {"G1F", false},   {"1G", false},
        // Far more digits than any length: saturates and fails, never wraps round to 31.
        {"100000000000000000000000000000001F", false},
    };
    for (const Case& c : cases) {
        // The count byte covers the whole length text, blanks included.
        const std::string bytes = IDENTIFIER + "3" + static_cast<char>(c.lengthText.size()) + c.lengthText + shortContent;
        EXPECT_EQ(parse(bytes).accepted, c.accepted) << '"' << c.lengthText << '"';
    }
}

TEST(CompactAamvaParser, ReadsTheLengthDigitsOnlyFromTheirOwnBytes) {
    // A group separator that is itself a hexadecimal digit must not extend
    // the length: "1F" then 'E' reads 0x1F, not 0x1FE.
    std::string content = "E" + join({"A", "B", "C", "D", "G", "H", "I", "J", "K"}) + "E" + join({"1", "2", "3", "4"}) +
                          "E" + join({"Z"}) + "E";
    // Pads to the 31 bytes that "1F" announces.
    content.resize(31, 'x');
    const Parsed parsed = parse(IDENTIFIER + "3" + '\x02' + "1F" + content);
    ASSERT_TRUE(parsed.accepted);
    // All three groups were split at E, so E was read as a separator and not as a third length
    // digit.
    EXPECT_EQ(elementsOf(parsed.result).size(), 9u + 4u + 1u);

    // Length digits that run to the end of the data, with no content at all.
    for (const std::string& digits : {std::string("FFFFF"), std::string("00000"), std::string("1")}) {
        // Digits alone are refused, and so is a digit count reaching one byte past the data.
        EXPECT_FALSE(parse(IDENTIFIER + "3" + static_cast<char>(digits.size()) + digits).accepted) << digits;
        EXPECT_FALSE(parse(IDENTIFIER + "3" + static_cast<char>(digits.size() + 1) + digits).accepted) << digits;
    }
}

TEST(CompactAamvaParser, ReadsGroupsByTheirPiecesAndFieldCounts) {
    const std::vector<std::string> group11 = numbered("g11f", 17);
    const Elements group1Elements = keyed(GROUP_1_KEYS, GROUP_1);
    const Elements group3Elements = keyed(GROUP_3_KEYS, GROUP_3);
    std::vector<std::string> group11Keys;
    // Group 11 keys come from the titles table for columns 0 to 16; columns without a key give
    // empty text.
    for (int column = 0; column < 17; ++column) {
        int status = 0;
        group11Keys.push_back(CompactFieldTitles().lookup(11, column, status).outputKey.str());
    }
    const Elements group11Elements = keyed(group11Keys, group11);
    std::vector<std::string> emptyLast = numbered("x", 8);
    emptyLast.push_back("");
    // Group 1 is kept only with nine fields, group 2 with four or seven, group 3 with four and
    // group 11 with seventeen; a group with another count is dropped while the card is still
    // accepted.
    struct Case {
        const char* name;
        std::string content;
        Elements expected;
    } cases[] = {
        {"all four groups", contentOf({GROUP_1, GROUP_2, GROUP_3, group11}),
         group1Elements + keyed(GROUP_2_KEYS, GROUP_2) + group3Elements + group11Elements},
        {"group 1 of 8 fields", contentOf({numbered("x", 8), GROUP_2, GROUP_3}),
         keyed(GROUP_2_KEYS, GROUP_2) + group3Elements},
        {"group 1 of 10 fields", contentOf({numbered("x", 10), GROUP_2, GROUP_3}),
         keyed(GROUP_2_KEYS, GROUP_2) + group3Elements},
        {"group 2 of 4 fields", contentOf({GROUP_1, {"2", "165", "60", "GRN"}, GROUP_3}),
         group1Elements + keyed(GROUP_2_KEYS, {"2", "165", "60", "GRN"}) + group3Elements},
        {"group 2 of 3 fields", contentOf({GROUP_1, {"2", "165", "60"}, GROUP_3}), group1Elements + group3Elements},
        {"group 2 of 8 fields", contentOf({GROUP_1, {"1", "a", "b", "c", "d", "e", "f", "g"}, GROUP_3}), group1Elements + group3Elements},
        {"group 3 of 5 fields", contentOf({GROUP_1, GROUP_2, numbered("x", 5)}),
         group1Elements + keyed(GROUP_2_KEYS, GROUP_2)},
        {"empty group 3", contentOf({GROUP_1, GROUP_2, {}}), group1Elements + keyed(GROUP_2_KEYS, GROUP_2)},
        {"group 11 of 1 field", contentOf({GROUP_1, GROUP_2, GROUP_3, {"N"}}),
         group1Elements + keyed(GROUP_2_KEYS, GROUP_2) + group3Elements},
        {"group 11 of 18 fields", contentOf({GROUP_1, GROUP_2, GROUP_3, numbered("x", 18)}),
         group1Elements + keyed(GROUP_2_KEYS, GROUP_2) + group3Elements},
        // Pieces between group 3 and the last are not read; the last is group 11.
        {"six pieces", contentOf({GROUP_1, GROUP_2, GROUP_3, {"UNREAD"}, group11}),
         group1Elements + keyed(GROUP_2_KEYS, GROUP_2) + group3Elements + group11Elements},
        {"bytes after the last separator", contentOf({GROUP_1, GROUP_2, GROUP_3}) + "TAIL" + F + "MORE",
         group1Elements + keyed(GROUP_2_KEYS, GROUP_2) + group3Elements},
        {"an empty field", contentOf({GROUP_1, {"1", "", "82", "BRO"}, GROUP_3}),
         group1Elements + keyed(GROUP_2_KEYS, {"1", "", "82", "BRO"}) + group3Elements},
        // A field left empty at a group's end is no field: group 1 then has 8.
        {"empty last field", contentOf({emptyLast, GROUP_2, GROUP_3}), keyed(GROUP_2_KEYS, GROUP_2) + group3Elements},
        // Values are raw: blanks and bytes of any kind stay.
        {"raw values", contentOf({GROUP_1, {"M", " 178 ", "\xff\x01", "bro"}, GROUP_3}),
         group1Elements + keyed(GROUP_2_KEYS, {"M", " 178 ", "\xff\x01", "bro"}) + group3Elements},
    };
    for (const Case& c : cases) {
        // Each case is framed with its exact hexadecimal length.
        const Parsed parsed = parse(withHexLength(c.content));
        ASSERT_TRUE(parsed.accepted) << c.name;
        EXPECT_EQ(elementsOf(parsed.result), c.expected) << c.name;
    }
}

TEST(CompactAamvaParser, StoresTheLastGroupUnderItsTitles) {
    const Parsed parsed = parse(withHexLength(contentOf({GROUP_1, GROUP_2, GROUP_3, numbered("v", 17)})));
    ASSERT_TRUE(parsed.accepted);
    const std::vector<AamvaElement>& elements = parsed.result.subfiles[0].elements;
    // 20 elements of groups 1 to 3, 9 + 7 + 4, then the 17 of group 11.
    ASSERT_EQ(elements.size(), 20u + 17u);
    const AamvaElement* group11 = &elements[20];
    EXPECT_EQ(group11[1].title, "Given names truncation");
    EXPECT_EQ(group11[1].outputKey, USDL_KEY_FIRST_NAME_TRUNCATION);
    EXPECT_EQ(group11[8].outputKey, USDL_KEY_JURISDICTION_ENDORSEMENT_CODE_DESCRIPTION);
    EXPECT_EQ(group11[9].outputKey, USDL_KEY_JURISDICTION_RESTRICTION_CODE_DESCRIPTION);
    // Columns 10 to 12 have no output key, yet their values are still stored under their titles.
    for (int column : {10, 11, 12}) {
        EXPECT_TRUE(group11[column].outputKey.empty()) << column;
        EXPECT_EQ(group11[column].value, "v" + std::to_string(column));
    }
    EXPECT_EQ(group11[12].title, "Inventory control number");
    EXPECT_EQ(group11[16].title, "Limited Duration Documen Indicator");
    EXPECT_EQ(group11[16].outputKey, USDL_KEY_LIMITED_DURATION_DOCUMENT_INDICATOR);
}

TEST(CompactAamvaParser, RefusesDataThatIsNotCompactAndLeavesTheResultAlone) {
    // The base card must be accepted so that each case below fails for the one part it breaks.
    const std::string good = withHexLength(contentOf({GROUP_1, GROUP_2, GROUP_3}));
    ASSERT_TRUE(parse(good).accepted);
    std::string wrongIdentifier = good;
    // Byte 4 lies inside the eight identifier bytes.
    wrongIdentifier[4] = 'I';
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"identifier only", IDENTIFIER},
        {"identifier and version", IDENTIFIER + "3"},
        {"wrong identifier", wrongIdentifier},
        {"a standard licence text", "@\n\x1e\rANSI 636014080102DL00410278ZC03190024DLDAQD1234562\n"},
        {"length digits past the data", IDENTIFIER + "3" + '\x05' + "1F"},
        {"one byte short", good.substr(0, good.size() - 1)},
        {"one byte over", good + "x"},
        {"no content", IDENTIFIER + "3" + '\x01' + "0"},
        {"two pieces", withHexLength(std::string(1, S) + join(GROUP_1) + S)},
        {"group 2 of one byte", withHexLength(contentOf({GROUP_1, {"1"}, GROUP_3}))},
        {"empty group 2", withHexLength(contentOf({GROUP_1, {}, GROUP_3}))},
    };
    for (const Case& c : cases) {
        const Parsed parsed = parse(c.bytes);
        EXPECT_FALSE(parsed.accepted) << c.name;
        // A refused card leaves status at failure, no subfiles and no document type.
        EXPECT_EQ(parsed.status, ERROR_STATUS_FAIL) << c.name;
        EXPECT_TRUE(parsed.result.subfiles.empty()) << c.name;
        EXPECT_EQ(parsed.result.documentType, "") << c.name;
    }

    BarcodeResult textOnly;
    textOnly.text = good;
    // A barcode with text but no data elements is refused, so the parser reads the data elements,
    // not the text.
    const Parsed parsed = parse(textOnly);
    EXPECT_FALSE(parsed.accepted);
    EXPECT_EQ(parsed.status, ERROR_STATUS_FAIL);
}

// Every shortened card fails cleanly (the length must match exactly); every
// changed byte gives a clean failure or a result of the one "Compact" subfile.
TEST(CompactAamvaParser, SurvivesTruncatedAndChangedBytes) {
    // Separators, control bytes, hexadecimal digits, high bytes and a blank, touching both framing
    // and values.
    const char replacements[] = {'\0', S, F, '\x1c', '\x1d', 'A', 'f', '0', '\x7f', '\x80', '\xff', ' '};
    for (uint32_t seed = 0; seed < 8; ++seed) {
        const std::string bytes = test::makeCompactAamvaSample(seed).bytes;
        for (size_t length = 0; length < bytes.size(); ++length) {
            // Every prefix shorter than the whole card is refused with no subfile.
            const Parsed parsed = parse(bytes.substr(0, length));
            ASSERT_FALSE(parsed.accepted) << "seed " << seed << " length " << length;
            ASSERT_TRUE(parsed.result.subfiles.empty());
        }
        for (size_t at = 0; at < bytes.size(); ++at) {
            for (char replacement : replacements) {
                std::string changed = bytes;
                changed[at] = replacement;
                const Parsed parsed = parse(changed);
                // Acceptance and success status always agree, and only an accepted result holds a
                // subfile.
                ASSERT_EQ(parsed.accepted, parsed.status == STATUS_SUCCESS);
                ASSERT_EQ(parsed.result.subfiles.size(), parsed.accepted ? 1u : 0u);
                if (parsed.accepted) {
                    // An accepted changed card never holds more than the 37 fields of groups 1, 2,
                    // 3 and 11.
                    ASSERT_LE(parsed.result.subfiles[0].elements.size(), 9u + 7u + 4u + 17u);
                }
            }
        }
    }
}

TEST(CompactFieldTitles, LooksFieldsUpByGroupAndColumn) {
    const CompactFieldTitles titles;
    // One titles table covers versions 04 to 08.
    EXPECT_EQ(titles.year(), "2009-2013");
    EXPECT_EQ(titles.versionCode(), "04-08");
    // Known places are groups 1, 2, 3 and 11 with columns 0 to 8, 0 to 6, 0 to 3 and 0 to 16; any
    // other group or column fails with an empty entry, and columns 10 and 11 of group 11 are found
    // but have no output key.
    struct Case {
        int group;
        int column;
        int status;
        ResultKey key;
        const char* title;
    } cases[] = {
        {1, 0, STATUS_SUCCESS, USDL_KEY_CUSTOMER_FAMILY_NAME, "Family name"},
        {1, 6, STATUS_SUCCESS, USDL_KEY_ISSUING_JURISDICTION, "Issuing authority"},
        {1, 8, STATUS_SUCCESS, USDL_KEY_STANDARD_VEHICLE_CLASSIFICATION, "Categories of vehicles/restrictions/conditions"},
        {2, 1, STATUS_SUCCESS, USDL_KEY_HEIGHT_CM, "Height"},
        {2, 6, STATUS_SUCCESS, USDL_KEY_FULL_ADDRESS, "Cardholder address"},
        {3, 3, STATUS_SUCCESS, USDL_KEY_ISSUER_IDENTIFICATION_NUMBER, "Issuer Identification Number"},
        {11, 8, STATUS_SUCCESS, USDL_KEY_JURISDICTION_ENDORSEMENT_CODE_DESCRIPTION,
         "Jurisdiction-specific endorsement code description"},
        {11, 10, STATUS_SUCCESS, ResultKey(), "Date of first issue per category"},
        {11, 11, STATUS_SUCCESS, ResultKey(), "Separate expiry dates for vehicle classifications"},
        {11, 16, STATUS_SUCCESS, USDL_KEY_LIMITED_DURATION_DOCUMENT_INDICATOR, "Limited Duration Documen Indicator"},
        {1, 9, ERROR_STATUS_FAIL, ResultKey(), ""},
        {2, 7, ERROR_STATUS_FAIL, ResultKey(), ""},
        {3, 4, ERROR_STATUS_FAIL, ResultKey(), ""},
        {11, 17, ERROR_STATUS_FAIL, ResultKey(), ""},
        {0, 0, ERROR_STATUS_FAIL, ResultKey(), ""},
        {4, 0, ERROR_STATUS_FAIL, ResultKey(), ""},
        {10, 0, ERROR_STATUS_FAIL, ResultKey(), ""},
        {12, 0, ERROR_STATUS_FAIL, ResultKey(), ""},
        {-1, 0, ERROR_STATUS_FAIL, ResultKey(), ""},
        {1, -1, ERROR_STATUS_FAIL, ResultKey(), ""},
    };
    for (const Case& c : cases) {
        // -1 is neither outcome, so lookup must write status on success and on failure alike.
        int status = -1;
        const CompactFieldTitles::Entry entry = titles.lookup(c.group, c.column, status);
        EXPECT_EQ(status, c.status) << c.group << "/" << c.column;
        EXPECT_EQ(entry.outputKey, c.key) << c.group << "/" << c.column;
        EXPECT_EQ(entry.title, c.title) << c.group << "/" << c.column;
        // No entry carries an element ID, found or not.
        EXPECT_TRUE(entry.elementId.empty());
    }
}

} // namespace
} // namespace scandor
