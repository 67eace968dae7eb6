/*
 * Holds the lookup from issuer number to jurisdiction and the value normalisation shared by the
 * licence parsers. The issuer table is a sorted constant array, checked at compile time and
 * searched by binary search. normalizeValue first looks the key up in a fixed list of date keys.
 * It tries the month-first date format and then the year-first one, keeping or rewriting the text,
 * and maps single-letter sex codes to "1" or "2". Both date attempts write into the member
 * scratchDate_, and the range check reads it back.
 */
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/AamvaParser.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/DigitsToInt.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/LicenceKeys.h"

namespace scandor {

namespace {

struct Jurisdiction {
    int32_t iin;
    const char* name;
};

// Issuer identification numbers of the AAMVA members, ordered by number.
constexpr Jurisdiction JURISDICTIONS[] = {
    {604426, "Prince Edward Island"},
    {604427, "American Samoa"},
    {604428, "Quebec"},
    {604429, "Yukon"},
    {636000, "Virginia"},
    {636001, "New York"},
    {636002, "Massachusetts"},
    {636003, "Maryland"},
    {636004, "North Carolina"},
    {636005, "South Carolina"},
    {636006, "Connecticut"},
    {636007, "Louisiana"},
    {636008, "Montana"},
    {636009, "New Mexico"},
    {636010, "Florida"},
    {636011, "Delaware"},
    {636012, "Ontario"},
    {636013, "Nova Scotia"},
    {636014, "California"},
    {636015, "Texas"},
    {636016, "Newfoundland"},
    {636017, "New Brunswick"},
    {636018, "Iowa"},
    {636019, "Guam"},
    {636020, "Colorado"},
    {636021, "Arkansas"},
    {636022, "Kansas"},
    {636023, "Ohio"},
    {636024, "Vermont"},
    {636025, "Pennsylvania"},
    {636026, "Arizona"},
    {636027, "State Dept (USA)"},
    {636028, "British Columbia"},
    {636029, "Oregon"},
    {636030, "Missouri"},
    {636031, "Wisconsin"},
    {636032, "Michigan"},
    {636033, "Alabama"},
    {636034, "North Dakota"},
    {636035, "Illinois"},
    {636036, "New Jersey"},
    {636037, "Indiana"},
    {636038, "Minnesota"},
    {636039, "New Hampshire"},
    {636040, "Utah"},
    {636041, "Maine"},
    {636042, "South Dakota"},
    {636043, "District of Columbia"},
    {636044, "Saskatchewan"},
    {636045, "Washington"},
    {636046, "Kentucky"},
    {636047, "Hawaii"},
    {636048, "Manitoba"},
    {636049, "Nevada"},
    {636050, "Idaho"},
    {636051, "Mississippi"},
    {636052, "Rhode Island"},
    {636053, "Tennessee"},
    {636054, "Nebraska"},
    {636055, "Georgia"},
    {636056, "Coahuila"},
    {636057, "Hidalgo"},
    {636058, "Oklahoma"},
    {636059, "Alaska"},
    {636060, "Wyoming"},
    {636061, "West Virginia"},
    {636062, "US Virgin Islands"},
    {990876, "Alberta"},
};

// Requires strictly increasing numbers, which also rules out duplicates, so the binary search
// below finds at most one entry.
constexpr bool isOrdered() {
    for (size_t i = 1; i < std::size(JURISDICTIONS); ++i) {
        if (JURISDICTIONS[i - 1].iin >= JURISDICTIONS[i].iin) return false;
    }
    return true;
}
// A misordered or repeated entry added to the table fails the build instead of making lookups
// miss.
static_assert(isOrdered(), "the jurisdiction table is searched by halving");

// The keys whose values normalizeValue treats as dates; searched linearly.
constexpr ResultKey DATE_KEYS[] = {
    USDL_KEY_DATE_OF_BIRTH,        USDL_KEY_DOCUMENT_ISSUE_DATE,    USDL_KEY_DOCUMENT_EXPIRATION_DATE,
    USDL_KEY_UNDER_18_UNTIL,       USDL_KEY_UNDER_19_UNTIL,         USDL_KEY_UNDER_21_UNTIL,
    USDL_KEY_AKA_DATE_OF_BIRTH,    USDL_KEY_CARD_REVISION_DATE,     USDL_KEY_PERMIT_EXPIRATION_DATE,
    USDL_KEY_PERMIT_ISSUE_DATE,    USDL_KEY_HAZMAT_ENDORSEMENT_EXPIRATION_DATE,
};

const Jurisdiction* findJurisdiction(std::string_view iin) {
    const int32_t number = digitsToInt(iin);
    const Jurisdiction* end = std::end(JURISDICTIONS);
    // lower_bound gives the first entry whose number is not below the one searched for.
    const Jurisdiction* found = std::lower_bound(std::begin(JURISDICTIONS), end, number,
                                                 [](const Jurisdiction& j, int32_t n) { return j.iin < n; });
    // Only an exact match counts. For example, "636014" finds California, while 636063 lands on
    // Alberta's 990876 and "604430" lands on 636000, so both give null.
    return found != end && found->iin == number ? found : nullptr;
}

bool isDateKey(ResultKey key) { return std::find(std::begin(DATE_KEYS), std::end(DATE_KEYS), key) != std::end(DATE_KEYS); }

} // namespace

AamvaParser::AamvaParser() : dateFormat_("MMDDYYYY"), alternativeDateFormat_("YYYYMMDD") {}

bool AamvaParser::isKnownIssuer(std::string_view iin) { return findJurisdiction(iin) != nullptr; }

std::string AamvaParser::jurisdictionName(std::string_view iin) {
    const Jurisdiction* jurisdiction = findJurisdiction(iin);
    // An unknown issuer gives an empty name rather than an error.
    return jurisdiction != nullptr ? std::string(jurisdiction->name) : std::string();
}

std::string AamvaParser::normalizeValue(ResultKey key, std::string_view value) {
    std::string text(value);
    if (isDateKey(key)) {
        // tm_year counts from 1900: 0..199 are the years 1900 to 2099.
        auto inRange = [this] { return scratchDate_.tm_.tm_year >= 0 && scratchDate_.tm_.tm_year <= 199; };
        // A date that reads month-first with a year in range is returned exactly as given.
        if (parseDate(dateFormat_, text, scratchDate_) && inRange()) return text;
        // The year-first reading is tried only when the month-first one fails or is out of range,
        // and its result is written back in the month-first format.
        if (parseDate(alternativeDateFormat_, text, scratchDate_) && inRange()) return formatDate(dateFormat_, scratchDate_);
        // A date text that neither format accepts is stored unchanged.
        return text;
    }
    // Only a one-character value is mapped. "male" or "9" pass through unchanged.
    if (key == USDL_KEY_SEX && text.size() == 1) {
        if (text[0] == 'm' || text[0] == 'M') return "1";
        if (text[0] == 'f' || text[0] == 'F') return "2";
    }
    return text;
}

} // namespace scandor
