/*
 * Builds synthetic camera frames of ID-1 licence cards carrying PDF417 and optional Code 39 and
 * Code 128 barcodes, together with the text, values and frame-pixel corners a decoder should
 * recover. designCard chooses content, a millimetre layout, inks and a draw seed; chooseScene
 * chooses pose, lighting and degradations for a difficulty level. render then fits the card into
 * the frame with a homography, draws the card at that many pixels per millimetre, composites it
 * over a desk with light, glare or a thumb, and blurs, adds grain and JPEG-compresses it. Every
 * random choice comes from one SeededRandom per card or sequence, drawn in a fixed order, so a
 * seed always reproduces the same frames.
 */
#include "support/LicenceCards.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <random>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "support/AamvaMagStripeGenerator.h"
#include "support/AamvaTextGenerator.h"
#include "support/FrameCorpus.h"
#include "support/SeededRandom.h"
#include "support/Pdf417Geometry.h"
#include "support/Symbols.h"

namespace scandor::test {

namespace {

constexpr double kPi = 3.14159265358979323846;
// ID-1 card, millimetres.
constexpr double kCardWidth = 85.6;
// Card height in millimetres; with kCardWidth it sets the aspect of the drawn card and of the
// projected outline.
constexpr double kCardHeight = 54.0;
// Corner radius in millimetres, used only for the rounded outline mask in shoot.
constexpr double kCornerRadius = 3.2;
// PDF417 quiet zone in modules on each side; it reserves room in chooseLayout and is painted white
// by pasteModules.
constexpr int kPdf417Quiet = 2;
// 1D quiet zone in modules on the left and right; chooseLayout adds it to the longest barcode when
// capping the 1D module size.
constexpr int kOneDQuiet = 10;

// Divides a draw from below(2^24) by 2^24 and maps the fraction into lo..hi; e.g. a draw of
// 8388608 with lo 0.2, hi 0.8 gives 0.5.
double real(SeededRandom& random, double lo, double hi) {
    return lo + (hi - lo) * (random.below(1u << 24) / 16777216.0);
}

// One draw per statement here and below: the order in which operands and
// arguments are evaluated is unspecified, and GCC and Clang differ.
uint32_t draw32(SeededRandom& random) {
    // Upper 16 bits come first, in their own statement, so the draw order is fixed whatever the
    // compiler.
    const uint32_t high = random.below(1u << 16);
    return (high << 16) | random.below(1u << 16);
}

// Two 32-bit draws, upper half first; only the scene's noise seed uses it.
uint64_t draw64(SeededRandom& random) {
    const uint64_t high = draw32(random);
    return (high << 32) | draw32(random);
}

// ---------------------------------------------------------------------------
// What the card says

struct Content {
    // The exact text encoded in the PDF417, also copied into values under "pdf417".
    std::string pdf417;
    // Expected parsed values; empty apart from "pdf417" for the fictional payload.
    std::map<std::string, std::string> values;
    // AAMVA version for the name; 0 for a mag-stripe payload, and chooseLayout and the name read 0
    // as stripe.
    int version = 0;
    // Empty when the card has no 1D barcodes; drawCard and render test this one field for both 1D
    // symbols.
    std::string code39;
    std::string code128;
};

// Reuses the parsed licence number if it is 4 to 12 upper-case letters or digits, else draws one
// letter (from a set without I, O and Q) and eight digits, e.g. "K12345678".
std::string code39Text(SeededRandom& random, const std::map<std::string, std::string>& values) {
    // The licence number where the text has a plain one, as some cards print it.
    const auto id = values.find("Customer ID Number");
    if (id != values.end() && id->second.size() >= 4 && id->second.size() <= 12 &&
        std::all_of(id->second.begin(), id->second.end(), [](char c) { return std::isupper(c) || std::isdigit(c); })) {
        return id->second;
    }
    const std::string letter = random.word("ABCDEFGHJKLMNPRSTUVWXYZ", 1);
    return letter + random.word("0123456789", 8);
}

// Values the standard text generator gives as the parser finds them, which a
// licence result then rewrites or derives from others (names, addresses,
// height, weight, expiry); its tests check them, the cards leave them out.
const char* const kDerivedKeys[] = {
    "Customer Name", "Customer Family Name", "Customer First Name", "Customer Middle Name", "Name Suffix",
    "Alias / AKA Name", "Alias / AKA Family Name", "Alias / AKA Given Name", "Alias / AKA Middle Name",
    "Alias / AKA Suffix Name", "Address - Street 1", "Driver Residence Street Address", "Full Address",
    "Driver Residence Full Address", "Height", "Height in", "Height cm", "Weight (pounds)", "Weight (kilograms)",
    "Weight Range", "Document Expiration Date"};

// The payload kind is chosen first, then the 1D barcodes; every draw here happens before
// chooseLayout, so changing one shifts every later choice for the same seed.
Content chooseContent(SeededRandom& random, const LicenceCardOptions& options) {
    Content content;
    bool stripe = options.payload == CardPayload::MagStripe;
    // Seeded payloads pick the mag-stripe text on a chance(10) draw, otherwise the standard text.
    if (options.payload == CardPayload::Seeded) stripe = random.chance(10);
    if (options.payload == CardPayload::Fictional) {
        content.pdf417 = fictionalLicenceText(draw32(random));
        // A version the generator writes, for the name only.
        content.version = std::atoi(content.pdf417.substr(15, 2).c_str());
    } else if (stripe) {
        // Sentinels on or off is drawn before the generator seed, and both before the sample is
        // made.
        const bool sentinels = random.chance(70);
        const uint32_t seed = draw32(random);
        const AamvaMagStripeSample sample = makeMagStripeAamvaSample(
            seed, sentinels ? MagStripeLayout::WithSentinels : MagStripeLayout::WithoutSentinels, false);
        content.pdf417 = sample.text;
        content.values = sample.values;
    } else {
        // The deviations flag is drawn once; each rejected version redraws only the seed.
        const bool deviations = random.chance(40);
        // Versions 9 and 10 are redrawn: the cards show 1 to 8.
        for (;;) {
            const uint32_t seed = draw32(random);
            AamvaSample sample = makeStandardAamvaSample(seed, deviations);
            // operator[] here inserts an empty value if the key is missing, which atoi reads as 0
            // and so loops again.
            const int version = std::atoi(sample.values["Standard Version Number"].c_str());
            if (version >= 1 && version <= 8) {
                content.pdf417 = sample.text;
                content.values = sample.values;
                // Keys a licence result rewrites or derives are removed so the card's expected
                // values hold only what passes through unchanged.
                for (const char* key : kDerivedKeys) content.values.erase(key);
                content.version = version;
                break;
            }
        }
    }
    // The bytes themselves, as the result keeps them.
    content.values["pdf417"] = content.pdf417;
    // Fixed options need no draw; only the Seeded case consumes a chance(40) draw.
    bool oneD = options.barcodes == CardBarcodes::With1D;
    if (options.barcodes == CardBarcodes::Seeded) oneD = random.chance(40);
    if (oneD) {
        content.code39 = code39Text(random, content.values);
        // An even digit count from 8 to 14, since between(4, 7) is doubled.
        content.code128 = random.word("0123456789", 2 * random.between(4, 7));
    }
    return content;
}

// ---------------------------------------------------------------------------
// The card in card pixels

struct Ink {
    cv::Vec3b paper;     // card base colour
    cv::Vec3b pattern;   // security pattern
    cv::Vec3b print;     // text
    cv::Vec3b bars;      // barcode ink
};

// Millimetre placement of each symbol plus the module matrices that drawModules produced; drawCard
// scales these by pixels per millimetre.
struct Layout {
    cv::Mat pdf417Modules;
    cv::Mat code39Modules;   // one row of modules
    cv::Mat code128Modules;
    double pdf417Module = 0.2;  // mm
    double oneDModule = 0.25;   // mm
    double barHeight = 5;       // mm
    cv::Point2d pdf417At;       // upper-left corner of the modules, mm
    cv::Point2d code39At;
    cv::Point2d code128At;
    // The --secure level the PDF417 was made with; licenceCardSequence uses it to size the hidden
    // bands.
    int ecLevel = 0;
};

// Where everything goes on the card, in millimetres.
Layout chooseLayout(SeededRandom& random, const Content& content) {
    Layout layout;
    // Version 0 means mag-stripe text, which gets fewer columns (5 to 9) than AAMVA text (10 to
    // 16).
    const bool stripe = content.version == 0;
    const int columns = stripe ? random.between(5, 9) : random.between(10, 16);
    const int ecLevel = random.between(3, 5);
    layout.ecLevel = ecLevel;
    // Binary mode, so the text's bytes are encoded as given.
    layout.pdf417Modules = drawModules(ZINT_PDF417, content.pdf417,
                                       {"--binary", "--cols=" + std::to_string(columns),
                                        "--secure=" + std::to_string(ecLevel)});
    const bool oneD = !content.code39.empty();
    if (oneD) {
        // Only the first row of each 1D symbol is kept; drawCard repeats it to the bar height.
        layout.code39Modules = drawModules(ZINT_CODE39, content.code39).row(0).clone();
        layout.code128Modules = drawModules(ZINT_CODE128, content.code128).row(0).clone();
    }
    const cv::Mat& m = layout.pdf417Modules;
    // With no PDF417 modules the layout keeps its defaults and render later returns a card with no
    // image.
    if (m.empty()) return layout;

    // Margins in millimetres; the top 9 mm keeps the headline drawn in drawCard clear of the
    // barcodes.
    const double top = 9.0, bottom = 4.0, side = 4.0;
    layout.barHeight = real(random, 4.5, 6.0);
    // The two 1D rows each take a bar height plus 2 mm, e.g. 2 × (5 + 2) = 14 mm.
    const double oneDBlock = oneD ? 2 * (layout.barHeight + 2.0) : 0.0;
    // 85.6 − 8 − 1 = 76.6 mm across for the PDF417 and its quiet zone.
    const double widthRoom = kCardWidth - 2 * side - 2 * kPdf417Quiet * 0.25;
    const double heightRoom = kCardHeight - top - bottom - oneDBlock;
    // The module size is drawn, then capped so the symbol plus quiet zone fits both ways: with 1D
    // bars of 5 mm the height room is 54 − 13 − 14 = 27 mm, and 120 rows give 27 / 124 ≈ 0.218 mm.
    double x = real(random, 0.19, 0.26);
    x = std::min(x, widthRoom / (m.cols + 2 * kPdf417Quiet));
    x = std::min(x, heightRoom / (m.rows + 2 * kPdf417Quiet));
    layout.pdf417Module = x;
    const double width = m.cols * x, height = m.rows * x;
    // Free room excludes the quiet zone, so a shift near 0 or 1 brings the quiet zone close to the
    // side margin.
    const double freeX = kCardWidth - 2 * side - width;
    const double shiftX = real(random, 0.2, 0.8);
    const double shiftY = real(random, 0.3, 0.7);
    // The PDF417 sits below the 1D block, shifted within the remaining height by shiftY.
    layout.pdf417At = cv::Point2d(side + freeX * shiftX, top + oneDBlock + (heightRoom - height) * shiftY);
    if (oneD) {
        // One module size serves both 1D symbols, chosen so the longer one with quiet zones fits
        // 77.6 mm.
        const int longest = std::max(layout.code39Modules.cols, layout.code128Modules.cols) + 2 * kOneDQuiet;
        layout.oneDModule = std::min(real(random, 0.22, 0.3), (kCardWidth - 2 * side) / longest);
        const double shift39 = real(random, 0, 1);
        const double shift128 = real(random, 0, 1);
        const double room39 = kCardWidth - 2 * side - layout.code39Modules.cols * layout.oneDModule;
        const double room128 = kCardWidth - 2 * side - layout.code128Modules.cols * layout.oneDModule;
        // Code 39 starts 1 mm under the top margin; Code 128 sits one bar height plus 2 mm lower,
        // inside the block reserved above.
        layout.code39At = cv::Point2d(side + room39 * shift39, top + 1.0);
        layout.code128At = cv::Point2d(side + room128 * shift128, top + 1.0 + layout.barHeight + 2.0);
    }
    return layout;
}

// The paper colour is picked from six light tones; pattern, print and bar inks follow.
Ink chooseInk(SeededRandom& random) {
    static const cv::Vec3b kPapers[] = {{236, 226, 214}, {214, 232, 240}, {226, 238, 228}, {240, 234, 240},
                                        {222, 230, 236}, {232, 240, 246}};
    Ink ink;
    ink.paper = random.pick(std::vector<cv::Vec3b>(std::begin(kPapers), std::end(kPapers)));
    // The pattern is 28 darker per channel and channel 0 another 10, which the lowest paper value
    // of 214 keeps from underflowing.
    for (int c = 0; c < 3; ++c) ink.pattern[c] = static_cast<uint8_t>(ink.paper[c] - 28 - (c == 0 ? 10 : 0));
    // Print ink is strongest in channel 0, which is blue in OpenCV's BGR order.
    ink.print[0] = static_cast<uint8_t>(random.between(60, 110));
    ink.print[1] = static_cast<uint8_t>(random.between(40, 70));
    ink.print[2] = static_cast<uint8_t>(random.between(20, 50));
    const int bars = random.between(8, 30);
    // Bar ink is dark grey, channel 0 six levels above the other two.
    ink.bars = cv::Vec3b(static_cast<uint8_t>(bars + 6), static_cast<uint8_t>(bars), static_cast<uint8_t>(bars));
    return ink;
}

const char* const kHeadlines[] = {"FICTIONAL DEPARTMENT OF MOTOR VEHICLES", "SPECIMEN - NOT A REAL LICENSE",
                                  "ANYSTATE DRIVER LICENSE (TEST CARD)", "SAMPLE IDENTIFICATION CARD"};
const char* const kSmallPrint[] = {"This card is a test specimen made by a program.",
                                   "Not valid for identification. No real person is shown.",
                                   "If found, there is nothing to return: it does not exist.",
                                   "Restrictions: NONE   Endorsements: NONE   Class: C"};

// Pastes barcode modules (0 dark, 255 light) scaled to `module` pixels at
// `at` (pixels), with a white quiet zone of `quietX` modules left and right
// and `quietY` above and below.
void pasteModules(cv::Mat& card, const cv::Mat& modules, double module, cv::Point2d at, int quietX, int quietY,
                  const cv::Vec3b& bars) {
    cv::Mat padded;
    // The quiet zone is added in module units before scaling, so it scales with the symbol.
    cv::copyMakeBorder(modules, padded, quietY, quietY, quietX, quietX, cv::BORDER_CONSTANT, cv::Scalar::all(255));
    // The padded symbol is resized to whole pixels, at least 1 each way; INTER_AREA averages
    // modules that fall across pixel edges.
    const cv::Size size(std::max(1, static_cast<int>(std::lround(padded.cols * module))),
                        std::max(1, static_cast<int>(std::lround(padded.rows * module))));
    cv::Mat scaled;
    cv::resize(padded, scaled, size, 0, 0, cv::INTER_AREA);
    // The paste starts one quiet zone before `at`, so the first module lands at `at`.
    const int x0 = static_cast<int>(std::lround(at.x - quietX * module));
    const int y0 = static_cast<int>(std::lround(at.y - quietY * module));
    for (int y = 0; y < scaled.rows; ++y) {
        const int cy = y0 + y;
        // Rows and columns off the card are skipped rather than clipped in advance.
        if (cy < 0 || cy >= card.rows) continue;
        const uint8_t* in = scaled.ptr<uint8_t>(y);
        cv::Vec3b* out = card.ptr<cv::Vec3b>(cy);
        for (int x = 0; x < scaled.cols; ++x) {
            const int cx = x0 + x;
            if (cx < 0 || cx >= card.cols) continue;
            // Light modules become 252 rather than the paper colour, and dark ones the bar ink; a
            // half-covered pixel with ink 20 gives 20 + 232 × 0.5 = 136.
            const double t = in[x] / 255.0;
            for (int c = 0; c < 3; ++c) out[cx][c] = cv::saturate_cast<uint8_t>(bars[c] + (252 - bars[c]) * t);
        }
    }
}

// The card at `scale` pixels per millimetre; the same seed draws the same
// card at any scale.
cv::Mat drawCard(uint32_t seed, const Content& content, const Layout& layout, const Ink& ink, double scale) {
    // A separate generator from drawSeed: its draws are a fixed count per card and never depend on
    // scale, so only the geometry changes with scale.
    SeededRandom random(seed);
    const cv::Size size(static_cast<int>(std::lround(kCardWidth * scale)),
                        static_cast<int>(std::lround(kCardHeight * scale)));
    cv::Mat card(size, CV_8UC3, cv::Scalar(ink.paper[0], ink.paper[1], ink.paper[2]));
    // A security pattern of fine waves.
    const int waves = random.between(6, 12);
    for (int k = 0; k < waves; ++k) {
        const double y0 = real(random, 0, kCardHeight) * scale;
        const double amplitude = real(random, 1.5, 6) * scale;
        const double period = real(random, 12, 40) * scale;
        const double phase = real(random, 0, 2 * kPi);
        std::vector<cv::Point> line;
        // Polyline vertices every 2 pixels along the full card width; no draws in this loop.
        for (int x = 0; x <= size.width; x += 2) {
            line.emplace_back(x, static_cast<int>(std::lround(y0 + amplitude * std::sin(2 * kPi * x / period + phase))));
        }
        cv::polylines(card, line, false, cv::Scalar(ink.pattern[0], ink.pattern[1], ink.pattern[2]), 1, cv::LINE_AA);
    }
    // Print: a headline and small print.
    const cv::Scalar print(ink.print[0], ink.print[1], ink.print[2]);
    const std::string headline = random.pick(std::vector<std::string>(std::begin(kHeadlines), std::end(kHeadlines)));
    // Font size and stroke scale with pixels per millimetre, the stroke being at least 1 pixel.
    cv::putText(card, headline, cv::Point(static_cast<int>(4 * scale), static_cast<int>(6.5 * scale)),
                cv::FONT_HERSHEY_SIMPLEX, 0.12 * scale, print, std::max(1, static_cast<int>(scale / 8)), cv::LINE_AA);
    const std::string small = random.pick(std::vector<std::string>(std::begin(kSmallPrint), std::end(kSmallPrint)));
    cv::putText(card, small, cv::Point(static_cast<int>(4 * scale), static_cast<int>((kCardHeight - 1.6) * scale)),
                cv::FONT_HERSHEY_SIMPLEX, 0.065 * scale, print, 1, cv::LINE_AA);

    // Module size in card pixels, e.g. 0.22 mm × 10.5 px/mm ≈ 2.3 px.
    const double pdfModule = layout.pdf417Module * scale;
    pasteModules(card, layout.pdf417Modules, pdfModule, layout.pdf417At * scale, kPdf417Quiet, kPdf417Quiet,
                 ink.bars);
    if (!content.code39.empty()) {
        const double oneDModule = layout.oneDModule * scale;
        // Number of module rows needed for barHeight; e.g. 5 mm / 0.25 mm = 20 rows.
        const int rows = std::max(1, static_cast<int>(std::lround(layout.barHeight / layout.oneDModule)));
        cv::Mat bars39, bars128;
        // Each single-row 1D symbol is stacked to that many rows before pasting with a 3-module
        // quiet zone above and below.
        cv::repeat(layout.code39Modules, rows, 1, bars39);
        cv::repeat(layout.code128Modules, rows, 1, bars128);
        pasteModules(card, bars39, oneDModule, layout.code39At * scale, kOneDQuiet, 3, ink.bars);
        pasteModules(card, bars128, oneDModule, layout.code128At * scale, kOneDQuiet, 3, ink.bars);
    }
    return card;
}

// ---------------------------------------------------------------------------
// The camera

struct Scene {
    // Frame size in pixels; place and project read its width for scale and focal length.
    cv::Size frame;
    double cardFraction = 0.7;  // card width over frame width before tilt
    double angle = 0;           // degrees, counter-clockwise
    double tiltX = 0, tiltY = 0;
    double shiftU = 0.5, shiftV = 0.5;
    cv::Vec3d deskA, deskB;     // desk colours at two corners
    // Output levels that card black and white map to in shoot.
    int dark = 20, light = 235;
    double uneven = 1;          // light at the far side
    double unevenAngle = 0;     // direction the light falls off towards
    // Multiplied by the PDF417 module size in pixels in develop.
    double blurSigma = 0;       // in PDF417 modules
    double noiseSigma = 0;
    int jpegQuality = 0;
    int glare = 0;              // 0 none, 1 on the card away from the PDF417, 2 grazing the PDF417
    double glareStrength = 0;
    uint64_t noiseSeed = 0;
};

// The draws before the switch happen at every level in the same order, so the level only changes
// draws that follow them.
Scene chooseScene(SeededRandom& random, int level, cv::Size frame) {
    Scene sc;
    sc.frame = frame;
    // At levels 1 and 2 a chance(20) draw turns the card upside down; level 0 draws nothing here.
    const double base = level == 0 ? 0 : (random.chance(20) ? 180 : 0);
    // Maximum tilt in degrees per level; its amount and direction are drawn and split between the
    // two tilt axes.
    const double tilt = level == 0 ? 5 : level == 1 ? 20 : 30;
    const double direction = real(random, 0, 2 * kPi);
    const double amount = real(random, 0, tilt);
    sc.tiltX = amount * std::cos(direction);
    sc.tiltY = amount * std::sin(direction);
    sc.shiftU = real(random, 0, 1);
    sc.shiftV = real(random, 0, 1);
    for (int c = 0; c < 3; ++c) sc.deskA[c] = real(random, 30, 150);
    for (int c = 0; c < 3; ++c) sc.deskB[c] = real(random, 30, 150);
    sc.unevenAngle = real(random, 0, 2 * kPi);
    // Seeds the grain in develop; licenceCardSequence redraws it per frame.
    sc.noiseSeed = draw64(random);
    switch (level) {
    case 0:
        sc.cardFraction = real(random, 0.62, 0.8);
        sc.angle = real(random, -4, 4);
        sc.blurSigma = real(random, 0.1, 0.2);
        sc.noiseSigma = real(random, 1, 3);
        sc.jpegQuality = random.between(85, 95);
        sc.dark = random.between(10, 30);
        sc.light = random.between(215, 245);
        break;
    case 1:
        sc.cardFraction = real(random, 0.5, 0.72);
        sc.angle = base + real(random, -20, 20);
        sc.blurSigma = real(random, 0.2, 0.35);
        sc.noiseSigma = real(random, 2, 4);
        sc.jpegQuality = random.between(65, 85);
        sc.dark = random.between(15, 45);
        sc.light = random.between(190, 240);
        sc.uneven = real(random, 0.55, 0.85);
        sc.glare = random.chance(50) ? 1 : 0;
        sc.glareStrength = real(random, 80, 200);
        break;
    default: {
        sc.cardFraction = real(random, 0.45, 0.65);
        sc.angle = base + real(random, -30, 30);
        sc.blurSigma = real(random, 0.3, 0.45);
        sc.noiseSigma = real(random, 3, 6);
        sc.jpegQuality = random.between(45, 65);
        // Level 2 either flattens contrast (light only 70 to 120 above dark) or keeps wider
        // contrast with stronger falloff.
        if (random.chance(50)) {
            sc.dark = random.between(40, 80);
            sc.light = sc.dark + random.between(70, 120);
        } else {
            sc.dark = random.between(15, 40);
            sc.light = random.between(170, 230);
            sc.uneven = real(random, 0.35, 0.6);
        }
        // Glare at level 2 is always on, grazing the symbol on a chance(60) draw; at level 0 it
        // stays 0.
        sc.glare = random.chance(60) ? 2 : 1;
        sc.glareStrength = real(random, 120, 255);
        break;
    }
    }
    return sc;
}

// The card plane point (relative to the card centre, pixels) as the tilted
// camera sees it, rotated in the image plane; no translation yet.
cv::Point2d project(const Scene& sc, double x, double y) {
    // Focal length in pixels scales with frame width: 1100 at 1280, 1650 at 1920.
    const double focal = 1100.0 * sc.frame.width / 1280.0;
    const double ax = sc.tiltX * kPi / 180, ay = sc.tiltY * kPi / 180;
    // Tilt about the horizontal axis moves y into depth, then tilt about the vertical axis mixes x
    // and that depth.
    const double y1 = y * std::cos(ax), z1 = y * std::sin(ax);
    const double x2 = x * std::cos(ay) + z1 * std::sin(ay), z2 = -x * std::sin(ay) + z1 * std::cos(ay);
    // Perspective divide: a point 100 px farther at focal 1100 shrinks by 1100 / 1200 ≈ 0.917.
    const double s = focal / (focal + z2);
    const double px = x2 * s, py = y1 * s;
    const double a = sc.angle * kPi / 180;
    const double c = std::cos(a), sn = std::sin(a);
    // In-plane rotation by the scene angle, counter-clockwise on screen since image y points down.
    return {c * px + sn * py, -sn * px + c * py};
}

// Card pixels to frame pixels.
struct Placement {
    // Set by place; drawCard and moduleCorners must use this same value so the card image matches
    // the homography.
    double scale = 10;  // card pixels per millimetre
    cv::Mat homography;
};

// The initial scale makes the untilted card cardFraction of the frame width, e.g. 0.7 × 1280 /
// 85.6 ≈ 10.5 px/mm.
Placement place(const Scene& sc) {
    Placement p;
    const double margin = 6;
    p.scale = sc.cardFraction * sc.frame.width / kCardWidth;
    cv::Point2d rel[4];
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    // Up to 12 passes shrink the scale by 0.99 × fit until the projected corners fit within the
    // 6-pixel margin; tilt can make them overflow.
    for (int i = 0; i < 12; ++i) {
        const double hw = kCardWidth * p.scale / 2, hh = kCardHeight * p.scale / 2;
        rel[0] = project(sc, -hw, -hh);
        rel[1] = project(sc, hw, -hh);
        rel[2] = project(sc, -hw, hh);
        rel[3] = project(sc, hw, hh);
        minX = maxX = rel[0].x;
        minY = maxY = rel[0].y;
        for (const cv::Point2d& r : rel) {
            minX = std::min(minX, r.x);
            maxX = std::max(maxX, r.x);
            minY = std::min(minY, r.y);
            maxY = std::max(maxY, r.y);
        }
        const double fit = std::min((sc.frame.width - 2 * margin) / (maxX - minX),
                                    (sc.frame.height - 2 * margin) / (maxY - minY));
        if (fit >= 1) break;
        // The 0.99 factor leaves slack so the next pass usually reaches fit ≥ 1.
        p.scale *= 0.99 * fit;
    }
    // The projected box is placed in the frame's free space by shiftU and shiftV, 0 at the left or
    // top margin and 1 at the far side.
    const double cx = margin - minX + (sc.frame.width - 2 * margin - (maxX - minX)) * sc.shiftU;
    const double cy = margin - minY + (sc.frame.height - 2 * margin - (maxY - minY)) * sc.shiftV;
    const float w = static_cast<float>(kCardWidth * p.scale), h = static_cast<float>(kCardHeight * p.scale);
    // Card pixel centres sit on integers, so the outer card edges are at −0.5 and size − 0.5; the
    // corner order matches rel.
    const std::vector<cv::Point2f> from = {{-0.5f, -0.5f}, {w - 0.5f, -0.5f}, {-0.5f, h - 0.5f}, {w - 0.5f, h - 0.5f}};
    std::vector<cv::Point2f> to;
    for (const cv::Point2d& r : rel) to.emplace_back(static_cast<float>(cx + r.x), static_cast<float>(cy + r.y));
    p.homography = cv::getPerspectiveTransform(from, to);
    return p;
}

// Maps card-pixel points into the frame through the placement homography.
std::vector<cv::Point2f> toFrame(const Placement& p, const std::vector<cv::Point2f>& cardPoints) {
    std::vector<cv::Point2f> out;
    cv::perspectiveTransform(cardPoints, out, p.homography);
    return out;
}

// The outer corners of modules of the given size placed at `at` (mm):
// upper-left, upper-right, lower-left, lower-right, in frame pixels.
std::vector<cv::Point2f> moduleCorners(const Placement& p, cv::Point2d at, cv::Size modules, double moduleMm,
                                       double heightMm = -1) {
    const double s = p.scale;
    // The −0.5 moves from the first module's pixel centre to its outer edge, as in place.
    const float x0 = static_cast<float>(at.x * s - 0.5), y0 = static_cast<float>(at.y * s - 0.5);
    const float w = static_cast<float>(modules.width * moduleMm * s);
    // 1D symbols hold one module row, so their height is given in millimetres instead.
    const float h = static_cast<float>((heightMm > 0 ? heightMm : modules.height * moduleMm) * s);
    return toFrame(p, {{x0, y0}, {x0 + w, y0}, {x0, y0 + h}, {x0 + w, y0 + h}});
}

// A soft light spot that saturates what it covers.
void addGlare(cv::Mat& light, cv::Point2f centre, double rx, double ry, double angle, double strength) {
    // The reach box spans 2.5 radii around the centre, clipped to the map; outside it the spot
    // adds nothing.
    const double a = angle * kPi / 180, c = std::cos(a), s = std::sin(a);
    const int reach = static_cast<int>(2.5 * std::max(rx, ry));
    const int x0 = std::max(0, static_cast<int>(centre.x) - reach), x1 = std::min(light.cols, static_cast<int>(centre.x) + reach);
    const int y0 = std::max(0, static_cast<int>(centre.y) - reach), y1 = std::min(light.rows, static_cast<int>(centre.y) + reach);
    for (int y = y0; y < y1; ++y) {
        float* row = light.ptr<float>(y);
        for (int x = x0; x < x1; ++x) {
            const double dx = x - centre.x, dy = y - centre.y;
            // Rotated, radius-normalised coordinates: r2 is 1 on the ellipse with radii rx and ry.
            const double u = (c * dx + s * dy) / rx, v = (-s * dx + c * dy) / ry;
            const double r2 = u * u + v * v;
            // Flat at the core, like a reflection, then falling off.
            row[x] += static_cast<float>(strength * std::exp(-0.5 * std::max(0.0, r2 - 0.6) * 2.5));
        }
    }
}

// Sensor grain from the raw engine output: the sum of four uniform bytes,
// close enough to Gaussian, the same on every channel.
void addGrain(cv::Mat& image, double sigma, uint64_t seed) {
    // Zero sigma leaves the image as it is.
    if (sigma <= 0) return;
    // Both halves of the 64-bit seed are folded into the 32-bit engine seed.
    std::mt19937 engine(static_cast<uint32_t>(seed ^ (seed >> 32)));
    // Standard deviation of a sum of four uniform bytes, about 147.8.
    const double spread = std::sqrt(4.0 * (256.0 * 256.0 - 1) / 12);
    double offsets[1021];
    // Sums run 0 to 1020 around a mean of 510; each maps to an offset so the noise has the
    // requested sigma.
    for (int k = 0; k < 1021; ++k) offsets[k] = (k - 510) * sigma / spread;
    for (int y = 0; y < image.rows; ++y) {
        cv::Vec3b* row = image.ptr<cv::Vec3b>(y);
        for (int x = 0; x < image.cols; ++x) {
            const uint32_t r = static_cast<uint32_t>(engine());
            // One engine call per pixel in row-major order, so the grain depends only on the seed
            // and image size.
            const int sum = static_cast<int>((r & 0xff) + ((r >> 8) & 0xff) + ((r >> 16) & 0xff) + (r >> 24));
            for (int c = 0; c < 3; ++c) row[x][c] = cv::saturate_cast<uint8_t>(row[x][c] + offsets[sum]);
        }
    }
}

// Encodes and decodes the image to add JPEG artefacts; IMREAD_COLOR yields three channels.
cv::Mat jpegColour(const cv::Mat& image, int quality) {
    std::vector<uint8_t> bytes;
    cv::imencode(".jpg", image, bytes, {cv::IMWRITE_JPEG_QUALITY, quality});
    return cv::imdecode(bytes, cv::IMREAD_COLOR);
}

// What covers part of the PDF417 in a frame of a sequence (card pixels for
// the thumb, frame pixels for the glare).
struct Cover {
    // True for a thumb from the card's lower edge, false for a saturated glare band.
    bool thumb = false;
    // Millimetres on the card; shoot scales it by the placement's pixels per millimetre.
    cv::Rect2d band;  // card millimetres
    // Skin colour before the slight vertical shading in shoot.
    cv::Vec3b skin;
};

// The card over the desk as the camera sees it.
cv::Mat shoot(const Scene& sc, const cv::Mat& card, const Placement& p, const std::vector<cv::Point2f>& pdf417,
              SeededRandom& random, const Cover* cover) {
    const cv::Size frame = sc.frame;
    cv::Mat warped;
    // Outside the card the replicated border is later replaced by the desk through the coverage
    // mask.
    cv::warpPerspective(card, warped, p.homography, frame, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    // How much of each pixel the card covers: its rounded outline, warped.
    cv::Mat outline(card.size(), CV_8UC1, cv::Scalar::all(0));
    // Corner radius in card pixels, e.g. 3.2 × 10.5 ≈ 33.
    const int radius = static_cast<int>(kCornerRadius * p.scale);
    const cv::Rect inner(radius, radius, card.cols - 2 * radius, card.rows - 2 * radius);
    // Two overlapping rectangles form a cross; four filled circles at the inner corners round it
    // off.
    cv::rectangle(outline, cv::Rect(0, radius, card.cols, inner.height), cv::Scalar::all(255), cv::FILLED);
    cv::rectangle(outline, cv::Rect(radius, 0, inner.width, card.rows), cv::Scalar::all(255), cv::FILLED);
    for (const cv::Point& c : {inner.tl(), cv::Point(inner.br().x - 1, inner.y), cv::Point(inner.x, inner.br().y - 1),
                               cv::Point(inner.br().x - 1, inner.br().y - 1)}) {
        cv::circle(outline, c, radius, cv::Scalar::all(255), cv::FILLED, cv::LINE_AA);
    }
    cv::Mat coverage;
    // The warped mask is 255 inside the card, 0 outside and in between along its edges; shoot uses
    // it as alpha.
    cv::warpPerspective(outline, coverage, p.homography, frame, cv::INTER_LINEAR, cv::BORDER_CONSTANT);

    cv::Mat thumbMask;
    if (cover != nullptr && cover->thumb) {
        // A thumb from the card's lower edge over the band, its rounded tip
        // above the symbol, in card pixels.
        cv::Mat mask(card.size(), CV_8UC1, cv::Scalar::all(0));
        const double s = p.scale;
        const int left = static_cast<int>(std::lround(cover->band.x * s));
        const int right = static_cast<int>(std::lround((cover->band.x + cover->band.width) * s));
        const int width = right - left;
        // The tip rises half the thumb width above the band's top edge.
        const int tip = static_cast<int>(std::lround(cover->band.y * s)) - width / 2;
        // The rectangle starts at the band's top and runs past the card's bottom, where it is
        // clipped.
        cv::rectangle(mask, cv::Rect(left, tip + width / 2, width, card.rows), cv::Scalar::all(255), cv::FILLED);
        // The 180 to 360 degree arc is the upper half with image y pointing down, giving a rounded
        // tip.
        cv::ellipse(mask, cv::Point(left + width / 2, tip + width / 2), cv::Size(width / 2, width / 2), 0, 180, 360,
                    cv::Scalar::all(255), cv::FILLED, cv::LINE_AA);
        cv::warpPerspective(mask, thumbMask, p.homography, frame, cv::INTER_LINEAR, cv::BORDER_CONSTANT);
    }

    // Light: falling off in one direction, a little darker at the corners,
    // plus the glare.
    cv::Mat light(frame, CV_32FC1);
    // Unit direction of the falloff; half is the frame's half-extent along it, so t runs 0 to 1
    // across the frame.
    const double ux = std::cos(sc.unevenAngle), uy = std::sin(sc.unevenAngle);
    const double half = 0.5 * (std::abs(ux) * frame.width + std::abs(uy) * frame.height);
    const double diagonal = std::hypot(frame.width / 2.0, frame.height / 2.0);
    for (int y = 0; y < frame.height; ++y) {
        float* row = light.ptr<float>(y);
        for (int x = 0; x < frame.width; ++x) {
            const double dx = x - frame.width / 2.0, dy = y - frame.height / 2.0;
            const double t = std::clamp((dx * ux + dy * uy) / (2 * half) + 0.5, 0.0, 1.0);
            // Vignette falls from 1 at the centre to 0.88 at the corners.
            const double vignette = 1.0 - 0.12 * (dx * dx + dy * dy) / (diagonal * diagonal);
            row[x] = static_cast<float>((1.0 + (sc.uneven - 1.0) * t) * vignette);
        }
    }
    cv::Mat glare(frame, CV_32FC1, cv::Scalar::all(0));
    // Glare is drawn for a scene glare setting or for a glare cover; a glare cover replaces the
    // random spot.
    if (sc.glare > 0 || (cover != nullptr && !cover->thumb)) {
        const cv::Point2f c = (pdf417[0] + pdf417[1] + pdf417[2] + pdf417[3]) * 0.25f;
        const double symbolWidth = cv::norm(pdf417[1] - pdf417[0]);
        const double symbolHeight = cv::norm(pdf417[2] - pdf417[0]);
        if (cover != nullptr && !cover->thumb) {
            // A glare over the band: saturated across it, soft beyond.
            const double s = p.scale;
            const cv::Rect2d& b = cover->band;
            const std::vector<cv::Point2f> band = toFrame(
                p, {cv::Point2f(static_cast<float>(b.x * s), static_cast<float>(b.y * s)),
                    cv::Point2f(static_cast<float>((b.x + b.width) * s), static_cast<float>(b.y * s)),
                    cv::Point2f(static_cast<float>((b.x + b.width) * s), static_cast<float>((b.y + b.height) * s)),
                    cv::Point2f(static_cast<float>(b.x * s), static_cast<float>((b.y + b.height) * s))});
            std::vector<cv::Point> polygon;
            for (const cv::Point2f& q : band) polygon.emplace_back(static_cast<int>(q.x), static_cast<int>(q.y));
            // 400 exceeds any pixel value, so the band saturates to white after compositing
            // whatever lies under it.
            cv::fillConvexPoly(glare, polygon, cv::Scalar::all(400), cv::LINE_AA);
            // A sigma-1 blur softens only the band's edges.
            cv::GaussianBlur(glare, glare, cv::Size(), 1.0);
        } else {
            // Spot radii relative to the projected symbol width; the three draws here are the only
            // draws shoot makes.
            const double rx = real(random, 0.12, 0.3) * symbolWidth;
            const double ry = real(random, 0.3, 0.7) * rx;
            const double angle = real(random, 0, 180);
            cv::Point2f at;
            if (sc.glare == 2) {
                // Over one end of the symbol: a glare that grazes it.
                const double distance = real(random, 0.5, 0.7);
                const double along = random.chance(50) ? distance : -distance;
                const double across = real(random, -0.5, 0.5);
                at = c + (pdf417[1] - pdf417[0]) * static_cast<float>(along) +
                     (pdf417[2] - pdf417[0]) * static_cast<float>(across);
            } else {
                // Above the symbol on the card, well clear of it.
                const double above = 0.5 + ry / symbolHeight + real(random, 0.6, 1.2);
                const double along = real(random, -0.4, 0.4);
                // Above means against the symbol's downward edge vector, plus up to 0.4 widths
                // sideways.
                at = c - (pdf417[2] - pdf417[0]) * static_cast<float>(above) +
                     (pdf417[1] - pdf417[0]) * static_cast<float>(along);
            }
            addGlare(glare, at, rx, ry, angle, sc.glareStrength);
        }
    }

    cv::Mat out(frame, CV_8UC3);
    // gain maps card values 0 to 255 onto dark to light, e.g. 255 with dark 20 and light 235 gives
    // 235.
    const double gain = (sc.light - sc.dark) / 255.0;
    for (int y = 0; y < frame.height; ++y) {
        const cv::Vec3b* w = warped.ptr<cv::Vec3b>(y);
        const uint8_t* a = coverage.ptr<uint8_t>(y);
        const uint8_t* t = thumbMask.empty() ? nullptr : thumbMask.ptr<uint8_t>(y);
        const float* l = light.ptr<float>(y);
        const float* g = glare.ptr<float>(y);
        cv::Vec3b* o = out.ptr<cv::Vec3b>(y);
        // v and u run 0 to 1 down and across the frame, for the desk gradient and the thumb
        // shading.
        const double v = static_cast<double>(y) / (frame.height - 1);
        for (int x = 0; x < frame.width; ++x) {
            const double u = static_cast<double>(x) / (frame.width - 1);
            const double alpha = a[x] / 255.0;
            for (int c = 0; c < 3; ++c) {
                // The desk blends from deskA at the upper left to deskB at the lower right.
                const double desk = sc.deskA[c] * (1 - 0.5 * (u + v)) + sc.deskB[c] * 0.5 * (u + v);
                double scene = w[x][c] * alpha + desk * (1 - alpha);
                if (t != nullptr && t[x] > 0) {
                    // The thumb is nearer the camera, lit a little differently.
                    const double skin = cover->skin[c] * (0.85 + 0.15 * v);
                    // The thumb mask's antialiased edge blends it in gradually.
                    scene = scene + (skin - scene) * (t[x] / 255.0);
                }
                // Light multiplies after the level mapping and glare adds last: 235 × 0.9 + 50
                // saturates to 255.
                o[x][c] = cv::saturate_cast<uint8_t>((scene * gain + sc.dark) * l[x] + g[x]);
            }
        }
    }
    return out;
}

// Blur, grain and JPEG, in that order.
cv::Mat develop(const Scene& sc, cv::Mat image, double moduleSize) {
    // Blur is in module units, e.g. 0.15 × 2.3 px ≈ 0.35 px, so it affects symbols of any size
    // alike.
    const double sigma = sc.blurSigma * moduleSize;
    if (sigma > 0) cv::GaussianBlur(image, image, cv::Size(), sigma);
    addGrain(image, sc.noiseSigma, sc.noiseSeed);
    // Quality 0 skips compression.
    if (sc.jpegQuality > 0) image = jpegColour(image, sc.jpegQuality);
    return image;
}

// Everything render needs to redraw the same card under any scene.
struct Card {
    Content content;
    Layout layout;
    Ink ink;
    uint32_t drawSeed = 0;
};

// Content, layout, ink and draw seed are drawn in this order from the caller's generator.
Card designCard(SeededRandom& random, const LicenceCardOptions& options) {
    Card card;
    card.content = chooseContent(random, options);
    card.layout = chooseLayout(random, card.content);
    card.ink = chooseInk(random);
    card.drawSeed = draw32(random);
    return card;
}

// The result carries the expected values even when there is no image.
LicenceCard render(SeededRandom& random, const Card& design, const Scene& sc, const std::string& name,
                   const Cover* cover) {
    LicenceCard out;
    out.name = name;
    out.pdf417 = design.content.pdf417;
    out.aamvaVersion = design.content.version;
    out.values = design.content.values;
    out.code39 = design.content.code39;
    out.code128 = design.content.code128;
    const Layout& layout = design.layout;
    // Without PDF417 modules there is nothing to place or draw, so image and corners stay empty.
    if (layout.pdf417Modules.empty()) return out;

    const Placement p = place(sc);
    // The card is drawn at the placement's scale so the homography maps it one to one.
    cv::Mat card = drawCard(design.drawSeed, design.content, layout, design.ink, p.scale);
    out.moduleSize = layout.pdf417Module * p.scale;
    // Corners are needed before shoot, which aims its glare at them.
    out.pdf417Corners = moduleCorners(p, layout.pdf417At, layout.pdf417Modules.size(), layout.pdf417Module);
    if (!out.code39.empty()) {
        out.code39Corners = moduleCorners(p, layout.code39At, layout.code39Modules.size(), layout.oneDModule,
                                          layout.barHeight);
        out.code128Corners = moduleCorners(p, layout.code128At, layout.code128Modules.size(), layout.oneDModule,
                                           layout.barHeight);
    }
    // shoot may draw from random for a glare spot, so it must run after the placement and before
    // any later draws.
    out.image = develop(sc, shoot(sc, card, p, out.pdf417Corners, random, cover), out.moduleSize);
    return out;
}

// Tags frames 1920 wide or more as 'L', smaller ones as 'S'.
char levelSizeTag(cv::Size size) {
    return size.width >= 1920 ? 'L' : 'S';
}

} // namespace

// Design draws come first, then scene draws, then render's, all from one generator, so reordering
// them changes every card for a seed.
LicenceCard makeLicenceCard(uint32_t seed, const LicenceCardOptions& options) {
    SeededRandom random(seed);
    const Card design = designCard(random, options);
    // Levels outside 0 to 2 are clamped, so 5 renders as 2.
    const int level = std::clamp(options.level, 0, 2);
    const Scene scene = chooseScene(random, level, options.frameSize);
    char name[96];
    // e.g. seed 7, level 1, 1280 × 720, version 8 with 1D gives "card-7-l1-S-v8-1d"; the temporary
    // string lives until the call ends.
    std::snprintf(name, sizeof name, "card-%u-l%d-%c-%s%s", seed, level, levelSizeTag(options.frameSize),
                  design.content.version == 0 ? "stripe" : ("v" + std::to_string(design.content.version)).c_str(),
                  design.content.code39.empty() ? "" : "-1d");
    LicenceCard card = render(random, design, scene, name, nullptr);
    card.level = level;
    return card;
}

// Fixed options: level 0, 1280 × 720, fictional text and 1D barcodes.
LicenceCardOptions sampleCardOptions() {
    LicenceCardOptions options;
    options.level = 0;
    options.frameSize = cv::Size(1280, 720);
    options.payload = CardPayload::Fictional;
    options.barcodes = CardBarcodes::With1D;
    return options;
}

// Reads a PNG relative to the test data directory; imread returns an empty Mat if it is missing.
cv::Mat sampleCardImage() {
    return cv::imread(std::string(SCANDOR_TEST_DATA_DIR) + "/../../examples/data/licence-card.png",
                      cv::IMREAD_UNCHANGED);
}

std::vector<LicenceCard> licenceCards(uint32_t seed, int count) {
    std::vector<LicenceCard> cards;
    for (int i = 0; i < count; ++i) {
        LicenceCardOptions options;
        // Levels cycle 0, 1, 2 and sizes alternate, so six cards cover every level and size
        // pairing.
        options.level = i % 3;
        options.frameSize = i % 2 == 0 ? cv::Size(1280, 720) : cv::Size(1920, 1080);
        // Seeds apart by a large odd step, so neighbouring cards share nothing.
        cards.push_back(makeLicenceCard(seed + 0x9E3779B1u * static_cast<uint32_t>(i), options));
    }
    return cards;
}

// Frames of one card under small pose changes, each with a different band of data columns hidden
// by a thumb or glare.
std::vector<LicenceCard> licenceCardSequence(uint32_t seed, int frames, cv::Size frameSize) {
    std::vector<LicenceCard> out;
    // Zero or negative frame counts give an empty list without drawing.
    if (frames <= 0) return out;
    // The XOR makes this generator differ from makeLicenceCard's for the same seed.
    SeededRandom random(seed ^ 0x5EC0E7CEu);
    LicenceCardOptions options;
    options.payload = CardPayload::Standard;
    options.barcodes = CardBarcodes::Pdf417Only;
    options.frameSize = frameSize;
    const Card design = designCard(random, options);
    const cv::Mat& modules = design.layout.pdf417Modules;
    if (modules.empty()) return out;

    // Bands of whole data columns, each hiding more codewords than the error
    // correction repairs.
    const int columns = pdf417DataColumns(modules.cols);
    // Symbol rows, since each row is kPdf417RowHeight modules tall.
    const int rows = modules.rows / kPdf417RowHeight;
    // 2^(ecLevel + 1) plus 3: 19 at level 3, 67 at level 5.
    const int need = (2 << design.layout.ecLevel) + 3;
    // Columns per band, rounded up so the band hides at least `need` codewords; 19 over 10 rows
    // gives 2 columns, hiding 20.
    const int bandSize = std::max(1, (need + rows - 1) / rows);
    // At least one band and no more bands than frames, each band a whole bandSize wide.
    const int bands = std::max(1, std::min(columns / bandSize, frames));

    // Level 0 gives a mild base scene with no glare of its own; card size and angle are then
    // redrawn.
    Scene base = chooseScene(random, 0, frameSize);
    base.cardFraction = real(random, 0.65, 0.8);
    base.angle = real(random, -10, 10);
    // One cover kind for the whole sequence, so the name tags it once.
    const bool thumb = random.chance(50);
    Cover cover;
    cover.thumb = thumb;
    cover.skin[0] = static_cast<uint8_t>(random.between(90, 150));
    cover.skin[1] = static_cast<uint8_t>(random.between(120, 170));
    cover.skin[2] = static_cast<uint8_t>(random.between(170, 225));
    // PDF417 module size in millimetres, for turning module counts into band millimetres.
    const double x = design.layout.pdf417Module;
    // Each frame draws its jitter and degradations in a fixed order before render, which draws
    // nothing more with a cover.
    for (int i = 0; i < frames; ++i) {
        Scene sc = base;
        const double da = real(random, -2, 2);
        const double dtx = real(random, -2, 2);
        const double dty = real(random, -2, 2);
        const double du = real(random, -0.06, 0.06);
        const double dv = real(random, -0.06, 0.06);
        sc.angle += da;
        sc.tiltX += dtx;
        sc.tiltY += dty;
        sc.shiftU = std::clamp(sc.shiftU + du, 0.0, 1.0);
        sc.shiftV = std::clamp(sc.shiftV + dv, 0.0, 1.0);
        sc.blurSigma = real(random, 0.12, 0.25);
        sc.noiseSigma = real(random, 1, 3);
        sc.jpegQuality = random.between(80, 92);
        sc.noiseSeed = draw64(random);
        // Frames cycle through the bands, so with more frames than bands a band repeats.
        const int band = i % bands;
        // Band starts are spread evenly over the data columns: 3 bands over 12 columns start at 0,
        // 4 and 8.
        const int first = band * columns / bands;
        // The last band is cut at the final data column.
        const int width = std::min(bandSize, columns - first);
        // The band spans the full symbol height plus both quiet zones, starting at the first
        // hidden column in millimetres.
        cover.band = cv::Rect2d(design.layout.pdf417At.x + (kPdf417DataStart + first * kPdf417CodewordWidth) * x,
                                design.layout.pdf417At.y - kPdf417Quiet * x, width * kPdf417CodewordWidth * x,
                                (modules.rows + 2 * kPdf417Quiet) * x);
        char name[64];
        std::snprintf(name, sizeof name, "cardseq-%u-%s-%02d", seed, thumb ? "thumb" : "glare", i);
        LicenceCard card = render(random, design, sc, name, &cover);
        // Level 3 marks sequence frames, outside the 0 to 2 range of single cards.
        card.level = 3;
        // The same band in module coordinates, without quiet zones, so tests can tell which
        // modules were covered.
        card.hiddenModules =
            cv::Rect(kPdf417DataStart + first * kPdf417CodewordWidth, 0, width * kPdf417CodewordWidth, modules.rows);
        out.push_back(std::move(card));
    }
    return out;
}

} // namespace scandor::test
