/*
 * Drives deriveUsdlFields and its helper functions with plain string tables. resultWith loads a
 * table into a USDL result under owned keys, with the text "(null)" marking a key that is present
 * but null. derived runs the derivation on that result and valuesOf reads every value back, so
 * expectDerivations can compare whole tables and catch keys that were added, changed or wrongly
 * left alone. Cases cover names, the given-name split of versions 2 and 3, the street cut and
 * address join, height and weight units, weight ranges, the expiry date and the helpers. The last
 * test runs every step on one result.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core-recognizer/Recognizer/Recognizers/Data/RecognitionData.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/LicenceKeys.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/UsdlDerivedFields.h"

namespace scandor {
namespace {

using Values = std::map<std::string, std::string>;

// A value that is present but null, in the tables below.
const std::string NULL_VALUE = "(null)";

RecognitionData resultWith(const Values& values) {
    RecognitionData result(DATA_TYPE_USDL, "");
    // Removing the payment data type keeps it out of the compared table, so expected tables list
    // only input and derived keys.
    result.removeValue(KEY_PAYMENT_DATA_TYPE);
    for (const auto& [key, value] : values) {
        // valueForOwnedKey creates the entry, so a "(null)" row still yields a present key whose
        // value stays null.
        RecognitionValue& entry = result.valueForOwnedKey(key);
        if (value != NULL_VALUE) entry.setString(value);
    }
    return result;
}

Values valuesOf(const RecognitionData& result) {
    Values values;
    for (const auto& [key, value] : result.values()) {
        // Null values print as "(null)" so a present null can be told apart from a missing key;
        // any other non-string shows as "?".
        values[key.str()] = value.isNull() ? NULL_VALUE : value.asString() != nullptr ? *value.asString() : "?";
    }
    return values;
}

Values derived(const Values& input) {
    // Each call builds a fresh result, so no case can leak keys into another.
    RecognitionData result = resultWith(input);
    deriveUsdlFields(result);
    return valuesOf(result);
}

struct Case {
    const char* name;
    Values input;
    Values expected;  // every value after the derivation
};

void expectDerivations(const std::vector<Case>& cases) {
    // Compares whole tables, so any key a case did not list fails it, whether left over or newly
    // derived.
    for (const Case& c : cases) EXPECT_EQ(derived(c.input), c.expected) << c.name;
}

// A separated full name splits into family, first, middle and suffix in that order. It is
// rewritten with commas, no blanks beside them and no empty parts at the end, and parts already
// present keep their values. Without a separator the words are read first name first: the last
// word is the suffix when it is one (lower-case iii included) and the word before it the family
// name. So JOHN PAUL SMITH JR becomes SMITH,JOHN,PAUL,JR, but a present suffix stops the suffix
// match, making JR the family name.
TEST(UsdlDerivedFields, SplitsAndBuildsNames) {
    // Without a full name, one is built from the parts, each trimmed of blanks and commas, with
    // the word NONE left out. A one-word name becomes the first name, blank or empty names derive
    // nothing, and a lone family name such as LI builds no full name.
    expectDerivations({
        {"comma-separated name",
         {{"Customer Name", "SMITH,JOHN,PAUL,JR"}},
         {{"Customer Name", "SMITH,JOHN,PAUL,JR"}, {"Customer Family Name", "SMITH"}, {"Customer First Name", "JOHN"},
          {"Customer Middle Name", "PAUL"}, {"Name Suffix", "JR"}}},
        {"blank after the comma",
         {{"Customer Name", "SMITH, JOHN"}},
         {{"Customer Name", "SMITH,JOHN"}, {"Customer Family Name", "SMITH"}, {"Customer First Name", "JOHN"}}},
        {"two trailing commas",
         {{"Customer Name", "SMITH,JOHN,,"}},
         {{"Customer Name", "SMITH,JOHN"}, {"Customer Family Name", "SMITH"}, {"Customer First Name", "JOHN"}}},
        {"empty first name",
         {{"Customer Name", "SMITH,,JOHN"}},
         {{"Customer Name", "SMITH,,JOHN"}, {"Customer Family Name", "SMITH"}, {"Customer First Name", ""},
          {"Customer Middle Name", "JOHN"}}},
        {"parts already present win",
         {{"Customer Name", "SMITH,JOHN"}, {"Customer First Name", "JACK"}},
         {{"Customer Name", "SMITH,JOHN"}, {"Customer Family Name", "SMITH"}, {"Customer First Name", "JACK"}}},
        {"semicolons",
         {{"Customer Name", "SMITH;JOHN;"}},
         {{"Customer Name", "SMITH,JOHN"}, {"Customer Family Name", "SMITH"}, {"Customer First Name", "JOHN"}}},
        {"first name first",
         {{"Customer Name", "JOHN PAUL SMITH JR"}},
         {{"Customer Name", "SMITH,JOHN,PAUL,JR"}, {"Customer Family Name", "SMITH"}, {"Customer First Name", "JOHN"},
          {"Customer Middle Name", "PAUL"}, {"Name Suffix", "JR"}}},
        {"first name first, suffix present",
         {{"Customer Name", "JOHN PAUL SMITH JR"}, {"Name Suffix", "III"}},
         {{"Customer Name", "JR,JOHN,PAUL SMITH,III"}, {"Customer Family Name", "JR"}, {"Customer First Name", "JOHN"},
          {"Customer Middle Name", "PAUL SMITH"}, {"Name Suffix", "III"}}},
        {"lower-case suffix, runs of blanks",
         {{"Customer Name", "  JOHN   SMITH  iii "}},
         {{"Customer Name", "SMITH,JOHN,,iii"}, {"Customer Family Name", "SMITH"}, {"Customer First Name", "JOHN"},
          {"Name Suffix", "iii"}}},
        {"one word", {{"Customer Name", "MADONNA"}}, {{"Customer Name", "MADONNA"}, {"Customer First Name", "MADONNA"}}},
        {"blanks only", {{"Customer Name", "   "}}, {{"Customer Name", "   "}}},
        {"empty", {{"Customer Name", ""}}, {{"Customer Name", ""}}},
        {"built with NONE left out",
         {{"Customer Family Name", "SMITH"}, {"Customer First Name", "NONE"}, {"Name Suffix", "JR"}},
         {{"Customer Name", "SMITH,,JR"}, {"Customer Family Name", "SMITH"}, {"Customer First Name", "NONE"},
          {"Name Suffix", "JR"}}},
        {"built from padded parts",
         {{"Customer Family Name", " SMITH "}, {"Customer First Name", "JOHN,"}, {"Customer Middle Name", "Q"}},
         {{"Customer Name", "SMITH,JOHN,Q"}, {"Customer Family Name", "SMITH"}, {"Customer First Name", "JOHN"},
          {"Customer Middle Name", "Q"}}},
        {"too short to build", {{"Customer Family Name", "LI"}}, {{"Customer Family Name", "LI"}}},
        {"alias",
         {{"Alias / AKA Name", "DOE, JANE"}},
         {{"Alias / AKA Name", "DOE,JANE"}, {"Alias / AKA Family Name", "DOE"}, {"Alias / AKA Given Name", "JANE"}}},
        {"alias built",
         {{"Alias / AKA Family Name", "DOE"}, {"Alias / AKA Given Name", "JANE"}, {"Alias / AKA Suffix Name", "SR"}},
         {{"Alias / AKA Name", "DOE,JANE,,SR"}, {"Alias / AKA Family Name", "DOE"}, {"Alias / AKA Given Name", "JANE"},
          {"Alias / AKA Suffix Name", "SR"}}},
        // Only a single blank between two letters survives; bytes of
        // accented letters count as letters.
        {"accented name",
         {{"Customer Name", "GARC\xC3\x8D" "A ,  JOS\xC3\x89 MAR\xC3\x8D" "A"}},
         {{"Customer Name", "GARC\xC3\x8D" "A,JOS\xC3\x89 MAR\xC3\x8D" "A"},
          {"Customer Family Name", "GARC\xC3\x8D" "A"},
          {"Customer First Name", "JOS\xC3\x89 MAR\xC3\x8D" "A"}}},
    });
}

// The given-name split applies only when Document Type is AAMVA and the version text is exactly 2
// or 3; with 03 or 4, JOHN PAUL stays whole. The first word stays the first name and the rest
// becomes the middle name. In version 2, commas act as blanks and empty pieces drop out, so
// JOHN,PAUL,,Q gives JOHN and PAUL Q. Alias given names split the same way, and the alias name
// built from them has no family slot in front: JANE,ANN.
TEST(UsdlDerivedFields, TakesTheMiddleNameOutOfTheGivenNamesOfVersions2And3) {
    const Values base = {{"Document Type", "AAMVA"}, {"Customer Family Name", "SMITH"}, {"Customer First Name", "JOHN PAUL"}};
    // Copies base and lets each case override or add keys.
    auto with = [&base](Values extra) {
        Values values = base;
        for (auto& [key, value] : extra) values[key] = value;
        return values;
    };
    expectDerivations({
        {"version 3", with({{"Standard Version Number", "3"}}),
         with({{"Standard Version Number", "3"}, {"Customer First Name", "JOHN"}, {"Customer Middle Name", "PAUL"},
               {"Customer Name", "SMITH,JOHN,PAUL"}})},
        {"version 2, commas", with({{"Standard Version Number", "2"}, {"Customer First Name", "JOHN,PAUL,,Q"}}),
         with({{"Standard Version Number", "2"}, {"Customer First Name", "JOHN"}, {"Customer Middle Name", "PAUL Q"},
               {"Customer Name", "SMITH,JOHN,PAUL Q"}})},
        {"version 4", with({{"Standard Version Number", "4"}}),
         with({{"Standard Version Number", "4"}, {"Customer Name", "SMITH,JOHN PAUL"}})},
        {"version 03", with({{"Standard Version Number", "03"}}),
         with({{"Standard Version Number", "03"}, {"Customer Name", "SMITH,JOHN PAUL"}})},
        {"not the text layout", with({{"Standard Version Number", "3"}, {"Document Type", "Compact"}}),
         with({{"Standard Version Number", "3"}, {"Document Type", "Compact"}, {"Customer Name", "SMITH,JOHN PAUL"}})},
        // A present middle name blocks the split, even a null one (which the
        // name-part step then turns into an empty text).
        {"null middle name", with({{"Standard Version Number", "3"}, {"Customer Middle Name", NULL_VALUE}}),
         with({{"Standard Version Number", "3"}, {"Customer Middle Name", ""},
               {"Customer Name", "SMITH,JOHN PAUL"}})},
        {"alias given names", {{"Document Type", "AAMVA"}, {"Standard Version Number", "3"},
                               {"Alias / AKA Given Name", "JANE ANN"}},
         {{"Document Type", "AAMVA"}, {"Standard Version Number", "3"}, {"Alias / AKA Given Name", "JANE"},
          {"Alias / AKA Middle Name", "ANN"}, {"Alias / AKA Name", "JANE,ANN"}}},
    });
}

// The street line loses only a trailing run of its own city, jurisdiction and postal code. A
// postal code alone at the end, or a city earlier in the line, leaves it whole. Full Address joins
// street, second street line (after a blank, unless equal to the first), city, jurisdiction and
// postal code with ", ". It uses the stored texts as they are, so " CA" gives two blanks. One part
// alone builds nothing, an existing Full Address is kept, and the residence keys follow the same
// rules.
TEST(UsdlDerivedFields, CutsTheStreetAndJoinsTheAddress) {
    expectDerivations({
        {"city, jurisdiction and postal code on the street line",
         {{"Address - Street 1", "123 MAIN ST SPRINGFIELD IL 62701"}, {"Address - City", "SPRINGFIELD"},
          {"Address - Jurisdiction Code", "IL"}, {"Address - Postal Code", "62701"}},
         {{"Address - Street 1", "123 MAIN ST"}, {"Address - City", "SPRINGFIELD"}, {"Address - Jurisdiction Code", "IL"},
          {"Address - Postal Code", "62701"}, {"Full Address", "123 MAIN ST, SPRINGFIELD, IL, 62701"}}},
        {"postal code last, nothing after it",
         {{"Address - Street 1", "123 MAIN ST 62701"}, {"Address - Postal Code", "62701"}},
         {{"Address - Street 1", "123 MAIN ST 62701"}, {"Address - Postal Code", "62701"},
          {"Full Address", "123 MAIN ST 62701, 62701"}}},
        // Only a trailing run of location words is cut: a street named like
        // its city keeps its name.
        {"street named like the city",
         {{"Address - Street 1", "500 WASHINGTON ST"}, {"Address - City", "WASHINGTON"},
          {"Address - Jurisdiction Code", "DC"}, {"Address - Postal Code", "20001"}},
         {{"Address - Street 1", "500 WASHINGTON ST"}, {"Address - City", "WASHINGTON"},
          {"Address - Jurisdiction Code", "DC"}, {"Address - Postal Code", "20001"},
          {"Full Address", "500 WASHINGTON ST, WASHINGTON, DC, 20001"}}},
        {"street named like the city, then the city",
         {{"Address - Street 1", "500 WASHINGTON ST WASHINGTON DC 20001"}, {"Address - City", "WASHINGTON"},
          {"Address - Jurisdiction Code", "DC"}, {"Address - Postal Code", "20001"}},
         {{"Address - Street 1", "500 WASHINGTON ST"}, {"Address - City", "WASHINGTON"},
          {"Address - Jurisdiction Code", "DC"}, {"Address - Postal Code", "20001"},
          {"Full Address", "500 WASHINGTON ST, WASHINGTON, DC, 20001"}}},
        {"city inside the street line",
         {{"Address - Street 1", "1 SPRINGFIELD RD APT 2"}, {"Address - City", "SPRINGFIELD"}},
         {{"Address - Street 1", "1 SPRINGFIELD RD APT 2"}, {"Address - City", "SPRINGFIELD"},
          {"Full Address", "1 SPRINGFIELD RD APT 2, SPRINGFIELD"}}},
        {"city of two words and a jurisdiction",
         {{"Address - Street 1", "12 ELM ST  SAN DIEGO CA "}, {"Address - City", "SAN DIEGO"},
          {"Address - Jurisdiction Code", " CA"}},
         {{"Address - Street 1", "12 ELM ST"}, {"Address - City", "SAN DIEGO"}, {"Address - Jurisdiction Code", " CA"},
          {"Full Address", "12 ELM ST, SAN DIEGO,  CA"}}},
        {"second street line",
         {{"Address - Street 1", "123 MAIN ST"}, {"Address - Street 2", "APT 4"}, {"Address - City", "ALBANY"}},
         {{"Address - Street 1", "123 MAIN ST"}, {"Address - Street 2", "APT 4"}, {"Address - City", "ALBANY"},
          {"Full Address", "123 MAIN ST APT 4, ALBANY"}}},
        {"second street line repeating the first",
         {{"Address - Street 1", "123 MAIN ST"}, {"Address - Street 2", "123 MAIN ST"}},
         {{"Address - Street 1", "123 MAIN ST"}, {"Address - Street 2", "123 MAIN ST"}, {"Full Address", "123 MAIN ST"}}},
        {"no street", {{"Address - City", "ALBANY"}, {"Address - Jurisdiction Code", "NY"}},
         {{"Address - City", "ALBANY"}, {"Address - Jurisdiction Code", "NY"}, {"Full Address", "ALBANY, NY"}}},
        {"too short to join", {{"Address - Jurisdiction Code", "NY"}}, {{"Address - Jurisdiction Code", "NY"}}},
        {"full address kept, street still cut",
         {{"Address - Street 1", "9 OAK AVE ALBANY NY"}, {"Address - City", "ALBANY"},
          {"Address - Jurisdiction Code", "NY"}, {"Full Address", "AS PRINTED"}},
         {{"Address - Street 1", "9 OAK AVE"}, {"Address - City", "ALBANY"}, {"Address - Jurisdiction Code", "NY"},
          {"Full Address", "AS PRINTED"}}},
        {"residence address",
         {{"Driver Residence Street Address", "77 PINE RD TORONTO ON"}, {"Driver Residence City", "TORONTO"},
          {"Driver Residence Jurisdiction Code", "ON"}, {"Driver Residence Postal Code", "M5V 2T6"}},
         {{"Driver Residence Street Address", "77 PINE RD"}, {"Driver Residence City", "TORONTO"},
          {"Driver Residence Jurisdiction Code", "ON"}, {"Driver Residence Postal Code", "M5V 2T6"},
          {"Driver Residence Full Address", "77 PINE RD, TORONTO, ON, M5V 2T6"}}},
    });
}

// The trailing run of location words also takes the postal code written as
// ZIP+4 and a country code at the very end of the line; anything else still
// keeps the line whole.
TEST(UsdlDerivedFields, TheStreetCutTakesAZipPlus4AndATrailingCountryCode) {
    struct StreetCase {
        const char* street;
        const char* city;
        const char* jurisdiction;
        const char* postal;
        const char* expected;  // the street after the cut
    };
    // The first three rows show that a ZIP+4 on the line matches a postal code stored as five
    // digits, nine digits or dashed. The second kept row shows that all nine digits must agree
    // when nine are stored.
    const StreetCase cases[] = {
        {"123 MAIN ST SPRINGFIELD IL 62701-1234", "SPRINGFIELD", "IL", "62701", "123 MAIN ST"},
        {"123 MAIN ST SPRINGFIELD IL 62701-1234", "SPRINGFIELD", "IL", "627011234", "123 MAIN ST"},
        {"123 MAIN ST SPRINGFIELD IL 62701-1234", "SPRINGFIELD", "IL", "62701-1234", "123 MAIN ST"},
        {"123 MAIN ST SPRINGFIELD IL 62701 USA", "SPRINGFIELD", "IL", "62701", "123 MAIN ST"},
        {"123 MAIN ST SPRINGFIELD IL 62701-1234 USA ", "SPRINGFIELD", "IL", "62701", "123 MAIN ST"},
        {"123 MAIN ST SPRINGFIELD IL USA", "SPRINGFIELD", "IL", "62701", "123 MAIN ST"},
        {"123 MAIN ST 62701 USA", "SPRINGFIELD", "IL", "62701", "123 MAIN ST"},
        {"77 PINE RD TORONTO ON M5V 2T6 CAN", "TORONTO", "ON", "M5V 2T6", "77 PINE RD"},
        // Kept whole: another ZIP+4, a ZIP+4 last on the line (as a postal
        // code alone there), a country code without location words, inside
        // the run or glued to it, a form that is no ZIP+4.
        {"123 MAIN ST SPRINGFIELD IL 62702-1234", "SPRINGFIELD", "IL", "62701", nullptr},
        {"123 MAIN ST SPRINGFIELD IL 62701-1235", "SPRINGFIELD", "IL", "627011234", nullptr},
        {"123 MAIN ST 62701-1234", "SPRINGFIELD", "IL", "62701", nullptr},
        {"123 MAIN ST USA", "SPRINGFIELD", "IL", "62701", nullptr},
        {"123 MAIN ST SPRINGFIELD USA IL", "SPRINGFIELD", "IL", "62701", nullptr},
        {"123 MAIN ST SPRINGFIELD IL 62701USA", "SPRINGFIELD", "IL", "62701", nullptr},
        {"123 MAIN ST SPRINGFIELD IL 62701-12 USA", "SPRINGFIELD", "IL", "62701", nullptr},
        {"123 MAIN ST SPRINGFIELD IL 62701 1234", "SPRINGFIELD", "IL", "62701", nullptr},
    };
    for (const StreetCase& c : cases) {
        const Values values = derived({{"Address - Street 1", c.street},
                                       {"Address - City", c.city},
                                       {"Address - Jurisdiction Code", c.jurisdiction},
                                       {"Address - Postal Code", c.postal}});
        // A null expected street means the line must come through unchanged.
        const std::string expected = c.expected != nullptr ? c.expected : c.street;
        EXPECT_EQ(values.at("Address - Street 1"), expected) << c.street << " / " << c.postal;
        // The joined address is rebuilt from the street after the cut, so each row also checks
        // that the join uses the cut line.
        EXPECT_EQ(values.at("Full Address"),
                  expected + ", " + c.city + ", " + c.jurisdiction + ", " + c.postal) << c.street;
    }
}

// Written units are normalised to a number and a lower-case unit. For bare numbers the cases fix
// the reading: 175 is centimetres, 510 and 6-02 are feet and inches, 72 is inches, and one digit,
// zero or empty leave Height untouched. Conversions round: 180 cm / 2.54 ≈ 70.87 gives 71 in, 175
// cm gives 68.9 and so 69, and 74 in × 2.54 = 187.96 gives 188 cm. A present Height in wins: its
// 510 becomes 70 and Height cm 999 is kept. A feet-and-inches display text is replaced, while 5 ft
// 10 in stays.
TEST(UsdlDerivedFields, GivesTheHeightInBothUnits) {
    expectDerivations({
        {"inches written out", {{"Height", "070 IN"}},
         {{"Height", "70 in"}, {"Height in", "70"}, {"Height cm", "178"}}},
        {"centimetres written out", {{"Height", " 180 CM"}},
         {{"Height", "180 cm"}, {"Height cm", "180"}, {"Height in", "71"}}},
        {"bare centimetres", {{"Height", "175"}}, {{"Height cm", "175"}, {"Height in", "69"}, {"Height", "175 cm"}}},
        {"bare feet and inches", {{"Height", "510"}}, {{"Height in", "70"}, {"Height cm", "178"}, {"Height", "70 in"}}},
        {"bare inches", {{"Height", "72"}}, {{"Height in", "72"}, {"Height cm", "183"}, {"Height", "72 in"}}},
        {"feet and inches with a dash", {{"Height", "6-02"}},
         {{"Height in", "74"}, {"Height cm", "188"}, {"Height", "74 in"}}},
        {"one digit", {{"Height", "5"}}, {{"Height", "5"}}},
        {"zero", {{"Height", "0"}}, {{"Height", "0"}}},
        {"empty", {{"Height", ""}}, {{"Height", ""}}},
        // Rounding halves away from zero: 75 in is 190.5 cm.
        {"half a centimetre", {{"Height in", "75"}}, {{"Height in", "75"}, {"Height cm", "191"}, {"Height", "75 in"}}},
        {"inches win", {{"Height in", "510"}, {"Height cm", "999"}},
         {{"Height in", "70"}, {"Height cm", "999"}, {"Height", "70 in"}}},
        {"centimetres alone", {{"Height cm", "178"}}, {{"Height cm", "178"}, {"Height in", "70"}, {"Height", "178 cm"}}},
        {"display text in feet and inches", {{"Height", "5'10\""}, {"Height in", "510"}},
         {{"Height", "70 in"}, {"Height in", "70"}, {"Height cm", "178"}}},
        {"display text kept", {{"Height", "5 ft 10 in"}, {"Height in", "510"}},
         {{"Height", "5 ft 10 in"}, {"Height in", "70"}, {"Height cm", "178"}}},
    });
}

// Unlike height, weight conversion drops the fraction: 180 lb / 2.2046 ≈ 81.6 gives 81 kg, 82 kg ×
// 2.2046 ≈ 180.8 gives 180 lb, and 150 LB reads its leading number and gives 68. Pounds win over
// kilograms, and a measured weight does not replace a stored range. A range alone fills both
// weights with its span text, and an unknown range is copied into both. An empty weight text stops
// every weight derivation.
TEST(UsdlDerivedFields, GivesTheWeightInBothUnitsAndItsRange) {
    expectDerivations({
        {"pounds", {{"Weight (pounds)", "180"}},
         {{"Weight (pounds)", "180"}, {"Weight (kilograms)", "81"}, {"Weight Range", "4"}}},
        {"kilograms", {{"Weight (kilograms)", "82"}},
         {{"Weight (kilograms)", "82"}, {"Weight (pounds)", "180"}, {"Weight Range", "4"}}},
        {"range", {{"Weight Range", "4"}},
         {{"Weight Range", "4"}, {"Weight (kilograms)", "71 - 86 kg"}, {"Weight (pounds)", "161 - 190 lbs"}}},
        {"unknown range", {{"Weight Range", "X"}},
         {{"Weight Range", "X"}, {"Weight (kilograms)", "X"}, {"Weight (pounds)", "X"}}},
        {"empty range", {{"Weight Range", ""}}, {{"Weight Range", ""}}},
        {"empty pounds block everything", {{"Weight (pounds)", ""}, {"Weight Range", "4"}},
         {{"Weight (pounds)", ""}, {"Weight Range", "4"}}},
        {"empty kilograms block everything", {{"Weight (kilograms)", ""}, {"Weight Range", "4"}},
         {{"Weight (kilograms)", ""}, {"Weight Range", "4"}}},
        {"pounds win", {{"Weight (pounds)", "180"}, {"Weight (kilograms)", "90"}},
         {{"Weight (pounds)", "180"}, {"Weight (kilograms)", "90"}, {"Weight Range", "4"}}},
        {"measured weight wins over the range", {{"Weight (pounds)", "180"}, {"Weight Range", "9"}},
         {{"Weight (pounds)", "180"}, {"Weight (kilograms)", "81"}, {"Weight Range", "9"}}},
        // 999999999 kg is more pounds than an int holds: not converted; the
        // range then gives the pounds.
        {"kilograms beyond the int range", {{"Weight (kilograms)", "999999999"}},
         {{"Weight (kilograms)", "999999999"}, {"Weight Range", "9"}, {"Weight (pounds)", "321+ lbs"}}},
        {"pounds with a unit", {{"Weight (pounds)", "150 LB"}},
         {{"Weight (pounds)", "150 LB"}, {"Weight (kilograms)", "68"}, {"Weight Range", "3"}}},
    });

    // Each pair straddles a range edge. Read with the range-4 spans above (161 - 190 lbs, 71 - 86
    // kg), the upper bound belongs to its range: 70 lb is range 0 and 71 lb range 1, while 321 lb
    // and 146 kg fall in the open top range 9.
    struct Limit {
        const char* key;
        int weight;
        const char* range;
    } limits[] = {
        {"Weight (pounds)", 0, "0"},     {"Weight (pounds)", 70, "0"},    {"Weight (pounds)", 71, "1"},
        {"Weight (pounds)", 100, "1"},   {"Weight (pounds)", 101, "2"},   {"Weight (pounds)", 160, "3"},
        {"Weight (pounds)", 220, "5"},   {"Weight (pounds)", 250, "6"},   {"Weight (pounds)", 280, "7"},
        {"Weight (pounds)", 320, "8"},   {"Weight (pounds)", 321, "9"},   {"Weight (kilograms)", 31, "0"},
        {"Weight (kilograms)", 32, "1"}, {"Weight (kilograms)", 45, "1"}, {"Weight (kilograms)", 59, "2"},
        {"Weight (kilograms)", 70, "3"}, {"Weight (kilograms)", 86, "4"}, {"Weight (kilograms)", 100, "5"},
        {"Weight (kilograms)", 113, "6"}, {"Weight (kilograms)", 127, "7"}, {"Weight (kilograms)", 145, "8"},
        {"Weight (kilograms)", 146, "9"},
    };
    // Each row derives from one weight alone, so the range comes only from that unit's thresholds.
    for (const Limit& limit : limits) {
        EXPECT_EQ(derived({{limit.key, std::to_string(limit.weight)}}).at("Weight Range"), limit.range)
            << limit.key << " " << limit.weight;
    }
}

// Document Expiration Month is MMYY and yields the last day of that month as MMDDYYYY. Years up to
// 50 get 2000 added and later ones 1900, so 51 gives 1951. February follows the leap rule (0224
// and 0200 give 29, 0225 gives 28), and months outside 1 to 12, such as 13 and 00, get 30 days.
// Two digits read as year 00, one digit writes nothing, and 2147483647 + 1900 = 2147485547 is
// written although it is past the int range. Document Nonexpiring, even empty, writes Non expiring
// unless a month gives a date, and an existing date is kept.
TEST(UsdlDerivedFields, FillsTheExpiryDate) {
    struct Expiry {
        Values input;
        const char* date;  // null: none written
    } cases[] = {
        {{{"Document Expiration Month", "0224"}}, "02292024"},
        {{{"Document Expiration Month", "0200"}}, "02292000"},
        {{{"Document Expiration Month", "0225"}}, "02282025"},
        {{{"Document Expiration Month", "0299"}}, "02281999"},
        {{{"Document Expiration Month", "1350"}}, "13302050"},
        {{{"Document Expiration Month", "1251"}}, "12311951"},
        {{{"Document Expiration Month", "0430"}}, "04302030"},
        {{{"Document Expiration Month", "0030"}}, "00302030"},
        {{{"Document Expiration Month", "12"}}, "12312000"},
        {{{"Document Expiration Month", "1"}}, nullptr},
        {{{"Document Expiration Month", ""}}, nullptr},
        {{{"Document Expiration Month", "012147483647"}}, "01312147485547"},  // past the int range
        {{{"Document Nonexpiring", "1"}}, "Non expiring"},
        {{{"Document Nonexpiring", ""}}, "Non expiring"},
        {{{"Document Expiration Month", "0325"}, {"Document Nonexpiring", "1"}}, "03312025"},
        {{{"Document Expiration Date", "01012030"}, {"Document Expiration Month", "0325"}}, "01012030"},
        {{}, nullptr},
    };
    for (const Expiry& c : cases) {
        const Values values = derived(c.input);
        const auto date = values.find("Document Expiration Date");
        // A null date means Document Expiration Date must not be written at all, not even empty.
        if (c.date == nullptr) {
            EXPECT_EQ(date, values.end()) << c.input.begin()->second;
        } else {
            ASSERT_NE(date, values.end());
            EXPECT_EQ(date->second, c.date);
        }
    }
}

TEST(UsdlDerivedFields, HelpersFollowTheirRules) {
    // The separator is chosen by rank, not position: any comma beats a semicolon, which beats a
    // colon, and 0 means none.
    EXPECT_EQ(findNameSeparator("A,B;C:D"), ',');
    EXPECT_EQ(findNameSeparator("A;B:C"), ';');
    EXPECT_EQ(findNameSeparator("A:B"), ':');
    EXPECT_EQ(findNameSeparator("A B"), 0);

    struct FullName {
        const char* text;
        const char* normalized;
    } fullNames[] = {
        {"SMITH, JOHN ,PAUL", "SMITH,JOHN,PAUL"},
        {"SMITH;JOHN;;", "SMITH,JOHN"},
        {"SMITH:JOHN Q", "SMITH,JOHN Q"},
        {" SMITH,JOHN   PAUL ", "SMITH,JOHN PAUL"},
        {"O'NEIL, MARY JO", "O'NEIL,MARY JO"},
        {"SMITH JR, 2 ND", "SMITH JR,2ND"},
        {",,,", ""},
        {"NO SEPARATOR  HERE", "NO SEPARATOR  HERE"},
        {"", ""},
    };
    // normalizeFullName turns every separator into a comma, trims each part and collapses inner
    // runs of blanks. It removes a blank between a digit and a letter, so 2 ND gives 2ND, and
    // drops empty parts at the end. Text with no separator is returned untouched, double blank
    // included.
    for (const FullName& c : fullNames) EXPECT_EQ(normalizeFullName(c.text), c.normalized) << c.text;
    // normalizeNamePart strips blanks and commas from both ends.
    EXPECT_EQ(normalizeNamePart(" ,SMITH, "), "SMITH");

    struct Word {
        const char* haystack;
        const char* needle;
        size_t position;
    } words[] = {
        {"1 MAIN ST CITY IL", "CITY", 10},
        {"1 MAIN ST CITY", "CITY", std::string::npos},   // at the end: not delimited after
        {"CITY 1 MAIN ST", "CITY", std::string::npos},   // never at position 0
        {"1 CITYLINE CITY X", "CITY", 11},
        {"1 MAIN ST\tCITY\nX", " CITY ", 10},
        {"1 MAIN ST", "", std::string::npos},
        {"CITY", "CITY", std::string::npos},
        {"A CITY", "A CITY", std::string::npos},
    };
    // findDelimitedWord returns where the trimmed needle starts when whitespace of any kind stands
    // on both sides of it. A match at position 0 or at the very end, one inside a longer word, or
    // an empty needle gives npos, so in 1 CITYLINE CITY X the answer is 11.
    for (const Word& c : words) EXPECT_EQ(findDelimitedWord(c.haystack, c.needle), c.position) << c.haystack;

    // twoDigitNumber pads only a single non-negative digit; longer and negative numbers are
    // written as they are.
    EXPECT_EQ(twoDigitNumber(5), "05");
    EXPECT_EQ(twoDigitNumber(0), "00");
    EXPECT_EQ(twoDigitNumber(12), "12");
    EXPECT_EQ(twoDigitNumber(123), "123");
    EXPECT_EQ(twoDigitNumber(-5), "-5");

    // The range helpers turn a range digit into its span text and return anything else, such as 10
    // or empty, unchanged.
    EXPECT_EQ(weightRangeToKilograms("0"), "0 - 31 kg");
    EXPECT_EQ(weightRangeToPounds("9"), "321+ lbs");
    EXPECT_EQ(weightRangeToKilograms("10"), "10");
    EXPECT_EQ(weightRangeToPounds(""), "");

    // nameSuffixes has 31 entries and matches exactly: upper case only, no trailing period. EIGHT
    // is listed while EIGHTH and X are not.
    EXPECT_EQ(nameSuffixes.size(), 31u);
    for (const char* suffix : {"JR", "JUNIOR", "SR", "I", "IX", "NINTH", "EIGHT", "4TH"}) {
        EXPECT_EQ(nameSuffixes.count(suffix), 1u) << suffix;
    }
    for (const char* word : {"jr", "X", "EIGHTH", "JR."}) EXPECT_EQ(nameSuffixes.count(word), 0u) << word;
}

// The steps see one another's writes: a name built in step 1 is normalised in
// step 10, a height text split in step 5 is converted in step 6.
TEST(UsdlDerivedFields, RunsEveryStepOnOneResult) {
    // Trace: DOE ,JOHN is normalised and split. The street loses ALBANY NY, and the join uses the
    // cut line. 511 is 5 ft 11 in, and 71 in × 2.54 = 180.34 gives 180 cm. 200 lb / 2.2046 ≈ 90.7
    // gives 90 kg and range 5. 0630 gives 06302030, and Sex passes through untouched.
    const Values values = derived({{"Customer Name", "DOE ,JOHN"},
                                   {"Address - Street 1", "1 OAK RD ALBANY NY"},
                                   {"Address - City", "ALBANY"},
                                   {"Address - Jurisdiction Code", "NY"},
                                   {"Height", "511"},
                                   {"Weight (pounds)", "200"},
                                   {"Document Expiration Month", "0630"},
                                   {"Sex", "1"}});
    EXPECT_EQ(values, (Values{{"Customer Name", "DOE,JOHN"},
                              {"Customer Family Name", "DOE"},
                              {"Customer First Name", "JOHN"},
                              {"Address - Street 1", "1 OAK RD"},
                              {"Address - City", "ALBANY"},
                              {"Address - Jurisdiction Code", "NY"},
                              {"Full Address", "1 OAK RD, ALBANY, NY"},
                              {"Height in", "71"},
                              {"Height cm", "180"},
                              {"Height", "71 in"},
                              {"Weight (pounds)", "200"},
                              {"Weight (kilograms)", "90"},
                              {"Weight Range", "5"},
                              {"Document Expiration Month", "0630"},
                              {"Document Expiration Date", "06302030"},
                              {"Sex", "1"}}));
}

} // namespace
} // namespace scandor
