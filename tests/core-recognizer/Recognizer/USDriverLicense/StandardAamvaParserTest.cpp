/*
 * Tests the standard licence-barcode parser on hand-built texts: a header, one designator per
 * subfile carrying that subfile's real offset and length, then the subfiles. The fixture's parse
 * feeds one text through the parser and checks that acceptance matches a success status. Its
 * elements helper flattens a subfile by output key or, failing that, by element id. The cases
 * cover header reading, splitting of element lines, choice of version table, locating subfiles by
 * designator or by their doubled type, refusal without elements, and what stays in the result
 * after a failure. The last two tests call the line-value and element-line helpers directly.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/AamvaParseResult.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/AamvaVersionTables.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/LicenceKeys.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/StandardAamvaParser.h"
#include "core-recognizer/ZXingBarcode/BarcodeResult.h"
#include "core-utils/CoreUtils/ErrorStatus.h"
#include "support/AamvaResultValues.h"

namespace scandor {
namespace {

using Values = std::map<std::string, std::string>;

// The header opening most cases use; its 9 characters come right before the IIN.
const std::string MARKER = "@\n\x1e\rANSI ";

// Zero-pads to four digits; values over 9999 wrap, so 12345 gives "2345".
std::string fourDigits(size_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04zu", value % 10000);
    return text;
}

struct Subfile {
    std::string designator;  // the type written in the designator
    std::string text;        // the subfile as written, its type included
};

// header, one designator per subfile (true offsets and lengths), the subfiles.
std::string licenceText(const std::string& header, const std::vector<Subfile>& subfiles) {
    // Each designator is 10 characters (two-letter type, four-digit offset, four-digit length), so
    // subfile data starts right after them. With MARKER and 12 digits (21 characters) and two
    // subfiles, the first subfile starts at 41.
    size_t position = header.size() + 10 * subfiles.size();
    std::string designators;
    std::string body;
    for (const Subfile& subfile : subfiles) {
        // Offsets count from the start of the whole text.
        designators += subfile.designator + fourDigits(position) + fourDigits(subfile.text.size());
        position += subfile.text.size();
        body += subfile.text;
    }
    return header + designators + body;
}

// A minimal licence subfile of three elements ending in a carriage return, used as the only
// subfile in many cases.
const Subfile DL = {"DL", "DLDAQD1234567\nDCSSMITH\nDBB01311970\r"};

struct Outcome {
    bool accepted = false;
    int status = -1;
    AamvaParseResult result;
    Values values() const { return test::aamvaResultValues(result); }
};

class StandardAamvaParserTest : public ::testing::Test {
protected:
    Outcome parse(const std::string& text) {
        BarcodeResult barcode;
        barcode.text = text;
        Outcome outcome;
        // Preset to success, so a refusal that leaves the status unset fails the check below.
        outcome.status = STATUS_SUCCESS;
        outcome.accepted = parser_.parse(barcode, outcome.result, outcome.status);
        EXPECT_EQ(outcome.accepted, outcome.status == STATUS_SUCCESS);
        return outcome;
    }

    // Key to value of the elements of one subfile, in element order.
    static std::vector<std::pair<std::string, std::string>> elements(const AamvaSubfile& subfile) {
        std::vector<std::pair<std::string, std::string>> pairs;
        for (const AamvaElement& element : subfile.elements) {
            // Jurisdiction elements have no output key, so they fall back to their element id.
            pairs.emplace_back(element.outputKey.empty() ? std::string(element.elementId) : element.outputKey.str(),
                               element.value);
        }
        return pairs;
    }

    StandardAamvaParser parser_;
};

TEST_F(StandardAamvaParserTest, ReadsTheHeader) {
    struct Case {
        const char* name;
        std::string text;
        bool accepted;
        const char* iin;
        int version;
        int jurisdictionVersion;
        // Expected header fields. Refused cases expect empty or zero values, except where the
        // header was read before the refusal.
        int entries;
    } cases[] = {
        {"12 digits", licenceText(MARKER + "636014080101", {DL}), true, "636014", 8, 1, 1},
        {"10 digits", licenceText(MARKER + "6360140801", {DL}), true, "636014", 8, 0, 1},
        {"9 digits: one-digit version", licenceText(MARKER + "636014801", {DL}), true, "636014", 8, 0, 1},
        {"8 digits: one entry", licenceText(MARKER + "63601408", {DL}), true, "636014", 8, 0, 1},
        {"11 digits", licenceText(MARKER + "63601408011", {DL}), false, "", 0, 0, 0},
        {"13 digits", licenceText(MARKER + "6360140801011", {DL}), false, "", 0, 0, 0},
        {"ANSI without space", licenceText("@\n\x1e\rANSI636014080101", {DL}), true, "636014", 8, 1, 1},
        {"AAMVA", licenceText("@\n\x1e\rAAMVA6360140101", {DL}), true, "636014", 1, 0, 1},
        {"AAMVA and a space", licenceText("@\n\x1e\rAAMVA 6360140101", {DL}), false, "", 0, 0, 0},
        {"ANSI and two spaces", licenceText("@\n\x1e\rANSI  636014080101", {DL}), false, "", 0, 0, 0},
        {"AAMVA at 1", licenceText("@AAMVA6360140101", {DL}), false, "", 0, 0, 0},
        {"ANSI at 8, AAMVA at 3", licenceText("@\n\x1e" "AAMVAANSI 636014080101", {DL}), false, "", 0, 0, 0},
        {"ANSI at 3", licenceText("@\n\rANSI 636014080101", {DL}), true, "636014", 8, 1, 1},
        {"ANSI at 7", licenceText("@\n\x1e\r\n\n\nANSI 636014080101", {DL}), false, "", 0, 0, 0},
        {"117 at 1", licenceText("\n117ANSI 636014080101", {DL}), true, "636014", 8, 1, 1},
        {"no compliance marker", licenceText("X\n\x1e\rANSI 636014080101", {DL}), false, "", 0, 0, 0},
        {"@ at 3", licenceText("\n\n\n@ANSI 636014080101", {DL}), false, "", 0, 0, 0},
        {"version 00", licenceText(MARKER + "636014000101", {DL}), false, "", 0, 0, 0},
        {"version 09", licenceText(MARKER + "636014090101", {DL}), true, "636014", 9, 1, 1},
        {"version 10", licenceText(MARKER + "636014100101", {DL}), true, "636014", 10, 1, 1},
        {"version 99", licenceText(MARKER + "636014990101", {DL}), true, "636014", 99, 1, 1},
        {"IIN with a lost 6", licenceText(MARKER + "360014080101", {DL}), true, "636001", 8, 1, 1},
        {"IIN of 99", licenceText(MARKER + "990876080101", {DL}), true, "990876", 8, 1, 1},
        {"unknown IIN", licenceText(MARKER + "123456080101", {DL}), true, "123456", 8, 1, 1},
        {"no digit after the file type", licenceText(MARKER + "A36014080101", {DL}), false, "", 0, 0, 0},
        {"7 characters", "@\n\x1e\rANS", false, "", 0, 0, 0},
        {"ends inside the IIN", MARKER + "63601", false, "", 0, 0, 0},
        {"ends inside the digits", MARKER + "6360140", false, "", 0, 0, 0},
        {"ends after the digits", MARKER + "636014080101", false, "636014", 8, 1, 1},
        {"ends inside the designator", MARKER + "636014080101DL0030", false, "636014", 8, 1, 1},
    };
    // Traced from the cases: after the IIN, 12, 10, 9 or 8 digits are accepted but 11 and 13 are
    // not. Version 00 is refused, while 09 to 99 are read. ANSI may be followed by one space or
    // none, AAMVA only by none. A header that ends before any subfile still fills these fields,
    // yet is refused.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = parse(c.text);
        EXPECT_EQ(outcome.accepted, c.accepted);
        EXPECT_EQ(outcome.result.issuerIdentificationNumber, c.iin);
        EXPECT_EQ(outcome.result.standardVersion, c.version);
        EXPECT_EQ(outcome.result.jurisdictionVersion, c.jurisdictionVersion);
        EXPECT_EQ(outcome.result.numberOfEntries, c.entries);
        // The document type is set exactly when an IIN was read, including headers refused later
        // for lack of subfiles.
        EXPECT_EQ(outcome.result.documentType, *c.iin != '\0' ? "AAMVA" : "");
        EXPECT_EQ(outcome.result.jurisdictionName, AamvaParser::jurisdictionName(c.iin));
    }
}

TEST_F(StandardAamvaParserTest, ReadsALicenceWithAJurisdictionSubfile) {
    const std::string text = licenceText(
        MARKER + "636014080102",
        {{"DL", "DLDAQD1234567\nDCSSMITH\nDACJOHN\nDBB19700131\nDBC1\nDAU070 in\nDAG1 MAIN ST\r"},
         {"ZC", "ZCZCAYES\nZCBBLU\r"}});
    const Outcome outcome = parse(text);
    ASSERT_TRUE(outcome.accepted);
    EXPECT_EQ(outcome.result.jurisdictionName, "California");
    EXPECT_EQ(outcome.result.numberOfEntries, 2);
    ASSERT_EQ(outcome.result.subfiles.size(), 2u);
    const AamvaSubfile& licence = outcome.result.subfiles[0];
    EXPECT_EQ(licence.designator, "DL");
    // 41: the 9-character marker, 12 digits and two 10-character designators.
    EXPECT_EQ(licence.offset, static_cast<int>(MARKER.size() + 12 + 20));
    const AamvaElement& first = licence.elements.at(0);
    EXPECT_EQ(first.elementId, "DAQ");
    // Licence-subfile elements refer to their id without owning a copy, unlike the jurisdiction
    // elements checked further down.
    EXPECT_FALSE(first.ownsElementId);
    EXPECT_EQ(first.title, "Customer ID Number");
    EXPECT_EQ(outcome.result.subfiles[1].designator, "ZC");
    // Dates of birth are reordered month first (19700131 gives 01311970), and values such as
    // height keep their text. "Issuing jurisdiction" holds the jurisdiction subfile's designator,
    // and ZC elements appear under their ids.
    EXPECT_EQ(outcome.values(), (Values{{"Document Type", "AAMVA"},
                                        {"Issuer Identification Number", "636014"},
                                        {"Issuing jurisdiction name", "California"},
                                        {"Standard Version Number", "8"},
                                        {"Jurisdiction Version Number", "1"},
                                        {"Issuing jurisdiction", "ZC"},
                                        {"Customer ID Number", "D1234567"},
                                        {"Customer Family Name", "SMITH"},
                                        {"Customer First Name", "JOHN"},
                                        {"Date of Birth", "01311970"},
                                        {"Sex", "1"},
                                        {"Height", "070 in"},
                                        {"Address - Street 1", "1 MAIN ST"},
                                        {"ZCA", "YES"},
                                        {"ZCB", "BLU"}}));
}

TEST_F(StandardAamvaParserTest, JurisdictionElementsOwnTheirIdsAndKeepRepeats) {
    // In the jurisdiction subfile, the DAQ line, the blank ZCB and the one-character line are
    // dropped. Both ZCA lines stay, the second trimmed.
    const Outcome outcome =
        parse(licenceText(MARKER + "636014080102", {DL, {"ZC", "ZCZCAone\nDAQ99\nZCA two \nZCB\nZ\nZCCthree\r"}}));
    ASSERT_TRUE(outcome.accepted);
    ASSERT_EQ(outcome.result.subfiles.size(), 2u);
    AamvaSubfile jurisdiction = outcome.result.subfiles[1];
    EXPECT_EQ(elements(jurisdiction), (std::vector<std::pair<std::string, std::string>>{
                                          {"ZCA", "one"}, {"ZCA", "two"}, {"ZCC", "three"}}));
    const std::vector<AamvaElement> copied = jurisdiction.elements;  // outlives the parsed text
    for (const AamvaElement& element : copied) {
        EXPECT_TRUE(element.ownsElementId);
        EXPECT_TRUE(element.outputKey.empty());
        EXPECT_TRUE(element.title.empty());
        // Each id must point at its own element's stored copy even after the vector is copied, so
        // it does not refer into the parsed text.
        EXPECT_EQ(element.elementId.data(), element.ownedElementId.data());
    }
}

TEST_F(StandardAamvaParserTest, ReadsLinesOfALicenceSubfile) {
    struct Case {
        const char* name;
        std::string subfile;  // the DL subfile as written
        std::vector<std::pair<std::string, std::string>> elements;
    } cases[] = {
        {"LF and CR", "DLDAQ1\nDCSSMITH\r", {{"Customer ID Number", "1"}, {"Customer Family Name", "SMITH"}}},
        {"CR LF", "DLDAQ1\r\nDCSSMITH\r\n", {{"Customer ID Number", "1"}, {"Customer Family Name", "SMITH"}}},
        {"CR", "DLDAQ1\rDCSSMITH\r", {{"Customer ID Number", "1"}, {"Customer Family Name", "SMITH"}}},
        {"empty lines", "DLDAQ1\n\n\r\rDCSSMITH", {{"Customer ID Number", "1"}, {"Customer Family Name", "SMITH"}}},
        {"values trimmed", "DLDAQ  1 2 \nDCS\tSMITH\r", {{"Customer ID Number", "1 2"}, {"Customer Family Name", "SMITH"}}},
        {"first of a repeated id wins", "DLDAQ1\nDAQ2\nDCSSMITH\r",
         {{"Customer ID Number", "1"}, {"Customer Family Name", "SMITH"}}},
        {"blank lines store nothing", "DLDAQ\nDCS   \nDAQ2\nDA\nD\n\r", {{"Customer ID Number", "2"}}},
        {"a damaged id is lost", "DLDAQ1\n DCSSMITH\r", {{"Customer ID Number", "1"}}},
        {"without separators the last piece comes first", "DLDAQ1DCSSMITH\r",
         {{"Customer Family Name", "SMITH"}, {"Customer ID Number", "1"}}},
        {"without separators ids inside values split them", "DLDCSSMDAVIS\r",
         {{"Customer Family Name", "SM"}, {"Height cm", "IS"}}},  // DAV: a version 1 id, added second
        {"dates normalised", "DLDBB19700131\nDBA01312030\nDBD2016-03-05\r",
         {{"Date of Birth", "01311970"}, {"Document Expiration Date", "01312030"}, {"Document Issue Date", "2016-03-05"}}},
        {"sex normalised", "DLDBCf\r", {{"Sex", "2"}}},
    };
    // Traced from the cases: LF, CR and CR LF each end a line, and empty lines are skipped. Values
    // are trimmed. The first of a repeated id is kept, blank values are dropped, and a line with a
    // damaged id is lost. Without separators, a line is split wherever a known id appears, and the
    // last piece is added first. 19700131 becomes 01311970, while 01312030 and 2016-03-05 stay as
    // written. A sex letter f reads as 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A single DL subfile under a version 8 header declaring one entry.
        const Outcome outcome = parse(licenceText(MARKER + "636014080101", {{"DL", c.subfile}}));
        ASSERT_TRUE(outcome.accepted);
        ASSERT_EQ(outcome.result.subfiles.size(), 1u);
        EXPECT_EQ(elements(outcome.result.subfiles[0]), c.elements);
    }
}

TEST_F(StandardAamvaParserTest, FindsTheFirstElementOfASubfileWithoutItsType) {
    struct Case {
        const char* name;
        std::string body;
        bool read;
    } cases[] = {
        {"at once", "DAQ1\nDCSSMITH\r", true},
        {"after one stray byte", "*DAQ1\nDCSSMITH\r", true},
        {"after two stray bytes", "\n\x1e" "DAQ1\nDCSSMITH\r", true},
        {"not after three", "\n\x1e\x1e" "DAQ1\nDCSSMITH\r", false},
        {"no known id", "XYZ1\nABCSMITH\r", false},
        {"shorter than an id", "DA", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Offset 31 is the 9-character marker, 12 digits and one 10-character designator, so the
        // body sits where the subfile starts, with no "DL" type in front.
        const Outcome outcome = parse(MARKER + "636014080101" + "DL0031" + fourDigits(c.body.size()) + c.body);
        // The first id is found after up to two stray bytes but not after three, and only if it is
        // a known id.
        EXPECT_EQ(outcome.accepted, c.read);
        if (c.read) {
            EXPECT_EQ(outcome.values().at("Customer ID Number"), "1");
            EXPECT_EQ(outcome.values().at("Customer Family Name"), "SMITH");
        }
    }
}

TEST_F(StandardAamvaParserTest, TakesIdsTheDeclaredVersionLacksFromTheVersionKnowingMostLines) {
    // Declared 8, written with version 1 ids: DAQ and DAG keep version 8's
    // titles, DAA and DAB come from version 1.
    Outcome outcome =
        parse(licenceText(MARKER + "636014080101", {{"DL", "DLDAQ1\nDAGMAIN ST\nDAASMITH,JOHN\nDABSMITH\nDXXjunk\r"}}));
    ASSERT_TRUE(outcome.accepted);
    EXPECT_EQ(outcome.result.standardVersion, 8);
    std::vector<std::pair<std::string, std::string>> titles;
    // Lists each element's id with the title of the table entry it was read with.
    for (const AamvaElement& element : outcome.result.subfiles.at(0).elements) {
        titles.emplace_back(std::string(element.elementId), std::string(element.title));
    }
    // DXXjunk is absent: no table knows DXX, so no element is made for it.
    EXPECT_EQ(titles, (std::vector<std::pair<std::string, std::string>>{{"DAQ", "Customer ID Number"},
                                                                        {"DAG", "Address \xE2\x80\x93 Street 1"},
                                                                        {"DAA", "Driver License Name"},
                                                                        {"DAB", "Driver Last Name"}}));

    // Declared 2, which lacks DBG: versions 1 and 3 to 8 know both lines, and
    // the tie goes to version 1.
    outcome = parse(licenceText(MARKER + "636014020101", {{"DL", "DLDAQ1\nDBGY\r"}}));
    ASSERT_TRUE(outcome.accepted);
    EXPECT_EQ(outcome.values().at("Medical Indicator/Codes"), "Y");

    // No version knows a line: nothing is added and the known ones stay.
    outcome = parse(licenceText(MARKER + "636014080101", {{"DL", "DLDAQ1\nQQQ2\r"}}));
    ASSERT_TRUE(outcome.accepted);
    EXPECT_EQ(elements(outcome.result.subfiles.at(0)),
              (std::vector<std::pair<std::string, std::string>>{{"Customer ID Number", "1"}}));
}

TEST_F(StandardAamvaParserTest, ReadsVersionsAboveEightWithTheNewestTable) {
    // With the tables for versions above 8, DDL and DDK are read and the padded DAC value is
    // trimmed. DDM, unknown to that table, is left out, even under its bare id.
    for (const char* version : {"09", "10", "11"}) {
        SCOPED_TRACE(version);
        const Outcome outcome = parse(
            licenceText(MARKER + "636014" + version + "0101", {{"DL", "DLDAQ1\nDDLY\nDDK1\nDAC JOHN\nDDMX\r"}}));
        ASSERT_TRUE(outcome.accepted);
        const Values values = outcome.values();
        EXPECT_EQ(values.at("Veteran Indicator"), "Y");
        EXPECT_EQ(values.at("Organ Donor Indicator"), "1");
        EXPECT_EQ(values.at("Customer First Name"), "JOHN");
        EXPECT_EQ(values.count("DDM"), 0u);
    }
}

TEST_F(StandardAamvaParserTest, ReadsThreeSubfilesEachUpToTheNext) {
    const Outcome outcome = parse(licenceText(MARKER + "636014080103", {{"DL", "DLDAQ1\nDCSSMITH\r"},
                                                                          {"ZC", "ZCZCAone\r"},
                                                                          {"ZD", "ZDZDAtwo\nZDBthree\r"}}));
    ASSERT_TRUE(outcome.accepted);
    EXPECT_EQ(outcome.result.numberOfEntries, 3);
    ASSERT_EQ(outcome.result.subfiles.size(), 3u);
    // Each subfile's elements stop where the next subfile's text starts.
    EXPECT_EQ(elements(outcome.result.subfiles[0]),
              (std::vector<std::pair<std::string, std::string>>{{"Customer ID Number", "1"}, {"Customer Family Name", "SMITH"}}));
    EXPECT_EQ(elements(outcome.result.subfiles[1]), (std::vector<std::pair<std::string, std::string>>{{"ZCA", "one"}}));
    EXPECT_EQ(elements(outcome.result.subfiles[2]),
              (std::vector<std::pair<std::string, std::string>>{{"ZDA", "two"}, {"ZDB", "three"}}));
    // ZD, the designator of the last jurisdiction subfile, is reported as the issuing
    // jurisdiction.
    EXPECT_EQ(outcome.values().at("Issuing jurisdiction"), "ZD");
}

TEST_F(StandardAamvaParserTest, FindsALicenceSubfileWhoseDesignatorComesSecond) {
    // Designators ZC, DL; subfiles DL, ZC. The DL designator's own text must
    // not be taken for the subfile.
    const std::string dl = "DLDAQ1\nDCSSMITH\r";
    const std::string zc = "ZCZCAone\r";
    const std::string header = MARKER + "636014080102";
    const size_t start = header.size() + 20;
    // ZC's designator comes first and points past the DL subfile; DL's designator points to start,
    // right after both designators.
    const std::string text = header + "ZC" + fourDigits(start + dl.size()) + fourDigits(zc.size()) + "DL" +
                             fourDigits(start) + fourDigits(dl.size()) + dl + zc;
    const Outcome outcome = parse(text);
    ASSERT_TRUE(outcome.accepted);
    const Values values = outcome.values();
    EXPECT_EQ(values.at("Customer ID Number"), "1");
    EXPECT_EQ(values.at("Customer Family Name"), "SMITH");
    EXPECT_EQ(values.at("ZCA"), "one");
}

TEST_F(StandardAamvaParserTest, NextSubfileFoundBeforeTheLicenceSubfileIsNotItsEnd) {
    // "ZCZC" between the designators and "DL": the licence subfile then runs
    // for its declared length.
    const std::string dl = "DLDAQ1\nDCSSMITH\r";
    const std::string header = MARKER + "636014080102";
    // DL's designator points 4 characters past the designator area, after the stray "ZCZC"; the ZC
    // designator has zero offset and zero length.
    const std::string text = header + "DL" + fourDigits(header.size() + 24) + fourDigits(dl.size()) + "ZC0000" +
                             "0000" + "ZCZC" + dl + "ZCZCAone\r";
    const Outcome outcome = parse(text);
    ASSERT_TRUE(outcome.accepted);
    EXPECT_EQ(elements(outcome.result.subfiles.at(0)),
              (std::vector<std::pair<std::string, std::string>>{{"Customer ID Number", "1"}, {"Customer Family Name", "SMITH"}}));
}

TEST_F(StandardAamvaParserTest, LocatesJurisdictionSubfilesByDoubledTypeElseByDesignator) {
    const std::string header = MARKER + "636014080102";
    const std::string dl = "DLDAQ1\r";
    const std::string zc = "ZCZXA12\r";  // no "ZCZC" anywhere
    // The ZC subfile's true start: header, two designators and the DL subfile.
    const size_t zcStart = header.size() + 20 + dl.size();
    struct Case {
        const char* name;
        size_t offset;
        size_t length;
        bool read;
    } cases[] = {
        {"designator right", zcStart, zc.size(), true},
        {"offset past the end", 9999, zc.size(), false},
        {"two characters", zcStart, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = header + "DL" + fourDigits(header.size() + 20) + fourDigits(dl.size()) + "ZC" +
                                 fourDigits(c.offset) + fourDigits(c.length) + dl + zc;
        const Outcome outcome = parse(text);
        ASSERT_TRUE(outcome.accepted);  // the DL subfile holds an element either way
        // With no doubled type to find, the designator alone places ZC. An offset past the text or
        // a 2-character length leaves it unread.
        EXPECT_EQ(outcome.result.subfiles.size(), c.read ? 2u : 1u);
        EXPECT_EQ(outcome.values().count("ZXA"), c.read ? 1u : 0u);
    }
}

TEST_F(StandardAamvaParserTest, UnknownSubfileTypeEndsTheDesignators) {
    const Subfile unknown = {"XQ", "XQXQA1\r"};
    // An unknown type after DL stops the designator scan, but DL is still read.
    Outcome outcome = parse(licenceText(MARKER + "636014080102", {DL, unknown}));
    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(outcome.result.subfiles.size(), 1u);

    // With the unknown type first, no subfile is read at all, yet the header fields stay filled.
    outcome = parse(licenceText(MARKER + "636014080102", {unknown, DL}));
    EXPECT_FALSE(outcome.accepted);
    EXPECT_EQ(outcome.status, ERROR_STATUS_FAIL);
    EXPECT_TRUE(outcome.result.subfiles.empty());
    EXPECT_EQ(outcome.result.issuerIdentificationNumber, "636014");  // the header stays
}

TEST_F(StandardAamvaParserTest, FailsWithoutAnyElement) {
    struct Case {
        const char* name;
        std::string text;
        size_t subfiles;
    } cases[] = {
        {"no entries", licenceText(MARKER + "636014080100", {}) + "DLDAQ1\r", 0},
        {"only unknown ids", licenceText(MARKER + "636014080101", {{"DL", "DLQQQ1\nXYZ2\r"}}), 1},
        {"only blank elements", licenceText(MARKER + "636014080101", {{"DL", "DLDAQ \nDCS\r"}}), 1},
        {"only a stray jurisdiction line", licenceText(MARKER + "636014080101", {{"ZC", "ZCZC\nDAQ1\r"}}), 1},
        {"designator area cut short", MARKER + "636014080102DL00410010", 0},
    };
    // A read header still sets the document type. A subfile with no surviving element is still
    // kept, while a zero entry count or a designator area cut short adds none.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = parse(c.text);
        EXPECT_FALSE(outcome.accepted);
        EXPECT_EQ(outcome.status, ERROR_STATUS_FAIL);
        EXPECT_EQ(outcome.result.documentType, "AAMVA");
        EXPECT_EQ(outcome.result.subfiles.size(), c.subfiles);
    }
}

TEST_F(StandardAamvaParserTest, ResultStaysUntouchedWhenTheHeaderFails) {
    AamvaParseResult result;
    // Pre-filled to show the result is left as it was when the header fails.
    result.documentType = "before";
    BarcodeResult barcode;
    barcode.text = "@\n\x1e\rANSI 63601";
    int status = STATUS_SUCCESS;
    EXPECT_FALSE(parser_.parse(barcode, result, status));
    EXPECT_EQ(status, ERROR_STATUS_FAIL);
    EXPECT_EQ(result.documentType, "before");
    EXPECT_TRUE(result.subfiles.empty());
}

TEST(StandardAamvaParser, LineValueIsTheTrimmedRestAfterTheId) {
    const std::pair<std::string, std::string> cases[] = {
        {"DAQ123", "123"}, {"DAQ", ""}, {"DA", ""}, {"", ""}, {"DAQ   ", ""}, {"DAQ \t12 34\r\n", "12 34"},
        {"DAQ\xC3\xA9", "\xC3\xA9"},
    };
    // lineValue skips the three id characters and trims the rest; shorter lines give an empty
    // value, and non-ASCII bytes pass through.
    for (const auto& c : cases) EXPECT_EQ(StandardAamvaParser::lineValue(c.first), c.second) << c.first;
}

TEST(StandardAamvaParser, ParseElementLinesReportsIdsTheTableLacks) {
    StandardAamvaParser parser;
    const Ref<AamvaVersionTable> version1 = makeAamvaV01Table();
    // An empty DL subfile at offset 0 with length 0, filled only by the calls below.
    AamvaSubfile subfile("DL", 0, 0);
    int status = STATUS_SUCCESS;
    // Under the version 1 table the four lines give only the DAQ1 element, and the status reports
    // failure for ids the table lacks.
    parser.parseElementLines(*version1, {"DAQ1", "DCSSMITH", "DAQ2", "DA"}, subfile, status);
    EXPECT_EQ(status, ERROR_STATUS_FAIL);
    ASSERT_EQ(subfile.elements.size(), 1u);

    const Ref<AamvaVersionTable> version8 = makeAamvaV08Table();
    // A second call on the same subfile with the version 8 table sets the status back to success,
    // keeps the first DAQ value and adds DCS.
    parser.parseElementLines(*version8, {"DAQ3", "DCSSMITH"}, subfile, status);
    EXPECT_EQ(status, STATUS_SUCCESS);
    ASSERT_EQ(subfile.elements.size(), 2u);
    EXPECT_EQ(subfile.elements[0].value, "1");
    EXPECT_EQ(subfile.elements[1].title, "Customer Family Name");
}

} // namespace
} // namespace scandor
