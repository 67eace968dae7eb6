#pragma once
// Seeded licence barcode texts in the AAMVA text layout, each with the values
// a scan result must hold for it. Any seed gives one text; the same seed gives
// the same text on every platform (raw std::mt19937 output, our own mapping).

#include <cstdint>
#include <map>
#include <string>

namespace scandor::test {

struct AamvaSample {
    std::string text;  // the barcode's bytes
    // Licence key (a jurisdiction element's own id for 'Z' subfiles) to the
    // value as the result holds it: the header keys, "Issuing jurisdiction"
    // when a 'Z' subfile is read, and every element the parser can find,
    // normalised (dates month-first, sex "1"/"2", trimmed).
    std::map<std::string, std::string> values;
    std::string layout;  // how the text was built, for failure messages; holds no values
};

// A text of AAMVA version 1 to 10 with one to three read subfiles: "DL" or
// "ID" first, then jurisdiction 'Z' subfiles, sometimes an unknown designator
// (which ends the reading). Elements come from the version's element table,
// some missing, some repeated or blank. With deviations the text also shows
// what cards in the field do: LF, CR or CR LF separators and terminators,
// "@\n\x1e\n" compliance separators, the file type without its space or as
// "AAMVA", short header digit runs, nothing or a line break after the
// designators, designator offsets of 0000 and lengths that do not match, a
// subfile without its type, a junk byte before an element (read where the
// parser can resynchronise, lost otherwise), ids no version knows, year-first
// dates, padded values, and subfiles written as one line without separators.
AamvaSample makeStandardAamvaSample(uint32_t seed, bool withDeviations = true);

} // namespace scandor::test
