/*
 * Generates reproducible synthetic camera frames of PDF417, Code 128 and Code 39 symbols for
 * decoder tests. Each corpus derives a separate Random for each frame from the seed, a stream
 * number and the frame index. It uses that Random first to make a Symbol (payload plus zint
 * options), then draws all the corpus's symbols through zint together under a process-wide cache,
 * and then uses the same Random again to choose a Scene and render a CorpusFrame. Rendering puts
 * the modules on a card with text and an optional occluder, warps it through a tilted camera onto
 * a background, then applies exposure, uneven light, blur, grain and JPEG. pdf417Sequence instead
 * renders one licence symbol over several frames, hiding a different band of codewords in each.
 */
#include "support/FrameCorpus.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <random>

#include <opencv2/imgproc.hpp>

#include "support/Pdf417Geometry.h"
#include "support/Symbols.h"

namespace scandor::test {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Focal length of the simulated camera in pixels (about 60 degrees across 1280 pixels).
constexpr double kFocal = 1100.0;
// Free pixels kept between a symbol's quiet zone and the frame border.
constexpr double kFrameMargin = 3.0;

// A SplitMix64 step: add a constant, then twice xor-shift and multiply, so that neighbouring
// inputs such as consecutive indices give unrelated outputs.
uint64_t splitMix64(uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// Independent seeds per corpus kind and frame, so frame i does not depend on the count.
uint32_t deriveSeed(uint32_t seed, uint32_t stream, uint32_t index) {
    // The stream goes into the high 32 bits and the seed into the low 32 bits, so two corpus kinds
    // with the same seed start from different bases. The index is then mixed in, and the result
    // keeps bits 16 to 47 of the second mix.
    uint64_t base = splitMix64((static_cast<uint64_t>(stream) << 32) | seed);
    return static_cast<uint32_t>(splitMix64(base ^ index) >> 16);
}

// Our own mapping of the raw mt19937 output: std::uniform_*_distribution
// differ between standard libraries. Draw at most one value per expression
// (nesting aside): the order in which operands and function arguments are
// evaluated is unspecified, and GCC and Clang do differ.
class Random {
public:
    // Every value in a frame comes from one engine in a fixed order. Adding, removing or
    // reordering a draw anywhere changes every later value of that frame, and so changes the
    // frame.
    explicit Random(uint32_t seed) : engine_(seed) {}

    // One raw 32-bit engine output, the only source for every other method here.
    uint32_t next() { return static_cast<uint32_t>(engine_()); }
    // The two draws sit in separate statements, so the high half is always the first draw.
    uint64_t next64() {
        uint64_t high = next();
        return (high << 32) | next();
    }
    // Uniform in [lo, hi], both included.
    int integer(int lo, int hi) {
        // An empty or reversed range gives lo without drawing, so integer(1, 0) returns 1 and
        // leaves the engine where it was.
        if (hi <= lo) return lo;
        // Widened to 64 bits so that a span of 2^32 (lo = INT_MIN, hi = INT_MAX) does not
        // overflow.
        uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo + 1);
        // Multiply-shift mapping: the 32-bit draw scaled by the span keeps the top 32 bits. For
        // example lo = 0, hi = 9, draw 0x80000000 gives (2^31 * 10) >> 32 = 5.
        return lo + static_cast<int>((static_cast<uint64_t>(next()) * span) >> 32);
    }
    // Uniform in [lo, hi).
    double real(double lo, double hi) { return lo + (hi - lo) * (next() * (1.0 / 4294967296.0)); }
    // True with probability p, because real(0, 1) is uniform in [0, 1).
    bool chance(double p) { return real(0.0, 1.0) < p; }
    // Picks any element of a built-in array with equal odds, using one draw.
    template <class T, size_t N>
    const T& pick(const T (&items)[N]) {
        return items[integer(0, static_cast<int>(N) - 1)];
    }

private:
    std::mt19937 engine_;
};

// ---------------------------------------------------------------------------
// Payloads

const char* const kFirstNames[] = {"ALEX", "JORDAN", "MORGAN", "CASEY", "RILEY", "AVERY",
                                   "QUINN", "TAYLOR", "ROBIN", "SAGE", "EMERSON", "BLAKE"};
const char* const kFamilyNames[] = {"SAMPLE", "EXAMPLE", "TESTWOOD", "PLACEHOLDER", "MOCKRIDGE", "DUMMYFIELD",
                                    "NOBODY", "FICTIVE", "SPECIMEN", "INVENTO", "MADEUP", "PSEUDONYM"};
const char* const kStreets[] = {"MAPLE AVE", "IMAGINARY LN", "NOWHERE RD", "EXAMPLE ST",
                                "SAMPLE BLVD", "TEST CT", "FICTION WAY", "PRETEND PL"};
const char* const kCities[] = {"ANYTOWN", "FAKETON", "SAMPLEVILLE", "NOWHERE", "TESTBURG", "MADEUP CITY"};
const char* const kEyes[] = {"BLK", "BLU", "BRO", "GRY", "GRN", "HAZ"};
const char* const kHair[] = {"BLK", "BRO", "BLN", "RED", "GRY", "WHI"};
const char* const kClasses[] = {"C", "D", "M", "CM", "A"};
const char* const kRestrictions[] = {"NONE", "B", "BC", "A"};

struct Jurisdiction {
    const char* iin;
    const char* state;
    const char* subfile;
};
const Jurisdiction kJurisdictions[] = {
    {"636000", "VA", "ZV"}, {"636001", "NY", "ZN"}, {"636010", "FL", "ZF"},
    {"636014", "CA", "ZC"}, {"636015", "TX", "ZT"},
};

const char* const kWords[] = {"the",   "quick",  "label",  "Parcel", "scan",   "frame",  "camera", "ORDER",
                              "batch", "invoice", "Ticket", "seat",   "gate",   "route",  "north",  "item",
                              "serial", "Model", "version", "stock",  "return", "SHIP",   "to",     "from",
                              "dock",  "pallet", "lot",    "expiry", "note",   "Hello",  "world",  "sample"};
const char* const kPunctuation[] = {",", ".", ":", ";", "!", "?", " -", "/", "#", "(1)", "&", "@"};

// Each character uses one draw, and a leading zero is allowed, so digits(rng, 3) can be "007".
std::string digits(Random& rng, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += static_cast<char>('0' + rng.integer(0, 9));
    return out;
}

// Two digits with a leading zero, taken modulo 100: 7 gives "07" and 2019 gives "19".
std::string twoDigits(int value) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02d", value % 100);
    return buffer;
}

// Four digits with leading zeros, taken modulo 10000, so the header offsets and lengths here keep
// a fixed width: 41 gives "0041".
std::string fourDigits(int value) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%04d", value % 10000);
    return buffer;
}

struct Date {
    int year, month, day;
};

// Days stop at 28, so every month and year gives a real date with no calendar check.
Date randomDate(Random& rng, int firstYear, int lastYear) {
    Date d;
    d.year = rng.integer(firstYear, lastYear);
    d.month = rng.integer(1, 12);
    d.day = rng.integer(1, 28);
    return d;
}

// US cards write MMDDCCYY; the 2000 layout wrote CCYYMMDD.
std::string formatDate(const Date& d, bool yearFirst) {
    // For {2019, 3, 7}, year-first gives "20190307" and the other layout gives "03072019".
    std::string year = fourDigits(d.year);
    return yearFirst ? year + twoDigits(d.month) + twoDigits(d.day) : twoDigits(d.month) + twoDigits(d.day) + year;
}

// Builds a complete fictional licence payload: a header, a DL subfile and a jurisdiction subfile.
// Every field is drawn in the order written, so the text depends only on the Random's seed.
std::string licenceText(Random& rng) {
    const Jurisdiction& j = rng.pick(kJurisdictions);
    // Version 8 appears three times, so it comes up with a chance of 3 in 9 and each other version
    // with 1 in 9.
    const int versions[] = {1, 3, 4, 5, 6, 7, 8, 8, 8};
    int version = rng.pick(versions);
    int jurisdictionVersion = rng.integer(0, 9);
    std::string first = rng.pick(kFirstNames);
    std::string middle = rng.pick(kFirstNames);
    std::string family = rng.pick(kFamilyNames);
    int houseNumber = rng.integer(1, 9999);
    std::string street = std::to_string(houseNumber) + " " + rng.pick(kStreets);
    std::string city = rng.pick(kCities);
    // ZIP codes starting 000 are unassigned.
    std::string zip = "000" + digits(rng, 2);
    std::string zip4 = digits(rng, 4);
    char idLetter = static_cast<char>('A' + rng.integer(0, 25));
    std::string id = idLetter + digits(rng, 8);
    Date birth = randomDate(rng, 1950, 2005);
    Date issue = randomDate(rng, 2015, 2023);
    // The expiry takes the birth month and day and falls eight years after issue.
    Date expiry{issue.year + 8, birth.month, birth.day};
    int sex = rng.integer(1, 2);
    int height = rng.integer(58, 77);
    std::string eyes = rng.pick(kEyes);
    std::string vehicleClass = rng.pick(kClasses);
    std::string restrictions = rng.pick(kRestrictions);
    std::string discriminator = digits(rng, 4);
    discriminator += static_cast<char>('A' + rng.integer(0, 25));
    discriminator += digits(rng, 7);

    std::vector<std::string> lines;
    auto add = [&lines](const char* element, const std::string& value) { lines.push_back(element + value); };
    // Version 1 uses its own element set, names joined by commas in one element, year-first dates,
    // and height written as feet plus two-digit inches. Later versions use the month-first layout.
    if (version == 1) {
        add("DAQ", id);
        add("DAA", family + "," + first + "," + middle);
        add("DAG", street);
        add("DAI", city);
        add("DAJ", j.state);
        add("DAK", zip + zip4);
        add("DAR", vehicleClass);
        add("DAS", restrictions);
        add("DAT", "NONE");
        add("DBA", formatDate(expiry, true));
        add("DBB", formatDate(birth, true));
        add("DBC", sex == 1 ? "M" : "F");
        add("DBD", formatDate(issue, true));
        // Height 70 inches gives "5" + "10" = "510", and 65 gives "505".
        add("DAU", std::to_string(height / 12) + twoDigits(height % 12));
        add("DAY", eyes);
    } else {
        add("DCA", vehicleClass);
        add("DCB", restrictions);
        add("DCD", "NONE");
        add("DBA", formatDate(expiry, false));
        add("DCS", family);
        // Version 3 keeps first and middle names in one element, and versions 4 and up split them
        // into two.
        if (version == 3) {
            add("DCT", first + "," + middle);
        } else {
            add("DAC", first);
            add("DAD", middle);
        }
        add("DBD", formatDate(issue, false));
        add("DBB", formatDate(birth, false));
        add("DBC", std::to_string(sex));
        add("DAY", eyes);
        // Height 70 gives "070 IN".
        add("DAU", "0" + std::to_string(height) + " IN");
        add("DAG", street);
        add("DAI", city);
        add("DAJ", j.state);
        // The postal code is padded with two spaces in versions after 1 and is unpadded in version
        // 1.
        add("DAK", zip + zip4 + "  ");
        add("DAQ", id);
        add("DCF", discriminator);
        add("DCG", "USA");
        // The elements below appear only from version 4 on, and some only in half or 30% of
        // frames, so the element count varies with the draws.
        if (version >= 4) {
            add("DDE", "N");
            add("DDF", "N");
            add("DDG", "N");
            if (rng.chance(0.5)) add("DAZ", rng.pick(kHair));
            if (rng.chance(0.5)) {
                std::string inventory = digits(rng, 10) + j.state;
                add("DCK", inventory + digits(rng, 6));
            }
            add("DDA", rng.chance(0.5) ? "F" : "N");
            Date revision{2014 + rng.integer(0, 5), 1, 1};
            revision.month = rng.integer(1, 12);
            add("DDB", formatDate(revision, false));
            // Added only when 21 years after the birth year comes after the issue year. It is
            // written with the birth month and day.
            if (version >= 5 && birth.year + 21 > issue.year)
                add("DDJ", formatDate(Date{birth.year + 21, birth.month, birth.day}, false));
            if (version >= 6) add("DDK", rng.chance(0.5) ? "1" : "0");
            if (version >= 7 && rng.chance(0.3)) add("DDL", "1");
        }
    }
    std::string dl = "DL";
    // Elements are separated by "\n", and the subfile ends with "\r".
    for (size_t i = 0; i < lines.size(); ++i) dl += (i ? "\n" : "") + lines[i];
    dl += "\r";
    std::string zA = twoDigits(rng.integer(0, 99));
    std::string zB = digits(rng, 6);
    // The jurisdiction's subfile code appears twice in a row: once as the subfile designator and
    // once as the prefix of its first element.
    std::string z = std::string(j.subfile) + j.subfile + "A" + zA + "\n" + j.subfile + "B" + zB + "\r";

    // The fixed prefix is 9 characters, then the 6-digit IIN and two version digits.
    std::string header = std::string("@\n\x1e\rANSI ") + j.iin + twoDigits(version);
    // Only versions after 1 carry a jurisdiction version, which changes the header length and so
    // every offset that follows.
    if (version > 1) header += twoDigits(jurisdictionVersion);
    // Two subfile entries follow. Each is 10 characters (a two-letter type, a four-digit offset
    // and a four-digit length), which is where the 20 added to the header size comes from.
    header += "02";
    // For version 8 the header is 9 + 6 + 2 + 2 + 2 = 21 characters at this point, so the DL
    // subfile starts at offset 41. For version 1 it is 19, so the offset is 39.
    size_t offset = header.size() + 20;
    header += "DL" + fourDigits(static_cast<int>(offset)) + fourDigits(static_cast<int>(dl.size()));
    // The jurisdiction subfile starts right after the DL subfile, at offset plus the DL length.
    header += std::string(j.subfile) + fourDigits(static_cast<int>(offset + dl.size())) +
              fourDigits(static_cast<int>(z.size()));
    return header + dl + z;
}

// Appends words, each with optional punctuation and numbers, until the text reaches the drawn
// length. It then cuts to exactly that length, which can end mid-word or on a space.
std::string plainText(Random& rng, int minLength, int maxLength) {
    int target = rng.integer(minLength, maxLength);
    std::string out;
    while (static_cast<int>(out.size()) < target) {
        if (!out.empty()) out += ' ';
        std::string word = rng.pick(kWords);
        // Style 0 uppercases the word, 1 lowercases it, and 2 or 3 keep the list's own casing.
        int style = rng.integer(0, 3);
        if (style == 0) {
            for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        } else if (style == 1) {
            for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        out += word;
        if (rng.chance(0.25)) out += rng.pick(kPunctuation);
        // The inner draw of the digit count is nested in the outer call, which the Random rule
        // allows.
        if (rng.chance(0.15)) out += " " + digits(rng, rng.integer(1, 5));
    }
    return out.substr(0, static_cast<size_t>(target));
}

std::string binaryBytes(Random& rng, int count) {
    std::string out;
    // Any byte value, including zero, goes in; std::string keeps embedded zeros.
    for (int i = 0; i < count; ++i) out += static_cast<char>(rng.integer(0, 255));
    return out;
}

// ---------------------------------------------------------------------------
// Symbols

struct Symbol {
    // The zint symbology number; 0 until a maker function sets it.
    int type = 0;
    // A short label chosen with the payload. It goes into the frame name, selects the codeword
    // estimate, and "licence" chooses the card texts.
    std::string kind;
    // The text a decoder is expected to return.
    std::string payload;
    // What zint is given. It equals the payload except for escaped Code 128 control payloads.
    std::string zintInput;
    // zint options. For PDF417 the first one is always "--cols=", which recordDrawnColumns
    // overwrites in place.
    std::vector<std::string> args;
    // The drawn module matrix. It stays empty if nothing was drawn, and render then returns a
    // frame without an image.
    cv::Mat modules;
};

// zint output for the life of the process, keyed by type, options and input.
std::mutex cacheMutex;
// Shared by all callers and threads. Every access happens inside drawSymbols while holding
// cacheMutex.
std::map<std::string, cv::Mat> moduleCache;

// Each option is preceded by '\x01', so the options "ab" and "a","b" give different keys.
std::string joinedArgs(const std::vector<std::string>& args, bool dropEscape) {
    std::string out;
    for (const std::string& a : args)
        if (!dropEscape || a != "--esc") out += '\x01' + a;
    return out;
}

// Draws the symbols not drawn before. Starting zint costs far more than
// drawing, so symbols of one type and option set share one zint run.
void drawSymbols(const std::vector<Symbol*>& symbols) {
    // The lock is held for all of the drawing, so concurrent corpora wait for each other instead
    // of drawing the same symbol twice.
    std::lock_guard<std::mutex> lock(cacheMutex);
    std::map<std::string, std::vector<Symbol*>> groups;
    for (Symbol* s : symbols) {
        // The cache key is type, all options, then '\x02' and the zint input. Two symbols share
        // cached modules only when all three match.
        std::string key = std::to_string(s->type) + joinedArgs(s->args, false) + '\x02' + s->zintInput;
        auto it = moduleCache.find(key);
        if (it != moduleCache.end()) {
            s->modules = it->second;
        } else {
            // The group key is the type plus the options without "--esc". Symbols that differ only
            // in input, or in having "--esc", are drawn in one batch.
            groups[std::to_string(s->type) + joinedArgs(s->args, true)].push_back(s);
        }
    }
    // The result is stored in each member and then cached.
    for (auto& [group, members] : groups) {
        std::vector<cv::Mat> drawn;
        if (members.size() == 1) {
            // A single symbol is drawn from its zint input. A larger group is drawn with one batch
            // call given the members' payloads and the first member's options.
            drawn.push_back(drawModules(members[0]->type, members[0]->zintInput, members[0]->args));
        } else {
            std::vector<std::string> payloads;
            for (const Symbol* s : members) payloads.push_back(s->payload);
            drawn = drawModulesBatch(members[0]->type, payloads, members[0]->args);
        }
        for (size_t i = 0; i < members.size(); ++i) {
            // Assumes the batch returns one matrix per payload, in the order the payloads were
            // given.
            members[i]->modules = drawn[i];
            std::string key = std::to_string(members[i]->type) + joinedArgs(members[i]->args, false) + '\x02' +
                              members[i]->zintInput;
            // Empty results are not cached, so a later call tries to draw them again.
            if (!drawn[i].empty()) moduleCache.emplace(key, drawn[i]);
        }
    }
}

// Generous codeword estimates, so that the chosen column count leaves at most 90 rows.
int estimatePdf417Codewords(const std::string& kind, const std::string& payload) {
    // Overestimates the data codewords from the payload length. 290 digits give 290 * 10 / 29 + 4
    // = 104, 200 binary bytes give 244, and 280 text characters give 216.
    int n = static_cast<int>(payload.size());
    if (kind == "digits") return n * 10 / 29 + 4;
    if (kind == "binary") return n * 6 / 5 + 4;
    return n * 3 / 4 + 6;
}

void choosePdf417Options(Random& rng, Symbol& s, int minEc, int maxEc, int minColumns, int maxColumns) {
    // Fills in the symbol's type, zint input and options; it needs kind and payload set first.
    s.type = ZINT_PDF417;
    // The error correction level. Level ec uses 2 << ec codewords: level 2 uses 8 and level 5 uses
    // 64.
    int ec = rng.integer(minEc, maxEc);
    // The estimated data, the error correction codewords, and one more codeword.
    int total = estimatePdf417Codewords(s.kind, s.payload) + (2 << ec) + 1;
    // The fewest columns that keep the estimate within 90 rows, clamped to the allowed range. A
    // total of 281 gives (281 + 89) / 90 = 4. If even maxColumns needs more rows, maxColumns is
    // used and zint may widen the symbol.
    int fewest = std::min(std::max(minColumns, (total + 89) / 90), maxColumns);
    // Printed symbols are rarely more than about ten times as wide as tall.
    int most = fewest;
    // Widening stops at the first column count at which the symbol, measured in modules, would be
    // more than ten times as wide as tall.
    for (int c = fewest + 1; c <= maxColumns; ++c) {
        int rows = std::max(3, (total + c - 1) / c);
        // Width is the fixed overhead plus one codeword width per column. Height is the row height
        // times the rows that count needs, never fewer than 3 rows.
        if (kPdf417Overhead + kPdf417CodewordWidth * c > 10 * kPdf417RowHeight * rows) break;
        most = c;
    }
    int columns = rng.integer(fewest, most);
    s.zintInput = s.payload;
    // The column option must stay first, because recordDrawnColumns replaces args[0].
    s.args = {"--cols=" + std::to_string(columns), "--secure=" + std::to_string(ec)};
    if (s.kind == "binary") s.args.push_back("--binary");
}

// zint widens a symbol whose data needs more than 90 rows; record what it drew.
void recordDrawnColumns(Symbol& s) {
    // Only PDF417 symbols that were actually drawn are touched, and the column count is read back
    // from the module width.
    if (s.type != ZINT_PDF417 || s.modules.empty()) return;
    s.args[0] = "--cols=" + std::to_string(pdf417DataColumns(s.modules.cols));
}

Symbol pdf417Symbol(Random& rng) {
    Symbol s;
    // Licence has a chance of 10 in 20, plain text 4 in 20, digits 3 in 20 and binary 3 in 20.
    int choice = rng.integer(0, 19);
    if (choice < 10) {
        s.kind = "licence";
        // One draw seeds a separate Random, so the licence text does not depend on how many draws
        // licenceText makes.
        s.payload = fictionalLicenceText(rng.next());
    } else if (choice < 14) {
        s.kind = "text";
        s.payload = plainText(rng, 10, 280);
    } else if (choice < 17) {
        s.kind = "digits";
        s.payload = digits(rng, rng.integer(13, 300));
    } else {
        s.kind = "binary";
        s.payload = binaryBytes(rng, rng.integer(8, 200));
    }
    // Error correction levels 2 to 5, and 2 to 20 data columns.
    choosePdf417Options(rng, s, 2, 5, 2, 20);
    return s;
}

Symbol code128Symbol(Random& rng) {
    Symbol s;
    s.type = ZINT_CODE128;
    // Each of the four payload kinds has a chance of 1 in 4.
    int choice = rng.integer(0, 3);
    if (choice == 0) {
        s.kind = "setb";
        int n = rng.integer(4, 20);
        // Printable ASCII from space to '~'.
        for (int i = 0; i < n; ++i) s.payload += static_cast<char>(rng.integer(0x20, 0x7e));
    } else if (choice == 1) {
        s.kind = "setc";
        // An even number of digits, from 6 to 30.
        s.payload = digits(rng, 2 * rng.integer(3, 15));
    } else if (choice == 2) {
        s.kind = "mixed";
        int lead = rng.integer(1, 4);
        for (int i = 0; i < lead; ++i) s.payload += static_cast<char>('A' + rng.integer(0, 25));
        s.payload += digits(rng, rng.integer(6, 12));
        int tail = rng.integer(0, 3);
        for (int i = 0; i < tail; ++i) s.payload += static_cast<char>('a' + rng.integer(0, 25));
    } else {
        s.kind = "control";
        // Control characters, including a zero byte, mixed with letters and digits below.
        const char controls[] = {'\t', '\n', '\r', '\x04', '\x1d', '\x1e', '\x1b', '\0', '\x7f'};
        int n = rng.integer(4, 16);
        for (int i = 0; i < n; ++i) {
            int what = rng.integer(0, 9);
            if (what < 3) {
                s.payload += rng.pick(controls);
            } else if (what < 8) {
                // The conditional operator evaluates its condition first and then only one branch,
                // so exactly one of the two nested draws happens, in a fixed order.
                s.payload += static_cast<char>(rng.chance(0.7) ? 'A' + rng.integer(0, 25) : '0' + rng.integer(0, 9));
            } else {
                s.payload += static_cast<char>('a' + rng.integer(0, 25));
            }
        }
    }
    bool escape = s.kind == "control";
    // Only control payloads are escaped for zint and given "--esc". The payload itself keeps the
    // raw bytes a decoder should return.
    s.zintInput = escape ? zintEscape(s.payload) : s.payload;
    if (escape) s.args = {"--esc"};
    return s;
}

Symbol code39Symbol(Random& rng) {
    // The 43 characters of the alphabet, indexed 0 to 42 below.
    static const char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
    Symbol s;
    s.type = ZINT_CODE39;
    s.kind = "text";
    int n = rng.integer(3, 18);
    for (int i = 0; i < n; ++i) {
        char c = kAlphabet[rng.integer(0, 42)];
        // No space at either end, where a person would take it for quiet zone.
        if (c == ' ' && (i == 0 || i == n - 1)) c = '-';
        s.payload += c;
    }
    s.zintInput = s.payload;
    return s;
}

// ---------------------------------------------------------------------------
// Scenes

struct Scene {
    // 0 is easy, 1 moderate, 2 hard and 3 occluded. It is copied into the frame and its name.
    int level = 0;
    double moduleSize = 2;
    double angle = 0;       // degrees, counter-clockwise
    double tiltX = 0;       // degrees about the horizontal axis
    double tiltY = 0;       // degrees about the vertical axis
    double quietX = 2;      // modules kept free left and right
    double quietY = 2;      // modules kept free above and below
    // Card borders around the symbol, in modules. chooseCommon makes them the quiet zone plus
    // extra, but a cut can shrink one of them to under a module.
    double marginLeft = 6, marginRight = 6, marginTop = 6, marginBottom = 6;  // card, modules
    int cutSide = -1;       // -1 none, 0 left, 1 right (of the symbol)
    bool cutAtFrameEdge = false;
    double cutGap = 1;      // pixels to the frame edge
    // Where the centre falls within the range that keeps the quiet zone inside the frame: 0 is the
    // low end and 1 the high end.
    double shiftU = 0.5, shiftV = 0.5;
    bool inverted = false;
    // Background grey in the frame centre, and its change from the left edge to the right edge and
    // from top to bottom.
    double background = 120, gradientX = 0, gradientY = 0;
    // The grey levels that card black and card white map to.
    int dark = 20, light = 230;
    double uneven = 1;      // brightness factor at the far side
    bool unevenFromRight = false;
    double blurSigma = 0, noiseSigma = 0;
    int jpegQuality = 0;    // 0: none
    std::string topText, bottomText;
    double textShift = 0;   // fraction of the symbol width
    // The occluded area in module coordinates of the drawn symbol; empty means no occluder.
    cv::Rect hidden;        // modules
    bool hiddenEllipse = false;
    int occluderValue = 255;
    // Seeds the grain separately, so the grain does not take draws from the frame's Random.
    uint64_t noiseSeed = 0;
};

const char* const kLicenceTexts[] = {"DRIVER LICENSE  SPECIMEN", "SAMPLE ONLY - NOT VALID", "CLASS C  DONOR",
                                     "NOT A REAL DOCUMENT", "ANYSTATE  FICTIONAL DMV"};
const char* const kLabelTexts[] = {"LOT 0042  EXP 12/27", "REF 7731-A  QTY 12", "FRAGILE  THIS SIDE UP",
                                   "SN 00-1138-X", "SAMPLE LABEL"};

bool isPdf417(int type) { return type == ZINT_PDF417; }

// Must run after the quiet zones are set, because the margins are built on them.
void chooseCommon(Random& rng, Scene& sc, bool licence) {
    sc.background = rng.real(40, 170);
    sc.gradientX = rng.real(-40, 40);
    sc.gradientY = rng.real(-40, 40);
    sc.shiftU = rng.real(0, 1);
    sc.shiftV = rng.real(0, 1);
    // Each margin is the quiet zone plus 2 to 12 modules (2 to 20 above and below), so the card
    // covers the whole quiet zone unless a later cut shrinks it.
    sc.marginLeft = sc.quietX + rng.real(2, 12);
    sc.marginRight = sc.quietX + rng.real(2, 12);
    sc.marginTop = sc.quietY + rng.real(2, 20);
    sc.marginBottom = sc.quietY + rng.real(2, 20);
    if (rng.chance(0.6)) sc.topText = licence ? rng.pick(kLicenceTexts) : rng.pick(kLabelTexts);
    if (rng.chance(0.6)) sc.bottomText = licence ? rng.pick(kLicenceTexts) : rng.pick(kLabelTexts);
    sc.textShift = rng.real(0, 0.3);
    sc.noiseSeed = rng.next64();
}

// An evenly drawn direction and amount are split into the two axes, so the combined tilt never
// exceeds maxTilt degrees.
void chooseTilt(Random& rng, Scene& sc, double maxTilt) {
    double direction = rng.real(0, 2 * kPi);
    double amount = rng.real(0, maxTilt);
    sc.tiltX = amount * std::cos(direction);
    sc.tiltY = amount * std::sin(direction);
}

Scene chooseScene(Random& rng, const Symbol& symbol, int level) {
    Scene sc;
    sc.level = level;
    bool stacked = isPdf417(symbol.type);
    // 1D symbols keep 10 quiet modules at each side and PDF417 keeps 2. Both keep 2 above and
    // below.
    sc.quietX = stacked ? 2 : 10;
    sc.quietY = 2;
    chooseCommon(rng, sc, symbol.kind == "licence");

    // The 1D angle sets. Level 0 shows 0 degrees twice as often as 180 and stays nearly
    // horizontal. Level 3 avoids 90 and 30 degrees.
    static const double kOneDAngles[] = {0, 10, -10, 30, -30, 90, 180};
    static const double kOneDEasyAngles[] = {0, 0, 180};
    static const double kOneDOccludedAngles[] = {0, 10, -10, 180};
    switch (level) {
    case 0:
        sc.moduleSize = rng.real(2, 4);
        if (stacked) {
            sc.angle = rng.real(-2, 2);
        } else {
            double base = rng.pick(kOneDEasyAngles);
            double jitter = rng.real(-3, 3);
            sc.angle = base + jitter;
        }
        chooseTilt(rng, sc, 3);
        // Blur is proportional to module size, so a larger symbol blurs by as many modules as a
        // small one.
        sc.blurSigma = rng.real(0, 0.25) * sc.moduleSize;
        sc.noiseSigma = rng.real(0, 2);
        sc.dark = rng.integer(10, 40);
        sc.light = rng.integer(200, 245);
        break;
    case 1:
    case 2: {
        bool hard = level == 2;
        sc.moduleSize = stacked ? rng.real(1.6, hard ? 3.0 : 3.5) : rng.real(1.5, hard ? 3.5 : 4.0);
        if (stacked) {
            sc.angle = rng.real(-25, 25);
        } else {
            double base = rng.pick(kOneDAngles);
            double jitter = rng.real(-1.5, 1.5);
            sc.angle = base + jitter;
            sc.inverted = rng.chance(0.25);
        }
        chooseTilt(rng, sc, hard ? 25 : 20);
        // Code 128's four widths blur together sooner than PDF417's or Code 39's.
        double blur = hard ? rng.real(0.3, symbol.type == ZINT_CODE128 ? 0.38 : 0.45) : rng.real(0.2, 0.4);
        // Blur is capped at 2 pixels whatever the module size.
        sc.blurSigma = std::min(2.0, blur * sc.moduleSize);
        sc.noiseSigma = hard ? rng.real(2.5, 5) : rng.real(2, 4);
        sc.jpegQuality = hard ? rng.integer(40, 60) : rng.integer(60, 80);
        // The moderate level ends here. Only the hard level goes on to contrast, lighting and
        // cuts.
        if (!hard) {
            sc.dark = rng.integer(20, 60);
            sc.light = rng.integer(170, 235);
            break;
        }
        bool low = rng.chance(0.6);
        // Uneven light is certain in normal contrast and has a 40% chance in low contrast, so
        // overall it has 0.4 + 0.6 * 0.4 = 0.64 chance.
        bool uneven = !low || rng.chance(0.4);
        if (low) {
            sc.dark = rng.integer(50, 90);
            // In low contrast, light sits only 60 to 100 levels above a dark of 50 to 90.
            sc.light = sc.dark + rng.integer(60, 100);
        } else {
            sc.dark = rng.integer(20, 50);
            sc.light = rng.integer(180, 235);
        }
        if (uneven) {
            sc.uneven = rng.real(0.35, 0.6);
            sc.unevenFromRight = rng.chance(0.5);
        }
        if (rng.chance(0.5)) {
            // Either the frame border or the card's edge (with the background
            // beyond it) comes within a pixel or two, or a module, of the symbol.
            sc.cutSide = rng.integer(0, 1);
            sc.cutAtFrameEdge = rng.chance(0.5);
            sc.cutGap = rng.real(0.5, 2.5);
            double keep = rng.real(0, 1);
            // A cut at the card edge shrinks that side's margin to under one module. That is less
            // than any quiet zone, so the background shows next to the symbol.
            if (!sc.cutAtFrameEdge) (sc.cutSide == 0 ? sc.marginLeft : sc.marginRight) = keep;
        }
        break;
    }
    // Level 3 and any higher level: moderate distortion, while chooseOcclusion adds the occluder
    // afterwards.
    default: {
        sc.moduleSize = stacked ? rng.real(2, 3.5) : rng.real(2, 4);
        if (stacked) {
            sc.angle = rng.real(-25, 25);
        } else {
            double base = rng.pick(kOneDOccludedAngles);
            double jitter = rng.real(-1.5, 1.5);
            sc.angle = base + jitter;
        }
        chooseTilt(rng, sc, 15);
        double blur = rng.real(0.15, 0.35);
        sc.blurSigma = blur * sc.moduleSize;
        sc.noiseSigma = rng.real(1, 4);
        sc.jpegQuality = rng.integer(60, 85);
        sc.dark = rng.integer(20, 50);
        sc.light = rng.integer(180, 240);
        break;
    }
    }
    return sc;
}

// A finger (dark) or a glare (light) over part of the symbol, small enough
// that the symbol still reads: for PDF417 at most half the error correction
// codewords minus one, for 1D a band along the bars that leaves most of
// their height free.
void chooseOcclusion(Random& rng, const Symbol& symbol, Scene& sc, const Pdf417Layout& layout) {
    // Needs drawn modules. For PDF417 it also needs a layout with the error correction count from
    // the symbol's options.
    const cv::Mat& m = symbol.modules;
    sc.hiddenEllipse = rng.chance(0.5);
    // A glare is white; a finger is a grey from 70 to 140.
    sc.occluderValue = rng.chance(0.5) ? 255 : rng.integer(70, 140);
    if (isPdf417(symbol.type)) {
        // At most half the error correction codewords minus one, but at least one. 8 codewords
        // allow 3, and 64 allow 31.
        int allowed = std::max(1, layout.ecCodewords / 2 - 1);
        int width = rng.integer(1, std::min(layout.columns, allowed));
        // Height is capped by allowed / width, so width times height never exceeds the allowed
        // count. With 31 allowed and a width of 4, up to 7 rows.
        int height = rng.integer(1, std::min(layout.rows, std::max(1, allowed / width)));
        int column = rng.integer(0, layout.columns - width);
        int row = rng.integer(0, layout.rows - height);
        // Whole codewords in module units: after the left overhead, a codeword width per column
        // and a row height per row.
        sc.hidden = cv::Rect(kPdf417DataStart + column * kPdf417CodewordWidth, row * kPdf417RowHeight,
                             width * kPdf417CodewordWidth, height * kPdf417RowHeight);
        return;
    }
    // 1D: a quarter of the width up to all of it, and 20 to 45% of the bar height, touching either
    // the top or the bottom edge.
    int width = rng.integer(m.cols / 4, m.cols);
    int x = rng.integer(0, m.cols - width);
    int height = std::max(1, static_cast<int>(m.rows * rng.real(0.2, 0.45)));
    bool top = rng.chance(0.5);
    sc.hidden = cv::Rect(x, top ? 0 : m.rows - height, width, height);
}

// ---------------------------------------------------------------------------
// Rendering

// A point of the symbol plane (relative to the symbol centre, in pixels) as
// the tilted camera sees it, rotated in the image plane; no translation yet.
cv::Point2d project(const Scene& sc, double x, double y) {
    // The point is turned about the horizontal axis by tiltX, then about the vertical axis by
    // tiltY. It is scaled by focal / (focal + depth), so nearer points grow, then rotated by
    // angle. With no tilt and no angle it returns (x, y) unchanged.
    double ax = sc.tiltX * kPi / 180, ay = sc.tiltY * kPi / 180;
    double y1 = y * std::cos(ax), z1 = y * std::sin(ax);
    double x2 = x * std::cos(ay) + z1 * std::sin(ay), z2 = -x * std::sin(ay) + z1 * std::cos(ay);
    // With tiltX 30 and the point (0, 100), depth is 50, so s = 1100 / 1150 ≈ 0.957 and y becomes
    // about 82.8.
    double s = kFocal / (kFocal + z2);
    double px = x2 * s, py = y1 * s;
    double a = sc.angle * kPi / 180;
    double c = std::cos(a), sn = std::sin(a);
    // With image y pointing down, this turns a positive angle counter-clockwise on screen: (1, 0)
    // at 90 degrees goes to (0, -1).
    return {c * px + sn * py, -sn * px + c * py};
}

struct Box {
    // Starts reversed, so the first point added sets all four bounds.
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    void add(const cv::Point2d& p) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
};

// Projection keeps straight lines straight, so the four projected corners bound the whole
// projected rectangle.
Box projectedBox(const Scene& sc, double halfWidth, double halfHeight) {
    Box box;
    box.add(project(sc, -halfWidth, -halfHeight));
    box.add(project(sc, halfWidth, -halfHeight));
    box.add(project(sc, -halfWidth, halfHeight));
    box.add(project(sc, halfWidth, halfHeight));
    return box;
}

// Sensor grain from the raw engine output (cv::RNG's normal fill is several
// times slower): the sum of four uniform bytes, close enough to Gaussian.
void addGrain(cv::Mat& image, double sigma, uint64_t seed) {
    // The 64-bit seed is folded into the 32 bits mt19937 takes.
    std::mt19937 engine(static_cast<uint32_t>(seed ^ (seed >> 32)));
    // The standard deviation of the sum of four independent uniform bytes, about 147.8. Dividing
    // by it gives grain with standard deviation sigma.
    const double spread = std::sqrt(4.0 * (256.0 * 256.0 - 1) / 12);
    double offsets[1021];
    // Sums range from 0 to 1020 around a mean of 510. With sigma 3, a sum of 658 adds about +3.
    for (int k = 0; k < 1021; ++k) offsets[k] = (k - 510) * sigma / spread;
    for (int y = 0; y < image.rows; ++y) {
        uint8_t* row = image.ptr<uint8_t>(y);
        for (int x = 0; x < image.cols; ++x) {
            uint32_t r = static_cast<uint32_t>(engine());
            int sum = static_cast<int>((r & 0xff) + ((r >> 8) & 0xff) + ((r >> 16) & 0xff) + (r >> 24));
            row[x] = cv::saturate_cast<uint8_t>(row[x] + offsets[sum]);
        }
    }
}

// Text under 7 pixels is skipped. From 16 pixels up it is drawn two pixels thick in dark grey.
void putCardText(cv::Mat& card, const std::string& text, double left, double baseline, double height) {
    if (text.empty() || height < 7) return;
    double scale = height / 22.0;
    int thickness = height > 16 ? 2 : 1;
    cv::putText(card, text, cv::Point(static_cast<int>(left), static_cast<int>(baseline)), cv::FONT_HERSHEY_SIMPLEX,
                scale, cv::Scalar::all(30), thickness, cv::LINE_AA);
}

// Turns one symbol and scene into a frame. The metadata is filled before the empty check, so an
// undrawn symbol still gives a named frame with an empty image.
CorpusFrame render(const Symbol& symbol, Scene sc, const std::string& name) {
    CorpusFrame f;
    f.name = name;
    f.zintType = symbol.type;
    f.payload = symbol.payload;
    f.zintArgs = symbol.args;
    f.level = sc.level;
    f.inverted = sc.inverted;
    f.hiddenModules = sc.hidden;
    if (symbol.modules.empty()) return f;
    const int wm = symbol.modules.cols, hm = symbol.modules.rows;
    f.symbolModules = cv::Size(wm, hm);

    // Shrink the module until the symbol and its quiet zone fit the frame.
    const double availableX = kCorpusFrameWidth - 1 - 2 * kFrameMargin;
    const double availableY = kCorpusFrameHeight - 1 - 2 * kFrameMargin;
    double m = sc.moduleSize;
    // Perspective makes the projected size grow faster than linearly with the module, so one scale
    // step may not be enough. Up to 8 shrinks are tried, each to 98.5% of the ratio that would
    // just fit. A box 1.2 times too wide scales the module by 0.985 / 1.2 ≈ 0.82.
    for (int i = 0; i < 8; ++i) {
        Box box = projectedBox(sc, (wm / 2.0 + sc.quietX) * m, (hm / 2.0 + sc.quietY) * m);
        double w = box.maxX - box.minX, h = box.maxY - box.minY;
        if (w <= availableX && h <= availableY) break;
        m *= 0.985 * std::min(availableX / w, availableY / h);
    }
    // The symbol's size in whole pixels. sx and sy are the actual pixels per module after
    // rounding, and the quiet zone, margins and occluder all use them so they line up with the
    // scaled symbol.
    const int sw = std::max(1, static_cast<int>(std::lround(wm * m)));
    const int sh = std::max(1, static_cast<int>(std::lround(hm * m)));
    const double sx = static_cast<double>(sw) / wm, sy = static_cast<double>(sh) / hm;
    f.moduleSize = m;
    f.angleDegrees = sc.angle;

    // Where the symbol centre goes.
    Box quiet = projectedBox(sc, sw / 2.0 + sc.quietX * sx, sh / 2.0 + sc.quietY * sy);
    const double halfW = sw / 2.0, halfH = sh / 2.0;
    // The symbol's corners in the order top-left, top-right, bottom-left, bottom-right. The
    // corners and the homography source points below use the same order.
    cv::Point2d rel[4] = {project(sc, -halfW, -halfH), project(sc, halfW, -halfH), project(sc, -halfW, halfH),
                          project(sc, halfW, halfH)};
    Box symbolBox;
    for (const cv::Point2d& p : rel) symbolBox.add(p);
    // Maps u in [0, 1] across the range that keeps the quiet zone margin pixels inside the frame.
    // If the range is empty, because the symbol still does not fit, it centres instead.
    auto within = [](double lo, double hi, double u) { return hi > lo ? lo + u * (hi - lo) : (lo + hi) / 2; };
    const double lastX = kCorpusFrameWidth - 1, lastY = kCorpusFrameHeight - 1;
    cv::Point2d centre(within(kFrameMargin - quiet.minX, lastX - kFrameMargin - quiet.maxX, sc.shiftU),
                       within(kFrameMargin - quiet.minY, lastY - kFrameMargin - quiet.maxY, sc.shiftV));
    // Placing the cut side against the border replaces the quiet-zone placement on that axis, so
    // the frame edge can fall inside the quiet zone.
    if (sc.cutSide >= 0 && sc.cutAtFrameEdge) {
        // Push the cut side against the frame border it faces.
        cv::Point2d side = sc.cutSide == 0 ? rel[0] + rel[2] : rel[1] + rel[3];
        if (std::abs(side.x) >= std::abs(side.y)) {
            centre.x = side.x < 0 ? sc.cutGap - symbolBox.minX : lastX - sc.cutGap - symbolBox.maxX;
        } else {
            centre.y = side.y < 0 ? sc.cutGap - symbolBox.minY : lastY - sc.cutGap - symbolBox.maxY;
        }
    }
    for (const cv::Point2d& p : rel) f.corners.emplace_back(static_cast<float>(centre.x + p.x),
                                                            static_cast<float>(centre.y + p.y));

    // The card (or label) with the symbol, its text and the occluder.
    const int padL = static_cast<int>(std::lround(sc.marginLeft * sx));
    const int padR = static_cast<int>(std::lround(sc.marginRight * sx));
    const int padT = static_cast<int>(std::lround(sc.marginTop * sy));
    const int padB = static_cast<int>(std::lround(sc.marginBottom * sy));
    // The card starts white; the symbol is copied between the margins and scaled to exactly sw by
    // sh pixels.
    cv::Mat card(padT + sh + padB, padL + sw + padR, CV_8UC1, cv::Scalar::all(255));
    scaleModules(symbol.modules, m, 0).copyTo(card(cv::Rect(padL, padT, sw, sh)));
    // Text baselines sit one module beyond the quiet zone. Each text is at most 24 pixels or 80%
    // of the room left in its margin, so a room under about 9 pixels has no text.
    double textGap = (sc.quietY + 1) * sy;
    double topRoom = padT - textGap - 2, bottomRoom = padB - textGap - 2;
    double textLeft = padL + sc.textShift * sw;
    double topHeight = std::min(24.0, topRoom * 0.8), bottomHeight = std::min(24.0, bottomRoom * 0.8);
    putCardText(card, sc.topText, textLeft, padT - textGap, topHeight);
    putCardText(card, sc.bottomText, textLeft, padT + sh + textGap + bottomHeight, bottomHeight);
    // Inversion comes before the occluder, so a glare stays white and a finger keeps its grey even
    // on an inverted card.
    if (sc.inverted) cv::bitwise_not(card, card);
    if (!sc.hidden.empty()) {
        cv::Point p0(padL + static_cast<int>(std::lround(sc.hidden.x * sx)),
                     padT + static_cast<int>(std::lround(sc.hidden.y * sy)));
        // The occluder's far corner is inclusive, hence minus one.
        cv::Point p1(padL + static_cast<int>(std::lround(sc.hidden.br().x * sx)) - 1,
                     padT + static_cast<int>(std::lround(sc.hidden.br().y * sy)) - 1);
        cv::Scalar value = cv::Scalar::all(sc.occluderValue);
        if (sc.hiddenEllipse) {
            cv::Point centrePoint((p0.x + p1.x) / 2, (p0.y + p1.y) / 2);
            cv::Size axes(std::max(1, (p1.x - p0.x) / 2), std::max(1, (p1.y - p0.y) / 2));
            cv::ellipse(card, centrePoint, axes, 0, 0, 360, value, cv::FILLED);
        } else {
            cv::rectangle(card, p0, p1, value, cv::FILLED);
        }
    }

    // Into the frame: the homography takes the symbol's corners on the card to
    // where they land, and so carries the card margins along.
    std::vector<cv::Point2f> from = {
        {padL - 0.5f, padT - 0.5f},
        {padL + sw - 0.5f, padT - 0.5f},
        {padL - 0.5f, padT + sh - 0.5f},
        {padL + sw - 0.5f, padT + sh - 0.5f},
    };
    // The source points are pixel edges (centres minus half a pixel), so the symbol's outer edges
    // land exactly on the projected corners.
    cv::Mat transform = cv::getPerspectiveTransform(from, f.corners);
    const cv::Size frameSize(kCorpusFrameWidth, kCorpusFrameHeight);
    // Scratch images live from frame to frame: allocating them anew dominates
    // the time under the sanitizers.
    thread_local cv::Mat warped, cover;
    // Pixels outside the card get the card's edge grey here, but the cover mask below replaces
    // them with background.
    cv::warpPerspective(card, warped, transform, frameSize, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    // How much of each pixel the card covers, with soft edges as a lens gives them.
    std::vector<cv::Point2f> cardCorners = {{-0.5f, -0.5f},
                                            {card.cols - 0.5f, -0.5f},
                                            {card.cols - 0.5f, card.rows - 0.5f},
                                            {-0.5f, card.rows - 0.5f}};
    std::vector<cv::Point2f> cardInFrame;
    cv::perspectiveTransform(cardCorners, cardInFrame, transform);
    // Corners are given to fillConvexPoly in fixed point with 4 fractional bits, so the
    // anti-aliased edge follows subpixel positions.
    constexpr int kShift = 4;
    std::vector<cv::Point> outline;
    for (const cv::Point2f& p : cardInFrame)
        outline.emplace_back(static_cast<int>(std::lround((p.x + 0.5) * (1 << kShift))),
                             static_cast<int>(std::lround((p.y + 0.5) * (1 << kShift))));
    cover.create(frameSize, CV_8UC1);
    cover.setTo(cv::Scalar::all(0));
    cv::fillConvexPoly(cover, outline, cv::Scalar::all(255), cv::LINE_AA, kShift);

    // One pass: background gradient, the card over it, exposure (`dark`,
    // `light`) and light falling off to one side.
    const double gain = (sc.light - sc.dark) / 255.0;
    thread_local std::vector<double> backgroundRow, lightRow;
    backgroundRow.resize(static_cast<size_t>(frameSize.width));
    lightRow.resize(static_cast<size_t>(frameSize.width));
    for (int x = 0; x < frameSize.width; ++x) {
        double t = static_cast<double>(x) / (frameSize.width - 1);
        backgroundRow[static_cast<size_t>(x)] = sc.background + sc.gradientX * (t - 0.5);
        double towards = sc.unevenFromRight ? 1 - t : t;
        // The light factor is 1 at the lit side and falls linearly to uneven at the far side. With
        // uneven 0.5, white at the far edge drops from 230 to 115.
        lightRow[static_cast<size_t>(x)] = 1.0 + (sc.uneven - 1.0) * towards;
    }
    cv::Mat frame(frameSize, CV_8UC1);
    for (int y = 0; y < frame.rows; ++y) {
        uint8_t* out = frame.ptr<uint8_t>(y);
        const uint8_t* w = warped.ptr<uint8_t>(y);
        const uint8_t* c = cover.ptr<uint8_t>(y);
        double offset = sc.gradientY * (static_cast<double>(y) / (frame.rows - 1) - 0.5);
        for (int x = 0; x < frame.cols; ++x) {
            double bg = std::clamp(backgroundRow[static_cast<size_t>(x)] + offset, 0.0, 255.0);
            // Cover 255 gives pure card, 0 pure background, and the edge pixels in between mix the
            // two.
            double scene = (w[x] * c[x] + bg * (255 - c[x])) / 255.0;
            out[x] = cv::saturate_cast<uint8_t>((scene * gain + sc.dark) * lightRow[static_cast<size_t>(x)]);
        }
    }
    // Blur comes before grain so the grain stays per pixel; JPEG comes last so it compresses the
    // grain too.
    if (sc.blurSigma > 0) cv::GaussianBlur(frame, frame, cv::Size(), sc.blurSigma);
    if (sc.noiseSigma > 0) addGrain(frame, sc.noiseSigma, sc.noiseSeed);
    if (sc.jpegQuality > 0) frame = jpeg(frame, sc.jpegQuality);
    f.image = frame;
    return f;
}

// Columns come from the module width and rows from the module height divided by the row height.
// The error correction count comes from the "--secure=" option: "--secure=5" gives 2 << 5 = 64.
Pdf417Layout layoutOf(cv::Size modules, const std::vector<std::string>& args) {
    Pdf417Layout layout;
    // Without modules it returns a default-constructed layout.
    if (modules.empty()) return layout;
    layout.columns = pdf417DataColumns(modules.width);
    layout.rows = modules.height / kPdf417RowHeight;
    for (const std::string& a : args) {
        // rfind at position 0 tests for the prefix, and 9 is the length of "--secure=".
        if (a.rfind("--secure=", 0) == 0) layout.ecCodewords = 2 << std::atoi(a.c_str() + 9);
    }
    return layout;
}

std::string frameName(const char* prefix, int index, int level, const std::string& kind) {
    char buffer[96];
    // For example "pdf417-007-l3-licence". snprintf truncates a name that would not fit the
    // buffer.
    std::snprintf(buffer, sizeof buffer, "%s-%03d-l%d-%s", prefix, index, level, kind.c_str());
    return buffer;
}

// Each corpus kind has its own stream, so PDF417, Code 128 and Code 39 corpora with the same seed
// are unrelated. Changing a value changes every frame of that kind.
enum Stream : uint32_t { PDF417_STREAM = 1, CODE128_STREAM = 2, CODE39_STREAM = 3, SEQUENCE_STREAM = 4 };

template <class MakeSymbol>
std::vector<CorpusFrame> corpus(uint32_t seed, int count, Stream stream, const char* prefix, MakeSymbol make) {
    std::vector<CorpusFrame> frames;
    if (count <= 0) return frames;
    std::vector<Random> rngs;
    std::vector<Symbol> symbols;
    rngs.reserve(static_cast<size_t>(count));
    symbols.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        rngs.emplace_back(deriveSeed(seed, stream, static_cast<uint32_t>(i)));
        symbols.push_back(make(rngs.back()));
    }
    std::vector<Symbol*> pointers;
    // The pointers are taken after every symbol is added, so vector growth cannot leave any of
    // them dangling.
    for (Symbol& s : symbols) pointers.push_back(&s);
    drawSymbols(pointers);
    for (int i = 0; i < count; ++i) {
        Random& rng = rngs[static_cast<size_t>(i)];
        Symbol& symbol = symbols[static_cast<size_t>(i)];
        recordDrawnColumns(symbol);
        // Levels repeat 0, 1, 2, 3 through the frames, so frame 7 is at level 3.
        int level = i % 4;
        Scene scene = chooseScene(rng, symbol, level);
        // Only level 3 frames with drawn modules get an occluder.
        if (level == 3 && !symbol.modules.empty())
            chooseOcclusion(rng, symbol, scene, layoutOf(symbol.modules.size(), symbol.args));
        frames.push_back(render(symbol, scene, frameName(prefix, i, level, symbol.kind)));
    }
    return frames;
}

} // namespace

// The same seed always gives the same text.
std::string fictionalLicenceText(uint32_t seed) {
    Random rng(seed);
    return licenceText(rng);
}

Pdf417Layout pdf417Layout(const CorpusFrame& frame) {
    // Frames of other symbologies get a default layout.
    if (frame.zintType != ZINT_PDF417) return Pdf417Layout();
    return layoutOf(frame.symbolModules, frame.zintArgs);
}

std::vector<CorpusFrame> pdf417Corpus(uint32_t seed, int count) {
    return corpus(seed, count, PDF417_STREAM, "pdf417", pdf417Symbol);
}

std::vector<CorpusFrame> code128Corpus(uint32_t seed, int count) {
    return corpus(seed, count, CODE128_STREAM, "code128", code128Symbol);
}

std::vector<CorpusFrame> code39Corpus(uint32_t seed, int count) {
    return corpus(seed, count, CODE39_STREAM, "code39", code39Symbol);
}

// One licence symbol across all frames: error correction level 2 to 4 (8 to 32 codewords) and 4 to
// 8 columns. Frames differ only by small camera jitter and by which band is hidden.
std::vector<CorpusFrame> pdf417Sequence(uint32_t seed, int frames) {
    std::vector<CorpusFrame> out;
    if (frames <= 0) return out;
    Random rng(deriveSeed(seed, SEQUENCE_STREAM, 0));
    Symbol symbol;
    symbol.kind = "licence";
    symbol.payload = fictionalLicenceText(rng.next());
    choosePdf417Options(rng, symbol, 2, 4, 4, 8);
    drawSymbols({&symbol});
    recordDrawnColumns(symbol);
    Pdf417Layout layout = layoutOf(symbol.modules.size(), symbol.args);

    // Bands of whole data columns (or, for a symbol with few rows, of whole
    // rows), each hiding more codewords than the error correction repairs.
    int need = layout.ecCodewords + 3;
    bool vertical = true;
    int bandSize = 1, bands = 1;
    if (layout.rows > 0 && layout.columns > 0) {
        // Whole data columns tall enough to hold need codewords. With 16 error correction
        // codewords, need is 19. With 12 rows a band is 2 columns, and 6 columns give 3 bands.
        bandSize = (need + layout.rows - 1) / layout.rows;
        bands = layout.columns / bandSize;
        // If fewer than two column bands fit, bands of whole rows are used instead, but only when
        // that gives more bands.
        if (bands < 2) {
            int rowBand = (need + layout.columns - 1) / layout.columns;
            if (layout.rows / rowBand > bands) {
                vertical = false;
                bandSize = rowBand;
                bands = layout.rows / rowBand;
            }
        }
        // There are never more bands than frames and never fewer than one.
        bands = std::max(1, std::min(bands, frames));
    }
    int lanes = vertical ? layout.columns : layout.rows;

    // The base scene is drawn once at the easy level, then relabelled level 3 with its own size,
    // angle and a tilt of up to 8 degrees.
    Scene base = chooseScene(rng, symbol, 0);
    base.level = 3;
    base.moduleSize = rng.real(2, 3);
    base.angle = rng.real(-12, 12);
    chooseTilt(rng, base, 8);
    // A glare for the whole sequence, or a dark finger whose grey is drawn afresh in each frame.
    bool glare = rng.chance(0.5);
    for (int i = 0; i < frames; ++i) {
        Scene sc = base;
        // Each jitter is drawn in its own statement to keep the draw order fixed.
        double da = rng.real(-2, 2);
        double dtx = rng.real(-2, 2);
        double dty = rng.real(-2, 2);
        double du = rng.real(-0.08, 0.08);
        double dv = rng.real(-0.08, 0.08);
        sc.angle += da;
        sc.tiltX += dtx;
        sc.tiltY += dty;
        sc.shiftU = std::clamp(sc.shiftU + du, 0.0, 1.0);
        sc.shiftV = std::clamp(sc.shiftV + dv, 0.0, 1.0);
        sc.blurSigma = rng.real(0.15, 0.3) * sc.moduleSize;
        sc.noiseSigma = rng.real(1, 3);
        sc.jpegQuality = rng.integer(80, 92);
        sc.noiseSeed = rng.next64();
        sc.hiddenEllipse = false;
        sc.occluderValue = glare ? 255 : rng.integer(80, 130);
        int band = i % bands;
        // Frame i hides band i % bands. The band's first lane is band * lanes / bands: with 6
        // columns and 3 bands, band 1 starts at column 2.
        int first = band * lanes / bands;
        if (vertical) {
            // A column band covers the full height of the drawn symbol. A row band below covers
            // every data column.
            sc.hidden = cv::Rect(kPdf417DataStart + first * kPdf417CodewordWidth, 0, bandSize * kPdf417CodewordWidth,
                                 symbol.modules.rows);
        } else {
            sc.hidden = cv::Rect(kPdf417DataStart, first * kPdf417RowHeight, layout.columns * kPdf417CodewordWidth,
                                 bandSize * kPdf417RowHeight);
        }
        char name[64];
        // The name includes the seed and a two-digit frame number, for example "pdf417seq-42-03".
        std::snprintf(name, sizeof name, "pdf417seq-%u-%02d", seed, i);
        out.push_back(render(symbol, sc, name));
    }
    return out;
}

} // namespace scandor::test
