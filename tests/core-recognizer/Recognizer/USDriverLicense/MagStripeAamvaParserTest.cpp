/*
 * Checks the magnetic-stripe licence reader through its full parse call and through its separate
 * track 1, 2 and 3 readers, comparing each result as an ordered list of output-key and value
 * pairs. Full texts come in two layouts. In layout A each track sits between a start sentinel and
 * a '?' end sentinel. In layout B the three tracks run together and are checked by fixed positions
 * and separator counts. One static parser instance serves every helper, so every test also
 * exercises repeated use of one object. Later tests cover refusal of other text, survival of cut
 * and altered input, and two free helper functions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/AamvaParseResult.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/LicenceKeys.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/MagStripeAamvaParser.h"
#include "core-recognizer/ZXingBarcode/BarcodeResult.h"
#include "core-utils/CoreUtils/ErrorStatus.h"
#include "support/AamvaMagStripeGenerator.h"

namespace scandor {
namespace {

using Elements = std::vector<std::pair<std::string, std::string>>;
using test::MagStripeLayout;

// Built on first call and then shared by every helper and test below.
MagStripeAamvaParser& parser() {
    static MagStripeAamvaParser instance;
    return instance;
}

// Keeps element order and drops element ids, so an expected list checks both order and content,
// and a repeated key shows up twice.
Elements elementsOf(const AamvaSubfile& subfile) {
    Elements elements;
    for (const AamvaElement& element : subfile.elements) elements.emplace_back(element.outputKey.str(), element.value);
    return elements;
}

// Holds all three outputs of one full parse: the returned flag, the status out-parameter and the
// filled result.
struct Parsed {
    bool accepted;
    int status;
    AamvaParseResult result;
    // Gives an empty list when no subfile was added, as after a refusal, so callers can compare or
    // loop without checking first.
    Elements elements() const { return result.subfiles.empty() ? Elements() : elementsOf(result.subfiles[0]); }
};

Parsed parse(const std::string& text) {
    BarcodeResult barcode;
    barcode.text = text;
    // Starts refused with status -1 and an empty result; parse overwrites the flag, and the tests
    // expect it to set the status as well.
    Parsed parsed{false, -1, {}};
    parsed.accepted = parser().parse(barcode, parsed.result, parsed.status);
    return parsed;
}

// Reads a bare track 1, without sentinels, into a fresh subfile; the status pointer is optional
// because only ReadsTrack1 checks it.
Elements track1(const std::string& track, int* status = nullptr) {
    AamvaSubfile subfile;
    int trackStatus = -1;
    parser().parseTrack1(track, subfile, trackStatus);
    if (status != nullptr) *status = trackStatus;
    return elementsOf(subfile);
}

// The track 2 and track 3 readers take no status, so only their elements can be compared.
Elements track2(const std::string& track) {
    AamvaSubfile subfile;
    parser().parseTrack2(track, subfile);
    return elementsOf(subfile);
}

Elements track3(const std::string& track) {
    AamvaSubfile subfile;
    parser().parseTrack3(track, subfile);
    return elementsOf(subfile);
}

// Tracks of one card; layout A puts sentinels round them.
const std::string TRACK_1 = "CASACRAMENTO^DOE$JOHN$Q^1234 MAIN ST$APT 5^";
const std::string TRACK_2 = "6360141234567=251219900131=";  // 27 characters; '=': no overflow
const std::string TRACK_3 = "0195814      C B         M   M510180BROBLU";
// No byte sits between one track's '?' and the next start sentinel here; the first test also tries
// a single newline there.
const std::string WITH_SENTINELS = "%" + TRACK_1 + "?;" + TRACK_2 + "?%" + TRACK_3 + "?";

// Expected elements of the card in output order: document type, then track 1, track 2 and track 3
// fields. Worked from the tracks: the '$' between street lines becomes a newline, track 2's 2512
// becomes expiration month 1225 and 19900131 becomes birth date 01311990, the discriminator
// 1234567 is listed after both dates, and track 3's sex letter M becomes 1.
const Elements CARD_ELEMENTS = {
    {"Document Type", "Magnetic"},
    {"Address - Jurisdiction Code", "CA"},
    {"Address - City", "SACRAMENTO"},
    {"Customer Family Name", "DOE"},
    {"Customer First Name", "JOHN"},
    {"Customer Middle Name", "Q"},
    {"Address - Street 1", "1234 MAIN ST\nAPT 5"},
    {"Issuer Identification Number", "636014"},
    {"Issuing jurisdiction name", "California"},
    {"Document Expiration Month", "1225"},
    {"Date of Birth", "01311990"},
    {"Document Discriminator", "1234567"},
    {"Standard Version Number", "0"},
    {"Security Version", "1"},
    {"Address - Postal Code", "95814"},
    {"Jurisdiction-specific vehicle class", "C"},
    {"Jurisdiction-specific restriction codes", "B"},
    {"Jurisdiction-specific endorsement codes", "M"},
    {"Sex", "1"},
    {"Height in", "510"},
    {"Weight (pounds)", "180"},
    {"Hair color", "BRO"},
    {"Eye Color", "BLU"},
};

TEST(MagStripeAamvaParser, ReadsBothLayoutsOfACard) {
    // Three texts of one card: layout A, layout A with a newline after each '?', and layout B,
    // where track 2 loses its trailing '=' so a single '=' remains in the run-together text.
    for (const std::string& text :
         {WITH_SENTINELS, "%" + TRACK_1 + "?\n;" + TRACK_2 + "?\n%" + TRACK_3 + "?\n",
          TRACK_1 + TRACK_2.substr(0, TRACK_2.size() - 1) + TRACK_3}) {
        const Parsed parsed = parse(text);
        ASSERT_TRUE(parsed.accepted) << text;
        EXPECT_EQ(parsed.status, STATUS_SUCCESS);
        ASSERT_EQ(parsed.result.subfiles.size(), 1u);
        const AamvaSubfile& subfile = parsed.result.subfiles[0];
        EXPECT_EQ(subfile.designator, "MagneticStripe");
        EXPECT_EQ(subfile.offset, 0);
        // The single subfile spans the whole input, sentinels and newlines included.
        EXPECT_EQ(subfile.length, static_cast<int>(text.size()));
        EXPECT_EQ(elementsOf(subfile), CARD_ELEMENTS) << text;
        // Stripe elements are known only by output key; none carries an element id.
        for (const AamvaElement& element : subfile.elements) EXPECT_TRUE(element.elementId.empty());
        // The header is not the stripe's to set.
        EXPECT_EQ(parsed.result.documentType, "");
        EXPECT_EQ(parsed.result.standardVersion, 0);
    }
}

TEST(MagStripeAamvaParser, ReadsGeneratedCards) {
    // 300 seeds per layout; the generator's third argument is false for every fourth seed, so both
    // of its settings are covered.
    for (MagStripeLayout layout : {MagStripeLayout::WithSentinels, MagStripeLayout::WithoutSentinels}) {
        for (uint32_t seed = 0; seed < 300; ++seed) {
            const test::AamvaMagStripeSample sample = test::makeMagStripeAamvaSample(seed, layout, seed % 4 != 0);
            const Parsed parsed = parse(sample.text);
            ASSERT_TRUE(parsed.accepted) << "seed " << seed << ": " << sample.layout;
            ASSERT_EQ(parsed.result.subfiles.size(), 1u);
            EXPECT_EQ(parsed.elements(), sample.elements) << "seed " << seed << ": " << sample.layout;
        }
    }
}

TEST(MagStripeAamvaParser, TellsTheLayoutsApart) {
    // The jurisdiction code as read, or "refused".
    auto code = [](const std::string& text) {
        const Parsed parsed = parse(text);
        // Element 1 is the jurisdiction code, right after the document type as in CARD_ELEMENTS;
        // at() throws instead of reading past a short list.
        return parsed.accepted ? parsed.elements().at(1).second : std::string("refused");
    };
    // Track 1 of 13 characters puts the first '?' at 14; one of 82 at 83.
    const std::string shortTrack1 = "CA^DOE$JO^12^";
    // A 37-character prefix, 44 fillers and a closing '^' make 82 characters; the 81-character
    // substring below drops that last '^'.
    const std::string longTrack1 = "CASACRAMENTO^DOE$JOHN$Q^1234 MAIN ST$" + std::string(82 - 37 - 1, 'A') + "^";
    ASSERT_EQ(shortTrack1.size(), 13u);
    ASSERT_EQ(longTrack1.size(), 82u);
    // Tracks 2 and 3 of the card with their sentinels, shared by the four texts below. A track 1
    // of 14 or 81 characters passes layout A; one of 13 or 82 does not.
    const std::string tail = "?;" + TRACK_2 + "?%" + TRACK_3 + "?";
    EXPECT_EQ(code("%" + shortTrack1 + tail), "refused");  // not layout A, and sentinels are not layout B
    EXPECT_EQ(code("%" + shortTrack1 + "1" + tail), "CA");
    EXPECT_EQ(code("%" + longTrack1 + tail), "refused");  // its last '^' is past 79 for layout B
    EXPECT_EQ(code("%" + longTrack1.substr(0, 81) + tail), "CA");

    // Texts with sentinels that fail layout A's checks are not read at all:
    // layout B's fixed positions would take the sentinels for data.
    struct Case {
        const char* name;
        std::string text;
        // Whether the text passes layout A and so reads "CA"; otherwise it is refused outright.
        bool layoutA;
    } cases[] = {
        {"no '?' after track 3", "%" + TRACK_1 + "?;" + TRACK_2 + "?%" + TRACK_3, false},
        {"two characters between tracks 1 and 2", "%" + TRACK_1 + "?\r\n;" + TRACK_2 + "?%" + TRACK_3 + "?", false},
        {"two characters between tracks 2 and 3", "%" + TRACK_1 + "?;" + TRACK_2 + "?\r\n%" + TRACK_3 + "?", false},
        {"track 2 of 22 characters", "%" + TRACK_1 + "?;" + TRACK_2.substr(0, 22) + "?%" + TRACK_3 + "?", false},
        {"track 2 of 23 characters", "%" + TRACK_1 + "?;" + TRACK_2.substr(0, 23) + "?%" + TRACK_3 + "?", true},
        {"track 2 of 38 characters", "%" + TRACK_1 + "?;" + TRACK_2 + "01234567890?%" + TRACK_3 + "?", true},
        {"track 2 of 39 characters", "%" + TRACK_1 + "?;" + TRACK_2 + "012345678901?%" + TRACK_3 + "?", false},
        {"track 3 too far", "%" + TRACK_1 + "?;" + TRACK_2 + "?%" + TRACK_3 + std::string(40, ' ') + "?", false},
        {"track 3 of 80 characters", "%" + TRACK_1 + "?;" + TRACK_2 + "?%" + TRACK_3 + std::string(38, ' ') + "?", true},
        {"tracks 2 and 3 too short together", "%" + TRACK_1 + "?;" + TRACK_2.substr(0, 23) + "?%1234567890123?", false},
        {"track 3 starting with '#'", "%" + TRACK_1 + "?;" + TRACK_2 + "?#" + TRACK_3 + "?", false},
        {"no '%' before track 1", TRACK_1 + "?;" + TRACK_2 + "?%" + TRACK_3 + "?", false},
        {"only the start sentinel of track 1", "%" + TRACK_1 + TRACK_2.substr(0, TRACK_2.size() - 1) + TRACK_3, false},
    };
    // Limits traced by the cases: track 2 of 23 to 38 characters, track 3 of up to 80 (the card's
    // 42 plus 38 spaces, while 82 fails), tracks 2 and 3 of 36 characters together refused, at
    // most one byte between a '?' and the next start sentinel, '%' required before tracks 1 and 3,
    // and a '?' required after tracks 1 and 3.
    for (const Case& c : cases) EXPECT_EQ(code(c.text), c.layoutA ? "CA" : "refused") << c.name;
}

TEST(MagStripeAamvaParser, ChecksTheLayoutWithoutSentinels) {
    // Track 1 ends with its last '^' at q; track 2's '=' is 14 characters on.
    const std::string track2 = TRACK_2.substr(0, TRACK_2.size() - 1);
    const std::string base = TRACK_1 + track2 + TRACK_3;
    ASSERT_TRUE(parse(base).accepted);
    // q is 42: 24 characters of code, city and names plus 18 of street.
    const size_t q = TRACK_1.size() - 1;
    const std::string street = "1234 MAIN ST$APT 5";
    struct Case {
        const char* name;
        std::string text;
        // Expected acceptance. For the '^' cases the 24-character prefix plus the 18-character
        // street reach index 42, so 79 - q = 37 fillers put the last '^' at index 79, which
        // passes, and one more filler puts it at 80, which fails.
        bool accepted;
    } cases[] = {
        {"last '^' at 79", "CASACRAMENTO^DOE$JOHN$Q^" + street + std::string(79 - q, 'A') + "^" + track2 + TRACK_3, true},
        {"last '^' at 80", "CASACRAMENTO^DOE$JOHN$Q^" + street + std::string(80 - q, 'A') + "^" + track2 + TRACK_3, false},
        {"'=' 7 after the last '^'", TRACK_1 + "636014=" + track2.substr(13) + TRACK_3, false},
        {"'=' 8 after the last '^'", TRACK_1 + "6360141=" + track2.substr(13) + TRACK_3, true},
        {"'=' 20 after the last '^'", TRACK_1 + "6360141234567890123=" + track2.substr(13) + TRACK_3, true},
        {"'=' 21 after the last '^'", TRACK_1 + "63601412345678901234=" + track2.substr(13) + TRACK_3, false},
        {"53 characters from '='", base.substr(0, base.size() - 2), false},
        {"54 characters from '='", base.substr(0, base.size() - 1), true},
        {"91 characters from '='", base + std::string(36, ' '), true},
        {"92 characters from '='", base + std::string(37, ' '), false},
        {"no '$' in track 1", "CASACRAMENTO^DOE JOHN^1234 MAIN ST^" + track2 + TRACK_3, false},
        {"four '^'", "CASACRAMENTO^DOE$JOHN^^1234 MAIN ST^" + track2 + TRACK_3, false},
        {"three '='", base + "==", false},
        {"two '='", base + "=", true},
    };
    // Limits traced by the cases: track 1's last '^' at index 79 or lower, and track 2's '=' 8 to
    // 20 characters past it. From that '=' to the end there must be 54 to 91 characters, counting
    // the '=' itself; the base text has 55. No more than two '=' in all are allowed, and no track
    // 1 with four '^' or without '$'.
    for (const Case& c : cases) EXPECT_EQ(parse(c.text).accepted, c.accepted) << c.name;
}

TEST(MagStripeAamvaParser, ReadsTrack1) {
    struct Case {
        const char* name;
        std::string track;
        int status;
        // Elements kept, in order. On failure, those read before the name (jurisdiction code and
        // city) stay in the subfile, even when both are empty.
        Elements expected;
    } cases[] = {
        {"three name parts", "CASACRAMENTO^DOE$JOHN$Q^1 MAIN ST^", STATUS_SUCCESS,
         {{"Address - Jurisdiction Code", "CA"}, {"Address - City", "SACRAMENTO"}, {"Customer Family Name", "DOE"},
          {"Customer First Name", "JOHN"}, {"Customer Middle Name", "Q"}, {"Address - Street 1", "1 MAIN ST"}}},
        {"four name parts", "TXAUSTIN^ROE$JIM$$JR^1 OAK RD^", STATUS_SUCCESS,
         {{"Address - Jurisdiction Code", "TX"}, {"Address - City", "AUSTIN"}, {"Customer Family Name", "ROE"},
          {"Customer First Name", "JIM"}, {"Name Suffix", "JR"}, {"Address - Street 1", "1 OAK RD"}}},
        {"empty second part keeps the third's index", "TXAUSTIN^ROE$$LEE^1 OAK RD^", STATUS_SUCCESS,
         {{"Address - Jurisdiction Code", "TX"}, {"Address - City", "AUSTIN"}, {"Customer Family Name", "ROE"},
          {"Customer Middle Name", "LEE"}, {"Address - Street 1", "1 OAK RD"}}},
        {"13-character city without '^'", "CAMOUNTAIN VIEWDOE$JOHN^1 MAIN ST^", STATUS_SUCCESS,
         {{"Address - Jurisdiction Code", "CA"}, {"Address - City", "MOUNTAIN VIEW"}, {"Customer Family Name", "DOE"},
          {"Customer First Name", "JOHN"}, {"Address - Street 1", "1 MAIN ST"}}},
        {"one address line and a '$'", "TXAUSTIN^ROE$JIM^1 OAK RD$^", STATUS_SUCCESS,
         {{"Address - Jurisdiction Code", "TX"}, {"Address - City", "AUSTIN"}, {"Customer Family Name", "ROE"},
          {"Customer First Name", "JIM"}, {"Address - Street 1", "1 OAK RD"}}},
        {"one address line and two '$'", "TXAUSTIN^ROE$JIM^1 OAK RD$$^", STATUS_SUCCESS,
         {{"Address - Jurisdiction Code", "TX"}, {"Address - City", "AUSTIN"}, {"Customer Family Name", "ROE"},
          {"Customer First Name", "JIM"}, {"Address - Street 1", "1 OAK RD\n"}}},
        {"empty address", "TXAUSTIN^ROE$JIM^^", STATUS_SUCCESS,
         {{"Address - Jurisdiction Code", "TX"}, {"Address - City", "AUSTIN"}, {"Customer Family Name", "ROE"},
          {"Customer First Name", "JIM"}, {"Address - Street 1", ""}}},
        // The name ends after 35 characters; the address starts there.
        {"long name", "TXAUSTIN^ABCDEFGHIJKLMNOPQRSTUVWXYZ$ABCDEFGHIJ^1 OAK RD^", STATUS_SUCCESS,
         {{"Address - Jurisdiction Code", "TX"}, {"Address - City", "AUSTIN"},
          {"Customer Family Name", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"}, {"Customer First Name", "ABCDEFGH"},
          {"Address - Street 1", "IJ"}}},
        // '^' right after the code, or none: the city is empty or runs to 13.
        {"'^' at position 2", "TX^ROE$JIM^1 OAK RD^", STATUS_SUCCESS,
         {{"Address - Jurisdiction Code", "TX"}, {"Address - City", ""}, {"Customer Family Name", "ROE"},
          {"Customer First Name", "JIM"}, {"Address - Street 1", "1 OAK RD"}}},
        {"'^' at position 1", "T^ROE$JIM^1 OAK RD^", STATUS_SUCCESS,
         {{"Address - Jurisdiction Code", "T^"}, {"Address - City", ""}, {"Customer Family Name", "ROE"},
          {"Customer First Name", "JIM"}, {"Address - Street 1", "1 OAK RD"}}},
        // No '^': the city takes 13 characters and no name is left.
        {"no '^' at all", "TXAUSTINROE$JIM", ERROR_STATUS_FAIL,
         {{"Address - Jurisdiction Code", "TX"}, {"Address - City", "AUSTINROE$JIM"}}},
        {"name without '$'", "TXAUSTIN^ROE JIM^1 OAK RD^", ERROR_STATUS_FAIL,
         {{"Address - Jurisdiction Code", "TX"}, {"Address - City", "AUSTIN"}}},
        {"five name parts", "TXAUSTIN^A$B$C$D$E^1 OAK RD^", ERROR_STATUS_FAIL,
         {{"Address - Jurisdiction Code", "TX"}, {"Address - City", "AUSTIN"}}},
        {"empty", "", ERROR_STATUS_FAIL, {{"Address - Jurisdiction Code", ""}, {"Address - City", ""}}},
        {"one character", "T", ERROR_STATUS_FAIL, {{"Address - Jurisdiction Code", "T"}, {"Address - City", ""}}},
    };
    // Traced from the cases: up to four '$'-separated name parts map by position to family, first,
    // middle and suffix name, and an empty part is skipped without shifting the next. The city
    // ends at '^' or after 13 characters. In the address, a '$' between lines becomes a newline, a
    // single trailing '$' is dropped, and a second trailing '$' leaves a trailing newline.
    for (const Case& c : cases) {
        int status = -1;
        EXPECT_EQ(track1(c.track, &status), c.expected) << c.name;
        EXPECT_EQ(status, c.status) << c.name;
    }
}

TEST(MagStripeAamvaParser, ReadsTrack2) {
    // Every track 2 result starts with the IIN and the jurisdiction name found for it; the
    // remaining elements follow.
    auto withHeader = [](const char* iin, const char* name, Elements rest) {
        Elements elements = {{"Issuer Identification Number", iin}, {"Issuing jurisdiction name", name}};
        elements.insert(elements.end(), rest.begin(), rest.end());
        return elements;
    };
    struct Case {
        const char* name;
        std::string track;
        // Expected elements, with the discriminator always listed last.
        Elements expected;
    } cases[] = {
        {"plain", "6360141234567=251219900131=",
         withHeader("636014", "California",
                    {{"Document Expiration Month", "1225"}, {"Date of Birth", "01311990"},
                     {"Document Discriminator", "1234567"}})},
        {"licence number overflow", "6360151234567890123=250619900131456",
         withHeader("636015", "Texas",
                    {{"Document Expiration Month", "0625"}, {"Date of Birth", "01311990"},
                     {"Document Discriminator", "1234567890123456"}})},
        {"IIN without its 6", "3601412345678=251219900131=",
         withHeader("636014", "California",
                    {{"Document Expiration Month", "1225"}, {"Date of Birth", "01311990"},
                     {"Document Discriminator", "2345678"}})},
        {"unknown issuer", "6360991234567=251219900131=",
         withHeader("636099", "",
                    {{"Document Expiration Month", "1225"}, {"Date of Birth", "01311990"},
                     {"Document Discriminator", "1234567"}})},
        {"non-expiring", "6360141234567=257719900131=",
         withHeader("636014", "California",
                    {{"Document Nonexpiring", "1"}, {"Date of Birth", "01311990"}, {"Document Discriminator", "1234567"}})},
        // 88: the first of the month after the birth month, month first.
        {"88, December birth", "6360141234567=158819801231=",
         withHeader("636014", "California",
                    {{"Document Expiration Date", "01012016"}, {"Date of Birth", "12311980"},
                     {"Document Discriminator", "1234567"}})},
        {"88, October birth", "6360141234567=208819801005=",
         withHeader("636014", "California",
                    {{"Document Expiration Date", "11012020"}, {"Date of Birth", "10051980"},
                     {"Document Discriminator", "1234567"}})},
        {"88 in year 99, December birth", "6360141234567=998819801231=",
         withHeader("636014", "California",
                    {{"Document Expiration Date", "01012000"}, {"Date of Birth", "12311980"},
                     {"Document Discriminator", "1234567"}})},
        {"88 with a birth date that is no date", "6360141234567=2088ABCDEFGH=",
         withHeader("636014", "California", {{"Date of Birth", "ABCDEFGH"}, {"Document Discriminator", "1234567"}})},
        {"99 in year 71", "6360141234567=719919500315=",
         withHeader("636014", "California",
                    {{"Document Expiration Date", "03151971"}, {"Date of Birth", "03151950"},
                     {"Document Discriminator", "1234567"}})},
        {"99 in year 05", "6360141234567=059919500315=",
         withHeader("636014", "California",
                    {{"Document Expiration Date", "03152005"}, {"Date of Birth", "03151950"},
                     {"Document Discriminator", "1234567"}})},
        // Fields that run past the track are cut short; those past it are missing.
        {"track ends inside the birth date", "6360141234567=25121990",
         withHeader("636014", "California",
                    {{"Document Expiration Month", "1225"}, {"Date of Birth", "1990"}, {"Document Discriminator", "1234567"}})},
        {"track ends inside the expiry", "6360141234567=251",
         withHeader("636014", "California", {{"Document Expiration Month", "125"}, {"Document Discriminator", "1234567"}})},
        {"track ends at '='", "6360141234567=",
         withHeader("636014", "California", {{"Document Discriminator", "1234567"}})},
        {"no '='", "6360141234567",
         withHeader("636014", "California", {{"Document Discriminator", "1234567"}})},
        {"'=' inside the IIN", "636=251219900131=",
         withHeader("636=25", "", {{"Document Expiration Month", "1225"}, {"Date of Birth", "01311990"},
                                   {"Document Discriminator", ""}})},
        {"empty", "", withHeader("", "", {{"Document Discriminator", ""}})},
    };
    // Traced: six IIN digits, the discriminator up to '=', then year and month (2512 gives 1225),
    // eight birth digits reordered month first (19900131 gives 01311990), and any rest appended to
    // the discriminator (1234567890123 then 456). Month 77 marks a non-expiring document. 88 gives
    // the first of the month after the birth month, December rolling into the next year, and
    // nothing if the birth date is no date. 99 gives the birth month and day in the expiry year,
    // where 71 reads as 1971 and 05 as 2005. A lost leading 6 is put back; the discriminator still
    // starts at index 6.
    for (const Case& c : cases) EXPECT_EQ(track2(c.track), c.expected) << c.name;
}

TEST(MagStripeAamvaParser, ReadsTrack3) {
    struct Case {
        const char* name;
        std::string track;
        Elements expected;
    } cases[] = {
        {"feet and inches", "0195814      C B         M   M510180BROBLU",
         {{"Standard Version Number", "0"}, {"Security Version", "1"}, {"Address - Postal Code", "95814"},
          {"Jurisdiction-specific vehicle class", "C"}, {"Jurisdiction-specific restriction codes", "B"},
          {"Jurisdiction-specific endorsement codes", "M"}, {"Sex", "1"}, {"Height in", "510"},
          {"Weight (pounds)", "180"}, {"Hair color", "BRO"}, {"Eye Color", "BLU"}}},
        {"centimetres, blank codes", "21K1A 0B1                    F178082BLKGRN",
         {{"Standard Version Number", "2"}, {"Jurisdiction Version Number", "1"}, {"Address - Postal Code", "K1A 0B1"},
          {"Sex", "2"}, {"Height cm", "178"}, {"Weight (kilograms)", "082"}, {"Hair color", "BLK"},
          {"Eye Color", "GRN"}}},
        {"other sex, 299", "10                           X299   BRO   ",
         {{"Standard Version Number", "1"}, {"Jurisdiction Version Number", "0"}, {"Sex", "X"},
          {"Height cm", "299"}, {"Hair color", "BRO"}}},
        {"300 is feet and inches", "10                           1300100",
         {{"Standard Version Number", "1"}, {"Jurisdiction Version Number", "0"}, {"Sex", "1"},
          {"Height in", "300"}, {"Weight (pounds)", "100"}}},
        {"ends inside the height", "0195814      C B         M   F51",
         {{"Standard Version Number", "0"}, {"Security Version", "1"}, {"Address - Postal Code", "95814"},
          {"Jurisdiction-specific vehicle class", "C"}, {"Jurisdiction-specific restriction codes", "B"},
          {"Jurisdiction-specific endorsement codes", "M"}, {"Sex", "2"}, {"Height cm", "51"}}},
        {"ends inside the postal code", "0195", {{"Standard Version Number", "0"}, {"Security Version", "1"},
                                                 {"Address - Postal Code", "95"}}},
        {"one character", "3", {{"Standard Version Number", "3"}}},
        {"empty", "", {}},
    };
    // Worked from the card: index 0 is the standard version. Index 1 is the security version for
    // version 0 but the jurisdiction version for versions 1 and 2. The postal code fills indexes 2
    // to 12, trimmed. The sex letter sits at index 29, with M read as 1, F as 2 and X kept,
    // followed by three characters each of height, weight, hair and eye colour. A height below 300
    // is read in centimetres with kilograms, 300 and up in inches with pounds. Blank fields add
    // nothing, and a cut track keeps the part it has.
    for (const Case& c : cases) EXPECT_EQ(track3(c.track), c.expected) << c.name;
}

// A ';' inside track 1 is allowed: track 2 starts at the ';' behind track 1's
// end sentinel.
TEST(MagStripeAamvaParser, CutsTrack2AtTheSentinelAfterTrack1) {
    const std::string track1 = "CASACRAMENTO^DOE$JOHN^1 MAIN ST$UNIT;4^";
    const Parsed parsed = parse("%" + track1 + "?;" + TRACK_2 + "?%" + TRACK_3 + "?");
    ASSERT_TRUE(parsed.accepted);
    const Elements elements = parsed.elements();
    // Checked by search rather than full comparison, since these three values alone show where the
    // cut between tracks fell.
    EXPECT_NE(std::find(elements.begin(), elements.end(), std::make_pair(std::string("Address - Street 1"),
                                                                         std::string("1 MAIN ST\nUNIT;4"))),
              elements.end());
    EXPECT_NE(std::find(elements.begin(), elements.end(),
                        std::make_pair(std::string("Issuer Identification Number"), std::string("636014"))),
              elements.end());
    EXPECT_NE(std::find(elements.begin(), elements.end(),
                        std::make_pair(std::string("Document Discriminator"), std::string("1234567"))),
              elements.end());
}

TEST(MagStripeAamvaParser, RefusesOtherTextAndLeavesTheResultAlone) {
    // Refused texts: empty, a plain word, empty tracks, a text in the standard barcode format, and
    // layout A whose track 1 name lacks a '$'.
    for (const std::string& text :
         {std::string(), std::string("CODE128"), std::string("%?;?%?"),
          std::string("@\n\x1e\rANSI 636014080102DL00410278ZC03190024DLDAQD1234562\n"),
          "%" + TRACK_1.substr(0, 13) + "DOEJOHN^1 MAIN ST^?;" + TRACK_2 + "?%" + TRACK_3 + "?"}) {
        const Parsed parsed = parse(text);
        EXPECT_FALSE(parsed.accepted) << text;
        EXPECT_EQ(parsed.status, ERROR_STATUS_FAIL);
        // A refusal adds no subfile to the result.
        EXPECT_TRUE(parsed.result.subfiles.empty());
    }
}

// Every shortened or changed text gives a clean failure or one subfile whose
// elements all carry a licence key; never a read outside the text.
TEST(MagStripeAamvaParser, SurvivesTruncatedAndChangedTexts) {
    // NUL, sentinels, separators, a digit, a letter, a space and a high byte.
    const char replacements[] = {'\0', '%', '?', ';', '^', '$', '=', '6', 'X', ' ', '\xff'};
    for (MagStripeLayout layout : {MagStripeLayout::WithSentinels, MagStripeLayout::WithoutSentinels}) {
        for (uint32_t seed = 0; seed < 6; ++seed) {
            const std::string text = test::makeMagStripeAamvaSample(seed, layout).text;
            auto check = [](const std::string& changed) {
                const Parsed parsed = parse(changed);
                // Acceptance and success status must agree in both directions.
                ASSERT_EQ(parsed.accepted, parsed.status == STATUS_SUCCESS);
                ASSERT_EQ(parsed.result.subfiles.size(), parsed.accepted ? 1u : 0u);
                // Empty for a refusal, so the key checks only run on accepted results.
                for (const auto& [key, value] : parsed.elements()) ASSERT_FALSE(key.empty());
            };
            // Every proper prefix, from the empty string up to one character short.
            for (size_t length = 0; length < text.size(); ++length) check(text.substr(0, length));
            for (size_t at = 0; at < text.size(); ++at) {
                for (char replacement : replacements) {
                    std::string changed = text;
                    // One byte replaced at a time, always starting from the intact text.
                    changed[at] = replacement;
                    check(changed);
                }
            }
        }
    }
}

TEST(MagStripeAamvaParser, AddsTrimmedElementsAndCountsCharacters) {
    AamvaSubfile subfile;
    // Trims the value and adds it under the given key; a value that is empty or all whitespace
    // adds nothing.
    addTrimmedElement(USDL_KEY_EYE_COLOR, "Eye", "  BRO \t", subfile);
    addTrimmedElement(USDL_KEY_HAIR_COLOR, "Hair", "   ", subfile);
    addTrimmedElement(USDL_KEY_SEX, "Sex", "", subfile);
    EXPECT_EQ(elementsOf(subfile), (Elements{{"Eye Color", "BRO"}}));
    // countChar counts every occurrence, adjacent ones included, so "a^b^^c" gives 3.
    EXPECT_EQ(countChar("a^b^^c", '^'), 3u);
    EXPECT_EQ(countChar("", '^'), 0u);
    // The explicit length keeps both NUL bytes in the string, and both are counted.
    EXPECT_EQ(countChar(std::string("\0x\0", 3), '\0'), 2u);
}

} // namespace
} // namespace scandor
