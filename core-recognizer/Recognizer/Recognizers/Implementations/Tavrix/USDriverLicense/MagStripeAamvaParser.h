#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core-recognizer/Recognizer/Recognizers/Data/ResultKey.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/AamvaParser.h"

namespace scandor {

class AamvaSubfile;

// Reads the three magnetic-stripe tracks of a licence written one after the
// other in a barcode's text: with their sentinels ("%...?;...?%...?", layout
// A) or without them (layout B). Keeps no state between calls. Every field
// is read inside its track: a field that starts past the track's end is
// missing, one that runs past it is shortened.
class MagStripeAamvaParser : public AamvaParser {
public:
    MagStripeAamvaParser() = default;
    ~MagStripeAamvaParser() override = default;

    bool parse(const BarcodeResult& barcode, AamvaParseResult& result, int& status) override;

    // Track 1 without its start sentinel: jurisdiction code, city, name parts
    // and address. Status 1 when the name does not split into two to four
    // parts at '$', else 0.
    void parseTrack1(std::string_view track, AamvaSubfile& subfile, int& status);
    // Track 2 without sentinels: issuer number, licence number, expiry and
    // birth date.
    void parseTrack2(std::string_view track, AamvaSubfile& subfile);
    // Track 3 without its start sentinel: fixed-width fields.
    void parseTrack3(std::string_view track, AamvaSubfile& subfile);

private:
    bool parseWithSentinels(std::string_view text, AamvaParseResult& result, int& status);
    bool parseWithoutSentinels(std::string_view text, AamvaParseResult& result, int& status);
    bool parseTracks(std::string_view text, std::string_view track1, std::string_view track2,
                     std::string_view track3, AamvaParseResult& result, int& status);
    void addExpiry(std::string_view yearDigits, std::string_view monthDigits, const std::string* birthDate,
                   AamvaSubfile& subfile);
};

// Trims value at both ends and adds it to subfile unless that leaves it empty.
void addTrimmedElement(ResultKey key, std::string_view title, std::string value, AamvaSubfile& subfile);

// How often character occurs in text.
size_t countChar(std::string_view text, char character);

} // namespace scandor
