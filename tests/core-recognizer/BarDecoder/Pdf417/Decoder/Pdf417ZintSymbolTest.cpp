// Codewords of real PDF417 symbols drawn by zint go through error correction
// and high-level decoding and must give back what zint was given.

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core-recognizer/BarDecoder/Pdf417/Decoder/DecodedBitStreamParser.h"
#include "core-recognizer/BarDecoder/Pdf417/Decoder/Pdf417CodewordTable.h"
#include "core-recognizer/BarDecoder/Pdf417/Decoder/Pdf417ErrorCorrection.h"
#include "core-utils/CoreUtils/ErrorStatus.h"
#include "support/Symbols.h"

namespace scandor {
namespace {

using Codewords = std::vector<int32_t>;

// Filled by drawCodewords; ecLevel stays -1 until at least three rows are read, which callers take
// as the sign that drawing worked.
struct ZintSymbol {
    int rows = 0;
    int columns = 0;
    int ecLevel = -1;
    Codewords codewords; // data columns in row order, row indicators dropped
};

// Packs 17 modules from start, the first into the highest bit, and looks the pattern up; a cluster
// other than the expected one is reported as a test failure but the value is still returned. bits
// must hold start + 17 entries.
int32_t readCodeword(const std::vector<bool>& bits, size_t start, int expectedCluster) {
    uint32_t pattern = 0;
    for (size_t i = 0; i < 17; ++i) pattern = (pattern << 1) | (bits[start + i] ? 1u : 0u);
    int32_t cluster = -1;
    int32_t value = Pdf417CodewordTable::find(pattern, &cluster);
    EXPECT_EQ(cluster, expectedCluster) << "bits at " << start;
    return value;
}

// zint --dump prints each symbol row once, as hex bytes of its modules
// (start 17, left row indicator 17, 17 per data column, right row indicator
// 17, stop 18), padded to whole bytes.
ZintSymbol drawCodewords(const std::string& data, const std::vector<std::string>& args) {
    // The data goes through a file so that any byte, NUL included, reaches zint unchanged.
    std::string dir = test::tempDirectory();
    std::string input = dir + "/data.bin";
    std::ofstream(input, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
    std::vector<std::string> argv = {SCANDOR_ZINT, "-b", "55", "--dump", "-i", input};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string out;
    int rc = test::runProgram(argv, &out);
    ZintSymbol symbol;
    if (rc != 0) {
        ADD_FAILURE() << "zint exit " << rc << ": " << out;
        return symbol;
    }
    std::istringstream lines(out);
    std::string line;
    std::vector<int32_t> indicators;
    while (std::getline(lines, line)) {
        if (line.empty()) continue;
        std::vector<bool> bits;
        std::istringstream hex(line);
        unsigned byte;
        while (hex >> std::hex >> byte) {
            for (int b = 7; b >= 0; --b) bits.push_back((byte >> b) & 1);
        }
        // 69 bits are start, both row indicators and stop (17 + 17 + 17 + 18); the byte padding,
        // under 8 bits, is dropped by the division: 4 columns give 137 bits, padded to 144, and
        // (144 - 69) / 17 = 4.
        int columns = (static_cast<int>(bits.size()) - 69) / 17;
        if (columns < 1) {
            ADD_FAILURE() << "short row: " << line;
            return ZintSymbol();
        }
        if (symbol.columns == 0) symbol.columns = columns;
        EXPECT_EQ(columns, symbol.columns);
        // Rows cycle through clusters 0, 3, 6: row 4 has cluster (4 % 3) * 3 = 3.
        int cluster = (symbol.rows % 3) * 3;
        indicators.push_back(readCodeword(bits, 17, cluster));
        // Data columns begin at bit 34, after start and left indicator; the right indicator and
        // stop are not read.
        for (int c = 0; c < columns; ++c) symbol.codewords.push_back(readCodeword(bits, 34 + 17 * c, cluster));
        ++symbol.rows;
    }
    if (symbol.rows < 3) {
        ADD_FAILURE() << "fewer than 3 rows";
        return symbol;
    }
    // Left row indicators: rows in cluster 0, level and rows in cluster 3.
    EXPECT_EQ(indicators[0] % 30, (symbol.rows - 1) / 3);
    // For 10 rows at level 2 the cluster-3 indicator is 30k + 2 * 3 + 9 % 3 = 30k + 6, and 6 / 3
    // gives level 2.
    symbol.ecLevel = (indicators[1] % 30) / 3;
    EXPECT_EQ(indicators[1] % 30 % 3, (symbol.rows - 1) % 3);
    EXPECT_EQ(indicators[2] % 30, symbol.columns - 1);
    return symbol;
}

// Runs the parser into result and requires the bytes of all its elements, joined in order, to
// equal result.text, so the segments cover the whole text.
std::string decodeText(const Codewords& codewords, BarcodeResult& result) {
    result.data = new BarcodeData();
    int status = -1;
    DecodedBitStreamParser::decode(codewords, result, status);
    EXPECT_EQ(status, STATUS_SUCCESS);
    std::string all;
    for (const BarcodeElementPtr& e : result.data->elements()) {
        all.append(e->bytes()->bytes.begin(), e->bytes()->bytes.end());
    }
    EXPECT_EQ(all, result.text) << "segments and text differ";
    return result.text;
}

bool hasElementOfType(const BarcodeResult& result, int32_t type) {
    for (const BarcodeElementPtr& e : result.data->elements()) {
        if (e->type() == type) return true;
    }
    return false;
}

// Corrupts numEC / 2 codewords (some to 0, as unread ones arrive) and expects
// them all restored.
void expectCorrected(const ZintSymbol& symbol, uint32_t seed) {
    // 2 << level gives 2 correction codewords at level 0 and 512 at level 8.
    int numEC = 2 << symbol.ecLevel;
    Codewords word = symbol.codewords;
    std::mt19937 rng(seed);
    std::vector<size_t> positions(word.size());
    for (size_t i = 0; i < positions.size(); ++i) positions[i] = i;
    // Shuffled positions make every corrupted codeword a different one.
    std::shuffle(positions.begin(), positions.end(), rng);
    std::uniform_int_distribution<int32_t> delta(1, 928);
    // numEC / 2 errors with no positions given is as many as the check codewords can correct; at
    // level 0 that is one.
    for (int i = 0; i < numEC / 2; ++i) {
        int32_t& c = word[positions[static_cast<size_t>(i)]];
        // Odd steps zero a nonzero codeword; the others add 1 to 928 modulo 929, which always
        // changes the value: 900 + 50 gives 21.
        c = (i % 2 == 1 && c != 0) ? 0 : (c + delta(rng)) % 929;
    }
    ASSERT_TRUE(Pdf417ErrorCorrection::correct(word, numEC, {})) << "level " << symbol.ecLevel;
    EXPECT_EQ(word, symbol.codewords);
}

TEST(Pdf417ZintSymbolTest, EveryErrorCorrectionLevel) {
    for (int level = 0; level <= 8; ++level) {
        SCOPED_TRACE(level);
        std::string text = "PDF417 level " + std::to_string(level) + ": Hello, World! 0123456789";
        ZintSymbol symbol = drawCodewords(text, {"--secure=" + std::to_string(level), "--cols=6"});
        ASSERT_EQ(symbol.ecLevel, level);
        int numEC = 2 << level;
        // Every row was read in full: one codeword per data column per row.
        ASSERT_EQ(static_cast<int>(symbol.codewords.size()), symbol.rows * symbol.columns);
        // The first codeword counts the data codewords including itself, so adding numEC gives
        // every codeword in the symbol.
        ASSERT_EQ(symbol.codewords[0] + numEC, static_cast<int>(symbol.codewords.size()));

        Codewords word = symbol.codewords;
        // An unchanged word must pass correction and stay as it is.
        ASSERT_TRUE(Pdf417ErrorCorrection::correct(word, numEC, {}));
        EXPECT_EQ(word, symbol.codewords);
        expectCorrected(symbol, static_cast<uint32_t>(level));

        BarcodeResult result;
        EXPECT_EQ(decodeText(symbol.codewords, result), text);
    }
}

std::string allBytes() {
    std::string s;
    for (int b = 0; b < 256; ++b) s.push_back(static_cast<char>(b));
    return s;
}

// The same seed always gives the same bytes, so a failing payload repeats; the lengths used, 5, 6,
// 7, 11 and 12, sit on and beside multiples of 6.
std::string randomBytes(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::string s;
    for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>(rng() & 0xFF));
    return s;
}

struct Payload {
    const char* name;
    std::string data;
    std::vector<std::string> args;
    // -1 skips the element check; otherwise one decoded element must have this type.
    int32_t mustHaveType; // an element type the segments must include, -1 for any
};

// Lets gtest print a payload by its name instead of its bytes.
void PrintTo(const Payload& p, std::ostream* os) {
    *os << p.name;
}

class ZintPayloadTest : public testing::TestWithParam<Payload> {};

TEST_P(ZintPayloadTest, DecodesToWhatZintWasGiven) {
    const Payload& p = GetParam();
    ZintSymbol symbol = drawCodewords(p.data, p.args);
    // A level of 0 or more shows zint ran and at least three rows were read.
    ASSERT_GE(symbol.ecLevel, 0);
    int numEC = 2 << symbol.ecLevel;
    Codewords word = symbol.codewords;
    ASSERT_TRUE(Pdf417ErrorCorrection::correct(word, numEC, {}));
    // A fixed seed keeps the corrupted positions the same on every run.
    expectCorrected(symbol, 99);

    BarcodeResult result;
    EXPECT_EQ(decodeText(symbol.codewords, result), p.data);
    if (p.mustHaveType >= 0) {
        EXPECT_TRUE(hasElementOfType(result, p.mustHaveType));
    }
}

// Each instance is named by its payload name; the NUL of the control-character case is appended as
// its own one-character string, since a C string would end there.
INSTANTIATE_TEST_SUITE_P(
    Payloads, ZintPayloadTest,
    testing::Values(
        Payload{"UpperCase", "THE QUICK BROWN FOX", {}, TEXT_ELEMENT},
        Payload{"MixedCaseAndPunctuation", "The quick brown fox (jumps) over the lazy dog? [yes] {no} ~`'\"|<>@_;",
                {"--secure=2"}, TEXT_ELEMENT},
        Payload{"TabsAndNewlines", "Line one\r\nLine two\tTabbed\nDone.", {"--secure=3"}, TEXT_ELEMENT},
        Payload{"ControlCharacters", std::string("\x01\x02\x03 ESC\x1b DEL\x7f NUL", 17) + std::string(1, '\0') + "end",
                {"--binary", "--secure=2"}, -1},
        Payload{"Numeric13", "1234567890123", {"--secure=1"}, TEXT_ELEMENT},
        Payload{"Numeric44", "00000000001234567890123456789012345678901234", {"--secure=2"}, TEXT_ELEMENT},
        Payload{"Numeric45", "999999999999999999999999999999999999999999999", {"--secure=2"}, TEXT_ELEMENT},
        Payload{"Numeric100", std::string(100, '7'), {"--secure=4"}, TEXT_ELEMENT},
        Payload{"NumericLeadingZeros", "0000000000000000000000000000000000000000000000000000", {}, TEXT_ELEMENT},
        Payload{"NumericInsideText", "Order 12345678901234567890 shipped to Box 42", {"--secure=3"}, -1},
        Payload{"BinaryOneByte", std::string("\xFE", 1), {"--binary"}, -1},
        Payload{"Binary5", randomBytes(5, 5), {"--binary"}, BYTE_ELEMENT},
        Payload{"Binary6", randomBytes(6, 6), {"--binary"}, BYTE_ELEMENT},
        Payload{"Binary7", randomBytes(7, 7), {"--binary"}, BYTE_ELEMENT},
        Payload{"Binary11", randomBytes(11, 11), {"--binary", "--secure=3"}, BYTE_ELEMENT},
        Payload{"Binary12", randomBytes(12, 12), {"--binary", "--secure=3"}, BYTE_ELEMENT},
        Payload{"Binary100", randomBytes(100, 100), {"--binary", "--secure=5"}, BYTE_ELEMENT},
        Payload{"Binary600", randomBytes(600, 600), {"--binary", "--secure=2"}, BYTE_ELEMENT},
        Payload{"AllByteValues", allBytes(), {"--binary", "--secure=4"}, BYTE_ELEMENT},
        Payload{"BytesBetweenText", "Name: " + randomBytes(9, 9) + " Birth date 19800101, height 180cm",
                {"--binary", "--secure=4"}, BYTE_ELEMENT},
        Payload{"Aamva",
                "@\n\x1e\rANSI 636000090002DL00410278ZV03190008DLDAQT64235789\nDCSSAMPLE\nDDEN\nDACMICHAEL\nDDFN\n"
                "DADJOHN\nDDGN\nDCUJR\nDCAD\nDCBK\nDCDPH\nDBD06062019\nDBB06061986\nDBA12102024\nDBC1\nDAU068 in\n"
                "DAYBRO\nDAG2300 WEST BROAD STREET\nDAIRICHMOND\nDAJVA\nDAK232690000  \nDCF2424244747474786102204\n"
                "DCGUSA\nDCK123456789\nDDAF\nDDB06062018\nDDC06062020\nDDD1\rZVZVA01\r",
                {"--secure=5"}, -1}),
    [](const testing::TestParamInfo<Payload>& info) { return std::string(info.param.name); });

} // namespace
} // namespace scandor
