#pragma once
// A deterministic corpus of camera-like frames: zint symbols (PDF417, Code 128,
// Code 39) on a card or label, placed in 1280x720 grey frames with the damage
// a phone camera adds (rotation, perspective, blur, noise, weak or uneven
// light, JPEG, cut quiet zones, occlusion).
//
// Levels:
//   0 easy: module 2-4 px, within 2 degrees of upright (1D: 0 or 180, +-3),
//     slight tilt, mild blur and noise, no JPEG.
//   1 moderate: rotation up to +-25 degrees (1D: 0, +-10, +-30, 90, 180),
//     perspective, blur, noise, JPEG 60-80; a quarter of the 1D frames inverted.
//   2 hard: low or uneven contrast, stronger blur, JPEG 40-60, half of them
//     with a cut quiet zone (frame border or card edge); 1D inverted as above.
//   3 occluded: a finger or a glare over part of the symbol, small enough to
//     read past (PDF417: at most half the error correction codewords less one;
//     1D: under half the bar height).
//
// Everything random, pixel noise included, comes from std::mt19937 through our
// own mapping of its raw output (the standard distributions differ between
// standard libraries). The same seed gives the same frames bit for bit with
// the same zint, OpenCV and libjpeg, whichever compiler built the code. Frame i
// of a corpus depends only on the seed and i, so a shorter corpus is a prefix
// of a longer one. zint runs once per distinct symbol in a process.

#include <cstdint>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

namespace scandor::test {

constexpr int kCorpusFrameWidth = 1280;
constexpr int kCorpusFrameHeight = 720;

struct CorpusFrame {
    std::string name;                   // unique within its corpus, usable as a file name
    int zintType = 0;                   // ZintType
    std::string payload;                // the exact bytes the symbol encodes
    std::vector<std::string> zintArgs;  // as given to zint (with "--esc" the data goes in through zintEscape)
    int level = 0;                      // 0 easy, 1 moderate, 2 hard, 3 partly occluded
    cv::Mat image;                      // CV_8UC1, kCorpusFrameWidth x kCorpusFrameHeight
    // Where the symbol's own upper-left, upper-right, lower-left and lower-right
    // corners landed (the outer edge of the outermost modules, quiet zone
    // excluded), in frame pixels with pixel centres at integer coordinates.
    std::vector<cv::Point2f> corners;
    cv::Size symbolModules;             // the symbol's size in modules (PDF417 rows are 3 modules tall)
    double moduleSize = 0;              // pixels per module before perspective
    double angleDegrees = 0;            // in-plane rotation, counter-clockwise as seen
    bool inverted = false;              // light modules on a dark label
    // The covered part of the symbol in module units (origin at its upper-left
    // corner; PDF417 rows are 3 modules tall); empty when nothing covers it.
    cv::Rect hiddenModules;
};

// `count` frames, levels 0, 1, 2, 3, 0, 1, ... Payloads: fictional AAMVA
// licence texts, plain text, digits (numeric compaction) and binary bytes
// (--binary); 2 to 20 columns; EC levels 2 to 5.
std::vector<CorpusFrame> pdf417Corpus(uint32_t seed, int count);
// Code 128 payloads use sets A, B and C and control characters (--esc);
// Code 39 payloads its 43 characters. Module (narrow bar) 1.5 to 4 px.
std::vector<CorpusFrame> code128Corpus(uint32_t seed, int count);
std::vector<CorpusFrame> code39Corpus(uint32_t seed, int count);

// `frames` frames of one PDF417 symbol (a fictional licence), each with a
// different band of codewords covered: every frame hides more codewords than
// the symbol's error correction can repair, yet every codeword shows in at
// least one frame when there are two frames or more. All have level 3.
std::vector<CorpusFrame> pdf417Sequence(uint32_t seed, int frames);

// A fictional licence text in the AAMVA layout (header, designators, a DL
// subfile and a jurisdiction subfile) with invented names, addresses and dates.
std::string fictionalLicenceText(uint32_t seed);

// The data columns and rows of a PDF417 frame's symbol and the number of
// error correction codewords its --secure level gives.
struct Pdf417Layout {
    int columns = 0;
    int rows = 0;
    int ecCodewords = 0;
};
Pdf417Layout pdf417Layout(const CorpusFrame& frame);

} // namespace scandor::test
