#pragma once
// Seeded licence barcode bytes in the compact encoding, with the elements the
// parser must find and the values a scan result must hold for them. The same
// seed gives the same bytes on every platform.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace scandor::test {

struct AamvaCompactSample {
    std::string bytes;  // the barcode's bytes (not text: they hold binary bytes)
    // What the parser stores, in order: licence key (empty for the fields
    // that have none) and the field's raw bytes.
    std::vector<std::pair<std::string, std::string>> elements;
    // Licence key to value as a scan result holds it after reading the bytes:
    // the header keys, the elements that have a key, and the derived fields.
    std::map<std::string, std::string> values;
    std::string layout;  // how the bytes were built, for failure messages; holds no values
};

// Identifier, version byte, the content length as one byte (128 to 255) or
// as hexadecimal digits (any case, sometimes after blanks or with leading
// zeros), then groups 1, 2 and 3, sometimes unread pieces, the last group and
// bytes after the last group separator. Groups have a random number of
// fields within their accepted range; with deviations a group now and then
// has one field too many or too few (and is not read), fields are empty, and
// names are padded with blanks.
AamvaCompactSample makeCompactAamvaSample(uint32_t seed, bool withDeviations = true);

} // namespace scandor::test
