/*
 * Generates seeded random samples of the compact AAMVA layout, together with the element list and
 * values that a parser should report for them. CompactBuilder draws a holder and lays out groups
 * 1, 2, 3 and optionally 11 behind a fixed identifier, a version byte and a length prefix. When
 * deviations are on, it now and then blanks fields, miscounts groups, pads names or length digits,
 * or adds stray bytes, noting each change in sample.layout. Expected values come only from groups
 * whose field count the parser accepts, and expectDerivedValues then adds the combined names,
 * heights and weights.
 */
#include "support/AamvaCompactGenerator.h"

#include <cstdio>

#include "support/AamvaHolder.h"
#include "support/SeededRandom.h"

namespace scandor::test {

namespace {

// The explicit length of 8 keeps the embedded zero bytes, which a constructor taking a C string
// would stop at.
const std::string IDENTIFIER("\xA0\x00\x00\x02\x48\x01\x00\x01", 8);
constexpr std::string_view DIGITS = "0123456789";
constexpr std::string_view LETTERS = "ABCDEFGHJKLMNPRSTUVWXY";

// Licence keys of the fields of groups 1, 2, 3 and 11, by column; empty
// where a field has none.
const std::vector<std::string> GROUP_1_KEYS = {
    "Customer Family Name",   "Customer First Name",          "Date of Birth",
    "Document Issue Date",    "Document Expiration Date",     "Country Identification",
    "Issuing jurisdiction",   "Customer ID Number",           "Standard vehicle classification"};
const std::vector<std::string> GROUP_2_KEYS = {"Sex",       "Height cm",      "Weight (kilograms)", "Eye Color",
                                               "Hair color", "Place of birth", "Full Address"};
const std::vector<std::string> GROUP_3_KEYS = {"Audit information", "Document Discriminator", "Data discriminator",
                                               "Issuer Identification Number"};
const std::vector<std::string> GROUP_11_KEYS = {
    "Family name truncation",
    "First name truncation",
    "Name Suffix",
    "Alias / AKA Family Name",
    "Alias / AKA Given Name",
    "Alias / AKA Suffix Name",
    "Race / ethnicity",
    "Jurisdiction-specific vehicle classification description",
    "Jurisdiction-specific endorsment code description",
    "Jurisdiction-spacific restriction code description",
    "",
    "",
    "",
    "Compliance Type",
    "Card Revision Date",
    "HAZMAT Endorsement Expiration Date",
    "Limited Duration Document Indicator"};

// keys is indexed by field position. least and most bound the field count that still yields
// values, and a group outside them contributes none.
struct Group {
    const std::vector<std::string>* keys;
    std::vector<std::string> fields;
    size_t least;
    size_t most;
};

// %zx prints a size_t in hex, and upper picks the digit case; for example, 200 gives c8 or C8.
std::string hexText(size_t value, bool upper) {
    char text[32];
    std::snprintf(text, sizeof text, upper ? "%zX" : "%zx", value);
    return text;
}

class CompactBuilder {
public:
    CompactBuilder(uint32_t seed, bool deviations) : random_(seed), deviations_(deviations) {}

    AamvaCompactSample build();

private:
    // With deviations off, no random number is drawn here, because && stops first. The two modes
    // therefore consume different draw sequences from the same seed.
    bool deviate(int percent) { return deviations_ && random_.chance(percent); }
    // Layout notes form one comma-separated line.
    void note(const std::string& text) {
        if (!sample_.layout.empty()) sample_.layout += ", ";
        sample_.layout += text;
    }
    // Drops or adds a field now and then, so the group is not read.
    void miscount(Group& group, const char* name);
    // The fields the parser sees: a last field left empty is no field.
    static size_t readCount(const Group& group) {
        // For example, fields {"A", ""} read as 1 and an empty list reads as 0.
        return group.fields.size() - (!group.fields.empty() && group.fields.back().empty() ? 1 : 0);
    }
    std::string lengthBytes(size_t contentLength);
    void expectDerivedValues();

    SeededRandom random_;
    bool deviations_;
    AamvaCompactSample sample_;
};

// Drops the last field only while more than one is left; otherwise it appends "X". The count may
// then fall outside least..most, in which case build expects no values from the group.
void CompactBuilder::miscount(Group& group, const char* name) {
    if (!deviate(6)) return;
    if (random_.chance(50) && group.fields.size() > 1) {
        group.fields.pop_back();
        note(std::string(name) + " one field short");
    } else {
        group.fields.push_back("X");
        note(std::string(name) + " one field over");
    }
}

// A length from 128 to 255 may be written as one raw byte. Otherwise a count byte precedes hex
// digits, which may carry leading zeros and, with deviations, spaces. For example, 200 with two
// extra zeros becomes "00C8", preceded by a byte of 4. The count covers any spaces too.
std::string CompactBuilder::lengthBytes(size_t contentLength) {
    if (contentLength >= 0x80 && contentLength <= 0xFF && random_.chance(50)) {
        note("length byte");
        return std::string(1, static_cast<char>(contentLength));
    }
    std::string digits = hexText(contentLength, random_.chance(50));
    if (random_.chance(30)) digits.insert(0, static_cast<size_t>(random_.between(1, 3)), '0');
    if (deviate(15)) digits.insert(0, static_cast<size_t>(random_.between(1, 2)), ' ');
    if (deviate(10)) digits += ' ';
    note(std::to_string(digits.size()) + " length digits");
    return std::string(1, static_cast<char>(digits.size())) + digits;
}

AamvaCompactSample CompactBuilder::build() {
    const AamvaHolder holder = makeAamvaHolder(random_);
    // One of three separator bytes is chosen per sample and used between every group.
    const char groupSeparator = random_.pick(std::string_view("\x1c\x1d\x1e"));
    // The field separator is also fixed per sample, and the one chosen is used for every field.
    const char fieldSeparator = random_.chance(80) ? '\x1f' : '|';

    std::string family = holder.family;
    std::string given = holder.middle.empty() ? holder.first : holder.first + " " + holder.middle;
    // The trailing spaces on the family name and the leading space on the given name are stripped
    // again by expectDerivedValues.
    if (deviate(15)) {
        family += std::string(static_cast<size_t>(random_.between(1, 4)), ' ');
        given.insert(0, " ");
        note("padded names");
    }
    static const std::vector<std::string> categories = {"C", "D", "A B C", "C M", "DM"};
    Group group1{&GROUP_1_KEYS,
                 {family, given, monthFirst(holder.birth), monthFirst(holder.issue), monthFirst(holder.expiry),
                  holder.country, holder.jurisdictionCode, holder.idNumber, random_.pick(categories)},
                 9, 9};
    Group group2{&GROUP_2_KEYS,
                 {std::string(1, holder.sex), std::to_string(holder.heightCentimetres),
                  std::to_string(holder.weightKilograms), holder.eyes, holder.hair, holder.city + " " + holder.country,
                  holder.street + " " + holder.city + " " + holder.jurisdictionCode + " " + holder.postalCode},
                 4, 7};
    // The list holds 7 fields, so resizing to 4..7 only cuts later fields. Groups 3 and 11 are cut
    // the same way.
    group2.fields.resize(static_cast<size_t>(random_.between(4, 7)));
    Group group3{&GROUP_3_KEYS,
                 {"A" + random_.word(DIGITS, 8), random_.word(DIGITS, 12), random_.word(LETTERS, 3), holder.iin},
                 1, 4};
    group3.fields.resize(static_cast<size_t>(random_.between(1, 4)));
    static const std::vector<std::string> aliases = {"NONE", "SMITH", "DOE", "ROE"};
    Group group11{&GROUP_11_KEYS,
                  {random_.pick(std::vector<std::string>{"N", "T", "U"}), random_.pick(std::vector<std::string>{"N", "T"}),
                   holder.suffix, random_.pick(aliases), random_.pick(std::vector<std::string>{"NONE", "JANE", "JON"}),
                   random_.chance(20) ? "SR" : "", random_.pick(std::vector<std::string>{"W", "B", "AI", "H"}),
                   "AUTOMOBILE", "MOTORCYCLE", "CORRECTIVE LENSES", monthFirst(holder.issue),
                   "C " + monthFirst(holder.expiry), random_.word(DIGITS, 12), random_.chance(50) ? "F" : "N",
                   monthFirst(holder.issue), random_.chance(50) ? monthFirst(holder.expiry) : "",
                   random_.chance(80) ? "0" : "1"},
                  2, 17};
    group11.fields.resize(static_cast<size_t>(random_.between(2, 17)));
    // Group 11 is written in 75% of samples.
    const bool withGroup11 = random_.chance(75);

    // Empty fields are stored as empty values; sex, height and weight stay
    // filled (the field separator is read behind the sex byte).
    for (Group* group : {&group1, &group2, &group3, &group11}) {
        for (size_t i = 0; i < group->fields.size(); ++i) {
            // Sex, height and weight are the first three group 2 fields and are never blanked.
            // expectDerivedValues passes height and weight to stoi, which throws on an empty
            // string.
            const bool measured = group == &group2 && i < 3;
            if (!measured && deviate(5)) group->fields[i].clear();
        }
    }
    miscount(group1, "group 1");
    miscount(group2, "group 2");
    miscount(group3, "group 3");
    miscount(group11, "group 11");

    // The groups that are written, in order. Group 11 joins only when it is written.
    std::vector<Group*> groups = {&group1, &group2, &group3};
    std::string content;
    // Each group starts with the group separator and joins its fields with the field separator, so
    // a trailing empty field adds only a separator.
    for (Group* group : groups) {
        content += groupSeparator;
        for (size_t i = 0; i < group->fields.size(); ++i) {
            if (i > 0) content += fieldSeparator;
            content += group->fields[i];
        }
    }
    if (withGroup11) {
        // The stray pieces each start with a group separator and may be empty, since the word
        // length can be 0. They add no expected values, yet group 11 after them is still expected
        // to be read.
        const int unread = deviate(20) ? random_.between(1, 2) : 0;
        for (int i = 0; i < unread; ++i) content += groupSeparator + random_.word(LETTERS, random_.between(0, 6));
        if (unread > 0) note(std::to_string(unread) + " unread pieces");
        content += groupSeparator;
        for (size_t i = 0; i < group11.fields.size(); ++i) {
            if (i > 0) content += fieldSeparator;
            content += group11.fields[i];
        }
        groups.push_back(&group11);
    } else {
        note("no group 11");
    }
    // The final separator closes the last group. With deviations, letters may follow it.
    content += groupSeparator;
    if (deviate(15)) {
        content += random_.word(LETTERS, random_.between(1, 5));
        note("bytes after the last group");
    }

    // With deviations, a non-digit version byte is used. The expected Jurisdiction Version Number
    // then falls back to "0".
    const char version = deviate(10) ? '\x03' : random_.pick(DIGITS);
    // The length counts only the content, not the identifier, version or length bytes.
    sample_.bytes = IDENTIFIER + version + lengthBytes(content.size()) + content;

    sample_.values["Document Type"] = "Compact";
    sample_.values["Issuer Identification Number"] = "";
    sample_.values["Issuing jurisdiction name"] = "";
    sample_.values["Standard Version Number"] = "1";
    sample_.values["Jurisdiction Version Number"] = version >= '0' && version <= '9' ? std::string(1, version) : "0";
    // A group whose read count falls outside least..most is skipped whole. For example, group 1
    // with one field short reads 8, below 9, and gives nothing. elements keeps every read field,
    // even under an empty key (the three unnamed group 11 columns), while values takes only the
    // keyed ones.
    for (const Group* group : groups) {
        const size_t count = readCount(*group);
        if (count < group->least || count > group->most) continue;
        for (size_t i = 0; i < count; ++i) {
            const std::string& key = (*group->keys)[i];
            sample_.elements.emplace_back(key, group->fields[i]);
            if (!key.empty()) sample_.values[key] = group->fields[i];
        }
    }
    // Derived values are computed from the raw values collected above, so this call must come
    // after the group loop.
    expectDerivedValues();
    // The sample is moved out of the member, so each builder yields one sample.
    return std::move(sample_);
}

// The fields a scan result derives; values are raw, so names lose only their padding.
void CompactBuilder::expectDerivedValues() {
    std::map<std::string, std::string>& values = sample_.values;
    auto trimmed = [](std::string text) {
        // For an all-space name, find_first_not_of returns npos, and erase(0, npos) empties the
        // text. find_last_not_of then returns npos too, and npos + 1 wraps to 0, so the second
        // erase keeps the text empty.
        text.erase(0, text.find_first_not_of(' '));
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    };
    for (const char* key : {"Customer Family Name", "Customer First Name", "Name Suffix", "Alias / AKA Family Name",
                            "Alias / AKA Given Name", "Alias / AKA Suffix Name"}) {
        auto it = values.find(key);
        if (it != values.end()) it->second = trimmed(it->second);
    }
    // Returns an empty string for a missing key without inserting it, unlike operator[].
    auto text = [&values](const char* key) {
        auto it = values.find(key);
        return it != values.end() ? it->second : std::string();
    };
    const std::string name =
        builtFullName(text("Customer Family Name"), text("Customer First Name"), "", text("Name Suffix"));
    // Customer Name is expected only when the built name is non-empty, and the same holds for the
    // alias.
    if (!name.empty()) values["Customer Name"] = name;
    const std::string alias =
        builtFullName(text("Alias / AKA Family Name"), text("Alias / AKA Given Name"), "", text("Alias / AKA Suffix Name"));
    if (!alias.empty()) values["Alias / AKA Name"] = alias;

    // Height and weight exist only when group 2 was read. Their raw field values are unpadded
    // digit strings, so stoi can parse them.
    if (values.count("Height cm") != 0) {
        values["Height in"] = std::to_string(inchesFromCentimetres(std::stoi(values["Height cm"])));
        values["Height"] = values["Height cm"] + " cm";
    }
    if (values.count("Weight (kilograms)") != 0) {
        const int kilograms = std::stoi(values["Weight (kilograms)"]);
        values["Weight (pounds)"] = std::to_string(poundsFromKilograms(kilograms));
        values["Weight Range"] = weightRangeOfKilograms(kilograms);
    }
}

} // namespace

// One builder per sample, seeded by the caller.
AamvaCompactSample makeCompactAamvaSample(uint32_t seed, bool withDeviations) {
    return CompactBuilder(seed, withDeviations).build();
}

} // namespace scandor::test
