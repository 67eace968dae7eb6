/*
 * Reads Code 128 in three stages driven by the OnedReader base: matchCharacter turns seven or
 * eight edges into one symbol value by comparing module widths with kPatterns, locateCharacter
 * places and sizes that character, and decodeText turns the value row into text after checking
 * start, stop and check character. code128Finder_ points at the base's own finder, whose limits
 * makeFinder sets. readCharacterValues overwrites that finder's width corrections before each row,
 * so matchCharacter always uses the latest row's corrections.
 */
#include "core-recognizer/BarDecoder/OneDimensional/Code128Reader.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "core-utils/CoreUtils/ErrorStatus.h"
#include "core-utils/MVToolset/Geometry.h"

namespace scandor {

const uint8_t Code128Reader::kPatterns[kValueCount][6] = {
    {2, 1, 2, 2, 2, 2}, {2, 2, 2, 1, 2, 2}, {2, 2, 2, 2, 2, 1}, {1, 2, 1, 2, 2, 3}, {1, 2, 1, 3, 2, 2},
    {1, 3, 1, 2, 2, 2}, {1, 2, 2, 2, 1, 3}, {1, 2, 2, 3, 1, 2}, {1, 3, 2, 2, 1, 2}, {2, 2, 1, 2, 1, 3},
    {2, 2, 1, 3, 1, 2}, {2, 3, 1, 2, 1, 2}, {1, 1, 2, 2, 3, 2}, {1, 2, 2, 1, 3, 2}, {1, 2, 2, 2, 3, 1},
    {1, 1, 3, 2, 2, 2}, {1, 2, 3, 1, 2, 2}, {1, 2, 3, 2, 2, 1}, {2, 2, 3, 2, 1, 1}, {2, 2, 1, 1, 3, 2},
    {2, 2, 1, 2, 3, 1}, {2, 1, 3, 2, 1, 2}, {2, 2, 3, 1, 1, 2}, {3, 1, 2, 1, 3, 1}, {3, 1, 1, 2, 2, 2},
    {3, 2, 1, 1, 2, 2}, {3, 2, 1, 2, 2, 1}, {3, 1, 2, 2, 1, 2}, {3, 2, 2, 1, 1, 2}, {3, 2, 2, 2, 1, 1},
    {2, 1, 2, 1, 2, 3}, {2, 1, 2, 3, 2, 1}, {2, 3, 2, 1, 2, 1}, {1, 1, 1, 3, 2, 3}, {1, 3, 1, 1, 2, 3},
    {1, 3, 1, 3, 2, 1}, {1, 1, 2, 3, 1, 3}, {1, 3, 2, 1, 1, 3}, {1, 3, 2, 3, 1, 1}, {2, 1, 1, 3, 1, 3},
    {2, 3, 1, 1, 1, 3}, {2, 3, 1, 3, 1, 1}, {1, 1, 2, 1, 3, 3}, {1, 1, 2, 3, 3, 1}, {1, 3, 2, 1, 3, 1},
    {1, 1, 3, 1, 2, 3}, {1, 1, 3, 3, 2, 1}, {1, 3, 3, 1, 2, 1}, {3, 1, 3, 1, 2, 1}, {2, 1, 1, 3, 3, 1},
    {2, 3, 1, 1, 3, 1}, {2, 1, 3, 1, 1, 3}, {2, 1, 3, 3, 1, 1}, {2, 1, 3, 1, 3, 1}, {3, 1, 1, 1, 2, 3},
    {3, 1, 1, 3, 2, 1}, {3, 3, 1, 1, 2, 1}, {3, 1, 2, 1, 1, 3}, {3, 1, 2, 3, 1, 1}, {3, 3, 2, 1, 1, 1},
    {3, 1, 4, 1, 1, 1}, {2, 2, 1, 4, 1, 1}, {4, 3, 1, 1, 1, 1}, {1, 1, 1, 2, 2, 4}, {1, 1, 1, 4, 2, 2},
    {1, 2, 1, 1, 2, 4}, {1, 2, 1, 4, 2, 1}, {1, 4, 1, 1, 2, 2}, {1, 4, 1, 2, 2, 1}, {1, 1, 2, 2, 1, 4},
    {1, 1, 2, 4, 1, 2}, {1, 2, 2, 1, 1, 4}, {1, 2, 2, 4, 1, 1}, {1, 4, 2, 1, 1, 2}, {1, 4, 2, 2, 1, 1},
    {2, 4, 1, 2, 1, 1}, {2, 2, 1, 1, 1, 4}, {4, 1, 3, 1, 1, 1}, {2, 4, 1, 1, 1, 2}, {1, 3, 4, 1, 1, 1},
    {1, 1, 1, 2, 4, 2}, {1, 2, 1, 1, 4, 2}, {1, 2, 1, 2, 4, 1}, {1, 1, 4, 2, 1, 2}, {1, 2, 4, 1, 1, 2},
    {1, 2, 4, 2, 1, 1}, {4, 1, 1, 2, 1, 2}, {4, 2, 1, 1, 1, 2}, {4, 2, 1, 2, 1, 1}, {2, 1, 2, 1, 4, 1},
    {2, 1, 4, 1, 2, 1}, {4, 1, 2, 1, 2, 1}, {1, 1, 1, 1, 4, 3}, {1, 1, 1, 3, 4, 1}, {1, 3, 1, 1, 4, 1},
    {1, 1, 4, 1, 1, 3}, {1, 1, 4, 3, 1, 1}, {4, 1, 1, 1, 1, 3}, {4, 1, 1, 3, 1, 1}, {1, 1, 3, 1, 4, 1},
    {1, 1, 4, 1, 3, 1}, {3, 1, 1, 1, 4, 1}, {4, 1, 1, 1, 3, 1}, {2, 1, 1, 4, 1, 2}, {2, 1, 1, 2, 1, 4},
    {2, 1, 1, 2, 3, 2}, {2, 3, 3, 1, 1, 1},
};

namespace {

enum CodeSet { SET_A, SET_B, SET_C };

// Limits are in modules: each of the six widths may miss its pattern by at most 0.65 and their
// mean must stay below 0.45; the zero corrections are replaced per row.
StartStopFinderPtr makeFinder(PixelConverterPtr converter) {
    Code128StartStopFinder* finder = new Code128StartStopFinder(std::move(converter));
    finder->characterElementLimit_ = 0.65;
    finder->characterMeanLimit_ = 0.45;
    finder->barWidthCorrection_ = 0;
    finder->spaceWidthCorrection_ = 0;
    return StartStopFinderPtr(finder);
}

} // namespace

// The static_cast relies on finder_ holding the Code128StartStopFinder made by makeFinder.
Code128Reader::Code128Reader(uint8_t minImageSide, PixelConverterPtr converter)
    : OnedReader(makeFinder(converter), minImageSide, converter),
      code128Finder_(static_cast<Code128StartStopFinder*>(finder_.get())) {}

Code128Reader::~Code128Reader() = default;

float Code128Reader::matchCharacter(const std::vector<float>& E, bool reversed, int& value, int& status) const {
    value = -1;
    // Fewer than seven edges cannot bound six elements.
    if (E.size() < 7) {
        status = ERROR_STATUS_FAIL;
        return FLT_MAX;
    }
    const bool sevenEdges = E.size() == 7;
    const double elementLimit = code128Finder_->characterElementLimit_;
    const float corrections[2] = {code128Finder_->barWidthCorrection_, code128Finder_->spaceWidthCorrection_};

    // The six widths in modules, corrected, in symbol order: once for the
    // usual offset 0 and once for a stop read backwards (offset 1).
    float modules[2][6] = {};
    for (size_t o = 0; o < 2; ++o) {
        // Offset 1 skips the first edge interval and is filled only for reversed lists with eight
        // or more edges, where that interval is the stop's final bar.
        if (o == 1 && (!reversed || sevenEdges)) break;
        // Widths are scaled so the six elements sum to 11 modules, with j % 2 picking the bar or
        // space correction; e.g. edges 0, 22, 33, 55, 77, 99, 121 give 2, 1, 2, 2, 2, 2, value 0
        // with score 0.
        const float total = E[o + 6] - E[o];
        for (size_t j = 0; j < 6; ++j) {
            const float w = reversed ? E[o + 6 - j] - E[o + 5 - j] : E[o + j + 1] - E[o + j];
            // The corrections are in modules: subtract them from the width in modules.
            modules[o][j] = w / total * 11.0f - corrections[j % 2];
        }
    }

    float best = FLT_MAX;
    int bestValue = -1;
    // Values whose six deviations all stay within elementLimit are scored by their mean; the
    // lowest wins, the earlier value on a tie.
    for (int i = 0; i < kValueCount; ++i) {
        // Read backwards, the stop begins with its final bar: it needs an eighth edge.
        if (i == kStop && reversed && sevenEdges) continue;
        const size_t o = i == kStop && reversed ? 1 : 0;
        float sum = 0;
        bool within = true;
        for (size_t j = 0; j < 6; ++j) {
            const float d = std::fabs(modules[o][j] - static_cast<float>(kPatterns[i][j]));
            // The negated test also rejects NaN, as from a zero total width.
            if (!(static_cast<double>(d) <= elementLimit)) {
                within = false;
                break;
            }
            sum += d;
        }
        if (!within) continue;
        const float score = sum / 6.0f;
        if (score < best) {
            best = score;
            bestValue = i;
        }
    }
    value = bestValue;
    // A best value is still reported, with failure, when its mean reaches characterMeanLimit; with
    // no candidate the value is -1 and FLT_MAX is returned.
    status = bestValue >= 0 && static_cast<double>(best) < code128Finder_->characterMeanLimit_ ? STATUS_SUCCESS
                                                                                              : ERROR_STATUS_FAIL;
    return best;
}

LocatedCharacter Code128Reader::locateCharacter(const std::vector<cv::Point>& P, const std::vector<float>& E,
                                                int value) const {
    LocatedCharacter c;
    c.votes = 1;
    c.deviation = 0;
    c.value = value;
    // Without points or edges the character keeps only value, one vote and zero deviation;
    // position and module size stay at their defaults.
    if (P.empty() || E.empty()) return c;
    // The stop ends with its final bar, the eighth edge; a line that saw
    // only seven edges ends it at the seventh, after its first 11 modules.
    size_t k = 6;
    float modules = 11.0f;
    if (value == kStop && E.size() > 7) {
        k = 7;
        modules = 13.0f;
    }
    k = std::min(k, E.size() - 1);
    const cv::Point& a = pointAtEdge(P, E[0]);
    const cv::Point& b = pointAtEdge(P, E[k]);
    c.x1 = a.x;
    c.y1 = a.y;
    c.x2 = b.x;
    c.y2 = b.y;
    // E.g. a stop over eight edges whose end points lie 26 px apart gives a module size of 2 px.
    c.moduleSize = distance(a, b) / modules;
    return c;
}

void Code128Reader::readCharacterValues(const cv::Mat& image, const PatternHits& hits, std::vector<int>& values,
                                        int& status, cv::Mat* debugImage) {
    // Set before readRow so each matchCharacter call of this row subtracts this row's corrections;
    // they stay in the finder afterwards.
    code128Finder_->barWidthCorrection_ = hits.barCorrection;
    code128Finder_->spaceWidthCorrection_ = hits.spaceCorrection;
    readRow(image, hits, values, status, debugImage);
}

CharacterReadFlags Code128Reader::rowFlags(bool backward, bool first) const {
    // Backwards, the walk meets each character's last bar first; only the
    // stop is traced at the edge where its bar ends.
    CharacterReadFlags flags;
    flags.startsAtStopEdge = backward && first;
    flags.traverseBackward = backward;
    flags.extractBackward = backward;
    flags.matchReversed = backward;
    return flags;
}

bool Code128Reader::rowComplete(const std::vector<int>& values, bool backward) const {
    // values must not be empty: a backward walk ends at a start value (103 to 105), a forward one
    // at the stop.
    const int last = values.back();
    return backward ? last >= kStartA && last <= kStartC : last == kStop;
}

bool Code128Reader::retriesWithAlternateEdges() const {
    return true;
}

void Code128Reader::decodeText(const std::vector<int>& v, std::string& text, int& status) const {
    text.clear();
    const size_t n = v.size();
    // The shortest row is start, check character and stop.
    if (n < 3) {
        status = ERROR_STATUS_FAIL;
        return;
    }
    if (v[n - 1] != kStop || v[0] < kStartA || v[0] > kStartC) {
        status = ERROR_STATUS_PDF417_INVALID;
        return;
    }

    CodeSet set = v[0] == kStartA ? SET_A : v[0] == kStartB ? SET_B : SET_C;
    // sum gathers the start plus each later value times its position, including the check
    // character at position n - 2; weight ends at that position so the check's own term can be
    // taken out below.
    int64_t sum = v[0];
    int64_t weight = 0;
    bool shifted = false;      // this value is read in the other of sets A and B
    CodeSet beforeShift = set; // the set to return to after it
    bool lastAppended = false;
    // FNC4 (ISO/IEC 15417): one adds 128 to the next data character of set
    // A or B; two in a row latch that for every data character until two
    // more; one while latched leaves the next character unchanged.
    bool extendedLatch = false;
    bool extendedShift = false;
    auto appendData = [&](int character) {
        if (extendedShift != extendedLatch) character += 128;
        extendedShift = false;
        text.push_back(static_cast<char>(character));
    };
    auto fnc4 = [&]() {
        if (extendedShift) {
            extendedLatch = !extendedLatch;
            extendedShift = false;
        } else {
            extendedShift = true;
        }
    };

    for (size_t k = 1; k < n; ++k) {
        const int value = v[k];
        // Only symbol values can appear; a start in the middle ends the row.
        if (value < 0 || value >= kValueCount || (value >= kStartA && value <= kStartC)) {
            text.clear();
            status = ERROR_STATUS_PDF417_INVALID;
            return;
        }
        if (value != kStop) {
            weight += 1;
            sum += weight * value;
        }

        const size_t before = text.size();
        bool shiftNext = false;
        CodeSet next = set;
        switch (set) {
        // Set A maps 0 to 63 to ASCII 32 to 95 and 64 to 95 to control codes 0 to 31; set B maps 0
        // to 95 to 32 to 127; FNC1 to FNC3 append nothing.
        case SET_A:
            if (value < 64) {
                appendData(value + 32);
            } else if (value < 96) {
                appendData(value - 64);
            } else if (value == kCodeA) {
                fnc4();
            } else if (value == kShift) {
                shiftNext = true;
            } else if (value == kCodeC) {
                next = SET_C;
            } else if (value == kCodeB) {
                next = SET_B;
            }
            break;
        case SET_B:
            if (value < 96) {
                appendData(value + 32);
            } else if (value == kCodeB) {
                fnc4();
            } else if (value == kShift) {
                shiftNext = true;
            } else if (value == kCodeC) {
                next = SET_C;
            } else if (value == kCodeA) {
                next = SET_A;
            }
            break;
        case SET_C:
            // Each value below 100 gives two digits, e.g. 5 gives "05"; FNC1 appends nothing.
            if (value < 100) {
                text.push_back(static_cast<char>('0' + value / 10));
                text.push_back(static_cast<char>('0' + value % 10));
            } else if (value == kCodeB) {
                next = SET_B;
            } else if (value == kCodeA) {
                next = SET_A;
            }
            break;
        }

        if (shifted) {
            // A SHIFT covers exactly one value; a SHIFT or a set change in
            // that place (never in a well-formed symbol) is ignored.
            set = beforeShift;
            shifted = false;
        } else if (shiftNext) {
            beforeShift = set;
            set = set == SET_A ? SET_B : SET_A;
            shifted = true;
        } else {
            set = next;
        }
        // The check character is decoded like data, so this flag ends up saying whether it added
        // text, which is removed below.
        if (value != kStop) lastAppended = text.size() != before;
    }

    // E.g. START B, 33, 34, STOP: sum 104 + 33 + 2 * 34 = 205, weight 2, 205 - 68 = 137, 137 % 103
    // = 34 matches; the text "AB" then drops the B the check added, leaving "A".
    const int64_t check = v[n - 2];
    if ((sum - weight * check) % 103 != check) {
        text.clear();
        status = ERROR_STATUS_PDF417_INVALID;
        return;
    }
    if (lastAppended) {
        // Set C decodes two characters per value, A and B one; min keeps the erase inside the
        // text.
        const size_t remove = std::min<size_t>(set == SET_C ? 2 : 1, text.size());
        text.erase(text.size() - remove);
    }
    // A valid row that yields no text, e.g. only control values, still fails.
    status = text.empty() ? ERROR_STATUS_FAIL : STATUS_SUCCESS;
}

} // namespace scandor
