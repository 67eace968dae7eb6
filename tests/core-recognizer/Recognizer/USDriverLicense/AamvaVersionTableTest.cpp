/*
 * Checks the AAMVA version tables, one per standard version from 1 to 8, each mapping a
 * three-letter element ID to a title and an output key. The tests reach the tables through their
 * factory functions and through makeAamvaVersionTable by number, then probe find, contains,
 * elements and addElement. The last test compares the union of every table's IDs with
 * knownAamvaElementIds. find reports through an int status passed by reference, so several tests
 * prime that status with the opposite of the expected outcome to prove the call writes it.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/AamvaVersionTables.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/LicenceKeys.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/StandardAamvaParser.h"
#include "core-utils/CoreUtils/ErrorStatus.h"

namespace scandor {
namespace {

// Index v holds version v + 1; the tests below rely on that order when they index tables by
// version.
std::vector<Ref<AamvaVersionTable>> allTables() {
    return {makeAamvaV01Table(), makeAamvaV02Table(), makeAamvaV03Table(), makeAamvaV04Table(),
            makeAamvaV05Table(), makeAamvaV06Table(), makeAamvaV07Table(), makeAamvaV08Table()};
}

TEST(AamvaVersionTable, EachVersionHasItsYearCodeAndNumberOfEntries) {
    const struct {
        const char* year;
        const char* code;
        size_t entries;
    } versions[] = {{"2000", "01", 51}, {"2003", "02", 34}, {"2005", "03", 36}, {"2009", "04", 45},
                    {"2010", "05", 48}, {"2011", "06", 49}, {"2012", "07", 50}, {"2013", "08", 50}};
    const std::vector<Ref<AamvaVersionTable>> tables = allTables();
    for (size_t v = 0; v < tables.size(); ++v) {
        // Labels any failure inside the loop with the version number rather than the zero-based
        // index.
        SCOPED_TRACE(v + 1);
        EXPECT_EQ(tables[v]->year(), versions[v].year);
        EXPECT_EQ(tables[v]->versionCode(), versions[v].code);
        EXPECT_EQ(tables[v]->size(), versions[v].entries);
        // Number n must give the same table as factory n, so the version codes must line up for 1
        // to 8.
        const Ref<AamvaVersionTable> byNumber = makeAamvaVersionTable(static_cast<int>(v + 1));
        EXPECT_EQ(byNumber->versionCode(), versions[v].code);
    }
    // Numbers outside 1 to 8 give no table at all, not a nearest version.
    EXPECT_EQ(makeAamvaVersionTable(0), nullptr);
    EXPECT_EQ(makeAamvaVersionTable(9), nullptr);
}

TEST(AamvaVersionTable, VersionsSevenAndEightHoldTheSameEntries) {
    const Ref<AamvaVersionTable> seven = makeAamvaV07Table();
    const Ref<AamvaVersionTable> eight = makeAamvaV08Table();
    ASSERT_EQ(seven->size(), eight->size());
    // Each ID of version 7 is looked up in version 8; with equal sizes, finding every one with the
    // same title and key shows the two tables hold the same entries.
    for (const auto& [id, entry] : seven->elements()) {
        int status = STATUS_SUCCESS;
        const AamvaVersionTable::Entry other = eight->find(id, status);
        EXPECT_EQ(status, STATUS_SUCCESS) << id;
        EXPECT_EQ(other.title, entry.title) << id;
        EXPECT_EQ(other.outputKey, entry.outputKey) << id;
    }
}

// Titles are the standard's own, its spelling slips and en dashes included.
TEST(AamvaVersionTable, FindsTitlesAndKeysByVersion) {
    const struct {
        int version;
        const char* id;
        const char* title;
        ResultKey key;
    } cases[] = {
        {1, "DAQ", "Driver License/ID Number", USDL_KEY_CUSTOMER_ID_NUMBER},
        {8, "DAQ", "Customer ID Number", USDL_KEY_CUSTOMER_ID_NUMBER},
        {1, "DBN", "Driver AKA Name", USDL_KEY_AKA_NAME},
        {2, "DBN", "Alias / AKA Name", USDL_KEY_AKA_NAME},
        {3, "DBN", "Alias / AKA Family Name", USDL_KEY_AKA_FAMILY_NAME},
        {8, "DBN", "Alias / AKA Family Name", USDL_KEY_AKA_FAMILY_NAME},
        {1, "DAU", "Height (ft/in)", USDL_KEY_HEIGHT_IN},
        {2, "DAU", "Height", USDL_KEY_HEIGHT},
        {1, "DBD", "Document Issue Data", USDL_KEY_DOCUMENT_ISSUE_DATE},
        {4, "DDC", "HAZMAT Endorsement Expiration Data", USDL_KEY_HAZMAT_ENDORSEMENT_EXPIRATION_DATE},
        {5, "DCQ", "Jurisdiction-specific endorsment code description",
         USDL_KEY_JURISDICTION_ENDORSEMENT_CODE_DESCRIPTION},
        {6, "DCR", "Jurisdiction-spacific restriction code description",
         USDL_KEY_JURISDICTION_RESTRICTION_CODE_DESCRIPTION},
        {1, "DAG", "Driver Mailing Street Address 1", USDL_KEY_ADDRESS_STREET},
        {2, "DAG", "Address \xE2\x80\x93 Street 1", USDL_KEY_ADDRESS_STREET},
        {8, "DAK", "Address \xE2\x80\x93 Postal Code", USDL_KEY_ADDRESS_POSTAL_CODE},
        {3, "DCT", "Customer Given Name", USDL_KEY_CUSTOMER_FIRST_NAME},
        {1, "DBG", "Medical Indicator/Codes", USDL_KEY_MEDICAL_INDICATOR},
        {3, "DBG", "Alias / AKA Given Name", USDL_KEY_AKA_GIVEN_NAME},
        {1, "DBH", "Organ Donor", USDL_KEY_ORGAN_DONOR_INDICATOR},
        {6, "DDK", "Organ Donor Indicator", USDL_KEY_ORGAN_DONOR_INDICATOR},
        {1, "PAA", "Driver Permit Classification Code", USDL_KEY_STANDARD_VEHICLE_CLASSIFICATION},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " in version " + std::to_string(c.version));
        // Primed with failure so that a passing check proves find wrote success.
        int status = ERROR_STATUS_FAIL;
        // One ID can carry a different title and key in different versions, e.g. DBN is an AKA
        // name in version 2 but an AKA family name from version 3 on.
        const AamvaVersionTable::Entry entry = makeAamvaVersionTable(c.version)->find(c.id, status);
        EXPECT_EQ(status, STATUS_SUCCESS);
        EXPECT_EQ(entry.elementId, c.id);
        EXPECT_EQ(entry.title, c.title);
        EXPECT_EQ(entry.outputKey, c.key);
    }
    // The mailing address keys use a hyphen-minus where the titles have an en dash.
    EXPECT_EQ(USDL_KEY_ADDRESS_STREET.view(), "Address - Street 1");
}

TEST(AamvaVersionTable, MissingIdGivesStatusOneAndEmptyTexts) {
    // Primed with success so the check below proves a miss writes failure.
    int status = STATUS_SUCCESS;
    // DCS is absent from version 1, so every text of the returned entry comes back empty.
    const AamvaVersionTable::Entry entry = makeAamvaV01Table()->find("DCS", status);
    EXPECT_EQ(status, ERROR_STATUS_FAIL);
    EXPECT_TRUE(entry.outputKey.empty());
    EXPECT_TRUE(entry.title.empty());
    EXPECT_TRUE(entry.elementId.empty());
    // An empty ID is a miss as well.
    makeAamvaV08Table()->find("", status);
    EXPECT_EQ(status, ERROR_STATUS_FAIL);
}

TEST(AamvaVersionTable, KnowsEachIdInItsVersionsOnly) {
    const struct {
        const char* id;
        // The versions whose table contains the ID; an empty set means none of them.
        std::set<int> versions;
    } cases[] = {
        {"DDL", {7, 8}},          {"DAA", {1}},          {"DCT", {2, 3}},           {"DCH", {2, 3}},
        {"DAC", {1, 4, 5, 6, 7, 8}}, {"DBG", {1, 3, 4, 5, 6, 7, 8}}, {"DAY", {1, 2, 3, 4, 5, 6, 7, 8}},
        {"DDH", {5, 6, 7, 8}},    {"PAF", {1}},          {"ZZZ", {}},
    };
    const std::vector<Ref<AamvaVersionTable>> tables = allTables();
    for (const auto& c : cases) {
        for (int v = 1; v <= 8; ++v) {
            // Checks both directions: present in every listed version and absent from every other.
            EXPECT_EQ(tables[static_cast<size_t>(v - 1)]->contains(c.id), c.versions.count(v) != 0)
                << c.id << " in version " << v;
        }
    }
}

TEST(AamvaVersionTable, AddElementReplacesTheEntryOfAnId) {
    // A table built by hand starts empty, holding only its year and version code.
    AamvaVersionTable table("2013", "08");
    table.addElement("DAQ", "first", USDL_KEY_CUSTOMER_ID_NUMBER);
    // A second add for the same ID overwrites the first instead of adding an entry, so size stays
    // 1 and find returns the later title and key.
    table.addElement("DAQ", "second", USDL_KEY_PERMIT_IDENTIFIER);
    EXPECT_EQ(table.size(), 1u);
    int status = ERROR_STATUS_FAIL;
    const AamvaVersionTable::Entry entry = table.find("DAQ", status);
    EXPECT_EQ(entry.title, "second");
    EXPECT_EQ(entry.outputKey, USDL_KEY_PERMIT_IDENTIFIER);
}

TEST(KnownAamvaElementIds, AreTheIdsOfAllVersionsAndStayAfterMoreParsers) {
    // Every element ID of all eight tables, with IDs shared across versions counted once.
    std::set<std::string_view> union_;
    for (const Ref<AamvaVersionTable>& table : allTables()) {
        for (const auto& element : table->elements()) union_.insert(element.first);
    }
    {
        // Building parsers must leave the set of known IDs as it was; the scope destroys both
        // before the set is read.
        StandardAamvaParser first;
        StandardAamvaParser second;
    }
    const std::set<std::string_view>& known = knownAamvaElementIds();
    // 83 distinct IDs across the eight versions.
    EXPECT_EQ(known.size(), 83u);
    EXPECT_EQ(known, union_);
    for (const char* id : {"PAA", "PAB", "PAC", "PAD", "PAE", "PAF", "DAA", "DDL"}) EXPECT_TRUE(isKnownAamvaElementId(id)) << id;
    // Matching is exact: a shorter or longer ID, an empty one, lower case, or an unlisted PA code
    // is unknown.
    for (const char* id : {"ZCA", "DA", "DAQX", "", "PAG", "daq"}) EXPECT_FALSE(isKnownAamvaElementId(id)) << id;
}

} // namespace
} // namespace scandor
