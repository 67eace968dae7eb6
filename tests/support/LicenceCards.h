#pragma once
// Seeded camera frames of the back of fictional driver's licences: a card
// with small print, a security pattern, the PDF417 of a generated AAMVA text
// (versions 1 to 8) or magnetic-stripe text, and on some cards a Code 39 and
// a Code 128 with licence data, held over a desk in front of a phone camera
// (perspective, rotation, blur, glare, uneven light, noise, JPEG), in BGR
// frames of 1280x720 or 1920x1080.
//
// The same seed gives the same frame bit for bit with the same zint, OpenCV
// and libjpeg (raw std::mt19937 output through our own mapping).
//
// Levels:
//   0 easy: the card fills most of the frame, upright within 4 degrees,
//     slight tilt, mild blur and noise, JPEG 85-95, even light.
//   1 moderate: rotation up to 20 degrees, tilt up to 20, the card smaller,
//     more blur and noise, JPEG 65-85, light falling off to one side, a
//     glare on the card away from the PDF417.
//   2 hard: rotation up to 30 degrees, tilt up to 30, small modules, strong
//     blur, dim or uneven light, JPEG 45-65, and on most cards a glare that
//     grazes the PDF417.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

namespace scandor::test {

enum class CardPayload {
    Seeded,     // nine in ten cards standard text, the others stripe text
    Standard,   // AAMVA text, versions 1 to 8
    MagStripe,  // the three magnetic-stripe tracks
    Fictional,  // fictionalLicenceText: plausible names and places; values: "pdf417" only
};

enum class CardBarcodes {
    Seeded,      // two cards in five with both 1D barcodes
    Pdf417Only,
    With1D,      // a Code 39 and a Code 128 above the PDF417
};

struct LicenceCardOptions {
    int level = 0;
    cv::Size frameSize = cv::Size(1280, 720);
    CardPayload payload = CardPayload::Seeded;
    CardBarcodes barcodes = CardBarcodes::Seeded;
};

struct LicenceCard {
    std::string name;     // unique for a seed and options, usable as a file name
    int level = 0;        // 0 to 2; 3 for the frames of an occluded sequence
    cv::Mat image;        // CV_8UC3 BGR
    std::string pdf417;   // the PDF417's bytes
    int aamvaVersion = 0; // 1 to 8; 0 for a magnetic-stripe text
    // Licence key (or a jurisdiction element's own id) to the value a licence
    // result must hold after reading the PDF417, "pdf417" (the bytes)
    // included. For standard texts the keys a result derives from others
    // (names, addresses, height, weight, expiry) are left out.
    std::map<std::string, std::string> values;
    std::string code39;   // empty when the card has none
    std::string code128;
    // Where the outer corners of each symbol's modules landed: upper-left,
    // upper-right, lower-left, lower-right, in frame pixels (pixel centres at
    // integer coordinates); empty for a symbol the card does not have.
    std::vector<cv::Point2f> pdf417Corners;
    std::vector<cv::Point2f> code39Corners;
    std::vector<cv::Point2f> code128Corners;
    double moduleSize = 0;  // PDF417 pixels per module before perspective
    // The covered part of the PDF417 in modules (rows 3 modules tall, origin
    // at its upper-left corner); empty when nothing covers it.
    cv::Rect hiddenModules;
};

LicenceCard makeLicenceCard(uint32_t seed, const LicenceCardOptions& options = LicenceCardOptions());

// The card examples/data/licence-card.png shows (in grey): an easy 1280x720
// card with a fictional licence and both 1D barcodes.
inline constexpr uint32_t kSampleCardSeed = 4;
LicenceCardOptions sampleCardOptions();
// examples/data/licence-card.png from the source tree, as committed (grey).
cv::Mat sampleCardImage();

// `count` cards of levels 0, 1, 2, 0, ...; even ones 1280x720, odd ones
// 1920x1080. Card i depends only on the seed and i.
std::vector<LicenceCard> licenceCards(uint32_t seed, int count);

// `frames` frames of one card (standard text, PDF417 only) held by a hand
// that moves a little, each with a thumb or a glare over a different band of
// the PDF417's data columns: every frame hides more codewords than the error
// correction repairs, yet with two frames or more every codeword shows
// clearly in some frame. Level 3.
std::vector<LicenceCard> licenceCardSequence(uint32_t seed, int frames, cv::Size frameSize = cv::Size(1280, 720));

} // namespace scandor::test
