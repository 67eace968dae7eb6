// Random occlusion run of the PDF417 codeword votes: sequences of camera
// frames, each frame with one band of the symbol covered, fed frame by frame
// to a fresh reader per sequence. A sequence must give the symbol's exact
// bytes or nothing yet; every release (status 0) is checked against them.
// A program run by hand, not a benchmark and not a test.
//
//   pdf417_vote_occlusion [--sequences=N] [--seed=S] [--kinds=K,...]
//                         [--pdf417-settings] [--verbose] [--list]
//   pdf417_vote_occlusion --sequence=ID [--seed=S] [--out=DIR] [--pdf417-settings]
//
// Sequence ID of a run depends only on the seed and ID (its kind only on ID),
// so --sequence=ID reruns it alone; it then writes its frames to DIR
// (default occlusion-S-ID) as frame-NN.png, the symbols' bytes as
// symbol-a.bin (and symbol-b.bin), and prints each frame's outcome and the
// scan_image command that reads the frames the same way.
//
// The reader is set up as the recognizers set theirs up: minimum image side
// 30, uncertain scanning on, frames read as camera frames (the votes carry
// over), inline. The second pass for symbols without a quiet zone is on, as
// the driver's licence recognizer and scan_image run it; --pdf417-settings
// switches it off, as the PDF417 recognizer's default settings do.
//
// Every non-exact release prints one line: class, kind, id, frame, lengths,
// first differing byte, the --seed/--sequence that reruns it and how the
// sequence was made; --list adds a line per sequence with the frame of its
// first exact release (-1 for none), for comparing two builds. Then a table
// per kind. Kinds (each frame of a symbol
// covers one band of it, see BandPlan):
//   card          a generated licence card (LicenceCards, levels 0-2, grey)
//   card-seq      a generated sequence of one card under a thumb or glare
//                 (licenceCardSequence), frames in random order, some twice
//   sample-pdf417 examples/data/licence-pdf417.png
//   sample-card   examples/data/licence-card.png
//   zint          a zint PDF417 of a few hundred bytes on a canvas
//   pair-zint     two zint licences of one issuer, A's frames then B's; in
//                 70% of them B is A's twin: A's text with some digits redrawn
//   pair-card     two generated cards of one issuer (mostly of one layout),
//                 A's frames then B's
// A pair's bands run one way for both symbols; in half of the pairs only A's
// first frames are shown.
//
// A release is exact when it holds the bytes of the symbol the frame shows
// or, for a pair, of the symbol the previous frame showed (the frame that
// first shows B may complete A's votes: A's true text, one frame late). A's
// bytes released later than that count as "late", not as exact. Cut short:
// a strict prefix of a symbol's bytes. Wrong: anything else; for a pair,
// "mixed" counts the wrong releases that hold a run of A's own bytes (where
// A and B differ) and a run of B's. Texts are never printed (--sequence
// writes the bytes to files, for comparing with scan_image's output).

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "core-recognizer/BarDecoder/Pdf417/Pdf417Reader.h"
#include "core-utils/CoreUtils/ErrorStatus.h"
#include "platform/LogSink.h"
#include "support/AamvaTextGenerator.h"
#include "support/FrameCorpus.h"
#include "support/LicenceCards.h"
#include "support/Pdf417Geometry.h"
#include "support/QuietCallback.h"
#include "support/ResultBytes.h"
#include "support/SeededRandom.h"
#include "support/Symbols.h"

using namespace scandor;
using test::SeededRandom;
using test::allBytes;

namespace {

enum Kind { CARD, CARD_SEQUENCE, SAMPLE_PDF417, SAMPLE_CARD, ZINT, PAIR_ZINT, PAIR_CARD, KIND_COUNT };
const char* const kKindNames[KIND_COUNT] = {"card",  "card-seq",  "sample-pdf417", "sample-card",
                                            "zint",  "pair-zint", "pair-card"};
// Sequence id to kind, round and round: the kinds that vary most come more
// often, and zint pairs most (few of them mix, see twin).
const Kind kSchedule[] = {ZINT,      PAIR_ZINT, CARD,          PAIR_ZINT, SAMPLE_PDF417, ZINT,      PAIR_CARD,
                          PAIR_ZINT, CARD,      SAMPLE_CARD,   ZINT,      PAIR_ZINT,     CARD_SEQUENCE, PAIR_CARD};

Kind kindOf(int id) { return kSchedule[static_cast<size_t>(id) % std::size(kSchedule)]; }

uint32_t sequenceSeed(uint32_t runSeed, int id) {
    uint64_t z = (static_cast<uint64_t>(runSeed) << 32) + static_cast<uint32_t>(id) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>(z ^ (z >> 31));
}

double real(SeededRandom& random, double lo, double hi) {
    return lo + (hi - lo) * (random.below(1u << 24) / 16777216.0);
}

uint32_t draw32(SeededRandom& random) {
    const uint32_t high = random.below(1u << 16);
    return (high << 16) | random.below(1u << 16);
}

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
    char buffer[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    return buffer;
}

// ---------------------------------------------------------------------------
// What a sequence shows

// One symbol in its frame, before anything covers it.
struct Shown {
    std::string bytes;
    cv::Mat base;                  // grey
    std::vector<cv::Point2f> corners;  // outer module corners: UL, UR, LL, LR; empty for card-seq
    int moduleWidth = 0;           // symbol width in modules, 0 when unknown
};

struct Frame {
    cv::Mat image;
    int symbol = 0;  // 0 A, 1 B
};

struct Sequence {
    int id = 0;
    uint32_t seed = 0;
    Kind kind = ZINT;
    std::string params;  // how it was made, without contents
    std::vector<Shown> symbols;
    std::vector<Frame> frames;
    std::string failure;  // set when the sequence could not be made
};

// How one symbol's frames are covered: the symbol (or its data columns)
// split into bands across its columns (side by side) or across its rows
// (one above the other), each frame covering one band, or a thumb-like
// rectangle over part of it, in white or a glare's grey.
struct BandPlan {
    bool acrossRows = false;
    bool dataOnly = false;  // columns: split the data columns only; rows: leave indicators and guards alone
    int bands = 4;
    bool white = true;
    int grey = 230;
    int edgeLow = 0, edgeHigh = 0;  // pixels a band reaches past the symbol's edge (negative: short of it)
    int thumbPercent = 0;
    double noise = 0;               // sensor noise, sigma
    std::vector<double> cuts;       // band boundaries along the split axis, fractions of the symbol
};

// One frame's cover.
struct Cover {
    int band = 0;
    bool thumb = false;
    bool fromFarEnd = false;  // thumb from the bottom (columns) or right (rows)
    double depth = 1;         // thumb length, fraction of the symbol
    int jitter[4] = {0, 0, 0, 0};  // pixels: band start, band end, near end, far end
    int value = 255;
    uint64_t noiseSeed = 0;
};

// across: -1 to draw the bands' direction, 0 across the columns, 1 across the rows.
BandPlan choosePlan(SeededRandom& random, const Shown& shown, int across) {
    BandPlan plan;
    plan.acrossRows = random.chance(45);
    if (across >= 0) plan.acrossRows = across == 1;
    plan.dataOnly = shown.moduleWidth > 0 && random.chance(50);
    plan.bands = random.between(3, 6);
    plan.white = random.chance(50);
    plan.grey = random.between(200, 245);
    plan.edgeLow = random.between(-4, 2);
    plan.edgeHigh = plan.edgeLow + random.between(0, 10);
    plan.thumbPercent = random.chance(40) ? random.between(10, 35) : 0;
    plan.noise = random.chance(50) ? real(random, 0.5, 2.5) : 0;
    // Bands of unequal widths: inner cuts moved by up to a quarter band.
    double from = 0, to = 1;
    if (!plan.acrossRows && plan.dataOnly) {
        from = static_cast<double>(test::kPdf417DataStart) / shown.moduleWidth;
        to = 1 - static_cast<double>(test::kPdf417Overhead - test::kPdf417DataStart) / shown.moduleWidth;
    }
    const double width = (to - from) / plan.bands;
    plan.cuts.push_back(from);
    for (int k = 1; k < plan.bands; ++k) plan.cuts.push_back(from + width * (k + real(random, -0.25, 0.25)));
    plan.cuts.push_back(to);
    return plan;
}

// "rows(data) bands=4 grey230 edge=-2..5 noise=1.2 order=2,0t+70,3,1,1=":
// bands across the rows of the data columns, in the order the frames cover
// them; t+70 (t-70) a thumb from the far (near) end 70% of the way across,
// "=" the previous frame shown again.
std::string describePlan(const BandPlan& plan, const std::vector<Cover>& covers, const std::vector<int>& order) {
    std::string text = format("%s%s bands=%d %s edge=%d..%d noise=%.1f order=", plan.acrossRows ? "rows" : "cols",
                              plan.dataOnly ? "(data)" : "", plan.bands,
                              plan.white ? "white" : format("grey%d", plan.grey).c_str(), plan.edgeLow, plan.edgeHigh,
                              plan.noise);
    for (size_t i = 0; i < order.size(); ++i) {
        const Cover& c = covers[static_cast<size_t>(order[i])];
        if (i > 0) text += ",";
        text += std::to_string(c.band);
        if (c.thumb) text += format("t%c%.0f", c.fromFarEnd ? '+' : '-', c.depth * 100);
        if (i > 0 && order[i] == order[i - 1]) text += "=";
    }
    return text;
}

cv::Point2f at(const std::vector<cv::Point2f>& c, double u, double v) {
    const double a = (1 - u) * (1 - v), b = u * (1 - v), d = (1 - u) * v, e = u * v;
    return cv::Point2f(static_cast<float>(a * c[0].x + b * c[1].x + d * c[2].x + e * c[3].x),
                       static_cast<float>(a * c[0].y + b * c[1].y + d * c[2].y + e * c[3].y));
}

cv::Mat coverFrame(const Shown& shown, const BandPlan& plan, const Cover& cover) {
    cv::Mat image = shown.base.clone();
    const std::vector<cv::Point2f>& c = shown.corners;
    const double widthPx = 0.5 * (cv::norm(c[1] - c[0]) + cv::norm(c[3] - c[2]));
    const double heightPx = 0.5 * (cv::norm(c[2] - c[0]) + cv::norm(c[3] - c[1]));
    const double splitPx = plan.acrossRows ? heightPx : widthPx;
    const double lengthPx = plan.acrossRows ? widthPx : heightPx;
    // Along the split axis.
    double s0 = plan.cuts[static_cast<size_t>(cover.band)] - cover.jitter[0] / splitPx;
    double s1 = plan.cuts[static_cast<size_t>(cover.band) + 1] + cover.jitter[1] / splitPx;
    // Along the band: the symbol's length, past its edges by the jitter.
    double l0 = 0, l1 = 1;
    if (plan.acrossRows && plan.dataOnly && shown.moduleWidth > 0) {
        l0 = static_cast<double>(test::kPdf417DataStart) / shown.moduleWidth;
        l1 = 1 - static_cast<double>(test::kPdf417Overhead - test::kPdf417DataStart) / shown.moduleWidth;
    } else {
        l0 -= cover.jitter[2] / lengthPx;
        l1 += cover.jitter[3] / lengthPx;
    }
    if (cover.thumb) {
        // From outside one end of the symbol, part of the way across it.
        const double beyond = 30 / lengthPx;
        if (cover.fromFarEnd) {
            l1 = 1 + beyond;
            l0 = 1 - cover.depth;
        } else {
            l0 = -beyond;
            l1 = cover.depth;
        }
    }
    auto point = [&](double s, double l) { return plan.acrossRows ? at(c, l, s) : at(c, s, l); };
    const cv::Point2f quad[4] = {point(s0, l0), point(s1, l0), point(s1, l1), point(s0, l1)};
    std::vector<cv::Point> polygon;
    for (const cv::Point2f& p : quad) polygon.emplace_back(cvRound(p.x * 16), cvRound(p.y * 16));
    cv::fillConvexPoly(image, polygon, cv::Scalar::all(cover.value), cv::LINE_8, 4);
    if (plan.noise > 0) image = test::addNoise(image, plan.noise, cover.noiseSeed);
    return image;
}

// A random order of the bands, sometimes a second round, and some frames
// shown twice (the same picture again, right after or later).
std::vector<int> chooseOrder(SeededRandom& random, int bands, int& rounds) {
    std::vector<int> order(static_cast<size_t>(bands));
    for (int k = 0; k < bands; ++k) order[static_cast<size_t>(k)] = k;
    random.shuffle(order);
    rounds = 1;
    if (random.chance(30)) {
        std::vector<int> second(static_cast<size_t>(bands));
        for (int k = 0; k < bands; ++k) second[static_cast<size_t>(k)] = bands + k;
        random.shuffle(second);
        order.insert(order.end(), second.begin(), second.end());
        rounds = 2;
    }
    const int repeats = random.between(0, 2);
    for (int r = 0; r < repeats; ++r) {
        const size_t j = random.below(static_cast<uint32_t>(order.size()));
        const int frame = order[j];
        if (random.chance(50)) {
            order.insert(order.begin() + static_cast<std::ptrdiff_t>(j) + 1, frame);
        } else {
            order.push_back(frame);
        }
    }
    return order;
}

// The covered frames of one symbol; returns their description.
std::string coverFrames(SeededRandom& random, const Shown& shown, int symbol, std::vector<Frame>& frames,
                        int across = -1) {
    const BandPlan plan = choosePlan(random, shown, across);
    int rounds = 1;
    const std::vector<int> order = chooseOrder(random, plan.bands, rounds);
    // Covers are drawn per distinct frame: a band of the second round gets
    // jitter of its own.
    std::vector<Cover> covers(static_cast<size_t>(plan.bands * rounds));
    for (size_t i = 0; i < covers.size(); ++i) {
        Cover& c = covers[i];
        c.band = static_cast<int>(i) % plan.bands;
        c.thumb = random.chance(plan.thumbPercent);
        c.fromFarEnd = random.chance(50);
        c.depth = real(random, 0.45, 0.95);
        c.jitter[0] = random.between(-2, 4);
        c.jitter[1] = random.between(-2, 4);
        c.jitter[2] = random.between(plan.edgeLow, plan.edgeHigh);
        c.jitter[3] = random.between(plan.edgeLow, plan.edgeHigh);
        c.value = plan.white ? 255 : std::clamp(plan.grey + random.between(-3, 3), 0, 255);
        c.noiseSeed = draw32(random);
    }
    std::vector<cv::Mat> images(covers.size());
    for (const int k : order) {
        cv::Mat& image = images[static_cast<size_t>(k)];
        if (image.empty()) image = coverFrame(shown, plan, covers[static_cast<size_t>(k)]);
        frames.push_back({image, symbol});
    }
    return describePlan(plan, covers, order);
}

// ---------------------------------------------------------------------------
// Base images

std::vector<cv::Point2f> rotateCorners(const std::vector<cv::Point2f>& corners, const cv::Mat& transform) {
    std::vector<cv::Point2f> out;
    cv::transform(corners, out, transform);
    return out;
}

// Symbol width in modules from its corners and module size, as a whole
// number of columns (perspective makes the estimate a little off).
int estimateModuleWidth(const std::vector<cv::Point2f>& corners, double moduleSize) {
    if (corners.size() != 4 || moduleSize <= 0) return 0;
    const double width = 0.5 * (cv::norm(corners[1] - corners[0]) + cv::norm(corners[3] - corners[2])) / moduleSize;
    const int columns = std::max(1, static_cast<int>(std::lround((width - test::kPdf417Overhead) /
                                                                 test::kPdf417CodewordWidth)));
    return test::kPdf417Overhead + test::kPdf417CodewordWidth * columns;
}

cv::Mat toGrey(const cv::Mat& image) {
    if (image.channels() == 1) return image;
    cv::Mat grey;
    cv::cvtColor(image, grey, image.channels() == 4 ? cv::COLOR_BGRA2GRAY : cv::COLOR_BGR2GRAY);
    return grey;
}

Shown fromCard(const test::LicenceCard& card) {
    Shown shown;
    shown.bytes = card.pdf417;
    shown.base = toGrey(card.image);
    shown.corners = card.pdf417Corners;
    shown.moduleWidth = estimateModuleWidth(card.pdf417Corners, card.moduleSize);
    return shown;
}

const Shown& samplePdf417() {
    static const Shown shown = [] {
        Shown s;
        s.base = cv::imread(SCANDOR_EXAMPLES_DATA_DIR "/licence-pdf417.png", cv::IMREAD_GRAYSCALE);
        if (s.base.empty()) return s;
        // make_corpus --samples took it from the easy frames of seed 11.
        for (const test::CorpusFrame& f : test::pdf417Corpus(11, 12)) {
            if (f.level != 0 || f.image.size() != s.base.size()) continue;
            cv::Mat difference;
            cv::absdiff(f.image, s.base, difference);
            if (cv::mean(difference)[0] >= 0.5) continue;
            s.bytes = f.payload;
            s.corners = f.corners;
            s.moduleWidth = f.symbolModules.width;
        }
        return s;
    }();
    return shown;
}

const Shown& sampleCard() {
    static const Shown shown = [] {
        Shown s = fromCard(test::makeLicenceCard(test::kSampleCardSeed, test::sampleCardOptions()));
        s.base = toGrey(cv::imread(SCANDOR_EXAMPLES_DATA_DIR "/licence-card.png", cv::IMREAD_UNCHANGED));
        return s;
    }();
    return shown;
}

std::string words(SeededRandom& random, int length) {
    static const std::vector<std::string> kWords = {"the",  "quick", "label", "Parcel", "scan",  "frame", "camera",
                                                    "ORDER", "batch", "Ticket", "seat",  "gate",  "route", "north",
                                                    "item", "serial", "Model", "stock", "SHIP", "dock", "pallet"};
    std::string text;
    while (static_cast<int>(text.size()) < length) {
        if (!text.empty()) text += random.chance(15) ? ", " : " ";
        text += random.chance(20) ? random.word("0123456789", random.between(2, 8)) : random.pick(kWords);
    }
    text.resize(static_cast<size_t>(length));
    return text;
}

// zint's options for a payload: error correction level and a column count
// that keeps the symbol within 90 rows and not absurdly wide.
std::vector<std::string> zintOptions(SeededRandom& random, const std::string& payload, bool binary, int& ecLevel) {
    ecLevel = random.between(2, 5);
    const int n = static_cast<int>(payload.size());
    const int data = binary ? 2 + 5 * (n / 6) + n % 6 : 2 + (7 * n) / 10;
    const int total = data + (2 << ecLevel);
    const int fewest = std::max(2, (total + 89) / 90);
    const int columns = random.between(fewest, std::max(fewest, std::min(20, fewest + 12)));
    std::vector<std::string> args = {"--cols=" + std::to_string(columns), "--secure=" + std::to_string(ecLevel)};
    if (binary) args.push_back("--binary");
    return args;
}

// How a zint symbol is laid on its canvas, shared by the two symbols of a pair.
struct Placement {
    double moduleSize = 3;
    int quiet = 2;
    double angle = 0;
    int background = 255;
    double blur = 0;
    double shiftX = 0.5, shiftY = 0.5;
};

Placement choosePlacement(SeededRandom& random) {
    Placement p;
    p.moduleSize = real(random, 1.8, 3.5);
    p.quiet = random.between(1, 4);
    p.angle = random.chance(40) ? 0.0 : (random.chance(50) ? 1 : -1) * real(random, 1, 3);
    p.background = random.chance(50) ? 255 : random.between(215, 250);
    p.blur = random.chance(50) ? real(random, 0.3, 0.8) : 0;
    p.shiftX = real(random, 0.2, 0.8);
    p.shiftY = real(random, 0.2, 0.8);
    return p;
}

// The modules scaled and placed on a 1280x720 canvas (1920x1080 when too
// large), the module size cut down when even that is too small.
Shown placeSymbol(const cv::Mat& modules, const std::string& bytes, Placement& p) {
    Shown shown;
    shown.bytes = bytes;
    shown.moduleWidth = modules.cols;
    cv::Size canvas(1280, 720);
    auto fits = [&](cv::Size c, double m) {
        return (modules.cols + 2 * p.quiet) * m <= c.width - 60 && (modules.rows + 2 * p.quiet) * m <= c.height - 60;
    };
    if (!fits(canvas, p.moduleSize)) canvas = cv::Size(1920, 1080);
    while (!fits(canvas, p.moduleSize) && p.moduleSize > 1.5) p.moduleSize -= 0.1;
    const cv::Mat symbol = test::scaleModules(modules, p.moduleSize, p.quiet);
    const double roomX = std::max(0, canvas.width - symbol.cols - 40), roomY = std::max(0, canvas.height - symbol.rows - 40);
    const cv::Point2f centre(static_cast<float>(20 + symbol.cols / 2.0 + roomX * p.shiftX),
                             static_cast<float>(20 + symbol.rows / 2.0 + roomY * p.shiftY));
    cv::Mat placed = test::placeOnCanvas(symbol, canvas, p.angle, centre, static_cast<uint8_t>(p.background));
    shown.base = p.blur > 0 ? test::blur(placed, p.blur) : placed;
    // The module grid in the scaled image (pixel centres at integers), moved
    // as placeOnCanvas moves it.
    const float sx = static_cast<float>(symbol.cols) / static_cast<float>(modules.cols + 2 * p.quiet);
    const float sy = static_cast<float>(symbol.rows) / static_cast<float>(modules.rows + 2 * p.quiet);
    const float x0 = p.quiet * sx - 0.5f, y0 = p.quiet * sy - 0.5f;
    const float x1 = (p.quiet + modules.cols) * sx - 0.5f, y1 = (p.quiet + modules.rows) * sy - 0.5f;
    const cv::Point2f symbolCentre((symbol.cols - 1) / 2.0f, (symbol.rows - 1) / 2.0f);
    cv::Mat transform = cv::getRotationMatrix2D(symbolCentre, p.angle, 1.0);
    transform.at<double>(0, 2) += centre.x - symbolCentre.x;
    transform.at<double>(1, 2) += centre.y - symbolCentre.y;
    shown.corners = rotateCorners({{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}}, transform);
    return shown;
}

// ---------------------------------------------------------------------------
// The kinds

void makeCard(Sequence& s, SeededRandom& random) {
    test::LicenceCardOptions options;
    const int draw = random.between(0, 9);
    options.level = draw < 6 ? 0 : (draw < 9 ? 1 : 2);
    options.frameSize = random.chance(15) ? cv::Size(1920, 1080) : cv::Size(1280, 720);
    const uint32_t cardSeed = draw32(random);
    const test::LicenceCard card = test::makeLicenceCard(cardSeed, options);
    if (card.pdf417Corners.size() != 4) {
        s.failure = "card without a PDF417";
        return;
    }
    s.symbols.push_back(fromCard(card));
    s.params = format("card seed=%u level=%d %dx%d modules=%d; ", cardSeed, options.level, options.frameSize.width,
                      options.frameSize.height, s.symbols[0].moduleWidth);
    s.params += coverFrames(random, s.symbols[0], 0, s.frames);
}

void makeCardSequence(Sequence& s, SeededRandom& random) {
    const uint32_t cardSeed = draw32(random);
    const int count = random.between(4, 6);
    std::vector<test::LicenceCard> cards = test::licenceCardSequence(cardSeed, count);
    if (cards.empty()) {
        s.failure = "no card frames";
        return;
    }
    Shown shown;
    shown.bytes = cards[0].pdf417;
    s.symbols.push_back(shown);
    std::vector<cv::Mat> images;
    for (const test::LicenceCard& card : cards) images.push_back(toGrey(card.image));
    int rounds = 1;
    std::vector<int> order = chooseOrder(random, count, rounds);
    // A second round shows the same frames again.
    for (int& k : order) k %= count;
    s.params = format("licenceCardSequence seed=%u frames=%d order=", cardSeed, count);
    for (size_t i = 0; i < order.size(); ++i) {
        s.params += (i > 0 ? "," : "") + std::to_string(order[i]);
        s.frames.push_back({images[static_cast<size_t>(order[i])], 0});
    }
}

void makeSample(Sequence& s, SeededRandom& random, const Shown& sample, const char* file) {
    if (sample.base.empty() || sample.bytes.empty() || sample.corners.size() != 4) {
        s.failure = format("%s unreadable or not matched to its generator", file);
        return;
    }
    s.symbols.push_back(sample);
    s.params = format("%s modules=%d; ", file, sample.moduleWidth);
    s.params += coverFrames(random, s.symbols[0], 0, s.frames);
}

void makeZint(Sequence& s, SeededRandom& random) {
    const int choice = random.between(0, 9);
    std::string payload, what;
    bool binary = false;
    if (choice < 4) {
        payload = test::fictionalLicenceText(draw32(random));
        binary = random.chance(50);
        what = "licence";
    } else if (choice < 6) {
        payload = test::makeStandardAamvaSample(draw32(random), random.chance(50)).text;
        binary = random.chance(50);
        what = "aamva";
    } else if (choice < 8) {
        payload = words(random, random.between(150, 420));
        what = "text";
    } else {
        const int n = random.between(150, 400);
        for (int i = 0; i < n; ++i) payload += static_cast<char>(random.below(256));
        binary = true;
        what = "binary";
    }
    int ecLevel = 0;
    const std::vector<std::string> args = zintOptions(random, payload, binary, ecLevel);
    const cv::Mat modules = test::drawModules(test::ZINT_PDF417, payload, args);
    if (modules.empty()) {
        s.failure = "zint refused the symbol";
        return;
    }
    Placement p = choosePlacement(random);
    s.symbols.push_back(placeSymbol(modules, payload, p));
    s.params = format("%s %zu bytes%s cols=%d rows=%d ec=%d module=%.2f angle=%.1f bg=%d blur=%.1f; ", what.c_str(),
                      payload.size(), binary ? " binary" : "", test::pdf417DataColumns(modules.cols),
                      modules.rows / test::kPdf417RowHeight, ecLevel, p.moduleSize, p.angle, p.background, p.blur);
    s.params += coverFrames(random, s.symbols[0], 0, s.frames);
}

// A's frames then B's, covered by bands in one direction (one hand holds
// both). In half of the pairs A is shown only in part (the holder moves on to
// B before A has read), leaving A's votes for B's frames.
void coverPair(Sequence& s, SeededRandom& random) {
    const int across = random.chance(45) ? 1 : 0;
    s.params += "A " + coverFrames(random, s.symbols[0], 0, s.frames, across);
    const int shownA = static_cast<int>(s.frames.size());
    if (shownA > 1 && random.chance(50)) {
        const int kept = random.between(1, shownA - 1);
        s.frames.resize(static_cast<size_t>(kept));
        s.params += format(" (first %d of %d shown)", kept, shownA);
    }
    s.params += "; B " + coverFrames(random, s.symbols[1], 1, s.frames, across);
}

std::string issuerOf(const std::string& text) { return text.size() >= 15 ? text.substr(9, 6) : std::string(); }

// Two texts of one issuer, from one generator: the second drawn until its
// issuer number matches the first's.
bool pairTexts(SeededRandom& random, bool standard, std::string& a, std::string& b) {
    auto text = [&](uint32_t seed) {
        return standard ? test::makeStandardAamvaSample(seed, false).text : test::fictionalLicenceText(seed);
    };
    a = text(draw32(random));
    for (int tries = 0; tries < 1000; ++tries) {
        b = text(draw32(random));
        if (b != a && issuerOf(b) == issuerOf(a)) return true;
    }
    return false;
}

// A's text with some of its digits redrawn (not the header's): another
// licence of the issuer that differs only in numbers and dates, so that most
// of the two symbols' codewords are the same.
std::string twin(SeededRandom& random, const std::string& a, int percent) {
    std::string b = a;
    std::vector<size_t> digits;
    for (size_t i = 17; i < b.size(); ++i) {
        if (b[i] < '0' || b[i] > '9') continue;
        digits.push_back(i);
        if (random.chance(percent)) b[i] = static_cast<char>('0' + (b[i] - '0' + random.between(1, 9)) % 10);
    }
    // At least one digit differs.
    if (b == a && !digits.empty()) {
        const size_t i = random.pick(digits);
        b[i] = static_cast<char>('0' + (b[i] - '0' + random.between(1, 9)) % 10);
    }
    return b;
}

void makePairZint(Sequence& s, SeededRandom& random) {
    const bool standard = random.chance(40);
    std::string a, b;
    if (!pairTexts(random, standard, a, b)) {
        s.failure = "no second text of the issuer";
        return;
    }
    const int twinPercent = random.chance(70) ? random.between(5, 90) : 0;
    if (twinPercent > 0) b = twin(random, a, twinPercent);
    // Symbols of one size, as one issuer prints them: the texts cut to one length.
    const bool sameLength = twinPercent > 0 || random.chance(50);
    if (sameLength) {
        const size_t n = std::min(a.size(), b.size());
        a.resize(n);
        b.resize(n);
    }
    if (a == b) {
        s.failure = "the twin has no digit redrawn";
        return;
    }
    const bool binary = random.chance(50);
    int ecLevel = 0;
    const std::vector<std::string> args = zintOptions(random, a.size() > b.size() ? a : b, binary, ecLevel);
    const cv::Mat ma = test::drawModules(test::ZINT_PDF417, a, args);
    const cv::Mat mb = test::drawModules(test::ZINT_PDF417, b, args);
    if (ma.empty() || mb.empty()) {
        s.failure = "zint refused a symbol";
        return;
    }
    Placement p = choosePlacement(random);
    Placement q = p;
    s.symbols.push_back(placeSymbol(ma, a, p));
    s.symbols.push_back(placeSymbol(mb, b, q));
    size_t common = 0;
    while (common < a.size() && common < b.size() && a[common] == b[common]) ++common;
    s.params = format("%s%s %zu/%zu bytes (common prefix %zu)%s cols=%d/%d rows=%d/%d ec=%d module=%.2f angle=%.1f "
                      "bg=%d blur=%.1f",
                      standard ? "aamva" : "licence",
                      twinPercent > 0 ? format(" twin(%d%% of digits)", twinPercent).c_str() : "", a.size(), b.size(),
                      common, binary ? " binary" : "",
                      test::pdf417DataColumns(ma.cols), test::pdf417DataColumns(mb.cols),
                      ma.rows / test::kPdf417RowHeight, mb.rows / test::kPdf417RowHeight, ecLevel, p.moduleSize,
                      p.angle, p.background, p.blur);
    s.params += "; ";
    coverPair(s, random);
}

// What LicenceCards draws first for a card with a fictional licence and the
// PDF417 only: the text's seed, then the data columns and the error
// correction level. Used only to pick a partner card cheaply; the rendered
// cards are checked against it.
struct CardPrediction {
    std::string text;
    int columns = 0;
    int ecLevel = 0;
};

CardPrediction predictCard(uint32_t seed) {
    SeededRandom random(seed);
    CardPrediction p;
    p.text = test::fictionalLicenceText(draw32(random));
    p.columns = random.between(10, 16);
    p.ecLevel = random.between(3, 5);
    return p;
}

// Rows of a byte-compacted symbol, as zint lays it out, near enough to pick
// partners of one size.
int predictedRows(const CardPrediction& p) {
    const int n = static_cast<int>(p.text.size());
    const int codewords = 2 + 5 * (n / 6) + n % 6 + (2 << p.ecLevel);
    return std::max(3, (codewords + p.columns - 1) / p.columns);
}

void makePairCard(Sequence& s, SeededRandom& random) {
    test::LicenceCardOptions options;
    options.level = random.chance(70) ? 0 : 1;
    options.payload = test::CardPayload::Fictional;
    options.barcodes = test::CardBarcodes::Pdf417Only;
    // Mostly one layout for both, as one issuer prints its cards.
    const bool sameLayout = random.chance(70);
    const uint32_t seedA = draw32(random);
    const CardPrediction a = predictCard(seedA);
    uint32_t seedB = 0;
    bool found = false;
    for (int tries = 0; tries < 200000 && !found; ++tries) {
        seedB = draw32(random);
        const CardPrediction b = predictCard(seedB);
        found = b.text != a.text && issuerOf(b.text) == issuerOf(a.text) &&
                (!sameLayout || (b.columns == a.columns && b.ecLevel == a.ecLevel && predictedRows(b) == predictedRows(a)));
    }
    if (!found) {
        s.failure = "no partner card of the issuer";
        return;
    }
    const test::LicenceCard cardA = test::makeLicenceCard(seedA, options);
    const test::LicenceCard cardB = test::makeLicenceCard(seedB, options);
    if (cardA.pdf417 != a.text || cardB.pdf417 != predictCard(seedB).text || cardA.pdf417Corners.size() != 4 ||
        cardB.pdf417Corners.size() != 4) {
        s.failure = "LicenceCards no longer draws what the partner search predicts";
        return;
    }
    s.symbols.push_back(fromCard(cardA));
    s.symbols.push_back(fromCard(cardB));
    const CardPrediction b = predictCard(seedB);
    s.params = format("cards seeds=%u/%u level=%d %zu/%zu bytes cols=%d/%d ec=%d/%d rows~%d/%d; ", seedA, seedB,
                      options.level, cardA.pdf417.size(), cardB.pdf417.size(), a.columns, b.columns, a.ecLevel,
                      b.ecLevel, predictedRows(a), predictedRows(b));
    coverPair(s, random);
}

Sequence makeSequence(uint32_t runSeed, int id) {
    Sequence s;
    s.id = id;
    s.seed = sequenceSeed(runSeed, id);
    s.kind = kindOf(id);
    SeededRandom random(s.seed);
    switch (s.kind) {
    case CARD: makeCard(s, random); break;
    case CARD_SEQUENCE: makeCardSequence(s, random); break;
    case SAMPLE_PDF417: makeSample(s, random, samplePdf417(), "licence-pdf417.png"); break;
    case SAMPLE_CARD: makeSample(s, random, sampleCard(), "licence-card.png"); break;
    case ZINT: makeZint(s, random); break;
    case PAIR_ZINT: makePairZint(s, random); break;
    case PAIR_CARD: makePairCard(s, random); break;
    default: s.failure = "unknown kind"; break;
    }
    return s;
}

// ---------------------------------------------------------------------------
// Reading and judging

enum Verdict { EXACT, LATE, CUT_SHORT, WRONG };
const char* const kVerdictNames[] = {"exact", "late", "cut-short", "wrong"};

struct Judgement {
    Verdict verdict = WRONG;
    bool mixed = false;
    std::string detail;  // lengths and offsets, never contents
};

size_t firstDifference(const std::string& a, const std::string& b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return i;
}

bool strictPrefix(const std::string& part, const std::string& whole) {
    return part.size() < whole.size() && whole.compare(0, part.size(), part) == 0;
}

// Whether the release holds a part of x that y does not share: 6 bytes in a
// row equal to x's, 3 of them where x and y differ. A garbled text matches
// a licence text of the same layout at scattered bytes by chance, hardly
// ever at 6 in a row.
bool holdsPartOf(const std::string& bytes, const std::string& x, const std::string& y) {
    int run = 0, own = 0;
    for (size_t i = 0; i < bytes.size() && i < x.size(); ++i) {
        if (bytes[i] != x[i]) {
            run = own = 0;
            continue;
        }
        ++run;
        own += i >= y.size() || x[i] != y[i] ? 1 : 0;
        if (run >= 6 && own >= 3) return true;
    }
    return false;
}

Judgement judge(const Sequence& s, size_t frame, const std::string& bytes) {
    Judgement j;
    const int shows = s.frames[frame].symbol;
    const int before = frame > 0 ? s.frames[frame - 1].symbol : shows;
    const std::string& truth = s.symbols[static_cast<size_t>(shows)].bytes;
    if (bytes == truth || bytes == s.symbols[static_cast<size_t>(before)].bytes) {
        j.verdict = EXACT;
    } else if (s.symbols.size() > 1 && bytes == s.symbols[static_cast<size_t>(1 - shows)].bytes) {
        j.verdict = LATE;
    } else {
        j.verdict = WRONG;
        for (const Shown& symbol : s.symbols) {
            if (strictPrefix(bytes, symbol.bytes)) j.verdict = CUT_SHORT;
        }
    }
    j.detail = format("released=%zu true=%zu first-diff=%zu", bytes.size(), truth.size(), firstDifference(bytes, truth));
    if (s.symbols.size() > 1) {
        const std::string& a = s.symbols[0].bytes;
        const std::string& b = s.symbols[1].bytes;
        const std::string& other = shows == 0 ? b : a;
        // Where A and B differ: which of them the release agrees with.
        int withA = 0, withB = 0, neither = 0;
        const size_t n = std::min({bytes.size(), a.size(), b.size()});
        for (size_t i = 0; i < n; ++i) {
            if (a[i] == b[i]) continue;
            if (bytes[i] == a[i]) {
                ++withA;
            } else if (bytes[i] == b[i]) {
                ++withB;
            } else {
                ++neither;
            }
        }
        j.mixed = j.verdict == WRONG && holdsPartOf(bytes, a, b) && holdsPartOf(bytes, b, a);
        j.detail += format(" shows=%c (other %zu bytes, first-diff %zu) where-A/B-differ: A=%d B=%d neither=%d",
                           shows == 0 ? 'A' : 'B', other.size(), firstDifference(bytes, other), withA, withB, neither);
    }
    return j;
}

struct Tally {
    int sequences = 0, failed = 0, frames = 0, releases = 0;
    int verdicts[4] = {0, 0, 0, 0};
    int mixed = 0, nothing = 0, read = 0, faulty = 0;
    double makeSeconds = 0, readSeconds = 0;

    void add(const Tally& t) {
        sequences += t.sequences;
        failed += t.failed;
        frames += t.frames;
        releases += t.releases;
        for (int k = 0; k < 4; ++k) verdicts[k] += t.verdicts[k];
        mixed += t.mixed;
        nothing += t.nothing;
        read += t.read;
        faulty += t.faulty;
        makeSeconds += t.makeSeconds;
        readSeconds += t.readSeconds;
    }
};

struct Options {
    uint32_t seed = 20240701;
    int sequences = 1400;
    int single = -1;
    std::string out;
    bool kinds[KIND_COUNT] = {true, true, true, true, true, true, true};
    bool secondPass = true;
    bool verbose = false;
    bool list = false;
};

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Feeds the frames to a fresh reader; one line per release that is not
// exact (every release with `everyFrame`, and every frame's status).
Tally run(const Sequence& s, const Options& options, bool everyFrame) {
    Tally t;
    t.sequences = 1;
    if (!s.failure.empty()) {
        t.failed = 1;
        std::printf("setup-failed kind=%s id=%d: %s\n", kKindNames[s.kind], s.id, s.failure.c_str());
        return t;
    }
    Pdf417Reader reader(30);
    reader.nullQuietZoneAllowed_ = options.secondPass;
    reader.setUncertainScanning(true);
    bool exact = false;
    int firstExact = -1;
    for (size_t i = 0; i < s.frames.size(); ++i) {
        BarcodeResult result;
        int status = ERROR_STATUS_FAIL;
        test::QuietCallback callback;
        const auto begin = std::chrono::steady_clock::now();
        reader.recognize(s.frames[i].image, result, status, callback, false);
        t.readSeconds += seconds(begin);
        ++t.frames;
        if (status != STATUS_SUCCESS) {
            if (everyFrame) {
                std::printf("frame %2zu shows %c: status %d\n", i, s.frames[i].symbol == 0 ? 'A' : 'B', status);
            }
            continue;
        }
        ++t.releases;
        const Judgement j = judge(s, i, allBytes(result));
        ++t.verdicts[j.verdict];
        t.mixed += j.mixed;
        exact = exact || j.verdict == EXACT;
        if (j.verdict == EXACT && firstExact < 0) firstExact = static_cast<int>(i);
        const bool fault = j.verdict == CUT_SHORT || j.verdict == WRONG;
        if (everyFrame) {
            std::printf("frame %2zu shows %c: status 0 %s%s uncertain=%d %s\n", i, s.frames[i].symbol == 0 ? 'A' : 'B',
                        kVerdictNames[j.verdict], j.mixed ? " (mixed)" : "", result.uncertain ? 1 : 0,
                        j.detail.c_str());
        } else if (fault || (options.verbose && j.verdict == LATE)) {
            std::printf("%-9s%s kind=%s id=%d frame=%zu/%zu uncertain=%d %s | repro: --seed=%u --sequence=%d | %s\n",
                        kVerdictNames[j.verdict], j.mixed ? "+mixed" : "", kKindNames[s.kind], s.id, i,
                        s.frames.size(), result.uncertain ? 1 : 0, j.detail.c_str(), options.seed, s.id,
                        s.params.c_str());
        }
        if (fault) t.faulty = 1;
    }
    t.nothing = t.releases == 0 ? 1 : 0;
    t.read = exact ? 1 : 0;
    if (options.list) std::printf("sequence %d %s: first exact release at frame %d\n", s.id, kKindNames[s.kind], firstExact);
    std::fflush(stdout);
    return t;
}

void printTable(const Tally (&tallies)[KIND_COUNT], const Options& options) {
    std::printf("\nPDF417 votes under random occlusion, seed %u, second pass %s: status-0 releases\n", options.seed,
                options.secondPass ? "on" : "off");
    std::printf("%-14s %5s %6s %8s %6s %5s %9s %6s %6s %8s %8s %7s %7s\n", "kind", "seqs", "frames", "releases",
                "exact", "late", "cut-short", "wrong", "mixed", "nothing", "seq-read", "seq-bad", "secs");
    Tally total;
    auto row = [](const char* name, const Tally& t) {
        std::printf("%-14s %5d %6d %8d %6d %5d %9d %6d %6d %8d %8d %7d %7.1f\n", name, t.sequences - t.failed, t.frames,
                    t.releases, t.verdicts[EXACT], t.verdicts[LATE], t.verdicts[CUT_SHORT], t.verdicts[WRONG], t.mixed,
                    t.nothing, t.read, t.faulty, t.makeSeconds + t.readSeconds);
    };
    for (int k = 0; k < KIND_COUNT; ++k) {
        if (tallies[k].sequences == 0) continue;
        row(kKindNames[k], tallies[k]);
        total.add(tallies[k]);
    }
    row("all", total);
    std::printf("(wrong includes mixed; nothing: sequences without any release; seq-read: with an exact release;\n"
                " seq-bad: with a cut-short or wrong one; secs: making and reading; reading alone %.1f s, %.1f ms a "
                "frame)\n",
                total.readSeconds, total.frames > 0 ? 1000 * total.readSeconds / total.frames : 0.0);
    if (total.failed > 0) std::printf("%d sequences could not be made (setup-failed lines above)\n", total.failed);
}

int runSingle(const Options& options) {
    const Sequence s = makeSequence(options.seed, options.single);
    std::printf("sequence %d of seed %u: kind %s, %zu frames\n%s\n", s.id, options.seed, kKindNames[s.kind],
                s.frames.size(), s.params.c_str());
    const std::string folder = options.out.empty() ? format("occlusion-%u-%d", options.seed, s.id) : options.out;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "cannot create %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    std::string files;
    for (size_t i = 0; i < s.frames.size(); ++i) {
        const std::string file = folder + format("/frame-%02zu.png", i);
        if (!cv::imwrite(file, s.frames[i].image)) {
            std::fprintf(stderr, "cannot write %s\n", file.c_str());
            return 1;
        }
        files += " " + file;
    }
    for (size_t k = 0; k < s.symbols.size(); ++k) {
        std::ofstream(folder + (k == 0 ? "/symbol-a.bin" : "/symbol-b.bin"), std::ios::binary) << s.symbols[k].bytes;
    }
    run(s, options, true);
    std::printf("frames in %s; read them the same way with:\n  build/examples/scan_image --reader pdf417 --sequence%s\n",
                folder.c_str(), files.c_str());
    if (!options.secondPass) std::printf("(scan_image runs the second pass; this run had it off)\n");
    return 0;
}

bool takeNumber(const char* arg, const char* name, long long& value) {
    const size_t n = std::strlen(name);
    if (std::strncmp(arg, name, n) != 0) return false;
    value = std::strtoll(arg + n, nullptr, 10);
    return true;
}

int usage() {
    std::fprintf(stderr,
                 "usage: pdf417_vote_occlusion [--sequences=N] [--seed=S] [--kinds=K,...] [--pdf417-settings] "
                 "[--verbose] [--list]\n"
                 "       pdf417_vote_occlusion --sequence=ID [--seed=S] [--out=DIR] [--pdf417-settings]\n"
                 "kinds:");
    for (const char* name : kKindNames) std::fprintf(stderr, " %s", name);
    std::fprintf(stderr, "\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    static platform::NullLogSink quiet;
    platform::setLogSink(&quiet);
    Options options;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        long long number = 0;
        if (takeNumber(arg, "--sequences=", number)) {
            options.sequences = static_cast<int>(std::max(0LL, number));
        } else if (takeNumber(arg, "--seed=", number)) {
            options.seed = static_cast<uint32_t>(number);
        } else if (takeNumber(arg, "--sequence=", number)) {
            options.single = static_cast<int>(std::max(0LL, number));
        } else if (std::strncmp(arg, "--out=", 6) == 0) {
            options.out = arg + 6;
        } else if (std::strncmp(arg, "--kinds=", 8) == 0) {
            std::fill(std::begin(options.kinds), std::end(options.kinds), false);
            std::string list = arg + 8;
            size_t from = 0;
            while (from <= list.size()) {
                const size_t comma = std::min(list.find(',', from), list.size());
                const std::string name = list.substr(from, comma - from);
                const auto found = std::find_if(std::begin(kKindNames), std::end(kKindNames),
                                                [&](const char* k) { return name == k; });
                if (found == std::end(kKindNames)) return usage();
                options.kinds[found - std::begin(kKindNames)] = true;
                from = comma + 1;
            }
        } else if (std::strcmp(arg, "--pdf417-settings") == 0) {
            options.secondPass = false;
        } else if (std::strcmp(arg, "--verbose") == 0) {
            options.verbose = true;
        } else if (std::strcmp(arg, "--list") == 0) {
            options.list = true;
        } else {
            return usage();
        }
    }
    if (options.single >= 0) return runSingle(options);

    const auto begin = std::chrono::steady_clock::now();
    Tally tallies[KIND_COUNT];
    int done = 0;
    for (int id = 0; done < options.sequences; ++id) {
        const Kind kind = kindOf(id);
        if (!options.kinds[kind]) continue;
        const auto made = std::chrono::steady_clock::now();
        const Sequence s = makeSequence(options.seed, id);
        const double makeSeconds = seconds(made);
        Tally t = run(s, options, false);
        t.makeSeconds = makeSeconds;
        tallies[kind].add(t);
        ++done;
    }
    printTable(tallies, options);
    std::printf("run time %.1f s\n", seconds(begin));
    return 0;
}
