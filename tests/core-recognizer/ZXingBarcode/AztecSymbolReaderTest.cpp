// Aztec symbols drawn by zint, read from grey images through the black
// matrix, the detector and the decoder.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include <opencv2/imgproc.hpp>

#include "core-recognizer/ZXingBarcode/AztecSymbolReader.h"
#include "core-recognizer/ZXingBarcode/HybridBinarizer.h"
#include "support/Symbols.h"

namespace scandor {
namespace {

using test::ZINT_AZTEC;

// Binarizes a grey cv::Mat, passing step[0] as the row stride so padded or cropped images are read
// row by row as stored. A failed binarization is reported through EXPECT_TRUE, and the helper
// still returns the matrix.
BitMatrix binarize(const cv::Mat& grey) {
    BitMatrix black;
    EXPECT_TRUE(HybridBinarizer::blackMatrix(grey.data, grey.cols, grey.rows, static_cast<int>(grey.step[0]), black));
    return black;
}

// Runs the whole reader on the black matrix of a grey image.
bool readAztec(const cv::Mat& grey, AztecReaderResult& result, ReaderFailure& failure) {
    return AztecSymbolReader::decode(binarize(grey), result, failure);
}

// Compact layers are passed as they are and full layers plus 4, so full 5 layers gives --vers=9
// and compact 2 gives --vers=2.
std::string versArg(bool compact, int layers) {
    return "--vers=" + std::to_string(compact ? layers : layers + 4);
}

// Text that fills about half of a symbol's data region.
std::string textFor(bool compact, int layers) {
    // The bit count matches the decoder's totalBits. At 12 bits per character, compact 1 gives 104
    // / 12 = 8 characters and full 32 gives 19968 / 12 = 1664, never fewer than 3.
    const int bits = ((compact ? 88 : 112) + 16 * layers) * layers;
    const int chars = std::max(3, bits / 12);
    const std::string pool = "Aztec Code 2024 reads: HELLO world, 0123456789! ";
    std::string text;
    // The pool repeats cyclically, so long texts mix letters, digits, spaces and punctuation.
    for (int i = 0; i < chars; ++i) text.push_back(pool[static_cast<size_t>(i) % pool.size()]);
    return text;
}

// Module image (one pixel per module) scaled up with a white quiet zone.
cv::Mat scaleModules(const cv::Mat& modules, int moduleSize, int quietZone = 6) {
    // The white border is added in modules before scaling, so the quiet zone ends up quietZone ×
    // moduleSize pixels wide. Nearest-neighbour resizing keeps each module a hard-edged square.
    cv::Mat padded, scaled;
    cv::copyMakeBorder(modules, padded, quietZone, quietZone, quietZone, quietZone, cv::BORDER_CONSTANT, 255);
    cv::resize(padded, scaled, cv::Size(), moduleSize, moduleSize, cv::INTER_NEAREST);
    return scaled;
}

// dimension is the expected module count across, grid lines included.
struct VersionCase {
    bool compact;
    int layers;
    int dimension;
};

// Lets gtest print a case as, for example, full 27 layers in failure messages.
void PrintTo(const VersionCase& c, std::ostream* os) {
    *os << (c.compact ? "compact " : "full ") << c.layers << " layers";
}

class AztecVersions : public ::testing::TestWithParam<VersionCase> {};

// Runs the detector alone first to check the format, layer count and sampled matrix size. It then
// runs the full reader, which must give the text as both text and raw bytes in a single segment
// flagged TEXT_ELEMENT.
TEST_P(AztecVersions, ReadsEverySize) {
    const VersionCase c = GetParam();
    const std::string text = textFor(c.compact, c.layers);
    const cv::Mat image = test::drawSymbol(ZINT_AZTEC, text, {versArg(c.compact, c.layers)}, 4.0, 6);
    ASSERT_FALSE(image.empty());

    AztecDetectionResult detection;
    ReaderFailure failure;
    ASSERT_TRUE(AztecSymbolDetector(binarize(image)).detect(detection, failure)) << failure.message;
    EXPECT_EQ(detection.compact, c.compact);
    EXPECT_EQ(detection.layers, c.layers);
    // The sampled matrix keeps the grid lines: 131 modules for 27 layers.
    EXPECT_EQ(detection.bits.width(), c.dimension);
    EXPECT_EQ(AztecSymbolDetector::dimension(c.compact, c.layers), c.dimension);

    AztecReaderResult result;
    ASSERT_TRUE(readAztec(image, result, failure)) << failure.message;
    EXPECT_EQ(result.text, text);
    EXPECT_EQ(std::string(result.rawBytes.begin(), result.rawBytes.end()), text);
    ASSERT_EQ(result.segments.size(), 1u);
    EXPECT_EQ(result.segments[0][0], TEXT_ELEMENT);
    EXPECT_EQ(result.format, AZTEC);
}

// Half a module is 1.5 pixels here: the symbol's corners, extrapolated from
// the bullseye up to five times its size, must start from the rings' edges.
TEST_P(AztecVersions, ReadsThreePixelModules) {
    // Same texts and sizes as ReadsEverySize, drawn at 3 pixels per module; only the text is
    // checked.
    const VersionCase c = GetParam();
    const std::string text = textFor(c.compact, c.layers);
    const cv::Mat image = test::drawSymbol(ZINT_AZTEC, text, {versArg(c.compact, c.layers)}, 3.0, 6);
    ASSERT_FALSE(image.empty());
    AztecReaderResult result;
    ReaderFailure failure;
    ASSERT_TRUE(readAztec(image, result, failure)) << failure.message;
    EXPECT_EQ(result.text, text);
}

// 27 layers make a 131-module symbol (grid lines at 1 and 129 included).
INSTANTIATE_TEST_SUITE_P(Zint, AztecVersions,
                         ::testing::Values(VersionCase{true, 1, 15}, VersionCase{true, 2, 19},
                                           VersionCase{true, 3, 23}, VersionCase{true, 4, 27},
                                           VersionCase{false, 1, 19}, VersionCase{false, 4, 31},
                                           VersionCase{false, 5, 37}, VersionCase{false, 12, 67},
                                           VersionCase{false, 20, 101}, VersionCase{false, 27, 131},
                                           VersionCase{false, 32, 151}),
                         [](const ::testing::TestParamInfo<VersionCase>& info) {
                             // Names the cases Compact1 to Full32.
                             return std::string(info.param.compact ? "Compact" : "Full") +
                                    std::to_string(info.param.layers);
                         });

// One camera-like distortion per case; a zero, or -1 for rotateCode, leaves that step out.
struct DegradedCase {
    const char* name;
    bool compact;
    int layers;
    double moduleSize;
    int rotateCode;  // cv::rotate code, -1 for none
    double angle;    // small rotation on a larger canvas
    double blur;     // Gaussian sigma
    double noise;    // Gaussian noise sigma
};

class AztecDegraded : public ::testing::TestWithParam<DegradedCase> {};

TEST_P(AztecDegraded, Reads) {
    const DegradedCase c = GetParam();
    const std::string text = textFor(c.compact, c.layers);
    cv::Mat image = test::drawSymbol(ZINT_AZTEC, text, {versArg(c.compact, c.layers)}, c.moduleSize, 6);
    ASSERT_FALSE(image.empty());
    // Steps apply in this order: quarter turn, then placement at a small angle on a canvas 60
    // pixels larger each way, then blur, then noise.
    if (c.rotateCode >= 0) cv::rotate(image, image, c.rotateCode);
    if (c.angle != 0) image = test::placeOnCanvas(image, cv::Size(image.cols + 60, image.rows + 60), c.angle);
    if (c.blur > 0) image = test::blur(image, c.blur);
    if (c.noise > 0) image = test::addNoise(image, c.noise, 5);

    AztecReaderResult result;
    ReaderFailure failure;
    ASSERT_TRUE(readAztec(image, result, failure)) << failure.message;
    EXPECT_EQ(result.text, text);
}

INSTANTIATE_TEST_SUITE_P(
    Camera, AztecDegraded,
    ::testing::Values(DegradedCase{"Compact3Rotated90", true, 3, 5, cv::ROTATE_90_CLOCKWISE, 0, 0, 0},
                      DegradedCase{"Compact3Rotated180", true, 3, 5, cv::ROTATE_180, 0, 0, 0},
                      DegradedCase{"Compact3Rotated270", true, 3, 5, cv::ROTATE_90_COUNTERCLOCKWISE, 0, 0, 0},
                      DegradedCase{"Full9Rotated90", false, 9, 6, cv::ROTATE_90_CLOCKWISE, 0, 0, 0},
                      DegradedCase{"Full9Rotated180", false, 9, 6, cv::ROTATE_180, 0, 0, 0},
                      DegradedCase{"Full9Rotated270", false, 9, 6, cv::ROTATE_90_COUNTERCLOCKWISE, 0, 0, 0},
                      DegradedCase{"Compact2Angle5", true, 2, 8, -1, 5, 0, 0},
                      DegradedCase{"Compact2AngleMinus5", true, 2, 8, -1, -5, 0, 0},
                      DegradedCase{"Full5Angle3", false, 5, 8, -1, 3, 0, 0},
                      DegradedCase{"Full5AngleMinus5", false, 5, 8, -1, -5, 0, 0},
                      DegradedCase{"Compact4Blur", true, 4, 8, -1, 0, 1.2, 0},
                      DegradedCase{"Full4Blur", false, 4, 8, -1, 0, 1.2, 0},
                      DegradedCase{"Compact4Noise", true, 4, 8, -1, 0, 0, 30},
                      DegradedCase{"Full9Noise", false, 9, 8, -1, 0, 0, 30}),
    [](const ::testing::TestParamInfo<DegradedCase>& info) { return std::string(info.param.name); });

TEST(AztecSymbolReader, ReadsASmallSymbolAwayFromTheImageCentre) {
    // 19 modules of 2 pixels in a 100-pixel frame, its corner at (25, 29): the
    // first 30-pixel window around the frame's centre reaches past the symbol.
    const std::string text = "Code 2D!";
    const cv::Mat symbol = test::drawSymbol(ZINT_AZTEC, text, {versArg(true, 2)}, 2.0, 0);
    // Compact 2 layers are 19 modules; at 2 pixels and no quiet zone the image is 38 pixels wide.
    ASSERT_EQ(symbol.cols, 38);
    cv::Mat frame;
    // Borders of 29 above, 33 below, 25 left and 37 right make a 100 × 100 frame. The symbol's
    // centre lies near (44, 48) rather than (50, 50).
    cv::copyMakeBorder(symbol, frame, 29, 100 - 29 - 38, 25, 100 - 25 - 38, cv::BORDER_CONSTANT, 255);
    AztecReaderResult result;
    ReaderFailure failure;
    ASSERT_TRUE(readAztec(frame, result, failure)) << failure.message;
    EXPECT_EQ(result.text, text);
}

TEST(AztecSymbolReader, ReadsSmallFractionalModules) {
    // Module centres fall between pixels: each module must read the pixel
    // nearest its centre.
    const struct {
        bool compact;
        int layers;
        double moduleSize;
    } cases[] = {{true, 3, 2.5}, {false, 5, 3.5}, {false, 1, 4.25}, {false, 20, 5.5}};
    // EXPECT rather than ASSERT, so every case runs even when one fails.
    for (const auto& c : cases) {
        const std::string text = textFor(c.compact, c.layers);
        const cv::Mat image = test::drawSymbol(ZINT_AZTEC, text, {versArg(c.compact, c.layers)}, c.moduleSize, 6);
        AztecReaderResult result;
        ReaderFailure failure;
        EXPECT_TRUE(readAztec(image, result, failure)) << c.layers << " layers: " << failure.message;
        EXPECT_EQ(result.text, text);
    }
}

// One pixel per module, as small generated symbols are saved. The centre
// estimate can end up to four modules off the bullseye (its second white
// rectangle starts around the whole bullseye), and without a quiet zone the
// top corner modules lie in the image's first row.
TEST(AztecSymbolReader, ReadsOnePixelModules) {
    const struct {
        bool compact;
        int layers;
        const char* start; // replaces the text's first characters
    } cases[] = {{true, 1, ""},   {true, 2, ""},   {true, 3, ""},    {true, 4, "Aztec 1px!"},
                 {false, 1, ""},  {false, 4, ""},  {false, 5, ""},   {false, 12, ""},
                 {false, 12, "Aztec 1px!"},        {false, 27, ""},  {false, 32, ""}};
    // -1 marks the pass without a turn.
    const int turns[] = {-1, cv::ROTATE_90_CLOCKWISE, cv::ROTATE_180, cv::ROTATE_90_COUNTERCLOCKWISE};
    for (const auto& c : cases) {
        std::string text = textFor(c.compact, c.layers);
        // An empty start leaves the text as it is; "Aztec 1px!" overwrites its first 10 characters
        // and keeps the length.
        text.replace(0, std::strlen(c.start), c.start);
        const cv::Mat modules = test::drawModules(ZINT_AZTEC, text, {versArg(c.compact, c.layers)});
        ASSERT_FALSE(modules.empty());
        for (const int turn : turns) {
            cv::Mat turned = modules;
            if (turn >= 0) cv::rotate(modules, turned, turn);
            // Quiet zone 0 puts the outermost modules on the image border; 2 leaves a two-pixel
            // margin at one pixel per module.
            for (const int quietZone : {0, 2}) {
                SCOPED_TRACE((c.compact ? "compact " : "full ") + std::to_string(c.layers) + " layers, turn " +
                             std::to_string(turn) + ", quiet zone " + std::to_string(quietZone));
                AztecReaderResult result;
                ReaderFailure failure;
                ASSERT_TRUE(readAztec(scaleModules(turned, 1, quietZone), result, failure)) << failure.message;
                EXPECT_EQ(result.text, text);
            }
        }
    }
}

// data is given to zint with args. text is the expected UTF-8 text, and bytes the raw bytes as the
// symbol carries them.
struct FlaggedCase {
    const char* name;
    std::string data;
    std::vector<std::string> args;
    std::string text; // UTF-8
    std::string bytes;
};

void PrintTo(const FlaggedCase& c, std::ostream* os) {
    *os << c.name;
}

class AztecFlagged : public ::testing::TestWithParam<FlaggedCase> {};

TEST_P(AztecFlagged, Reads) {
    const FlaggedCase& c = GetParam();
    const cv::Mat image = test::drawSymbol(ZINT_AZTEC, c.data, c.args, 4.0, 6);
    ASSERT_FALSE(image.empty());
    AztecReaderResult result;
    ReaderFailure failure;
    ASSERT_TRUE(readAztec(image, result, failure)) << failure.message;
    EXPECT_EQ(result.text, c.text);
    EXPECT_EQ(std::string(result.rawBytes.begin(), result.rawBytes.end()), c.bytes);
}

// The Cyrillic case expects raw bytes in the ECI's single-byte set while the text is UTF-8. The
// GS1 case expects the bracketed identifiers without brackets and a 0x1D between fields.
INSTANTIATE_TEST_SUITE_P(
    Zint, AztecFlagged,
    ::testing::Values(
        // The reader initialisation flag rides on the data codeword count.
        FlaggedCase{"ReaderInitCompact", "INIT", {"--init"}, "INIT", "INIT"},
        FlaggedCase{"ReaderInitFull", "INITIALISE A READER", {"--init", "--vers=6"}, "INITIALISE A READER",
                    "INITIALISE A READER"},
        // ECI designators: their digits are no text, and bytes take their character set.
        FlaggedCase{"EciUtf8", "ECI text 123", {"--eci=26"}, "ECI text 123", "ECI text 123"},
        FlaggedCase{"EciCyrillic", "\xD0\x96\xD1\x83\xD0\xBA", {"--eci=7"}, "\xD0\x96\xD1\x83\xD0\xBA",
                    "\xB6\xE3\xDA"},
        // FNC1 first marks GS1 data; later ones separate the fields.
        FlaggedCase{"Gs1", "[10]AB-123[17]140704", {"--gs1"}, "10AB-123\x1d"
                                                                "17140704",
                    "10AB-123\x1d"
                    "17140704"}),
    [](const ::testing::TestParamInfo<FlaggedCase>& info) { return std::string(info.param.name); });

// Flips modules of the two outermost layers (data only, away from the core).
cv::Mat flipOuterModules(const cv::Mat& modules, double fraction, uint32_t seed) {
    // Cloning keeps the input untouched, and the fixed seed makes the damage the same on every
    // run.
    cv::Mat out = modules.clone();
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> draw(0, 1);
    const int dim = modules.cols;
    for (int y = 0; y < dim; ++y)
        for (int x = 0; x < dim; ++x) {
            // The band is the outermost four rows and columns on each side. Each module in it
            // flips between 0 and 255 with probability fraction.
            const bool outer = x < 4 || y < 4 || x >= dim - 4 || y >= dim - 4;
            if (outer && draw(random) < fraction) out.at<uint8_t>(y, x) = 255 - out.at<uint8_t>(y, x);
        }
    return out;
}

// Six single modules are flipped across a full 5-layer symbol. Each changes at most one bit, so at
// most six codewords go wrong.
TEST(AztecSymbolReader, CorrectsModuleErrorsWithinCapacity) {
    const std::string text = textFor(false, 5);
    const cv::Mat modules = test::drawModules(ZINT_AZTEC, text, {versArg(false, 5)});
    ASSERT_FALSE(modules.empty());
    // A handful of flipped modules: a few codewords wrong, well within the check words.
    cv::Mat damaged = modules.clone();
    const int dim = modules.cols;
    for (const cv::Point p : {cv::Point(0, 5), cv::Point(dim - 1, 20), cv::Point(9, dim - 2), cv::Point(30, 1),
                              cv::Point(2, 30), cv::Point(dim - 3, dim - 9)})
        damaged.at<uint8_t>(p) = 255 - damaged.at<uint8_t>(p);
    // Confirms the flips actually changed pixels.
    ASSERT_NE(cv::norm(damaged, modules, cv::NORM_L1), 0.0);

    AztecReaderResult result;
    ReaderFailure failure;
    ASSERT_TRUE(readAztec(scaleModules(damaged, 6), result, failure)) << failure.message;
    EXPECT_EQ(result.text, text);
}

// Flipping half of the outer band with seed 3 spoils far more codewords than the check words
// correct. The bullseye and mode message lie outside that band, so the failure expected is the
// Reed-Solomon one, with no text set.
TEST(AztecSymbolReader, TooManyModuleErrorsFailTheCorrection) {
    const std::string text = textFor(false, 5);
    const cv::Mat modules = test::drawModules(ZINT_AZTEC, text, {versArg(false, 5)});
    ASSERT_FALSE(modules.empty());
    AztecReaderResult result;
    ReaderFailure failure;
    EXPECT_FALSE(readAztec(scaleModules(flipOuterModules(modules, 0.5, 3), 6), result, failure));
    EXPECT_EQ(failure.kind, ReaderFailure::FORMAT);
    EXPECT_STREQ(failure.message, "rs decoding failed");
    EXPECT_TRUE(result.text.empty());
}

// rawBytes must equal data exactly, while text is its UTF-8 form.
struct BinaryCase {
    const char* name;
    std::string data; // given to zint with --binary
    std::string text; // UTF-8
    ByteSegments segments;
};

class AztecBinary : public ::testing::TestWithParam<BinaryCase> {};

TEST_P(AztecBinary, FlagsBinaryShiftBytes) {
    const BinaryCase& c = GetParam();
    const cv::Mat image = test::drawSymbol(ZINT_AZTEC, c.data, {"--binary"}, 5.0, 6);
    ASSERT_FALSE(image.empty());
    AztecReaderResult result;
    ReaderFailure failure;
    ASSERT_TRUE(readAztec(image, result, failure)) << failure.message;
    EXPECT_EQ(result.text, c.text);
    EXPECT_EQ(std::string(result.rawBytes.begin(), result.rawBytes.end()), c.data);
    EXPECT_EQ(result.segments, c.segments);
}

// 40 bytes from 0x80 to 0xA7, each above 0x7F.
std::string longBinary() {
    std::string bytes;
    for (int i = 0; i < 40; ++i) bytes.push_back(static_cast<char>(0x80 + i));
    return bytes;
}

// Each byte as a two-byte UTF-8 sequence: 0x80 gives C2 80 and 0xA7 gives C2 A7, since c >> 6 is 2
// for every value here.
std::string longBinaryUtf8() {
    std::string text;
    for (int i = 0; i < 40; ++i) {
        const int c = 0x80 + i;
        text.push_back(static_cast<char>(0xC0 | (c >> 6)));
        text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    return text;
}

// Same layout as the decoder test's helper: flag at index 0, bytes after it.
ByteSegment segment(uint8_t flag, const std::string& bytes) {
    ByteSegment s(1 + bytes.size(), flag);
    for (size_t i = 0; i < bytes.size(); ++i) s[i + 1] = static_cast<uint8_t>(bytes[i]);
    return s;
}

// The zero byte keeps its own binary segment and raw byte but adds nothing to the text.
INSTANTIATE_TEST_SUITE_P(
    Zint, AztecBinary,
    ::testing::Values(
        BinaryCase{"ByteBetweenTextRuns", "ABCDEF\xE9GHIJKL", "ABCDEF\xC3\xA9GHIJKL",
                   {segment(0, "ABCDEF"), segment(1, "\xE9"), segment(0, "GHIJKL")}},
        BinaryCase{"LongBinaryRun", longBinary(), longBinaryUtf8(), {segment(1, longBinary())}},
        BinaryCase{"ZeroByteAddsNoText", std::string("ABCDEF\0GHIJKL", 13), "ABCDEFGHIJKL",
                   {segment(0, "ABCDEF"), segment(1, std::string(1, '\0')), segment(0, "GHIJKL")}}),
    [](const ::testing::TestParamInfo<BinaryCase>& info) { return std::string(info.param.name); });

// The quiet zone is 6 × 4 = 24 pixels. Module 0 covers pixels 24 to 27 (centre 25.5), and module
// 18 covers 96 to 99 (centre 97.5).
TEST(AztecSymbolReader, CornersAreTheOutermostModuleCentres) {
    // 19 modules of 4 pixels after a 6-module quiet zone: centres at 25.5 and 97.5.
    const cv::Mat image = test::drawSymbol(ZINT_AZTEC, "CORNERS", {versArg(true, 2)}, 4.0, 6);
    AztecReaderResult result;
    ReaderFailure failure;
    ASSERT_TRUE(readAztec(image, result, failure)) << failure.message;
    // The tolerance of 2 pixels is half a module.
    EXPECT_NEAR(result.topLeft().x, 25.5, 2);
    EXPECT_NEAR(result.topLeft().y, 25.5, 2);
    EXPECT_NEAR(result.topRight().x, 97.5, 2);
    EXPECT_NEAR(result.topRight().y, 25.5, 2);
    EXPECT_NEAR(result.bottomRight().x, 97.5, 2);
    EXPECT_NEAR(result.bottomRight().y, 97.5, 2);
    EXPECT_NEAR(result.bottomLeft().x, 25.5, 2);
    EXPECT_NEAR(result.bottomLeft().y, 97.5, 2);

    // The symbol's own top-left stays with it when the image turns.
    cv::Mat turned;
    // The image is (19 + 12) × 4 = 124 pixels, so after a half turn the symbol's top-left corner
    // sits at 124 - 1 - 25.5 = 97.5 on both axes.
    cv::rotate(image, turned, cv::ROTATE_180);
    ASSERT_TRUE(readAztec(turned, result, failure)) << failure.message;
    EXPECT_NEAR(result.topLeft().x, image.cols - 1 - 25.5, 2);
    EXPECT_NEAR(result.topLeft().y, image.rows - 1 - 25.5, 2);
}

TEST(AztecSymbolReader, CornersLieOnModuleCentresAtEverySize) {
    // Whole-pixel modules put every ring edge on a pixel edge, so the corners
    // come out exact; a pixel off at the bullseye grows to several at the corners.
    const struct {
        bool compact;
        int layers;
        int moduleSize;
        int quietZone;
    } cases[] = {{true, 1, 4, 6}, {true, 4, 3, 6}, {false, 5, 3, 6}, {false, 20, 3, 6}, {false, 32, 3, 6},
                 {false, 19, 5, 0}, {true, 3, 7, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE((c.compact ? "compact " : "full ") + std::to_string(c.layers) + " layers, " +
                     std::to_string(c.moduleSize) + " px, quiet zone " + std::to_string(c.quietZone));
        const std::string text = textFor(c.compact, c.layers);
        const cv::Mat image =
            test::drawSymbol(ZINT_AZTEC, text, {versArg(c.compact, c.layers)}, c.moduleSize, c.quietZone);
        ASSERT_FALSE(image.empty());
        AztecReaderResult result;
        ReaderFailure failure;
        ASSERT_TRUE(readAztec(image, result, failure)) << failure.message;
        EXPECT_EQ(result.text, text);
        // Pixel i lies at i, so a module's centre is half a pixel short of its middle.
        const int dim = AztecSymbolDetector::dimension(c.compact, c.layers);
        // For compact 1 layer at 4 pixels with quiet zone 6: low = 6.5 × 4 - 0.5 = 25.5 and high =
        // (6 + 15 - 0.5) × 4 - 0.5 = 81.5.
        const float low = (float(c.quietZone) + 0.5f) * float(c.moduleSize) - 0.5f;
        const float high = (float(c.quietZone + dim) - 0.5f) * float(c.moduleSize) - 0.5f;
        const cv::Point2f expected[4] = {{low, low}, {high, low}, {high, high}, {low, high}};
        const cv::Point2f found[4] = {result.topLeft(), result.topRight(), result.bottomRight(), result.bottomLeft()};
        for (int i = 0; i < 4; ++i) {
            // Half a pixel of tolerance, four times tighter than the 2 pixels in the corner test
            // above.
            EXPECT_NEAR(found[i].x, expected[i].x, 0.5) << "corner " << i;
            EXPECT_NEAR(found[i].y, expected[i].y, 0.5) << "corner " << i;
        }
    }
}

// Mode message ring of a compact symbol: modules at offset 5 from the centre.
void setModule(cv::Mat& modules, int dx, int dy, bool dark) {
    // c is the centre module index, 9 for 19 modules; dy picks the row and dx the column.
    const int c = modules.cols / 2;
    modules.at<uint8_t>(c + dy, c + dx) = dark ? 0 : 255;
}

TEST(AztecSymbolReader, FailuresNameTheirCause) {
    const cv::Mat modules = test::drawModules(ZINT_AZTEC, "FAILURES", {versArg(true, 2)});
    ASSERT_FALSE(modules.empty());
    AztecReaderResult result;
    ReaderFailure failure;

    // Nothing there.
    EXPECT_FALSE(readAztec(cv::Mat(200, 200, CV_8U, cv::Scalar(255)), result, failure));
    // A blank image fails in the bullseye search with GENERAL, not with the FORMAT kind of the
    // decoding failures.
    EXPECT_EQ(failure.kind, ReaderFailure::GENERAL);
    EXPECT_STREQ(failure.message, "encountered wrong bullseye ring count");

    // Orientation marks painted over: no side shows its two dark corner modules.
    cv::Mat noMarks = modules.clone();
    // Lights the four modules at (±5, ±5) from the centre, the corners of the mode message ring.
    for (int sx : {-5, 5})
        for (int sy : {-5, 5}) setModule(noMarks, sx, sy, false);
    failure = ReaderFailure();
    EXPECT_FALSE(readAztec(scaleModules(noMarks, 6), result, failure));
    EXPECT_STREQ(failure.message, "could not determine orientation");

    // Mode message (28 bits, 2 data and 5 check words) inverted past what GF(16) corrects.
    cv::Mat badMode = modules.clone();
    // Inverts seven modules of the top side (row -5) and seven of the right side (column 5). Five
    // check words correct at most two wrong 4-bit words, and 14 flipped bits touch at least four
    // words.
    for (int i = -3; i <= 3; ++i) {
        // Reads from the unchanged modules, so each module is inverted once; a value below 128
        // counts as dark.
        setModule(badMode, i, -5, !(modules.at<uint8_t>(modules.rows / 2 - 5, modules.cols / 2 + i) < 128));
        setModule(badMode, 5, i, !(modules.at<uint8_t>(modules.rows / 2 + i, modules.cols / 2 + 5) < 128));
    }
    failure = ReaderFailure();
    EXPECT_FALSE(readAztec(scaleModules(badMode, 6), result, failure));
    EXPECT_STREQ(failure.message, "failed to decode parameter data");

    // Only the middle 15 of 19 modules in the image: the bullseye is inside, the corners are not.
    const cv::Mat symbol = scaleModules(modules, 6);
    // Keeping 45 pixels either side of the centre leaves 90 of the 186 pixels, 15 of the 19
    // modules. Sampling the full symbol would then reach outside the image.
    const int half = 15 * 6 / 2;
    const cv::Mat cut =
        symbol(cv::Rect(symbol.cols / 2 - half, symbol.rows / 2 - half, 2 * half, 2 * half)).clone();
    failure = ReaderFailure();
    EXPECT_FALSE(readAztec(cut, result, failure));
    EXPECT_STREQ(failure.message, "matrix extends over image bounds");
}

// An empty matrix and tiny ones with dark diagonals every third step must fail with some failure
// kind, no particular message required.
TEST(AztecSymbolReader, TinyAndOddImagesFailQuietly) {
    AztecReaderResult result;
    ReaderFailure failure;
    EXPECT_FALSE(AztecSymbolReader::decode(BitMatrix(), result, failure));
    for (const cv::Size size : {cv::Size(1, 1), cv::Size(3, 50), cv::Size(50, 3), cv::Size(16, 16)}) {
        BitMatrix dark(size.width, size.height);
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) dark.set(x, y, (x + y) % 3 == 0);
        failure = ReaderFailure();
        EXPECT_FALSE(AztecSymbolReader::decode(dark, result, failure));
        EXPECT_NE(failure.kind, ReaderFailure::NONE);
    }
}

} // namespace
} // namespace scandor
