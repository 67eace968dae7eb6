/*
 * Completes the driver-licence values in a RecognitionData from whatever it already holds: it
 * splits a full name into parts or joins the parts, cuts a trailing city, jurisdiction and postal
 * code off a street line and builds a one-line address, gives height and weight in both units and
 * a weight range, and builds an expiry date. deriveUsdlFields runs these steps in a fixed order
 * over the customer and alias name sets and the mailing and residence address sets, then tidies
 * every name at the end. All steps read and write through the Values wrapper, which gives empty
 * text for a missing key or a value that is not a string. Many writes go through setIfAbsent, so a
 * value already in the result beats a derived one.
 */
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/UsdlDerivedFields.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core-recognizer/Recognizer/Recognizers/Data/RecognitionData.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/DigitsToInt.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/LicenceKeys.h"
#include "core-utils/CoreUtils/StringUtils.h"

namespace scandor {

namespace {

constexpr size_t npos = std::string_view::npos;

// Matched against the upper-cased last word of a space-separated full name through nameSuffixes,
// so every entry here has to stay upper-case for that lookup to hit.
constexpr std::string_view NAME_SUFFIXES[] = {
    "JR",  "JUNIOR", "SR",  "SENIOR", "1ST",   "I",    "FIRST",   "2ND", "II",   "SECOND", "3RD",
    "III", "THIRD",  "4TH", "IV",     "FOURTH", "5TH", "V",       "FIFTH", "6TH", "VI",     "SIXTH",
    "7TH", "VII",    "SEVENTH", "8TH", "VIII", "EIGHT", "9TH",    "IX",  "NINTH",
};

// C-locale white space, whatever the process locale.
bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// ASCII letters, and the bytes of letters outside ASCII (UTF-8 or Latin-1),
// so a space between two words of an accented name is kept.
bool isLetter(char c) {
    // The cast keeps bytes of 0x80 and above large and positive where char is signed; otherwise
    // they would compare as negative and not count as letters.
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u >= 0x80;
}

std::string trimmed(std::string_view text) {
    std::string copy(text);
    trimLeft(trimRight(copy));
    return copy;
}

void split(std::string_view text, char delimiter, std::vector<std::string>& parts) {
    splitString(boost::string_view(text.data(), text.size()), delimiter, parts);
}

// Empty pieces are skipped, so repeated delimiters add no extra spaces: {"ANN", "", "MARIE"} gives
// "ANN MARIE".
std::string joinNonEmpty(std::vector<std::string>::const_iterator begin, std::vector<std::string>::const_iterator end) {
    std::string joined;
    for (auto it = begin; it != end; ++it) {
        if (it->empty()) continue;
        if (!joined.empty()) joined += ' ';
        joined += *it;
    }
    return joined;
}

// The licence values as the derivation reads them: present means the result
// holds the key, whatever its value; the text of a value that is not a
// string is empty.
class Values {
public:
    explicit Values(RecognitionData& result) : result_(result) {}

    bool has(ResultKey key) const { return result_.containsKey(key); }
    // An absent key and a present empty or non-string value both give "", so callers that need to
    // tell them apart check has() first.
    std::string text(ResultKey key) const {
        const RecognitionValue* value = result_.find(key);
        const std::string* text = value != nullptr ? value->asString() : nullptr;
        return text != nullptr ? *text : std::string();
    }
    // Replaces whatever type the stored value had with a string.
    void set(ResultKey key, std::string text) { result_.value(key).setString(std::move(text)); }
    void setIfAbsent(ResultKey key, std::string text) {
        if (!has(key)) set(key, std::move(text));
    }
    void remove(ResultKey key) { result_.removeValue(key); }

private:
    RecognitionData& result_;
};

// value * factor in single precision, rounded (halves away from zero) or
// truncated; false when that leaves the int range.
bool convert(int value, float factor, bool round, int& converted) {
    // Worked numbers: 70 inches * 2.54 = 177.8 rounds to 178; 180 pounds * 0.453592 = 81.65
    // truncates to 81.
    const float product = static_cast<float>(value) * factor;
    const float whole = round ? std::round(product) : std::trunc(product);
    // Written as a negated range test so that NaN fails as well. 2147483648.0f is exactly 2^31,
    // and every float below it fits in int.
    if (!(whole >= -2147483648.0f && whole < 2147483648.0f)) return false;
    converted = static_cast<int>(whole);
    return true;
}

// One row of the range table: a code, the inclusive upper limits in each unit, and the display
// text for each unit.
struct WeightRange {
    std::string_view code;
    int pounds;     // upper limit, inclusive
    int kilograms;  // upper limit, inclusive
    std::string_view kilogramText;
    std::string_view poundText;
};

// Rows go in ascending order because weightRangeCode takes the first row whose limit is at least
// the weight. For example, 180 pounds stops at row "4" (limit 190), and 75 kilograms also stops at
// "4" (limit 86). The INT32_MAX limits of the last row catch every larger weight.
constexpr WeightRange WEIGHT_RANGES[] = {
    {"0", 70, 31, "0 - 31 kg", "0 - 70 lbs"},
    {"1", 100, 45, "32 - 45 kg", "71 - 100 lbs"},
    {"2", 130, 59, "46 - 59 kg", "101 - 130 lbs"},
    {"3", 160, 70, "60 - 70 kg", "131 - 160 lbs"},
    {"4", 190, 86, "71 - 86 kg", "161 - 190 lbs"},
    {"5", 220, 100, "87 - 100 kg", "191 - 220 lbs"},
    {"6", 250, 113, "101 - 113 kg", "221 - 250 lbs"},
    {"7", 280, 127, "114 - 127 kg", "251 - 280 lbs"},
    {"8", 320, 145, "128 - 145 kg", "281 - 320 lbs"},
    {"9", INT32_MAX, INT32_MAX, "146+ kg", "321+ lbs"},
};

// limit picks the pounds or the kilograms column. A zero or negative weight falls into row "0".
std::string weightRangeCode(int weight, int WeightRange::*limit) {
    for (const WeightRange& range : WEIGHT_RANGES) {
        if (weight <= range.*limit) return std::string(range.code);
    }
    return std::string(WEIGHT_RANGES[9].code);
}

// A code that is not in the table comes back as it is, so text that is not one of the ten codes
// passes through unchanged.
std::string weightRangeText(std::string_view code, std::string_view WeightRange::*text) {
    for (const WeightRange& range : WEIGHT_RANGES) {
        if (range.code == code) return std::string(range.*text);
    }
    return std::string(code);
}

// Builds "FAMILY,FIRST,MIDDLE,SUFFIX" from the parts that are usable. Each part goes through
// normalizeNamePart, which turns its inner commas into spaces so they cannot add fields.
void buildFullName(Values& values, ResultKey first, ResultKey middle, ResultKey family, ResultKey suffix,
                   ResultKey full) {
    auto usable = [&values](ResultKey key) {
        if (!values.has(key)) return false;
        const std::string text = values.text(key);
        // A part counts as missing when it is empty or when its upper-cased text contains NONE
        // anywhere.
        return !text.empty() && toUpper(text).find("NONE") == npos;
    };
    std::string name;
    if (usable(family)) name += normalizeNamePart(values.text(family));
    for (ResultKey key : {first, middle}) {
        if (!usable(key)) continue;
        if (!name.empty()) name += ',';
        name += normalizeNamePart(values.text(key));
    }
    if (usable(suffix)) {
        // Without a middle name the suffix gets an extra comma. Family SMITH, first JOHN and
        // suffix JR give "SMITH,JOHN,,JR".
        if (!name.empty()) name += usable(middle) ? "," : ",,";
        name += normalizeNamePart(values.text(suffix));
    }
    // Results shorter than three characters are not written, and the full key then keeps whatever
    // it held before.
    if (name.size() >= 3) values.set(full, std::move(name));
}

// Country codes a street line may end with, after its location words.
constexpr std::string_view COUNTRY_CODES[] = {"USA", "CAN"};

// True for empty text as well. The only callers here pass fixed-length slices.
bool isDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether token is the ZIP+4 form ("62701-1234") of the postal code: the code
// is its first five digits, or its nine digits.
bool isZipPlus4Of(std::string_view token, std::string_view postal) {
    // token may be shorter than 10 characters when it is taken near the end of the line; the size
    // check rejects that.
    if (token.size() != 10 || token[5] != '-' || !isDigits(token.substr(0, 5)) || !isDigits(token.substr(6))) {
        return false;
    }
    if (postal == token.substr(0, 5)) return true;
    // A postal code of "62701" matches any "62701-dddd"; a nine-digit "627011234" matches only
    // "62701-1234".
    return postal.size() == 9 && postal.substr(0, 5) == token.substr(0, 5) && postal.substr(5) == token.substr(6);
}

// Where the street line's trailing run of location words begins: the earliest
// delimited match of one of them from which only such words follow. The words
// are the trimmed texts of the city, jurisdiction code and postal code, the
// postal code also in its ZIP+4 form, and the run may end with a country
// code. npos when the line does not end in that way, so a street named like
// its city keeps its name.
size_t locationTailStart(std::string_view street, const std::vector<std::string>& words, std::string_view postal) {
    // A trailing country code is left out of the line; the blank before it
    // stays, so a word just before it counts as followed by a blank.
    std::string_view line = street;
    // end skips trailing blanks only to find the country code. When there is no country code, line
    // keeps those blanks, and they count in the final test.
    size_t end = street.size();
    while (end > 0 && isBlank(street[end - 1])) --end;
    for (std::string_view code : COUNTRY_CODES) {
        // end must exceed the code's length so that there is a character before the code to test
        // as a blank. For "12 MAIN ST SPRINGFIELD IL USA", line becomes "12 MAIN ST SPRINGFIELD IL
        // " with its blank kept.
        if (end > code.size() && street.substr(end - code.size(), code.size()) == code &&
            isBlank(street[end - code.size() - 1])) {
            line = street.substr(0, end - code.size());
            break;
        }
    }

    const size_t n = line.size();
    std::vector<size_t> ends;
    // Where each location word that starts at i ends.
    auto wordEndsAt = [&](size_t i) {
        ends.clear();
        for (const std::string& word : words) {
            // compare returns non-zero when the word would run past the end of line, so a partial
            // word at the end never matches.
            if (line.compare(i, word.size(), word) == 0) ends.push_back(i + word.size());
        }
        if (!postal.empty() && isZipPlus4Of(line.substr(i, 10), postal)) ends.push_back(i + 10);
    };
    // onlyWords[i]: from i to the end there is nothing but blanks and words.
    std::vector<char> onlyWords(n + 1, 0);
    onlyWords[n] = 1;
    for (size_t i = n; i-- > 0;) {
        if (isBlank(line[i])) {
            onlyWords[i] = onlyWords[i + 1];
            continue;
        }
        wordEndsAt(i);
        for (size_t after : ends) {
            // The word must end at a blank or at the end of the line, so "SPRING" does not match
            // inside "SPRINGFIELD".
            if ((after == n || isBlank(line[after])) && onlyWords[after]) {
                onlyWords[i] = 1;
                break;
            }
        }
    }
    // The scan runs left to right, so the earliest tail wins. It starts at 1 and needs a blank
    // before, so position 0 never matches and the whole line is never cut away.
    for (size_t pos = 1; pos < n; ++pos) {
        if (!isBlank(line[pos - 1]) || !onlyWords[pos]) continue;
        wordEndsAt(pos);
        for (size_t after : ends) {
            // The first word of the tail must have a blank after it. "12 MAIN ST SPRINGFIELD" with
            // only the city keeps its name. "12 MAIN ST SPRINGFIELD IL 62701" is cut at
            // SPRINGFIELD, which leaves "12 MAIN ST".
            if (after < n && isBlank(line[after])) return pos;
        }
    }
    return npos;
}

void deriveHeightText(Values& values) {
    if (!values.has(USDL_KEY_HEIGHT)) return;
    std::string height = toLower(trimmed(values.text(USDL_KEY_HEIGHT)));
    // Leading zeros are stripped, and text of only zeros becomes empty: "070 IN" becomes "70 in".
    height.erase(0, height.find_first_not_of('0') == npos ? height.size() : height.find_first_not_of('0'));
    // Fewer than two characters left ("0", "5") leaves the value as it was read.
    if (height.size() < 2) return;
    values.set(USDL_KEY_HEIGHT, height);
    // "in" is searched before "cm", and the text before the unit becomes the unit value: "70 in"
    // gives inches "70".
    if (const size_t unit = height.find("in"); unit != npos) {
        values.setIfAbsent(USDL_KEY_HEIGHT_IN, trimmed(std::string_view(height).substr(0, unit)));
    } else if (const size_t unit = height.find("cm"); unit != npos) {
        values.setIfAbsent(USDL_KEY_HEIGHT_CM, trimmed(std::string_view(height).substr(0, unit)));
    } else {
        // A bare number: 100 to 299 reads as centimetres, anything else as
        // inches or feet and inches.
        const int number = digitsToInt(height);
        // "178" is stored as centimetres and "510" as inches. The unit step reads "510" as 5 feet
        // 10 inches.
        values.setIfAbsent(number >= 100 && number <= 299 ? USDL_KEY_HEIGHT_CM : USDL_KEY_HEIGHT_IN, height);
        // The bare number is removed so that deriveHeightUnits writes the height again with its
        // unit.
        values.remove(USDL_KEY_HEIGHT);
    }
}

void deriveHeightUnits(Values& values) {
    if (values.has(USDL_KEY_HEIGHT_IN)) {
        // 510 is 5 feet 10 inches; a plain 70 stays 70.
        const int number = digitsToInt(values.text(USDL_KEY_HEIGHT_IN));
        // Trace: 510 gives 10 + 12 * 5 = 70, and 70 gives 70 + 0 = 70. The inches value is
        // rewritten in this form even when it came from the card.
        const int inches = number % 100 + 12 * (number / 100);
        values.set(USDL_KEY_HEIGHT_IN, std::to_string(inches));
        int centimetres = 0;
        // 70 inches gives round(177.8) = 178 cm, but only when no centimetre value is present.
        if (!values.has(USDL_KEY_HEIGHT_CM) && convert(inches, 2.54f, true, centimetres)) {
            values.set(USDL_KEY_HEIGHT_CM, std::to_string(centimetres));
        }
        // The combined height is written only if it is absent. That is the case after
        // deriveHeightText removed a bare number, or when only the unit key was read.
        values.setIfAbsent(USDL_KEY_HEIGHT, values.text(USDL_KEY_HEIGHT_IN) + " in");
    } else if (values.has(USDL_KEY_HEIGHT_CM)) {
        int inches = 0;
        // This branch runs only when there is no inches value. For example, 178 cm * 0.39370078 =
        // 70.08 rounds to 70 inches.
        if (convert(digitsToInt(values.text(USDL_KEY_HEIGHT_CM)), 0.39370078f, true, inches)) {
            values.set(USDL_KEY_HEIGHT_IN, std::to_string(inches));
        }
        values.setIfAbsent(USDL_KEY_HEIGHT, values.text(USDL_KEY_HEIGHT_CM) + " cm");
    }
}

void deriveWeights(Values& values) {
    // Pounds win over kilograms; an empty measured weight blocks every
    // weight derivation, the range texts included.
    struct Source {
        ResultKey key;
        ResultKey other;
        float factor;
        int WeightRange::*limit;
    };
    // Pounds come first, and the break at the end of the loop stops after the first weight
    // present. For example, 180 pounds gives 81 kilograms, if absent, and range "4".
    const Source sources[] = {
        {USDL_KEY_WEIGHT_POUNDS, USDL_KEY_WEIGHT_KILOGRAMS, 0.453592f, &WeightRange::pounds},
        {USDL_KEY_WEIGHT_KILOGRAMS, USDL_KEY_WEIGHT_POUNDS, 2.2046244f, &WeightRange::kilograms},
    };
    for (const Source& source : sources) {
        if (!values.has(source.key)) continue;
        const std::string text = values.text(source.key);
        // This return also skips the range texts below.
        if (text.empty()) return;
        const int weight = digitsToInt(text);
        int converted = 0;
        if (!values.has(source.other) && convert(weight, source.factor, false, converted)) {
            values.set(source.other, std::to_string(converted));
        }
        values.setIfAbsent(USDL_KEY_WEIGHT_RANGE, weightRangeCode(weight, source.limit));
        break;
    }
    const std::string range = values.text(USDL_KEY_WEIGHT_RANGE);
    if (!values.has(USDL_KEY_WEIGHT_RANGE) || range.empty()) return;
    // With only a range code "4" and no measured weight, this gives "71 - 86 kg" and "161 - 190
    // lbs". After a measured weight, both unit keys are usually set already and stay as they are.
    values.setIfAbsent(USDL_KEY_WEIGHT_KILOGRAMS, weightRangeToKilograms(range));
    values.setIfAbsent(USDL_KEY_WEIGHT_POUNDS, weightRangeToPounds(range));
}

// Gregorian leap years: 2000 and 2024 give 29, 1900 gives 28. Any month outside 1 to 12 gives 30.
int lastDayOfMonth(int month, int64_t year) {
    switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
    case 2: return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 29 : 28;
    default: return 30;
    }
}

void deriveExpiryDate(Values& values) {
    // An expiry date that is already present is never replaced.
    if (values.has(USDL_KEY_DOCUMENT_EXPIRATION_DATE)) return;
    if (values.has(USDL_KEY_DOCUMENT_EXPIRATION_MONTH)) {
        // MMYY: the document runs to the end of that month.
        const std::string text = values.text(USDL_KEY_DOCUMENT_EXPIRATION_MONTH);
        if (text.size() < 2) return;  // no year: no date
        // Trace for "1226": month 12, year 26 becomes 2026, and the date is "12312026", in month,
        // day, year order.
        const int month = digitsToInt(std::string_view(text).substr(0, 2));
        const int64_t twoDigitYear = digitsToInt(std::string_view(text).substr(2));
        // Two-digit years 51 to 99 become 19xx, and 00 to 50 become 20xx.
        const int64_t year = twoDigitYear + (twoDigitYear > 50 ? 1900 : 2000);
        values.set(USDL_KEY_DOCUMENT_EXPIRATION_DATE,
                   twoDigitNumber(month) + twoDigitNumber(lastDayOfMonth(month, year)) + std::to_string(year));
    } else if (values.has(USDL_KEY_DOCUMENT_NONEXPIRING)) {
        // Set whenever the non-expiring key is present, whatever its value.
        values.set(USDL_KEY_DOCUMENT_EXPIRATION_DATE, "Non expiring");
    }
}

} // namespace

// Built from NAME_SUFFIXES during static initialisation. The views refer to string literals, so
// they stay valid.
const std::set<std::string_view> nameSuffixes(std::begin(NAME_SUFFIXES), std::end(NAME_SUFFIXES));

char findNameSeparator(std::string_view text) {
    // Commas are looked for first: "SMITH;JOHN,PAUL" gives ','.
    for (char separator : {',', ';', ':'}) {
        if (text.find(separator) != npos) return separator;
    }
    return 0;
}

std::string normalizeNamePart(std::string_view text) {
    std::string part(text);
    for (char& c : part) {
        if (c == ',') c = ' ';
    }
    trimLeft(trimRight(part));
    return part;
}

std::string normalizeFullName(std::string_view text) {
    const char separator = findNameSeparator(text);
    if (separator == 0) return std::string(text);
    size_t end = text.size();
    while (end > 0 && text[end - 1] == separator) --end;
    std::string name;
    for (size_t i = 0; i < end; ++i) {
        const char c = text[i];
        if (c == separator) {
            name += ',';
        } else if (c != ' ' || (i + 1 < end && !name.empty() && isLetter(name.back()) && isLetter(text[i + 1]))) {
            name += c;
        }
    }
    return name;
}

size_t findDelimitedWord(std::string_view haystack, std::string_view needle) {
    const std::string word = trimmed(needle);
    // The haystack must be longer than the word, because the word needs a blank before it and
    // after it.
    if (word.empty() || haystack.size() <= word.size()) return npos;
    // The search starts at 1, so haystack[pos - 1] is always in range, and a word at the very
    // start never counts.
    for (size_t pos = haystack.find(word, 1); pos != npos; pos = haystack.find(word, pos + 1)) {
        const size_t after = pos + word.size();
        if (isBlank(haystack[pos - 1]) && after < haystack.size() && isBlank(haystack[after])) return pos;
    }
    return npos;
}

std::string twoDigitNumber(int value) {
    std::string text = std::to_string(value);
    // 7 becomes "07"; values with two or more digits are unchanged.
    if (text.size() < 2) text.insert(0, 2 - text.size(), '0');
    return text;
}

std::string weightRangeToKilograms(std::string_view code) { return weightRangeText(code, &WeightRange::kilogramText); }

std::string weightRangeToPounds(std::string_view code) { return weightRangeText(code, &WeightRange::poundText); }

void deriveNameFields(RecognitionData& result, ResultKey first, ResultKey middle, ResultKey family, ResultKey suffix,
                      ResultKey full) {
    Values values(result);
    std::vector<std::string> parts;

    // Versions 2 and 3 of the text layout have no middle-name element; their
    // given-names element holds it.
    const std::string version = values.text(USDL_KEY_STANDARD_VERSION_NUMBER);
    // This applies only with document type "AAMVA", version "2" or "3", a given name present and
    // no middle name.
    if (values.text(USDL_KEY_DOCUMENT_TYPE) == "AAMVA" && (version == "2" || version == "3") && values.has(first) &&
        !values.has(middle)) {
        const std::string given = values.text(first);
        const char separator = findNameSeparator(given);
        // Split on the name separator if there is one, else on spaces: "JOHN PAUL" gives first
        // "JOHN" and middle "PAUL".
        split(given, separator != 0 ? separator : ' ', parts);
        if (!parts.empty()) {
            values.set(first, parts.front());
            std::string rest = joinNonEmpty(parts.begin() + 1, parts.end());
            if (!rest.empty()) values.set(middle, std::move(rest));
        }
    }

    if (values.has(full)) {
        const std::string name = values.text(full);
        const char separator = findNameSeparator(name);
        if (separator != 0) {
            // FAMILY,FIRST,MIDDLE,SUFFIX; parts already present win.
            split(name, separator, parts);
            // A trailing separator leaves an empty last piece. It is dropped so that it does not
            // fill a part.
            if (!parts.empty() && parts.back().empty()) parts.pop_back();
            const ResultKey keys[] = {family, first, middle, suffix};
            // Empty pieces are still written to absent keys: "SMITH,JOHN,,JR" sets middle to "".
            for (size_t i = 0; i < 4 && i < parts.size(); ++i) values.setIfAbsent(keys[i], parts[i]);
            // Returns before buildFullName, so a separated full name is left as read;
            // normalizeFullName tidies it later.
            return;
        }
        // FIRST MIDDLE... FAMILY [SUFFIX]
        split(name, ' ', parts);
        // Removes the empty pieces left by repeated spaces.
        parts.erase(std::remove(parts.begin(), parts.end(), std::string()), parts.end());
        if (parts.empty()) return;
        // Trace for "JOHN PAUL SMITH JR": suffix JR, first JOHN, family SMITH, middle PAUL.
        // buildFullName then writes "SMITH,JOHN,PAUL,JR" over the spaced form.
        if (!values.has(suffix) && nameSuffixes.count(toUpper(parts.back())) != 0) {
            values.set(suffix, parts.back());
            parts.pop_back();
        }
        if (!values.has(first) && !parts.empty()) {
            values.set(first, parts.front());
            parts.erase(parts.begin());
        }
        if (!values.has(family) && !parts.empty()) {
            values.set(family, parts.back());
            parts.pop_back();
        }
        if (!values.has(middle) && !parts.empty()) values.set(middle, joinNonEmpty(parts.begin(), parts.end()));
    }
    // Also reached when no full name exists, which builds it from the parts alone.
    buildFullName(values, first, middle, family, suffix, full);
}

void deriveAddressFields(RecognitionData& result, ResultKey street, ResultKey street2, ResultKey city,
                         ResultKey jurisdiction, ResultKey postalCode, ResultKey fullAddress) {
    Values values(result);
    // These keys are both the words cut off the street line and the tail of the one-line address.
    const ResultKey location[] = {city, jurisdiction, postalCode};
    if (values.has(street)) {
        std::vector<std::string> words;
        for (ResultKey key : location) {
            if (!values.has(key)) continue;
            std::string word = trimmed(values.text(key));
            if (!word.empty()) words.push_back(std::move(word));
        }
        // Passed on its own so that the ZIP+4 form can be matched as well.
        const std::string postal = values.has(postalCode) ? trimmed(values.text(postalCode)) : std::string();
        const std::string line = values.text(street);
        const size_t cut = locationTailStart(line, words, postal);
        // Only the text before the tail is kept, trimmed.
        if (cut != npos) values.set(street, trimmed(std::string_view(line).substr(0, cut)));
    }
    // An existing full address is kept; only the street cut above applies then.
    if (values.has(fullAddress)) return;
    std::string address = values.text(street);
    const std::string second = values.text(street2);
    // A second street line that repeats the first is not added twice.
    if (!second.empty() && second != address) {
        if (!address.empty()) address += ' ';
        address += second;
    }
    // Example: "12 MAIN ST", "APT 4", "SPRINGFIELD", "IL", "62701" give "12 MAIN ST APT 4,
    // SPRINGFIELD, IL, 62701". These texts are used untrimmed.
    for (ResultKey key : location) {
        const std::string text = values.text(key);
        if (text.empty()) continue;
        if (!address.empty()) address += ", ";
        address += text;
    }
    // Results shorter than three characters are not written.
    if (address.size() >= 3) values.set(fullAddress, std::move(address));
}

void deriveUsdlFields(RecognitionData& result) {
    deriveNameFields(result, USDL_KEY_CUSTOMER_FIRST_NAME, USDL_KEY_CUSTOMER_MIDDLE_NAME, USDL_KEY_CUSTOMER_FAMILY_NAME,
                     USDL_KEY_NAME_SUFFIX, USDL_KEY_CUSTOMER_NAME);
    deriveNameFields(result, USDL_KEY_AKA_GIVEN_NAME, USDL_KEY_AKA_MIDDLE_NAME, USDL_KEY_AKA_FAMILY_NAME,
                     USDL_KEY_AKA_SUFFIX_NAME, USDL_KEY_AKA_NAME);
    deriveAddressFields(result, USDL_KEY_ADDRESS_STREET, USDL_KEY_ADDRESS_STREET_2, USDL_KEY_ADDRESS_CITY,
                        USDL_KEY_ADDRESS_JURISDICTION_CODE, USDL_KEY_ADDRESS_POSTAL_CODE, USDL_KEY_FULL_ADDRESS);
    deriveAddressFields(result, USDL_KEY_RESIDENCE_STREET_ADDRESS, USDL_KEY_RESIDENCE_STREET_ADDRESS_2,
                        USDL_KEY_RESIDENCE_CITY, USDL_KEY_RESIDENCE_JURISDICTION_CODE, USDL_KEY_RESIDENCE_POSTAL_CODE,
                        USDL_KEY_RESIDENCE_FULL_ADDRESS);
    Values values(result);
    // Must run before deriveHeightUnits: it moves a bare number to a unit key and removes the
    // combined height, which the next step writes again.
    deriveHeightText(values);
    deriveHeightUnits(values);
    deriveWeights(values);
    deriveExpiryDate(values);

    // Normalised after every derivation, so parts read from the card and derived parts alike lose
    // commas and outer white space.
    const ResultKey nameParts[] = {
        USDL_KEY_CUSTOMER_FIRST_NAME, USDL_KEY_CUSTOMER_MIDDLE_NAME, USDL_KEY_CUSTOMER_FAMILY_NAME,
        USDL_KEY_NAME_SUFFIX,         USDL_KEY_AKA_GIVEN_NAME,       USDL_KEY_AKA_MIDDLE_NAME,
        USDL_KEY_AKA_FAMILY_NAME,     USDL_KEY_AKA_SUFFIX_NAME,
    };
    for (ResultKey key : nameParts) {
        if (values.has(key)) values.set(key, normalizeNamePart(values.text(key)));
    }
    // Full names come last, after buildFullName may have rewritten them in comma form.
    for (ResultKey key : {USDL_KEY_CUSTOMER_NAME, USDL_KEY_AKA_NAME}) {
        if (values.has(key)) values.set(key, normalizeFullName(values.text(key)));
    }
}

} // namespace scandor
