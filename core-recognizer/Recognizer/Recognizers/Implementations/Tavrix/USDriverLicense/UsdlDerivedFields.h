#pragma once
// The licence fields an application reads first, completed from whatever the
// card's encoding held: names split and joined, one-line addresses, height
// and weight in both units, and the expiry date.

#include <cstddef>
#include <set>
#include <string>
#include <string_view>

#include "core-recognizer/Recognizer/Recognizers/Data/ResultKey.h"

namespace scandor {

class RecognitionData;

// Completes and normalises the licence values of result in place. Only adds,
// replaces and (for a bare "Height") removes string values; never fails.
void deriveUsdlFields(RecognitionData& result);

// Splits the full name into its parts or builds it from them.
void deriveNameFields(RecognitionData& result, ResultKey first, ResultKey middle, ResultKey family, ResultKey suffix,
                      ResultKey full);

// Cuts a trailing city, jurisdiction and postal code off the street line and
// joins the address into one line when there is none.
void deriveAddressFields(RecognitionData& result, ResultKey street, ResultKey street2, ResultKey city,
                         ResultKey jurisdiction, ResultKey postalCode, ResultKey fullAddress);

// ',' when text holds a comma, else ';' or ':' likewise, else 0.
char findNameSeparator(std::string_view text);
// Commas become spaces, then white space is trimmed at both ends.
std::string normalizeNamePart(std::string_view text);
// Separators become commas, trailing ones are dropped, and only single spaces
// between two letters are kept. Text without a separator comes back unchanged.
std::string normalizeFullName(std::string_view text);
// Position of the first occurrence of the trimmed needle after position 0
// with white space on both sides; npos when there is none.
size_t findDelimitedWord(std::string_view haystack, std::string_view needle);
// Decimal text, zero-padded to at least two characters.
std::string twoDigitNumber(int value);
// The kilogram or pound text of a weight range code "0" to "9"; any other
// text comes back unchanged.
std::string weightRangeToKilograms(std::string_view code);
std::string weightRangeToPounds(std::string_view code);

// Upper-case name suffixes ("JR", "III", "2ND", ...) recognised at the end of
// a full name.
extern const std::set<std::string_view> nameSuffixes;

} // namespace scandor
