/*
 * Builds the element table of each AAMVA version from one constant list of rows, each giving an
 * id, the span of versions it holds for, a title and a licence key. buildTable names a new table
 * from VERSION_NAMES and adds every row whose span covers the version, so an id can change title
 * or key between versions, or be absent from some. The eight numbered factories and
 * makeAamvaVersionTable all go through buildTable and get a fresh table per call. The set of known
 * ids comes from the same rows, whatever the version, and is the only state kept between calls.
 */
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/AamvaVersionTables.h"

#include <iterator>

#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/LicenceKeys.h"

namespace scandor {

namespace {

// One id with the same title and key over the versions first..last. Titles
// are the standard's own, spelling slips and en dashes (UTF-8) included.
struct ElementRow {
    // The table stores a view of this literal, as it does of the title; string literals last for
    // the whole program, which keeps those views valid.
    const char* elementId;
    // first and last are inclusive version numbers from 1 to AAMVA_TABLE_VERSIONS; first equal to
    // last means a single version.
    int first;
    int last;
    const char* title;
    ResultKey outputKey;
};

// The rows of one id have spans that do not overlap, so at most one of them matches a version; if
// two did, addElement would keep the later one. An id is missing between its spans: DAC has rows
// for 1 and for 4 to 8, so tables 2 and 3 have no DAC and take the first name from DCT instead.
constexpr ElementRow ELEMENT_ROWS[] = {
    {"DAA", 1, 1, "Driver License Name", USDL_KEY_CUSTOMER_NAME},
    {"DAB", 1, 1, "Driver Last Name", USDL_KEY_CUSTOMER_FAMILY_NAME},
    {"DAC", 1, 1, "Driver First Name", USDL_KEY_CUSTOMER_FIRST_NAME},
    {"DAC", 4, 8, "Customer First Name", USDL_KEY_CUSTOMER_FIRST_NAME},
    {"DAD", 1, 1, "Driver Middle Name or Initial", USDL_KEY_CUSTOMER_MIDDLE_NAME},
    {"DAD", 4, 8, "Customer Middle Name", USDL_KEY_CUSTOMER_MIDDLE_NAME},
    {"DAE", 1, 1, "Driver Name Suffix", USDL_KEY_NAME_SUFFIX},
    {"DAF", 1, 1, "Driver Name Prefix", USDL_KEY_NAME_PREFIX},
    {"DAG", 1, 1, "Driver Mailing Street Address 1", USDL_KEY_ADDRESS_STREET},
    {"DAG", 2, 8, "Address \xE2\x80\x93 Street 1", USDL_KEY_ADDRESS_STREET},
    {"DAH", 1, 1, "Driver Mailing Street Address 2", USDL_KEY_ADDRESS_STREET_2},
    {"DAH", 2, 8, "Address \xE2\x80\x93 Street 2", USDL_KEY_ADDRESS_STREET_2},
    {"DAI", 1, 1, "Driver Mailing City", USDL_KEY_ADDRESS_CITY},
    {"DAI", 2, 8, "Address \xE2\x80\x93 City", USDL_KEY_ADDRESS_CITY},
    {"DAJ", 1, 1, "Driver Mailing Jurisdiction Code", USDL_KEY_ADDRESS_JURISDICTION_CODE},
    {"DAJ", 2, 8, "Address \xE2\x80\x93 Jurisdiction Code", USDL_KEY_ADDRESS_JURISDICTION_CODE},
    {"DAK", 1, 1, "Driver Mailing Postal Code", USDL_KEY_ADDRESS_POSTAL_CODE},
    {"DAK", 2, 8, "Address \xE2\x80\x93 Postal Code", USDL_KEY_ADDRESS_POSTAL_CODE},
    {"DAL", 1, 1, "Driver Residence Street Address", USDL_KEY_RESIDENCE_STREET_ADDRESS},
    {"DAM", 1, 1, "Driver Residence Street Address 2", USDL_KEY_RESIDENCE_STREET_ADDRESS_2},
    {"DAN", 1, 1, "Driver Residence City", USDL_KEY_RESIDENCE_CITY},
    {"DAO", 1, 1, "Driver Residence Jurisdiction Code", USDL_KEY_RESIDENCE_JURISDICTION_CODE},
    {"DAP", 1, 1, "Driver Residence Postal Code", USDL_KEY_RESIDENCE_POSTAL_CODE},
    {"DAQ", 1, 1, "Driver License/ID Number", USDL_KEY_CUSTOMER_ID_NUMBER},
    {"DAQ", 2, 8, "Customer ID Number", USDL_KEY_CUSTOMER_ID_NUMBER},
    {"DAR", 1, 1, "Driver License Classification Code", USDL_KEY_JURISDICTION_VEHICLE_CLASS},
    {"DAS", 1, 1, "Driver License Restriction Code", USDL_KEY_JURISDICTION_RESTRICTION_CODES},
    {"DAT", 1, 1, "Driver License Endorsements Code", USDL_KEY_JURISDICTION_ENDORSEMENT_CODES},
    {"DAU", 1, 1, "Height (ft/in)", USDL_KEY_HEIGHT_IN},
    {"DAU", 2, 8, "Height", USDL_KEY_HEIGHT},
    {"DAV", 1, 1, "Height (cm)", USDL_KEY_HEIGHT_CM},
    {"DAW", 1, 1, "Weight (lbs)", USDL_KEY_WEIGHT_POUNDS},
    {"DAW", 4, 8, "Weight (pounds)", USDL_KEY_WEIGHT_POUNDS},
    {"DAX", 1, 1, "Weight (kg)", USDL_KEY_WEIGHT_KILOGRAMS},
    {"DAX", 4, 8, "Weight (kilograms)", USDL_KEY_WEIGHT_KILOGRAMS},
    {"DAY", 1, 8, "Eye Color", USDL_KEY_EYE_COLOR},
    {"DAZ", 1, 1, "Hair Color", USDL_KEY_HAIR_COLOR},
    {"DAZ", 2, 8, "Hair color", USDL_KEY_HAIR_COLOR},
    {"DBA", 1, 1, "Driver License Expiration Date", USDL_KEY_DOCUMENT_EXPIRATION_DATE},
    {"DBA", 2, 8, "Document Expiration Date", USDL_KEY_DOCUMENT_EXPIRATION_DATE},
    {"DBB", 1, 8, "Date of Birth", USDL_KEY_DATE_OF_BIRTH},
    {"DBC", 1, 1, "Driver Sex", USDL_KEY_SEX},
    {"DBC", 2, 8, "Sex", USDL_KEY_SEX},
    {"DBD", 1, 1, "Document Issue Data", USDL_KEY_DOCUMENT_ISSUE_DATE},
    {"DBD", 2, 8, "Document Issue Date", USDL_KEY_DOCUMENT_ISSUE_DATE},
    {"DBE", 1, 1, "Issue Timestamp", USDL_KEY_ISSUE_TIMESTAMP},
    {"DBF", 1, 1, "Number of Duplicates", USDL_KEY_NUMBER_OF_DUPLICATES},
    {"DBG", 1, 1, "Medical Indicator/Codes", USDL_KEY_MEDICAL_INDICATOR},
    {"DBG", 3, 8, "Alias / AKA Given Name", USDL_KEY_AKA_GIVEN_NAME},
    {"DBH", 1, 1, "Organ Donor", USDL_KEY_ORGAN_DONOR_INDICATOR},
    {"DBI", 1, 1, "Non-Resident Indicator", USDL_KEY_NON_RESIDENT_INDICATOR},
    {"DBJ", 1, 1, "Unique Customer Identifier", USDL_KEY_UNIQUE_CUSTOMER_ID},
    {"DBK", 1, 1, "Social Security Number", USDL_KEY_SOCIAL_SECURITY_NUMBER},
    {"DBL", 1, 1, "Driver AKA Date Of Birth", USDL_KEY_AKA_DATE_OF_BIRTH},
    {"DBM", 1, 1, "Driver AKA Social Security Number", USDL_KEY_AKA_SOCIAL_SECURITY_NUMBER},
    {"DBN", 1, 1, "Driver AKA Name", USDL_KEY_AKA_NAME},
    {"DBN", 2, 2, "Alias / AKA Name", USDL_KEY_AKA_NAME},
    {"DBN", 3, 8, "Alias / AKA Family Name", USDL_KEY_AKA_FAMILY_NAME},
    {"DBO", 1, 1, "Driver AKA Last Name", USDL_KEY_AKA_FAMILY_NAME},
    {"DBP", 1, 1, "Driver AKA First Name", USDL_KEY_AKA_GIVEN_NAME},
    {"DBQ", 1, 1, "Driver AKA Middle Name", USDL_KEY_AKA_MIDDLE_NAME},
    {"DBR", 1, 1, "Driver AKA Suffix", USDL_KEY_AKA_SUFFIX_NAME},
    {"DBS", 1, 1, "Driver AKA Prefix", USDL_KEY_AKA_PREFIX_NAME},
    {"DBS", 3, 8, "Alias / AKA Suffix Name", USDL_KEY_AKA_SUFFIX_NAME},
    {"DCA", 2, 8, "Jurisdiction-specific vehicle class", USDL_KEY_JURISDICTION_VEHICLE_CLASS},
    {"DCB", 2, 8, "Jurisdiction-specific restriction codes", USDL_KEY_JURISDICTION_RESTRICTION_CODES},
    {"DCD", 2, 8, "Jurisdiction-specific endorsement codes", USDL_KEY_JURISDICTION_ENDORSEMENT_CODES},
    {"DCE", 2, 8, "Weight Range", USDL_KEY_WEIGHT_RANGE},
    {"DCF", 2, 8, "Document Discriminator", USDL_KEY_DOCUMENT_DISCRIMINATOR},
    {"DCG", 2, 8, "Country Identification", USDL_KEY_COUNTRY_IDENTIFICATION},
    {"DCH", 2, 3, "Federal Commercial Vehicle Codes", USDL_KEY_FEDERAL_COMMERCIAL_VEHICLE_CODES},
    {"DCI", 2, 8, "Place of birth", USDL_KEY_PLACE_OF_BIRTH},
    {"DCJ", 2, 8, "Audit information", USDL_KEY_AUDIT_INFORMATION},
    {"DCK", 2, 8, "Inventory control number", USDL_KEY_INVENTORY_CONTROL_NUMBER},
    {"DCL", 2, 8, "Race / ethnicity", USDL_KEY_RACE_ETHNICITY},
    {"DCM", 2, 8, "Standard vehicle classification", USDL_KEY_STANDARD_VEHICLE_CLASSIFICATION},
    {"DCN", 2, 8, "Standard endorsement code", USDL_KEY_STANDARD_ENDORSEMENT_CODE},
    {"DCO", 2, 8, "Standard restriction code", USDL_KEY_STANDARD_RESTRICTION_CODE},
    {"DCP", 2, 8, "Jurisdiction-specific vehicle classification description", USDL_KEY_JURISDICTION_VEHICLE_CLASSIFICATION_DESCRIPTION},
    {"DCQ", 2, 8, "Jurisdiction-specific endorsment code description", USDL_KEY_JURISDICTION_ENDORSEMENT_CODE_DESCRIPTION},
    {"DCR", 2, 8, "Jurisdiction-spacific restriction code description", USDL_KEY_JURISDICTION_RESTRICTION_CODE_DESCRIPTION},
    {"DCS", 2, 8, "Customer Family Name", USDL_KEY_CUSTOMER_FAMILY_NAME},
    {"DCT", 2, 3, "Customer Given Name", USDL_KEY_CUSTOMER_FIRST_NAME},
    {"DCU", 2, 8, "Name Suffix", USDL_KEY_NAME_SUFFIX},
    {"DDA", 4, 8, "Compliance Type", USDL_KEY_COMPLIANCE_TYPE},
    {"DDB", 4, 8, "Card Revision Date", USDL_KEY_CARD_REVISION_DATE},
    {"DDC", 4, 8, "HAZMAT Endorsement Expiration Data", USDL_KEY_HAZMAT_ENDORSEMENT_EXPIRATION_DATE},
    {"DDD", 4, 8, "Limited Duration Document Indicator", USDL_KEY_LIMITED_DURATION_DOCUMENT_INDICATOR},
    {"DDE", 4, 8, "Family name truncation", USDL_KEY_FAMILY_NAME_TRUNCATION},
    {"DDF", 4, 8, "First name truncation", USDL_KEY_FIRST_NAME_TRUNCATION},
    {"DDG", 4, 8, "Middle name truncation", USDL_KEY_MIDDLE_NAME_TRUNCATION},
    {"DDH", 5, 8, "Under 18 Until", USDL_KEY_UNDER_18_UNTIL},
    {"DDI", 5, 8, "Under 19 Until", USDL_KEY_UNDER_19_UNTIL},
    {"DDJ", 5, 8, "Under 21 Until", USDL_KEY_UNDER_21_UNTIL},
    {"DDK", 6, 8, "Organ Donor Indicator", USDL_KEY_ORGAN_DONOR_INDICATOR},
    {"DDL", 7, 8, "Veteran Indicator", USDL_KEY_VETERAN_INDICATOR},
    {"PAA", 1, 1, "Driver Permit Classification Code", USDL_KEY_STANDARD_VEHICLE_CLASSIFICATION},
    {"PAB", 1, 1, "Driver Permit Expiration Date", USDL_KEY_PERMIT_EXPIRATION_DATE},
    {"PAC", 1, 1, "Permit Identifier", USDL_KEY_PERMIT_IDENTIFIER},
    {"PAD", 1, 1, "Driver Permit Issue Date", USDL_KEY_PERMIT_ISSUE_DATE},
    {"PAE", 1, 1, "Driver Permit Restriction Code", USDL_KEY_STANDARD_RESTRICTION_CODE},
    {"PAF", 1, 1, "Driver Permit Endorsement Code", USDL_KEY_STANDARD_ENDORSEMENT_CODE},
};

// Year and two-digit code of one version; the table's constructor takes std::string, so each is
// copied into a string of its own.
struct VersionName {
    const char* year;
    const char* code;
};

// The index is the version minus one: entry 3 is version 4, year 2009, code 04. The size is tied
// to AAMVA_TABLE_VERSIONS, so a new version needs a name here and rows whose last reaches it.
constexpr VersionName VERSION_NAMES[AAMVA_TABLE_VERSIONS] = {
    {"2000", "01"}, {"2003", "02"}, {"2005", "03"}, {"2009", "04"},
    {"2010", "05"}, {"2011", "06"}, {"2012", "07"}, {"2013", "08"},
};

// Callers must keep version in 1 to AAMVA_TABLE_VERSIONS, because it indexes VERSION_NAMES
// unchecked; every caller below does.
Ref<AamvaVersionTable> buildTable(int version) {
    const VersionName& name = VERSION_NAMES[version - 1];
    Ref<AamvaVersionTable> table(new AamvaVersionTable(name.year, name.code));
    for (const ElementRow& row : ELEMENT_ROWS) {
        // Row order only sets insertion order, since the map sorts by id. Example: version 3 takes
        // the DBN row for 3 to 8, titled Alias / AKA Family Name with USDL_KEY_AKA_FAMILY_NAME,
        // and skips the DBN rows for 1 and for 2.
        if (version >= row.first && version <= row.last) table->addElement(row.elementId, row.title, row.outputKey);
    }
    return table;
}

} // namespace

// Each call builds a new table; the returned tables share nothing but the literal texts they view.
Ref<AamvaVersionTable> makeAamvaV01Table() { return buildTable(1); }
Ref<AamvaVersionTable> makeAamvaV02Table() { return buildTable(2); }
Ref<AamvaVersionTable> makeAamvaV03Table() { return buildTable(3); }
Ref<AamvaVersionTable> makeAamvaV04Table() { return buildTable(4); }
Ref<AamvaVersionTable> makeAamvaV05Table() { return buildTable(5); }
Ref<AamvaVersionTable> makeAamvaV06Table() { return buildTable(6); }
Ref<AamvaVersionTable> makeAamvaV07Table() { return buildTable(7); }
Ref<AamvaVersionTable> makeAamvaV08Table() { return buildTable(8); }

// Any version outside 1 to AAMVA_TABLE_VERSIONS, such as 0 or 9, gives null before buildTable
// could index VERSION_NAMES with it.
Ref<AamvaVersionTable> makeAamvaVersionTable(int version) {
    if (version < 1 || version > AAMVA_TABLE_VERSIONS) return nullptr;
    return buildTable(version);
}

const std::set<std::string_view>& knownAamvaElementIds() {
    // A function-local static is initialised once, on the first call, and C++ makes that
    // initialisation thread-safe; after that the set is only read. An id with several rows, such
    // as DAC, goes in once, as a view of a row literal.
    static const std::set<std::string_view> ids = [] {
        std::set<std::string_view> all;
        for (const ElementRow& row : ELEMENT_ROWS) all.insert(row.elementId);
        return all;
    }();
    return ids;
}

// An exact, case-sensitive match in the set, logarithmic in the number of ids.
bool isKnownAamvaElementId(std::string_view elementId) { return knownAamvaElementIds().count(elementId) != 0; }

} // namespace scandor
