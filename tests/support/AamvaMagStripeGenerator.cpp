/*
 * Builds a magnetic-stripe licence text from a seeded random holder, with the elements and values
 * a parse must yield. build draws the holder, then runs track1, track2 and track3 in that order;
 * each writes its part of the text and records expected elements through element(). The tracks are
 * joined with or without sentinels, and expectDerivedValues then adds the fields a result
 * computes. track1 fills street_ and track2 fills expiryRule_, and expectDerivedValues reads both,
 * so it must run after the tracks. All draws come from one SeededRandom in a fixed order, so
 * changing the call order changes every seeded sample.
 */
#include "support/AamvaMagStripeGenerator.h"

#include "support/AamvaHolder.h"
#include "support/SeededRandom.h"

namespace scandor::test {

namespace {

constexpr std::string_view DIGITS = "0123456789";
constexpr std::string_view FILLER = "ABCDEFGHJKLMNPRSTUVWXY0123456789 ";

// resize also cuts a longer text down to width.
std::string padded(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
}

// An all-blank text becomes empty: the first erase removes everything, and the second then erases
// from position 0.
std::string trimmed(std::string text) {
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// build moves sample_ out, so each instance yields one sample.
class MagStripeBuilder {
public:
    MagStripeBuilder(uint32_t seed, MagStripeLayout layout, bool deviations)
        : random_(seed), sentinels_(layout == MagStripeLayout::WithSentinels), deviations_(deviations) {}

    AamvaMagStripeSample build();

private:
    // The short circuit skips the draw when deviations are off, so enabling them shifts every
    // later random value.
    bool deviate(int percent) { return deviations_ && random_.chance(percent); }
    void note(const std::string& text) {
        if (!sample_.layout.empty()) sample_.layout += ", ";
        sample_.layout += text;
    }
    // elements keeps every call in order, repeats included, while values keeps the last value per
    // key.
    void element(const std::string& key, const std::string& value) {
        sample_.elements.emplace_back(key, value);
        sample_.values[key] = value;
    }
    std::string track1();
    std::string track2();
    std::string track3();
    std::string gap() { return deviate(30) ? std::string(1, random_.pick(std::string_view("\n\r "))) : ""; }
    void expectDerivedValues();

    SeededRandom random_;
    bool sentinels_;
    bool deviations_;
    AamvaHolder holder_;
    // The street lines as a result stores them, joined by "\n" rather than the track's '$'.
    std::string street_;
    // Empty for a plain expiry, otherwise "77", "88" or "99".
    std::string expiryRule_;
    AamvaMagStripeSample sample_;
};

std::string MagStripeBuilder::track1() {
    std::string text = holder_.jurisdictionCode + holder_.city;
    // A full-width city needs no '^' behind it.
    if (holder_.city.size() < 13 || deviate(30)) text += '^';
    if (holder_.city.size() == 13) note("13-character city");
    element("Address - Jurisdiction Code", holder_.jurisdictionCode);
    element("Address - City", holder_.city);

    std::vector<std::string> parts = {holder_.family, holder_.first, holder_.middle, holder_.suffix};
    // The first name is dropped only when a middle name follows, so its empty slot still sits
    // between two '$'.
    if (!parts[2].empty() && deviate(10)) {
        parts[1].clear();
        note("no first name");
    }
    while (parts.size() > 2 && parts.back().empty()) parts.pop_back();
    std::string name;
    for (size_t i = 0; i < parts.size(); ++i) name += (i > 0 ? "$" : "") + parts[i];
    // Only family and first are then written, and only those become elements, because the key loop
    // follows parts.size().
    if (name.size() > 35) {
        parts.resize(2);
        name = parts[0] + "$" + parts[1];
    }
    const char* const keys[] = {"Customer Family Name", "Customer First Name", "Customer Middle Name", "Name Suffix"};
    for (size_t i = 0; i < parts.size(); ++i) {
        if (!parts[i].empty()) element(keys[i], parts[i]);
    }
    text += name + '^';

    std::string address = holder_.street;
    street_ = holder_.street;
    std::string second = holder_.street2;
    // Puts ';', the track 2 start sentinel, inside the second address line.
    if (sentinels_ && deviate(10)) second = "UNIT;" + std::to_string(random_.between(1, 9));
    // The 2 counts the '$' and the closing '^', so track 1 stays within 76 characters.
    if (!second.empty() && text.size() + address.size() + second.size() + 2 <= 76) {
        if (second.find(';') != std::string::npos) note("';' in track 1");
        address += "$" + second;
        street_ += "\n" + second;
    } else if (deviate(15)) {
        address += "$";
        note("trailing '$'");
    }
    element("Address - Street 1", street_);
    return text + address + '^';
}

std::string MagStripeBuilder::track2() {
    std::string id = holder_.idNumber;
    if (sentinels_ && deviate(20)) {
        // Appends digits until the number is 14 to 17 characters long; its length is at most 13
        // before this, so at least one digit is added.
        id += random_.word(DIGITS, random_.between(14, 17) - static_cast<int>(id.size()));
        note("licence number overflow");
    }
    const std::string head = id.substr(0, 13);
    // Only the sentinel layout makes an overflow, which replaces the '=' after the birth date.
    const std::string overflow = id.size() > 13 ? id.substr(13) : "";

    std::string month = zeroPadded(holder_.expiry.month, 2);
    const std::string year = zeroPadded(holder_.expiry.year % 100, 2);
    // This uses chance rather than deviate, so expiry rules also occur without deviations.
    if (random_.chance(20)) {
        static const std::vector<std::string> rules = {"77", "88", "99"};
        month = random_.pick(rules);
        expiryRule_ = month;
        note("expiry month " + month);
    }
    std::string text = holder_.iin + head + "=" + year + month + yearFirst(holder_.birth);
    if (sentinels_) text += overflow.empty() ? "=" : overflow;

    element("Issuer Identification Number", holder_.iin);
    element("Issuing jurisdiction name", holder_.jurisdictionName);
    if (month == "77") {
        element("Document Nonexpiring", "1");
    } else if (month == "88") {
        // The month after the birth month, in year YY.
        int expiryMonth = holder_.birth.month + 1;
        int expiryYear = holder_.expiry.year;
        if (expiryMonth == 13) {
            expiryMonth = 1;
            ++expiryYear;
        }
        element("Document Expiration Date", zeroPadded(expiryMonth, 2) + "01" + std::to_string(expiryYear));
    } else if (month == "99") {
        // The birthday in year YY.
        element("Document Expiration Date",
                zeroPadded(holder_.birth.month, 2) + zeroPadded(holder_.birth.day, 2) + "20" + year);
    } else {
        // The track writes YYMM, but the element holds MMYY: April 2031 is "3104" on the stripe
        // and "0431" here.
        element("Document Expiration Month", month + year);
    }
    element("Date of Birth", monthFirst(holder_.birth));
    // Holds the whole number, including any overflow written after the birth date.
    element("Document Discriminator", id);
    return text;
}

std::string MagStripeBuilder::track3() {
    const char version = random_.pick(std::string_view("0123"));
    const char subVersion = random_.pick(DIGITS);
    static const std::vector<std::string> classes = {"C ", "D ", "CM", "M ", "  "};
    static const std::vector<std::string> restrictions = {"B", "", "BC", "1"};
    static const std::vector<std::string> endorsements = {"", "M", "HN"};
    const std::string vehicleClass = random_.pick(classes);
    const std::string restriction = padded(random_.pick(restrictions), 10);
    const std::string endorsement = padded(random_.pick(endorsements), 4);
    // The stripe shows M/F or the digit, and the element always stores the digit.
    const std::string sex = random_.chance(50) ? (holder_.sex == '1' ? "M" : "F") : std::string(1, holder_.sex);
    // For example, 70 in is written as "510" and 178 cm as "178"; drawn heights keep both forms at
    // 3 characters.
    const std::string height = holder_.imperial
                                   ? std::to_string(holder_.heightInches / 12) + zeroPadded(holder_.heightInches % 12, 2)
                                   : zeroPadded(holder_.heightCentimetres, 3);
    const std::string weight = zeroPadded(holder_.imperial ? holder_.weightPounds : holder_.weightKilograms, 3);
    std::string text = std::string(1, version) + subVersion + padded(holder_.postalCode, 11) + vehicleClass +
                       restriction + endorsement + sex + height + weight + holder_.hair + holder_.eyes;
    text += random_.word(FILLER, random_.between(0, sentinels_ ? 30 : 20));

    element("Standard Version Number", std::string(1, version));
    // With version '0' the second digit is stored as Security Version, and no Jurisdiction Version
    // Number element is made.
    element(version == '0' ? "Security Version" : "Jurisdiction Version Number", std::string(1, subVersion));
    element("Address - Postal Code", holder_.postalCode);
    for (const auto& [key, value] :
         {std::pair<const char*, std::string>{"Jurisdiction-specific vehicle class", vehicleClass},
          {"Jurisdiction-specific restriction codes", restriction},
          {"Jurisdiction-specific endorsement codes", endorsement}}) {
        // Blank fields, such as the class "  ", store no element.
        if (!trimmed(value).empty()) element(key, trimmed(value));
    }
    element("Sex", std::string(1, holder_.sex));
    // Stored in its written form, such as "510"; expectDerivedValues later replaces "Height in" in
    // values with total inches.
    element(holder_.imperial ? "Height in" : "Height cm", height);
    element(holder_.imperial ? "Weight (pounds)" : "Weight (kilograms)", weight);
    element("Hair color", holder_.hair);
    element("Eye Color", holder_.eyes);
    return text;
}

AamvaMagStripeSample MagStripeBuilder::build() {
    holder_ = makeAamvaHolder(random_);
    note(sentinels_ ? "with sentinels" : "without sentinels");
    element("Document Type", "Magnetic");
    const std::string first = track1();
    const std::string second = track2();
    const std::string third = track3();
    if (sentinels_) {
        // With sentinels the tracks read "%1?;2?%3?", and gap() may add a newline, carriage return
        // or blank between them.
        sample_.text = "%" + first + "?" + gap() + ";" + second + "?" + gap() + "%" + third + "?";
        if (deviate(20)) sample_.text += "\n";
    } else {
        sample_.text = first + second + third;
    }
    // The header a stripe has not: zero versions, overwritten by track 3.
    sample_.values.emplace("Jurisdiction Version Number", "0");
    expectDerivedValues();
    return std::move(sample_);
}

void MagStripeBuilder::expectDerivedValues() {
    std::map<std::string, std::string>& values = sample_.values;
    auto text = [&values](const char* key) {
        auto it = values.find(key);
        return it != values.end() ? it->second : std::string();
    };
    // Reads the stored name parts, so a first name cleared or dropped by track1 stays out of the
    // full name.
    const std::string name = builtFullName(text("Customer Family Name"), text("Customer First Name"),
                                           text("Customer Middle Name"), text("Name Suffix"));
    if (!name.empty()) values["Customer Name"] = name;
    values["Full Address"] = street_ + ", " + holder_.city + ", " + holder_.jurisdictionCode + ", " + holder_.postalCode;
    // Total inches in both units: 178 cm gives "70", replacing track 3's "510" form for imperial
    // holders.
    values["Height in"] = std::to_string(holder_.heightInches);
    if (holder_.imperial) {
        values["Height cm"] = std::to_string(centimetresFromInches(holder_.heightInches));
        values["Height"] = values["Height in"] + " in";
        values["Weight (kilograms)"] = std::to_string(kilogramsFromPounds(holder_.weightPounds));
        values["Weight Range"] = weightRangeOfPounds(holder_.weightPounds);
    } else {
        // Here "Height cm" is track 3's 3-digit value, such as "178", giving "178 cm".
        values["Height"] = values["Height cm"] + " cm";
        values["Weight (pounds)"] = std::to_string(poundsFromKilograms(holder_.weightKilograms));
        values["Weight Range"] = weightRangeOfKilograms(holder_.weightKilograms);
    }
    // For rules 88 and 99, the date track2 stored is left as it is.
    if (expiryRule_ == "77") {
        values["Document Expiration Date"] = "Non expiring";
    } else if (expiryRule_.empty()) {
        // A plain YYMM expiry means the month's last day: February 2028 gives "02292028".
        values["Document Expiration Date"] = zeroPadded(holder_.expiry.month, 2) +
                                             zeroPadded(lastDayOfMonth(holder_.expiry.month, holder_.expiry.year), 2) +
                                             std::to_string(holder_.expiry.year);
    }
}

} // namespace

AamvaMagStripeSample makeMagStripeAamvaSample(uint32_t seed, MagStripeLayout layout, bool withDeviations) {
    return MagStripeBuilder(seed, layout, withDeviations).build();
}

} // namespace scandor::test
