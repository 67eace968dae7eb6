/*
 * Builds a random licence holder from fixed word lists and supplies the date, name, unit and
 * weight-range helpers that the generators use to state expected values. makeAamvaHolder draws
 * every field from one SeededRandom in a fixed order, so the generator's state fixes the holder,
 * and reordering draws or editing a list changes every seeded sample. Each measurement is drawn in
 * one unit, and the other unit comes from the conversion functions here, so the holder and the
 * expected values agree.
 */
#include "support/AamvaHolder.h"

#include <cmath>
#include <vector>

namespace scandor::test {

namespace {

// The country decides the postal code format, and an empty name stands for an issuer that no table
// knows.
struct Issuer {
    const char* iin;
    const char* name;
    const char* code;
    const char* country;
};

// A few members and one number no member has.
const std::vector<Issuer> ISSUERS = {
    {"636014", "California", "CA", "USA"}, {"636015", "Texas", "TX", "USA"},
    {"636001", "New York", "NY", "USA"},   {"636012", "Ontario", "ON", "CAN"},
    {"604428", "Quebec", "QC", "CAN"},     {"636026", "Arizona", "AZ", "USA"},
    {"636045", "Washington", "WA", "USA"}, {"636000", "Virginia", "VA", "USA"},
    {"636035", "Illinois", "IL", "USA"},   {"636099", "", "MP", "USA"},
};

// Names hold blanks, hyphens and apostrophes but no commas, because builtFullName joins parts with
// commas.
const std::vector<std::string> FAMILY_NAMES = {"SMITH",  "GARCIA", "NGUYEN", "O'BRIEN", "VAN DYKE", "MUELLER",
                                               "TREMBLAY", "LEE",  "JOHNSON", "DE LA CRUZ", "KOWALSKI", "ABE"};
const std::vector<std::string> FIRST_NAMES = {"JOHN", "MARIA", "WEI", "ANNE-MARIE", "JAMES", "FATIMA",
                                              "OLIVIER", "JO", "KATHERINE", "LUIS"};
const std::vector<std::string> MIDDLE_NAMES = {"PAUL", "LOUISE", "Q", "ANN", "MICHAEL", "JEAN"};
const std::vector<std::string> SUFFIXES = {"JR", "SR", "III", "2ND", "IV"};
// "MOUNTAIN VIEW" is exactly 13 characters, the full width that track 1 of the stripe can leave
// without its '^'.
const std::vector<std::string> CITIES = {"SPRINGFIELD", "SACRAMENTO", "SAN DIEGO", "AUSTIN",   "ALBANY",
                                         "TORONTO",     "QUEBEC",     "PHOENIX",   "SEATTLE", "RICHMOND",
                                         "PEORIA",      "EL PASO",    "LAKE PLACID", "MOUNTAIN VIEW"};
const std::vector<std::string> STREET_NAMES = {"MAIN", "OAK", "ELM", "PARK", "MAPLE", "W 5TH", "LAKESHORE", "PINE"};
const std::vector<std::string> STREET_TYPES = {"ST", "AVE", "RD", "BLVD", "DR", "LN"};
const std::vector<std::string> COLOURS = {"BRO", "BLU", "GRN", "HAZ", "BLK", "GRY"};
const std::vector<std::string> HAIR = {"BRO", "BLK", "BLN", "RED", "GRY", "WHI"};
constexpr std::string_view DIGITS = "0123456789";
// This set leaves out I, O, Q and Z.
constexpr std::string_view LETTERS = "ABCDEFGHJKLMNPRSTUVWXY";

// The day is drawn after the year and month, so it stays within that month; for example, February
// 1900 allows days 1 to 28.
CalendarDate randomDate(SeededRandom& random, int firstYear, int lastYear) {
    CalendarDate date;
    date.year = random.between(firstYear, lastYear);
    date.month = random.between(1, 12);
    date.day = random.between(1, lastDayOfMonth(date.month, date.year));
    return date;
}

} // namespace

// Pads on the left and never truncates: (7, 2) gives "07" and (2024, 2) gives "2024".
std::string zeroPadded(int value, int width) {
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<size_t>(width) - text.size(), '0');
    return text;
}

// For example, 7 March 2024 gives "03072024".
std::string monthFirst(const CalendarDate& date) {
    return zeroPadded(date.month, 2) + zeroPadded(date.day, 2) + zeroPadded(date.year, 4);
}

std::string yearFirst(const CalendarDate& date) {
    return zeroPadded(date.year, 4) + zeroPadded(date.month, 2) + zeroPadded(date.day, 2);
}

// Uses the Gregorian leap rule, so 2000 gives 29 and 1900 gives 28; a month outside 1 to 12 gives
// 30.
int lastDayOfMonth(int month, int year) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
    return month >= 1 && month <= 12 ? days[month - 1] : 30;
}

AamvaHolder makeAamvaHolder(SeededRandom& random) {
    AamvaHolder holder;
    holder.family = random.pick(FAMILY_NAMES);
    holder.first = random.pick(FIRST_NAMES);
    if (random.chance(60)) holder.middle = random.pick(MIDDLE_NAMES);
    if (random.chance(20)) holder.suffix = random.pick(SUFFIXES);
    holder.birth = randomDate(random, 1930, 2008);
    holder.issue = randomDate(random, 2012, 2024);
    // The expiry year is 4 to 8 years after the issue year, so expiry always falls after issue.
    holder.expiry = randomDate(random, holder.issue.year + 4, holder.issue.year + 8);
    holder.sex = random.chance(50) ? '1' : '2';
    holder.imperial = random.chance(60);
    if (holder.imperial) {
        holder.heightInches = random.between(56, 80);
        // Heights round to nearest, so 70 in gives 177.8, stored as 178 cm.
        holder.heightCentimetres = centimetresFromInches(holder.heightInches);
        holder.weightPounds = random.between(95, 350);
        holder.weightKilograms = kilogramsFromPounds(holder.weightPounds);
    } else {
        holder.heightCentimetres = random.between(142, 203);
        // For example, 178 cm gives 70.08, stored as 70 in.
        holder.heightInches = inchesFromCentimetres(holder.heightCentimetres);
        holder.weightKilograms = random.between(43, 160);
        // Weights truncate, so 82 kg gives 180.78, stored as 180 lb.
        holder.weightPounds = poundsFromKilograms(holder.weightKilograms);
    }
    holder.eyes = random.pick(COLOURS);
    holder.hair = random.pick(HAIR);
    holder.street = std::to_string(random.between(1, 9999)) + " " + random.pick(STREET_NAMES) + " " +
                    random.pick(STREET_TYPES);
    if (random.chance(25)) holder.street2 = "APT " + std::to_string(random.between(1, 40));
    holder.city = random.pick(CITIES);
    const Issuer& issuer = random.pick(ISSUERS);
    holder.iin = issuer.iin;
    holder.jurisdictionName = issuer.name;
    holder.jurisdictionCode = issuer.code;
    holder.country = issuer.country;
    // The Canadian form is letter, digit, letter, blank, digit, letter, digit; otherwise the code
    // is 5 or 9 digits.
    if (holder.country == "CAN") {
        holder.postalCode = std::string(1, random.pick(LETTERS)) + random.pick(DIGITS) + random.pick(LETTERS) + " " +
                            random.pick(DIGITS) + random.pick(LETTERS) + random.pick(DIGITS);
    } else {
        holder.postalCode = random.word(DIGITS, random.chance(50) ? 5 : 9);
    }
    // The number is 7 to 13 characters, so without added overflow it fits track 2's 13-character
    // field.
    holder.idNumber = std::string(1, random.pick(LETTERS)) + random.word(DIGITS, random.between(6, 12));
    return holder;
}

// With "SMITH", "JOHN", no middle name and "JR", this gives "SMITH,JOHN,,JR"; with the middle name
// "PAUL" it gives "SMITH,JOHN,PAUL,JR".
std::string builtFullName(const std::string& family, const std::string& first, const std::string& middle,
                          const std::string& suffix) {
    // Any part containing "NONE" anywhere, not only equal to it, is skipped.
    auto usable = [](const std::string& part) { return !part.empty() && part.find("NONE") == std::string::npos; };
    std::string name = usable(family) ? family : "";
    for (const std::string* part : {&first, &middle}) {
        if (!usable(*part)) continue;
        if (!name.empty()) name += ",";
        name += *part;
    }
    if (usable(suffix)) {
        // No separator is added when nothing precedes the suffix, so a suffix alone stands bare.
        if (!name.empty()) name += usable(middle) ? "," : ",,";
        name += suffix;
    }
    // For example, a lone first name "JO" gives an empty name.
    return name.size() >= 3 ? name : std::string();
}

int centimetresFromInches(int inches) { return static_cast<int>(std::round(static_cast<float>(inches) * 2.54f)); }

int inchesFromCentimetres(int centimetres) {
    return static_cast<int>(std::round(static_cast<float>(centimetres) * 0.39370078f));
}

// 180 lb gives 81.6, truncated to 81 kg.
int kilogramsFromPounds(int pounds) { return static_cast<int>(static_cast<float>(pounds) * 0.453592f); }

int poundsFromKilograms(int kilograms) { return static_cast<int>(static_cast<float>(kilograms) * 2.2046244f); }

// Counts the limits the weight exceeds: 70 gives "0", 71 gives "1", 320 gives "8" and 321 gives
// "9".
std::string weightRangeOfPounds(int pounds) {
    static const int limits[] = {70, 100, 130, 160, 190, 220, 250, 280, 320};
    int code = 0;
    while (code < 9 && pounds > limits[code]) ++code;
    return std::to_string(code);
}

// For example, 82 kg exceeds 31, 45, 59 and 70 but not 86, so it gives "4".
std::string weightRangeOfKilograms(int kilograms) {
    static const int limits[] = {31, 45, 59, 70, 86, 100, 113, 127, 145};
    int code = 0;
    while (code < 9 && kilograms > limits[code]) ++code;
    return std::to_string(code);
}

} // namespace scandor::test
