#pragma once
// A random licence holder for the licence encoding generators, and the
// values a scan result derives from their data (full names, both units of
// height and weight). Names, places and codes are plain upper-case ASCII
// without commas, so they pass through name normalisation unchanged.

#include <string>

#include "support/SeededRandom.h"

namespace scandor::test {

struct CalendarDate {
    int year = 2000;
    int month = 1;
    int day = 1;
};

struct AamvaHolder {
    std::string family;
    std::string first;
    std::string middle;  // may be empty
    std::string suffix;  // may be empty
    CalendarDate birth;
    CalendarDate issue;
    CalendarDate expiry;
    char sex = '1';  // '1' male, '2' female
    // Measured in inches and pounds, or in centimetres and kilograms; the
    // other unit is what a result derives.
    bool imperial = true;
    int heightInches = 70;
    int heightCentimetres = 178;
    int weightPounds = 180;
    int weightKilograms = 82;
    std::string eyes;
    std::string hair;
    std::string street;
    std::string street2;  // may be empty
    std::string city;     // at most 13 characters
    std::string jurisdictionCode;
    std::string postalCode;
    std::string country;
    std::string iin;
    std::string jurisdictionName;  // empty for an issuer no table knows
    std::string idNumber;
};

AamvaHolder makeAamvaHolder(SeededRandom& random);

// "MMDDYYYY", the form every stored date has.
std::string monthFirst(const CalendarDate& date);
// "YYYYMMDD".
std::string yearFirst(const CalendarDate& date);
std::string zeroPadded(int value, int width);
int lastDayOfMonth(int month, int year);

// The full name a result builds from its parts: family, first, middle joined
// by commas, the suffix after ",," when there is no middle name; empty parts
// and parts holding "NONE" are left out. Empty when shorter than 3 characters.
std::string builtFullName(const std::string& family, const std::string& first, const std::string& middle,
                          const std::string& suffix);

// Unit conversions in single precision: heights rounded, weights truncated.
int centimetresFromInches(int inches);
int inchesFromCentimetres(int centimetres);
int kilogramsFromPounds(int pounds);
int poundsFromKilograms(int kilograms);
// The weight-range code "0" to "9".
std::string weightRangeOfPounds(int pounds);
std::string weightRangeOfKilograms(int kilograms);

} // namespace scandor::test
