/*
 * Turns a barcode text that carries a licence's three magnetic-stripe tracks into one AAMVA
 * subfile named "MagneticStripe". parse first tries the layout with sentinels, where the '%', '?'
 * and ';' marks must fall inside fixed distance windows of one another. It then tries the layout
 * without sentinels, which finds the tracks from the last '^' and the first '='. Either layout
 * cuts out three track views and hands them to parseTracks. That adds the document type, runs
 * track 1 (whose name split decides success), then tracks 2 and 3, and only then appends the
 * subfile to the result.
 */
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/MagStripeAamvaParser.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/AamvaParseResult.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/DigitsToInt.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/LicenceKeys.h"
#include "core-recognizer/ZXingBarcode/BarcodeResult.h"
#include "core-utils/CoreUtils/ErrorStatus.h"
#include "core-utils/CoreUtils/StringUtils.h"

namespace scandor {

namespace {

constexpr size_t npos = std::string_view::npos;

// The field of `width` characters at `position`, shortened at the track's
// end; none when it starts past the end.
std::optional<std::string_view> fieldAt(std::string_view track, size_t position, size_t width) {
    // Starting exactly at the end counts as missing. A field that runs past the end is cut short
    // by substr, so on a 40-character track, fieldAt(track, 39, 3) gives one character and
    // fieldAt(track, 40, 3) gives none.
    if (position >= track.size()) return std::nullopt;
    return track.substr(position, width);
}

// The characters strictly between two sentinel positions, e.g. open 0 and close 5 give positions 1
// to 4. Equal or reversed positions give an empty view.
std::string_view between(std::string_view text, size_t open, size_t close) {
    return close > open ? text.substr(open + 1, close - open - 1) : std::string_view();
}

// Indexed by a name part's position among track 1's '$' parts, paired with NAME_TITLES by the same
// index. parseTrack1 rejects more than four parts, so the index stays in range.
const ResultKey NAME_KEYS[] = {USDL_KEY_CUSTOMER_FAMILY_NAME, USDL_KEY_CUSTOMER_FIRST_NAME,
                               USDL_KEY_CUSTOMER_MIDDLE_NAME, USDL_KEY_NAME_SUFFIX};
const char* const NAME_TITLES[] = {"Family Name", "Given Name", "Middle Name", "Suffix"};

// CITY_WIDTH and NAME_WIDTH cap track 1's city and name. TRACK_3_WIDTH is how much text the layout
// without sentinels takes as track 3, one character past the eye colour's end.
constexpr size_t CITY_WIDTH = 13;
constexpr size_t NAME_WIDTH = 35;
constexpr size_t TRACK_3_WIDTH = 42;

// One fixed slice of track 3, with the key and title it is stored under.
struct Track3Field {
    size_t position;
    size_t width;
    ResultKey key;
    const char* title;
};

// Track 3 fields stored only when not empty after trimming.
constexpr Track3Field CODE_FIELDS[] = {
    {2, 11, USDL_KEY_ADDRESS_POSTAL_CODE, "Postal Code"},
    {13, 2, USDL_KEY_JURISDICTION_VEHICLE_CLASS, "Class"},
    {15, 10, USDL_KEY_JURISDICTION_RESTRICTION_CODES, "Restrictions"},
    {25, 4, USDL_KEY_JURISDICTION_ENDORSEMENT_CODES, "Endorsements"},
};
// Read last, after height and weight; they end exactly at TRACK_3_WIDTH.
constexpr Track3Field COLOUR_FIELDS[] = {
    {36, 3, USDL_KEY_HAIR_COLOR, "Hair Color"},
    {39, 3, USDL_KEY_EYE_COLOR, "Eze Color"},
};

// Zero-pads to two digits, e.g. 3 gives "03".
std::string twoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

} // namespace

size_t countChar(std::string_view text, char character) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), character));
}

// Trims the copy in place, so whitespace alone, such as "   ", adds nothing.
void addTrimmedElement(ResultKey key, std::string_view title, std::string value, AamvaSubfile& subfile) {
    trimLeft(trimRight(value));
    if (!value.empty()) subfile.addElement(key, title, std::move(value));
}

// Fails only when both layouts refuse. A text starting with '%' that the first layout rejected is
// also refused by the second, so it never gets read by fixed positions.
bool MagStripeAamvaParser::parse(const BarcodeResult& barcode, AamvaParseResult& result, int& status) {
    const std::string_view text = barcode.text;
    if (parseWithSentinels(text, result, status) || parseWithoutSentinels(text, result, status)) return true;
    status = ERROR_STATUS_FAIL;
    return false;
}

bool MagStripeAamvaParser::parseWithSentinels(std::string_view text, AamvaParseResult& result, int& status) {
    // Needs '%' first, and at least three '?', two '%' and one ';' anywhere in the text.
    if (text.empty() || text[0] != '%') return false;
    if (countChar(text, '?') < 3 || countChar(text, '%') < 2 || countChar(text, ';') < 1) return false;
    const size_t end1 = text.find('?');
    // The end of track 1 must lie between positions 15 and 82.
    if (end1 < 15 || end1 > 82) return false;
    const size_t start2 = text.find(';', end1);
    // Track 2's ';' must be the character right after track 1's '?' or the one after that.
    if (start2 == npos || start2 - end1 > 2) return false;
    const size_t end2 = text.find('?', end1 + 1);
    // The second '?' closes track 2, 25 to 40 characters past the first.
    if (end2 == npos || end2 - end1 < 25 || end2 - end1 > 40) return false;
    const size_t start3 = text.find('%', end2);
    // Track 3's '%' must follow within two characters of track 2's end.
    if (start3 == npos || start3 - end2 > 2) return false;
    const size_t end3 = text.find('?', end2 + 1);
    // The third '?' must lie within 82 of the second and at least 43 past the first. With end1 40
    // and end2 70, end3 may be 83 to 152.
    if (end3 == npos || end3 - end2 > 82 || end3 - end1 < 43) return false;
    // Track 2 starts at the ';' found above: track 1 may hold one of its own.
    return parseTracks(text, between(text, 0, end1), between(text, start2, end2), between(text, start3, end3), result,
                       status);
}

bool MagStripeAamvaParser::parseWithoutSentinels(std::string_view text, AamvaParseResult& result, int& status) {
    // Tracks that kept a sentinel (a text layout A refused, such as one whose
    // third track starts with '#') would put it into the fixed positions and
    // shift every field after it: a licence with wrong values.
    if ((!text.empty() && text[0] == '%') || text.find('?') != npos) return false;
    // One to three '^' separators are accepted.
    const size_t carets = countChar(text, '^');
    if (carets < 1 || carets > 3) return false;
    const size_t lastCaret = text.rfind('^');
    // The last '^' lies at 79 or before, with a '$' name separator somewhere ahead of it.
    if (lastCaret > 79 || text.substr(0, lastCaret).find('$') == npos) return false;
    const size_t equals = countChar(text, '=');
    // One or two '=' are accepted; the first one is track 2's separator.
    if (equals < 1 || equals > 2) return false;
    const size_t separator = text.find('=');
    // The first '=' lies 8 to 20 characters past the last '^'.
    if (separator < lastCaret + 8 || separator > lastCaret + 20) return false;
    const size_t rest = text.size() - separator;
    // From the '=' to the end of the text there must be 54 to 91 characters.
    if (rest < 54 || rest > 91) return false;
    // With lastCaret 30 and separator 45, track 1 is positions 0 to 30 including the '^', track 2
    // is 31 to 57 (12 characters past the '='), and track 3 is 42 characters from 58. The length
    // check above keeps separator + 13 inside the text.
    return parseTracks(text, text.substr(0, lastCaret + 1), text.substr(lastCaret + 1, separator + 12 - lastCaret),
                       text.substr(separator + 13, TRACK_3_WIDTH), result, status);
}

bool MagStripeAamvaParser::parseTracks(std::string_view text, std::string_view track1, std::string_view track2,
                                       std::string_view track3, AamvaParseResult& result, int& status) {
    // The subfile covers the whole text from offset 0, with its length clamped to INT32_MAX.
    AamvaSubfile subfile("MagneticStripe", 0, static_cast<int>(std::min<size_t>(text.size(), INT32_MAX)));
    subfile.addElement(USDL_KEY_DOCUMENT_TYPE, "Document Type", "Magnetic");
    parseTrack1(track1, subfile, status);
    // A rejected name leaves status failed and drops the subfile, including the elements track 1
    // already added.
    if (status != STATUS_SUCCESS) return false;
    parseTrack2(track2, subfile);
    parseTrack3(track3, subfile);
    result.subfiles.push_back(std::move(subfile));
    return true;
}

// Positions found up front from the first '^' (or the track's end when there is none). City, name
// and address then follow one another, each skipping one '^' before the next.
void MagStripeAamvaParser::parseTrack1(std::string_view track, AamvaSubfile& subfile, int& status) {
    // City up to the first '^', at most 13 characters; a full-width city is
    // not followed by '^'.
    const size_t firstCaret = std::min(track.find('^'), track.size());
    const size_t cityStart = std::min<size_t>(2, track.size());
    // Example: "CAANYTOWN^..." has its first '^' at 9, so the city is the 7 characters at 2 to 8.
    // With no '^' in the first 15 characters, the city is 13 characters.
    const size_t cityLength = std::min(firstCaret > 2 ? firstCaret - 2 : 0, CITY_WIDTH);
    size_t nameStart = cityStart + cityLength;
    if (nameStart < track.size() && track[nameStart] == '^') ++nameStart;
    // The name ends at the next '^', at the track's end, or after 35 characters, whichever comes
    // first.
    const size_t nameEnd = std::min({track.find('^', nameStart), track.size(), nameStart + NAME_WIDTH});
    size_t addressStart = nameEnd;
    if (addressStart < track.size() && track[addressStart] == '^') ++addressStart;
    const size_t addressEnd = std::min(track.find('^', addressStart), track.size());

    // Added even when empty, before the name check can fail.
    subfile.addElement(USDL_KEY_ADDRESS_JURISDICTION_CODE, "Mailing or residential code",
                       std::string(track.substr(0, 2)));
    subfile.addElement(USDL_KEY_ADDRESS_CITY, "City", std::string(track.substr(cityStart, cityLength)));

    std::vector<std::string> parts;
    const std::string_view name = track.substr(nameStart, nameEnd - nameStart);
    splitString(boost::string_view(name.data(), name.size()), '$', parts);
    // Two to four parts: family, first, optional middle, optional suffix.
    if (parts.size() < 2 || parts.size() > 4) {
        status = ERROR_STATUS_FAIL;
        return;
    }
    status = STATUS_SUCCESS;
    // Empty parts are left out but the others keep their index.
    for (size_t i = 0; i < parts.size(); ++i) {
        if (!parts[i].empty()) subfile.addElement(NAME_KEYS[i], NAME_TITLES[i], std::move(parts[i]));
    }

    const std::string_view address = track.substr(addressStart, addressEnd - addressStart);
    splitString(boost::string_view(address.data(), address.size()), '$', parts);
    std::string street;
    // A newline follows each non-empty part that is not the last one, so parts "12 MAIN ST" and
    // "APT 4" give "12 MAIN ST\nAPT 4".
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].empty()) continue;
        street += parts[i];
        if (i + 1 < parts.size()) street += '\n';
    }
    // Stored even when no address part was found.
    subfile.addElement(USDL_KEY_ADDRESS_STREET, "Street Address", std::move(street));
}

void MagStripeAamvaParser::parseTrack2(std::string_view track, AamvaSubfile& subfile) {
    // The repair applies whenever the first character is not '6', e.g. "3600121..." gives
    // "636001".
    std::string iin(track.substr(0, 6));
    if (!iin.empty() && iin[0] != '6') iin = "6" + std::string(track.substr(0, 5));
    // The name is looked up from the repaired number.
    std::string name = jurisdictionName(iin);
    subfile.addElement(USDL_KEY_ISSUER_IDENTIFICATION_NUMBER, "Issuer Identification Number", std::move(iin));
    subfile.addElement(USDL_KEY_ISSUING_JURISDICTION_NAME, "Isuing jurisdiction name", std::move(name));

    // The licence number runs from 6 to the first '=' (or the track's end).
    const size_t separator = track.find('=');
    const size_t numberEnd = std::min(separator, track.size());
    // The licence number starts at the seventh character. It is empty when '=' comes at or before
    // position 6.
    std::string number(numberEnd > 6 ? track.substr(6, numberEnd - 6) : std::string_view());
    if (separator != npos) {
        std::optional<std::string> birthDate;
        // After '=' come the year at +1, the month at +3 and the birth date at +5 to +12, e.g.
        // "=2510..." gives year "25" and month "10".
        if (std::optional<std::string_view> birth = fieldAt(track, separator + 5, 8)) {
            birthDate = normalizeValue(USDL_KEY_DATE_OF_BIRTH, *birth);
        }
        // Runs before the birth date is stored, so the expiry element comes first in the subfile.
        if (std::optional<std::string_view> year = fieldAt(track, separator + 1, 2)) {
            addExpiry(*year, fieldAt(track, separator + 3, 2).value_or(std::string_view()),
                      birthDate ? &*birthDate : nullptr, subfile);
        }
        if (birthDate) subfile.addElement(USDL_KEY_DATE_OF_BIRTH, "Birthdate", std::move(*birthDate));
        // Licence numbers too long for the first field continue after the birth date.
        if (track.size() > separator + 13 && track[separator + 13] != '=') number += track.substr(separator + 13);
    }
    subfile.addElement(USDL_KEY_DOCUMENT_DISCRIMINATOR, "ID/DL#", std::move(number));
}

void MagStripeAamvaParser::addExpiry(std::string_view yearDigits, std::string_view monthDigits,
                                     const std::string* birthDate, AamvaSubfile& subfile) {
    // Month "77" marks a licence that does not expire, and the year is ignored.
    if (monthDigits == "77") {
        subfile.addElement(USDL_KEY_DOCUMENT_NONEXPIRING, "Expiration Date", "1");
        return;
    }
    const int year = digitsToInt(yearDigits);
    if (monthDigits == "88") {
        // Expires when the birth month ends: the first day of the next month,
        // written month first like every other date.
        if (birthDate == nullptr) return;
        // Reads the month from the normalised birth date's first two characters.
        int month = digitsToInt(std::string_view(*birthDate).substr(0, 2));
        if (month < 1 || month > 12) return;
        int fullYear = year;
        // December rolls over to January of the following year.
        if (++month == 13) {
            month = 1;
            ++fullYear;
        }
        // Two-digit years below 70 are 2000s and the rest 1900s. Year "25" with birth month 7
        // gives "08012025"; with birth month 12 it gives "01012026".
        fullYear += fullYear < 70 ? 2000 : 1900;
        subfile.addElement(USDL_KEY_DOCUMENT_EXPIRATION_DATE, "Expiration Date",
                           twoDigits(month) + "01" + std::to_string(fullYear));
        return;
    }
    if (monthDigits == "99") {
        // Expires on the birthday.
        if (birthDate == nullptr || birthDate->size() < 4) return;
        // The birth date's first four characters (month and day), then the century and the year
        // digits as read. Birth "07151980" with year "25" gives "07152025".
        subfile.addElement(USDL_KEY_DOCUMENT_EXPIRATION_DATE, "Expiration Date",
                           birthDate->substr(0, 4) + (year > 69 ? "19" : "20") + std::string(yearDigits));
        return;
    }
    // Any other month is stored raw as month then year, e.g. "10" and "25" give "1025".
    subfile.addElement(USDL_KEY_DOCUMENT_EXPIRATION_MONTH, "Expiration Date",
                       std::string(monthDigits) + std::string(yearDigits));
}

// Fixed layout: version at 0, second version at 1, postal code at 2 to 12, class at 13 to 14,
// restrictions at 15 to 24, endorsements at 25 to 28, sex at 29, height at 30 to 32, weight at 33
// to 35, and colours at 36 to 41.
void MagStripeAamvaParser::parseTrack3(std::string_view track, AamvaSubfile& subfile) {
    if (std::optional<std::string_view> version = fieldAt(track, 0, 1)) {
        subfile.addElement(USDL_KEY_STANDARD_VERSION_NUMBER, "Standard version number", std::string(*version));
    }
    if (std::optional<std::string_view> version = fieldAt(track, 1, 1)) {
        // Reading track[0] stays in range because a field at position 1 exists only on a track of
        // two or more characters.
        if (track[0] == '0') {
            subfile.addElement(USDL_KEY_SECURITY_VERSION, "Security Version", std::string(*version));
        } else {
            subfile.addElement(USDL_KEY_JURISDICTION_VERSION_NUMBER, "Jurisdiction version number",
                               std::string(*version));
        }
    }
    // Trimmed, and left out when blank.
    for (const Track3Field& field : CODE_FIELDS) {
        if (auto value = fieldAt(track, field.position, field.width)) {
            addTrimmedElement(field.key, field.title, std::string(*value), subfile);
        }
    }
    // Stored after normalizeValue rather than as read.
    if (std::optional<std::string_view> sex = fieldAt(track, 29, 1)) {
        subfile.addElement(USDL_KEY_SEX, "Sex", normalizeValue(USDL_KEY_SEX, *sex));
    }
    // Three digits of 300 or more are feet and inches, with the weight in
    // pounds; below that centimetres and kilograms.
    const std::optional<std::string_view> height = fieldAt(track, 30, 3);
    // digitsToInt skips non-digits, so a blank height reads as 0 and counts as metric.
    const bool imperial = height && digitsToInt(*height) >= 300;
    if (height) addTrimmedElement(imperial ? USDL_KEY_HEIGHT_IN : USDL_KEY_HEIGHT_CM, "Height", std::string(*height), subfile);
    // The weight follows the height's choice of units, and with no height read it is filed as
    // kilograms.
    if (auto weight = fieldAt(track, 33, 3)) {
        addTrimmedElement(imperial ? USDL_KEY_WEIGHT_POUNDS : USDL_KEY_WEIGHT_KILOGRAMS, "Weight", std::string(*weight),
                          subfile);
    }
    for (const Track3Field& field : COLOUR_FIELDS) {
        if (auto value = fieldAt(track, field.position, field.width)) {
            addTrimmedElement(field.key, field.title, std::string(*value), subfile);
        }
    }
}

} // namespace scandor
