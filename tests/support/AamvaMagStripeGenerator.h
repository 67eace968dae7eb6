#pragma once
// Seeded licence barcode texts holding the three magnetic-stripe tracks, with
// the elements the parser must find and the values a scan result must hold
// for them. The same seed gives the same text on every platform.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace scandor::test {

struct AamvaMagStripeSample {
    std::string text;
    // What the parser stores, in order: licence key and value.
    std::vector<std::pair<std::string, std::string>> elements;
    // Licence key to value as a scan result holds it after reading the text:
    // the header keys, the elements and the derived fields.
    std::map<std::string, std::string> values;
    std::string layout;  // how the text was built, for failure messages; holds no values
};

enum class MagStripeLayout {
    WithSentinels,     // "%track 1?;track 2?%track 3?"
    WithoutSentinels,  // the tracks back to back
};

// Track 1: jurisdiction code, city (a 13-character city without its '^'),
// name parts joined by '$' (an empty first or middle name keeps its place),
// address lines joined by '$'. Track 2: issuer number, licence number (its
// overflow after the birth date with sentinels), expiry as YYMM (sometimes
// the non-expiring month 77 or the birthday rules 88 and 99), birth date
// CCYYMMDD. Track 3: the 42 fixed-width characters, heights in feet and
// inches or centimetres, then discretionary characters. With deviations the
// sentinel layout also has a character between tracks, a ';' inside track 1,
// and a trailing '$' after the address.
AamvaMagStripeSample makeMagStripeAamvaSample(uint32_t seed, MagStripeLayout layout, bool withDeviations = true);

} // namespace scandor::test
