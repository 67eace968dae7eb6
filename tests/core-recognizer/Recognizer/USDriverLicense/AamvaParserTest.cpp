#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/AamvaParseResult.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/AamvaParser.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/CompositeAamvaParser.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/LicenceKeys.h"
#include "core-recognizer/ZXingBarcode/BarcodeResult.h"
#include "core-utils/CoreUtils/ErrorStatus.h"

namespace scandor {
namespace {

// A parser with a scripted answer that records the status it was handed.
class ScriptedParser : public AamvaParser {
public:
    // The log is held by reference, so the test must keep it alive while the parser is used.
    ScriptedParser(bool accepts, int statusToSet, std::vector<std::string>& log, std::string name)
        : accepts_(accepts), statusToSet_(statusToSet), log_(log), name_(std::move(name)) {}

    // Logs what it was handed, then adds a subfile under its own name, overwrites the status and
    // returns the scripted answer.
    bool parse(const BarcodeResult&, AamvaParseResult& result, int& status) override {
        log_.push_back(name_ + " saw status " + std::to_string(status) + " and " +
                       std::to_string(result.subfiles.size()) + " subfiles");
        result.subfiles.emplace_back(name_, 0, 0);
        status = statusToSet_;
        return accepts_;
    }

private:
    bool accepts_;
    int statusToSet_;
    std::vector<std::string>& log_;
    std::string name_;
};

class NormalizingParser : public AamvaParser {
public:
    // Refuses every barcode; only the inherited normalizeValue is tested with it.
    bool parse(const BarcodeResult&, AamvaParseResult&, int& status) override {
        status = ERROR_STATUS_FAIL;
        return false;
    }
};

// jurisdictionName keeps only the digits of its input, and that digit string must equal a listed
// number exactly. For example, "636-014" gives California, but seven digits, an empty string or
// letters give "".
TEST(AamvaParser, NamesTheJurisdictionOfAnIssuerNumber) {
    struct Case {
        const char* iin;
        const char* name;
    } cases[] = {
        {"636014", "California"},
        {"636-014", "California"},  // only the digits count
        {"6360140", ""},            // the whole text is the number
        {"990876", "Alberta"},
        {"604426", "Prince Edward Island"},
        {"636062", "US Virgin Islands"},
        {"636027", "State Dept (USA)"},
        {"636063", ""},
        {"604425", ""},
        {"", ""},
        {"ANSI", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AamvaParser::jurisdictionName(c.iin), c.name) << c.iin;
        // isKnownIssuer is true exactly when a name is found.
        EXPECT_EQ(AamvaParser::isKnownIssuer(c.iin), *c.name != '\0') << c.iin;
    }
}

// Tries every six-digit string from 000000 to 999999; the seven-byte buffer holds six digits and
// the terminator. Exactly 68 are known, and each has a name.
TEST(AamvaParser, KnowsExactlyTheSixtyEightMemberNumbers) {
    int known = 0;
    char text[7];
    for (int number = 0; number < 1000000; ++number) {
        std::snprintf(text, sizeof text, "%06d", number);
        if (AamvaParser::isKnownIssuer(text)) {
            ++known;
            EXPECT_FALSE(AamvaParser::jurisdictionName(text).empty()) << text;
        }
    }
    EXPECT_EQ(known, 68);
}

// For date keys, a valid year-first date becomes month-day-year, e.g. "20160305" gives "03052016".
// Dates with a bad month, a year outside 1900 to 2099, a February 29 in a non-leap year or the
// wrong length stay as they are. For the sex key, m or M becomes "1" and f or F becomes "2"; any
// other value, and any other key, is unchanged.
TEST(AamvaParser, NormalizesDatesAndSexCodes) {
    struct Case {
        ResultKey key;
        const char* value;
        const char* normalized;
    } cases[] = {
        {USDL_KEY_DATE_OF_BIRTH, "03052016", "03052016"},    // month first stays
        {USDL_KEY_DATE_OF_BIRTH, "20160305", "03052016"},    // year first is turned round
        {USDL_KEY_DATE_OF_BIRTH, "13052016", "13052016"},    // month 13: neither form
        {USDL_KEY_DATE_OF_BIRTH, "01011899", "01011899"},    // year before 1900
        {USDL_KEY_DATE_OF_BIRTH, "18990101", "18990101"},
        {USDL_KEY_DATE_OF_BIRTH, "21000101", "21000101"},    // year after 2099
        {USDL_KEY_DATE_OF_BIRTH, "20990101", "01012099"},
        {USDL_KEY_DATE_OF_BIRTH, "02292016", "02292016"},    // leap day
        {USDL_KEY_DATE_OF_BIRTH, "02292015", "02292015"},
        {USDL_KEY_DATE_OF_BIRTH, "20150229", "20150229"},
        {USDL_KEY_DATE_OF_BIRTH, "0305", "0305"},            // too short for either
        {USDL_KEY_DATE_OF_BIRTH, "", ""},
        {USDL_KEY_DOCUMENT_EXPIRATION_DATE, "20301231", "12312030"},
        {USDL_KEY_HAZMAT_ENDORSEMENT_EXPIRATION_DATE, "20301231", "12312030"},
        {USDL_KEY_PERMIT_ISSUE_DATE, "20301231", "12312030"},
        {USDL_KEY_UNDER_21_UNTIL, "20301231", "12312030"},
        {USDL_KEY_CUSTOMER_ID_NUMBER, "20160305", "20160305"},  // not a date key
        {USDL_KEY_ISSUE_TIMESTAMP, "20160305", "20160305"},
        {USDL_KEY_SEX, "m", "1"},
        {USDL_KEY_SEX, "M", "1"},
        {USDL_KEY_SEX, "f", "2"},
        {USDL_KEY_SEX, "F", "2"},
        {USDL_KEY_SEX, "X", "X"},
        {USDL_KEY_SEX, "1", "1"},
        {USDL_KEY_SEX, "male", "male"},
        {USDL_KEY_SEX, "", ""},
        {USDL_KEY_EYE_COLOR, "M", "M"},
    };
    NormalizingParser parser;
    for (const Case& c : cases) {
        // The key's text and the input name the failing case.
        EXPECT_EQ(parser.normalizeValue(c.key, c.value), c.normalized) << c.key.str() << " = " << c.value;
    }
}

// Children are tried in order until one accepts. The status is passed on unchanged, so "second"
// sees the 1 that "first" set. The null child is not added, and "third" never runs.
TEST(CompositeAamvaParser, FirstAcceptingChildWinsAndNothingIsResetBetweenChildren) {
    std::vector<std::string> log;
    CompositeAamvaParser composite;
    composite.addParser(std::make_unique<ScriptedParser>(false, ERROR_STATUS_FAIL, log, "first"));
    composite.addParser(nullptr);
    composite.addParser(std::make_unique<ScriptedParser>(true, STATUS_SUCCESS, log, "second"));
    composite.addParser(std::make_unique<ScriptedParser>(true, STATUS_SUCCESS, log, "third"));
    EXPECT_EQ(composite.parserCount(), 3u);

    BarcodeResult barcode;
    AamvaParseResult result;
    int status = STATUS_SUCCESS;
    EXPECT_TRUE(composite.parse(barcode, result, status));
    EXPECT_EQ(status, STATUS_SUCCESS);
    EXPECT_EQ(log, (std::vector<std::string>{"first saw status 0 and 0 subfiles", "second saw status 1 and 1 subfiles"}));
    EXPECT_EQ(result.subfiles.size(), 2u);  // what the refused child left stays
}

// With no children, the parse refuses and leaves the caller's status alone. With one refusing
// child, that child's status is what remains.
TEST(CompositeAamvaParser, RefusedByAllLeavesTheLastStatus) {
    std::vector<std::string> log;
    CompositeAamvaParser composite;
    BarcodeResult barcode;
    AamvaParseResult result;
    int status = STATUS_SUCCESS;
    EXPECT_FALSE(composite.parse(barcode, result, status));  // no children
    EXPECT_EQ(status, STATUS_SUCCESS);

    composite.addParser(std::make_unique<ScriptedParser>(false, ERROR_STATUS_FAIL, log, "only"));
    EXPECT_FALSE(composite.parse(barcode, result, status));
    EXPECT_EQ(status, ERROR_STATUS_FAIL);
}

} // namespace
} // namespace scandor
