#include "support/AamvaTextGenerator.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string_view>
#include <vector>

#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/AamvaVersionTables.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/LicenceKeys.h"
#include "support/SeededRandom.h"

namespace scandor::test {

namespace {

using Random = SeededRandom;

struct Issuer {
    const char* iin;
    const char* name;
};

// A few members and one number no member has.
const std::vector<Issuer> ISSUERS = {
    {"636014", "California"}, {"636015", "Texas"},   {"636001", "New York"},  {"636012", "Ontario"},
    {"604428", "Quebec"},     {"990876", "Alberta"}, {"636026", "Arizona"},   {"636045", "Washington"},
    {"636000", "Virginia"},   {"636062", "US Virgin Islands"}, {"636099", ""},
};

// The keys whose values are dates.
const std::vector<ResultKey> DATE_KEYS = {
    USDL_KEY_DATE_OF_BIRTH,     USDL_KEY_DOCUMENT_ISSUE_DATE, USDL_KEY_DOCUMENT_EXPIRATION_DATE,
    USDL_KEY_UNDER_18_UNTIL,    USDL_KEY_UNDER_19_UNTIL,      USDL_KEY_UNDER_21_UNTIL,
    USDL_KEY_AKA_DATE_OF_BIRTH, USDL_KEY_CARD_REVISION_DATE,  USDL_KEY_PERMIT_EXPIRATION_DATE,
    USDL_KEY_PERMIT_ISSUE_DATE, USDL_KEY_HAZMAT_ENDORSEMENT_EXPIRATION_DATE,
};

// Bytes a damaged read leaves before an element; none of them starts an id.
const std::vector<std::string> JUNK = {" ", "*", "#", "\x1e"};

// Values never hold X or Z, so the doubled types that mark the 'Z' and
// unknown subfiles ("ZCZC", "XQXQ") occur only where they are written. In a
// subfile without separators every known id beginning with D or P starts an
// element, so such values also avoid D and P.
constexpr std::string_view LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWY";
constexpr std::string_view LETTERS_WITHOUT_D_P = "ABCEFGHIJKLMNOQRSTUVWY";
constexpr std::string_view DIGITS = "0123456789";

// value in width digits, leading zeros included (width 2 or 4).
std::string zeroPadded(int value, int width) {
    char text[8];
    std::snprintf(text, sizeof text, "%0*d", width, value % (width == 2 ? 100 : 10000));
    return text;
}

std::string randomWord(Random& random, std::string_view alphabet, int length) { return random.word(alphabet, length); }

// One or a few words, never blank at either end, never containing "ANSI"
// (whose first occurrence must be the file type's).
std::string randomText(Random& random, bool oneLine) {
    std::string alphabet(oneLine ? LETTERS_WITHOUT_D_P : LETTERS);
    alphabet += DIGITS;
    for (;;) {
        std::string text = randomWord(random, alphabet, random.between(1, 12));
        while (random.chance(25)) text += (random.chance(80) ? " " : "-") + randomWord(random, alphabet, random.between(1, 8));
        if (text.find("ANSI") == std::string::npos) return text;
    }
}

struct Line {
    std::string text;      // as written, without separator
    std::string id;        // the element id written, empty for junk lines without one
    std::string key;       // the licence key the value lands under
    std::string expected;  // the value as stored; empty when nothing is stored
    bool readable = true;  // false when damage hides the id from the parser
};

class SampleBuilder {
public:
    SampleBuilder(uint32_t seed, bool deviations) : random_(seed), deviations_(deviations) {}

    AamvaSample build();

private:
    bool deviate(int percent) { return deviations_ && random_.chance(percent); }
    std::string separator() {
        if (!deviations_) return "\n";
        static const std::vector<std::string> separators = {"\n", "\n", "\n", "\r\n", "\r"};
        return random_.pick(separators);
    }
    std::string terminator() {
        if (!deviations_) return "\r";
        static const std::vector<std::string> terminators = {"\r", "\r", "\n", "\r\n", ""};
        return random_.pick(terminators);
    }

    Line elementLine(const AamvaVersionTable::Entry& entry, bool oneLine);
    std::string dateValue(std::string& expected);
    std::string mainSubfile(const std::string& type);
    std::string jurisdictionSubfile(const std::string& type);
    void note(const std::string& text) {
        if (!layout_.empty()) layout_ += ", ";
        layout_ += text;
    }

    Random random_;
    bool deviations_;
    int version_ = 0;
    bool yearFirst_ = false;
    bool mainTypeOmitted_ = false;
    std::map<std::string, std::string> values_;
    std::string layout_;
};

std::string SampleBuilder::dateValue(std::string& expected) {
    static const int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int year = random_.between(1920, 2045);
    const int month = random_.between(1, 12);
    const int day = random_.between(1, monthDays[month - 1]);
    expected = zeroPadded(month, 2) + zeroPadded(day, 2) + zeroPadded(year, 4);
    return yearFirst_ ? zeroPadded(year, 4) + zeroPadded(month, 2) + zeroPadded(day, 2) : expected;
}

Line SampleBuilder::elementLine(const AamvaVersionTable::Entry& entry, bool oneLine) {
    Line line;
    line.id = std::string(entry.elementId);
    line.key = entry.outputKey.str();
    std::string value;
    if (std::find(DATE_KEYS.begin(), DATE_KEYS.end(), entry.outputKey) != DATE_KEYS.end()) {
        value = dateValue(line.expected);
    } else if (entry.outputKey == USDL_KEY_SEX) {
        static const std::vector<std::string> oldCodes = {"M", "F", "m", "f"};
        static const std::vector<std::string> codes = {"1", "2", "9"};
        value = version_ == 1 ? random_.pick(oldCodes) : random_.pick(codes);
        line.expected = value == "M" || value == "m" ? "1" : value == "F" || value == "f" ? "2" : value;
    } else {
        value = randomText(random_, oneLine);
        line.expected = value;
    }
    // Blanks around the value are trimmed away.
    std::string written = value;
    if (deviate(10)) written = " " + written;
    if (deviate(20)) written += std::string(static_cast<size_t>(random_.between(1, 5)), ' ');
    line.text = line.id + written;
    return line;
}

// The "DL" or "ID" subfile, its type included unless omitted.
std::string SampleBuilder::mainSubfile(const std::string& type) {
    const Ref<AamvaVersionTable> table = makeAamvaVersionTable(std::min(version_, AAMVA_TABLE_VERSIONS));
    std::vector<AamvaVersionTable::Entry> entries;
    for (const auto& element : table->elements()) entries.push_back(element.second);
    random_.shuffle(entries);
    entries.resize(static_cast<size_t>(random_.between(4, static_cast<int>(entries.size()))));

    // Without its type the subfile is found by its first id, within a few
    // characters of the designators; a leading "DAQ" and digits keep a stray
    // "DL" or "ID" out of that window.
    if (mainTypeOmitted_) {
        const auto daq = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.elementId == "DAQ"; });
        if (daq != entries.end()) entries.erase(daq);
        int status = 0;
        entries.insert(entries.begin(), table->find("DAQ", status));
    }

    const bool oneLine = deviate(12);
    std::vector<Line> lines;
    for (const auto& entry : entries) lines.push_back(elementLine(entry, oneLine));
    if (mainTypeOmitted_) {
        lines.front().text = "DAQ" + randomWord(random_, DIGITS, random_.between(6, 12));
        lines.front().expected = lines.front().text.substr(3);
    }

    std::string text = mainTypeOmitted_ ? "" : type;
    if (oneLine) {
        note("one line");
        // Every known D or P id in the text must be an element's start;
        // values that make another one are replaced by digits.
        for (bool clean = false; !clean;) {
            std::string body;
            std::set<size_t> starts;
            std::vector<size_t> lineOf;
            for (size_t i = 0; i < lines.size(); ++i) {
                starts.insert(body.size());
                body += lines[i].text;
                lineOf.resize(body.size(), i);
            }
            clean = true;
            for (size_t p = 0; p + 3 <= body.size(); ++p) {
                if ((body[p] == 'D' || body[p] == 'P') && isKnownAamvaElementId(std::string_view(body).substr(p, 3)) &&
                    starts.count(p) == 0) {
                    Line& line = lines[lineOf[p]];
                    line.text = line.id + randomWord(random_, DIGITS, random_.between(1, 9));
                    line.expected = line.text.substr(3);
                    clean = false;
                    break;
                }
            }
            if (clean) text += body;
        }
    } else {
        // Damage and repeats only where separators keep the lines apart.
        if (deviate(25)) {
            note("repeated id");
            const size_t i = random_.below(static_cast<uint32_t>(lines.size()));
            Line repeat = elementLine(*std::find_if(entries.begin(), entries.end(),
                                                    [&](const auto& e) { return e.elementId == lines[i].id; }),
                                      false);
            if (random_.chance(30)) {
                // A blank first occurrence stores nothing, so the repeat counts.
                lines[i].text = lines[i].id + std::string(static_cast<size_t>(random_.between(0, 3)), ' ');
                lines[i].expected.clear();
            }
            lines.insert(lines.begin() + static_cast<long>(random_.between(static_cast<int>(i) + 1, static_cast<int>(lines.size()))),
                         repeat);
        }
        if (deviate(15)) {
            note("blank element");
            Line& line = lines[random_.below(static_cast<uint32_t>(lines.size()))];
            line.text = line.id + std::string(static_cast<size_t>(random_.between(0, 3)), ' ');
            line.expected.clear();
        }
        if (deviate(15)) {
            note("unknown id");
            Line unknown;
            unknown.text = "DZZ" + randomText(random_, false);
            // Not first in a subfile without its type: that one is found by its first id.
            const uint32_t first = mainTypeOmitted_ ? 1 : 0;
            lines.insert(lines.begin() + static_cast<long>(first + random_.below(static_cast<uint32_t>(lines.size() + 1 - first))),
                         unknown);
        }
        if (deviate(20)) {
            // Before the first element of a subfile without its type the
            // parser resynchronises; anywhere else the element is lost.
            note("junk byte");
            const size_t i = mainTypeOmitted_ && random_.chance(50) ? 0 : random_.below(static_cast<uint32_t>(lines.size()));
            lines[i].text = random_.pick(JUNK) + lines[i].text;
            lines[i].readable = mainTypeOmitted_ && i == 0;
        }
        const std::string lineSeparator = separator();
        for (size_t i = 0; i < lines.size(); ++i) text += (i == 0 ? "" : lineSeparator) + lines[i].text;
    }
    text += terminator();

    // The first readable, non-blank occurrence of an id is the one stored.
    std::set<std::string> seen;
    for (const Line& line : lines) {
        if (line.id.empty() || !line.readable || line.expected.empty() || seen.count(line.id) != 0) continue;
        seen.insert(line.id);
        values_[line.key] = line.expected;
    }
    return text;
}

// A jurisdiction subfile: its type, then lines of ids beginning with it.
std::string SampleBuilder::jurisdictionSubfile(const std::string& type) {
    std::vector<Line> lines;
    const int count = random_.between(1, 4);
    for (int i = 0; i < count; ++i) {
        Line line;
        line.id = type + static_cast<char>('A' + i);
        line.expected = randomText(random_, false);
        line.text = line.id + line.expected;
        lines.push_back(line);
    }
    if (deviate(20)) {
        note("repeated jurisdiction id");
        Line repeat = lines[random_.below(static_cast<uint32_t>(lines.size()))];
        repeat.expected = randomText(random_, false);
        repeat.text = repeat.id + repeat.expected;
        lines.push_back(repeat);
    }
    if (deviate(15)) {
        // Lines of a jurisdiction subfile whose id does not begin with 'Z' are skipped.
        Line stray;
        stray.text = "ABC" + randomText(random_, false);
        lines.insert(lines.begin() + 1 + static_cast<long>(random_.below(static_cast<uint32_t>(lines.size()))), stray);
    }
    std::string text = type;
    const std::string lineSeparator = separator();
    for (size_t i = 0; i < lines.size(); ++i) text += (i == 0 ? "" : lineSeparator) + lines[i].text;
    // Repeats are all stored; the last one is what the result keeps.
    for (const Line& line : lines) {
        if (!line.id.empty()) values_[line.id] = line.expected;
    }
    return text + terminator();
}

AamvaSample SampleBuilder::build() {
    version_ = random_.between(1, 10);
    const Issuer& issuer = random_.pick(ISSUERS);
    yearFirst_ = deviate(30);
    const bool aamvaFileType = version_ == 1 && deviate(50);
    mainTypeOmitted_ = deviate(8);

    // The subfiles in designator order: "DL" or "ID", then up to two 'Z'
    // subfiles and perhaps an unknown type, which ends the reading.
    struct Subfile {
        std::string type;
        std::string text;
        bool read = true;
    };
    std::vector<Subfile> subfiles;
    subfiles.push_back({random_.chance(75) ? "DL" : "ID", "", true});
    const int jurisdictionCount = random_.chance(30) ? 0 : random_.between(1, 2);
    std::vector<char> typeLetters(LETTERS.begin(), LETTERS.end());
    random_.shuffle(typeLetters);
    for (int i = 0; i < jurisdictionCount; ++i) subfiles.push_back({std::string("Z") + typeLetters[static_cast<size_t>(i)], "", true});
    if (deviate(12) && subfiles.size() < 3) {
        const size_t at = 1 + random_.below(static_cast<uint32_t>(subfiles.size()));
        subfiles.insert(subfiles.begin() + static_cast<long>(at), {std::string("X") + typeLetters[5], "", false});
        for (size_t i = at; i < subfiles.size(); ++i) subfiles[i].read = false;
    }

    char summary[96];
    std::snprintf(summary, sizeof summary, "version %d, %s", version_, issuer.name[0] != '\0' ? "known issuer" : "unknown issuer");
    note(summary);
    for (const Subfile& subfile : subfiles) note(subfile.type + (subfile.read ? "" : " (not read)"));
    if (yearFirst_) note("year-first dates");
    if (mainTypeOmitted_) note("main subfile without its type");

    for (Subfile& subfile : subfiles) {
        if (subfile.type == "DL" || subfile.type == "ID") {
            subfile.text = mainSubfile(subfile.type);
        } else if (subfile.read) {
            subfile.text = jurisdictionSubfile(subfile.type);
            values_[USDL_KEY_ISSUING_JURISDICTION.str()] = subfile.type;
        } else {
            // Written like a 'Z' subfile, so the one before it ends where it starts.
            subfile.text = subfile.type + subfile.type + "A" + randomText(random_, false) + terminator();
        }
    }

    // Header: compliance marker and separators, file type, then one digit run.
    static const std::vector<std::string> markers = {"@\n\x1e\r", "@\n\x1e\r", "@\n\x1e\n", "@\n\r"};
    std::string header = deviations_ ? random_.pick(markers) : "@\n\x1e\r";
    const size_t fileType = header.size();
    if (aamvaFileType) {
        header += "AAMVA";
        note("AAMVA file type");
    } else {
        header += deviate(15) ? "ANSI" : "ANSI ";
    }
    const int entries = static_cast<int>(subfiles.size());
    int jurisdictionVersion = 0;
    std::string digits = issuer.iin;
    if (entries == 1 && deviate(10)) {
        digits += zeroPadded(version_, 2);
        note("8 header digits");
    } else if (version_ <= 9 && deviate(5)) {
        digits += std::to_string(version_) + zeroPadded(entries, 2);
        note("9 header digits");
    } else if (version_ == 1 || deviate(15)) {
        digits += zeroPadded(version_, 2) + zeroPadded(entries, 2);
        note("10 header digits");
    } else {
        jurisdictionVersion = random_.between(0, 9);
        digits += zeroPadded(version_, 2) + zeroPadded(jurisdictionVersion, 2) + zeroPadded(entries, 2);
    }
    header += digits;

    // What follows the designators; a subfile without its type must start
    // within two characters of them.
    static const std::vector<std::string> gaps = {"", "", "\n", "\r\n"};
    std::string gap = deviations_ ? random_.pick(gaps) : "";
    if (mainTypeOmitted_ && gap.size() > 1) gap = "\n";
    size_t position = header.size() + 10 * subfiles.size() + gap.size();
    std::string designators;
    for (const Subfile& subfile : subfiles) {
        int offset = static_cast<int>(position);
        int length = static_cast<int>(subfile.text.size());
        if (deviate(15)) offset = 0;
        if (deviate(15)) length = random_.chance(50) ? 0 : length + random_.between(-5, 40);
        designators += subfile.type + zeroPadded(offset, 4) + zeroPadded(std::max(length, 0), 4);
        position += subfile.text.size();
    }

    AamvaSample sample;
    sample.text = header + designators + gap;
    for (const Subfile& subfile : subfiles) sample.text += subfile.text;
    // "AAMVA" counts only where "ANSI" occurs nowhere, and an id can run into
    // a value to make one; the two have the same length.
    if (aamvaFileType && sample.text.find("ANSI") != std::string::npos) sample.text.replace(fileType, 5, "ANSI ");

    values_[USDL_KEY_DOCUMENT_TYPE.str()] = "AAMVA";
    values_[USDL_KEY_ISSUER_IDENTIFICATION_NUMBER.str()] = issuer.iin;
    values_[USDL_KEY_ISSUING_JURISDICTION_NAME.str()] = issuer.name;
    values_[USDL_KEY_STANDARD_VERSION_NUMBER.str()] = std::to_string(version_);
    values_[USDL_KEY_JURISDICTION_VERSION_NUMBER.str()] = std::to_string(jurisdictionVersion);
    sample.values = values_;
    sample.layout = layout_;
    return sample;
}

} // namespace

AamvaSample makeStandardAamvaSample(uint32_t seed, bool withDeviations) {
    return SampleBuilder(seed, withDeviations).build();
}

} // namespace scandor::test
