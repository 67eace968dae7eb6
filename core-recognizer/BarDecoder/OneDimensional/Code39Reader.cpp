#include "core-recognizer/BarDecoder/OneDimensional/Code39Reader.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "core-recognizer/BarDecoder/Patterns/Code39StartStopFinder.h"
#include "core-utils/CoreUtils/ErrorStatus.h"

namespace scandor {

const char Code39Reader::kCharacters[kCharacterCount + 1] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. *$/+%";

const uint16_t Code39Reader::kEncodings[kCharacterCount] = {
    0x034, 0x121, 0x061, 0x160, 0x031, 0x130, 0x070, 0x025, 0x124, 0x064, // 0-9
    0x109, 0x049, 0x148, 0x019, 0x118, 0x058, 0x00D, 0x10C, 0x04C, 0x01C, // A-J
    0x103, 0x043, 0x142, 0x013, 0x112, 0x052, 0x007, 0x106, 0x046, 0x016, // K-T
    0x181, 0x0C1, 0x1C0, 0x091, 0x190, 0x0D0,                             // U-Z
    0x085, 0x184, 0x0C4, 0x094, 0x0A8, 0x0A2, 0x08A, 0x02A,               // - . space * $ / + %
};

namespace {

constexpr int kAsterisk = '*';
// Wide elements are at least twice the narrow ones in a printed symbol; blur
// brings them closer, but a mean below this ratio is no Code 39 character.
constexpr float kMinWideToNarrow = 1.3f;

// Index of the sampled point at an edge position: add 0.5 and truncate,
// kept on the line.
size_t pointIndex(float position, size_t count) {
    const float p = position + 0.5f;
    if (!(p > 0.0f)) return 0;
    const size_t i = p < static_cast<float>(count) ? static_cast<size_t>(p) : count;
    return std::min(i, count - 1);
}

} // namespace

Code39Reader::Code39Reader(uint8_t minImageSide, PixelConverterPtr converter)
    : OnedReader(StartStopFinderPtr(new Code39StartStopFinder(converter)), minImageSide, converter) {}

Code39Reader::~Code39Reader() = default;

float Code39Reader::matchCharacter(const std::vector<float>& E, bool reversed, int& value, int& status) const {
    value = -1;
    status = ERROR_STATUS_FAIL;
    if (E.size() <= 9) return FLT_MAX;

    // The corrections are in modules; one module on this line is a twelfth
    // of the character.
    const float module = std::fabs(E[9] - E[0]) / 12.0f;
    float w[9];
    for (int i = 0; i < 9; ++i) {
        w[i] = reversed ? E[9 - i] - E[8 - i] : E[i + 1] - E[i];
        w[i] -= (i % 2 == 0 ? barWidthCorrection_ : spaceWidthCorrection_) * module;
    }

    // Raise the threshold through the widths until exactly three lie above
    // the narrowest width left.
    float threshold = 0;
    for (;;) {
        bool found = false;
        float narrow = 0;
        for (float width : w) {
            if (width > threshold && (!found || width < narrow)) {
                narrow = width;
                found = true;
            }
        }
        if (!found) return FLT_MAX;
        int wide = 0;
        float wideSum = 0;
        int pattern = 0;
        for (int i = 0; i < 9; ++i) {
            if (w[i] > narrow) {
                ++wide;
                wideSum += w[i];
                pattern |= 1 << (8 - i);
            }
        }
        if (wide > 3) {
            threshold = narrow;
            continue;
        }
        if (wide < 3) return FLT_MAX;
        // One wide element as wide as the other two together is no Code 39.
        for (float width : w) {
            if (width > narrow && width * 2.0f >= wideSum) return FLT_MAX;
        }
        // Three widths only a little above the other six are blur, not wide
        // elements: the loop above finds a "widest three" in any nine widths.
        float narrowSum = 0;
        for (float width : w) {
            if (!(width > narrow)) narrowSum += width;
        }
        if (!(wideSum / 3.0f >= kMinWideToNarrow * (narrowSum / 6.0f))) return FLT_MAX;
        for (int c = 0; c < kCharacterCount; ++c) {
            if (kEncodings[c] == pattern) {
                value = static_cast<unsigned char>(kCharacters[c]);
                status = STATUS_SUCCESS;
                return 0.0f;
            }
        }
        return 0.0f;
    }
}

LocatedCharacter Code39Reader::locateCharacter(const std::vector<cv::Point>& P, const std::vector<float>& E,
                                               int value) const {
    LocatedCharacter c;
    c.votes = 1;
    c.deviation = 0;
    c.value = value;
    if (P.empty() || E.size() < 10) return c;
    const cv::Point& a = P[pointIndex(E[0], P.size())];
    const cv::Point& b = P[pointIndex(E[9], P.size())];
    c.x1 = a.x;
    c.y1 = a.y;
    // After the nine elements and the gap between characters.
    if (E.size() >= 11) {
        const cv::Point& next = P[pointIndex(E[10], P.size())];
        c.x2 = next.x;
        c.y2 = next.y;
    } else {
        c.x2 = -1;
        c.y2 = -1;
    }
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    c.moduleSize = static_cast<float>(std::sqrt(dx * dx + dy * dy)) / 12.0f;
    return c;
}

void Code39Reader::readCharacterValues(const cv::Mat& image, const PatternHits& hits, std::vector<int>& values,
                                       int& status, cv::Mat* debugImage) {
    values.clear();
    if (!hits.selected) {
        status = ERROR_STATUS_FAIL;
        return;
    }
    const FoundPattern& pattern = *hits.selected;
    const bool backward = !pattern.isStart;

    // From the stop the row is walked against the reading direction; every
    // character then begins where a bar ends in the symbol's own direction,
    // and the walk meets a light-to-dark edge first.
    CharacterReadFlags flags;
    flags.startsAtStopEdge = backward;
    flags.traverseBackward = backward;
    flags.extractBackward = false;
    flags.matchReversed = backward;
    flags.alternateEdgeSet = false;

    float x = backward ? pattern.x2 : pattern.x1;
    float y = backward ? pattern.y2 : pattern.y1;
    float moduleSize = finder_->moduleSize(hits);
    barWidthCorrection_ = hits.barCorrection;
    spaceWidthCorrection_ = hits.spaceCorrection;
    EdgeTraceParams params;
    makeEdgeTraceParams(pattern, params, moduleSize);

    const size_t maxCharacters = static_cast<size_t>(maxCharactersPerRow(image));
    int asterisks = 0;
    for (;;) {
        // No symbol that fits the image has more characters: the row lost its way.
        if (values.size() >= maxCharacters) {
            status = ERROR_STATUS_INCOMPLETE_BARCODE;
            return;
        }
        drawDebugMark(debugImage, hits, x, y);
        LocatedCharacter character;
        readCharacter(image, x, y, moduleSize, params, flags, character, status);
        if (status != STATUS_SUCCESS) return;

        values.push_back(character.value);
        if (character.value == kAsterisk && ++asterisks == 2) {
            if (backward) std::reverse(values.begin(), values.end());
            status = STATUS_SUCCESS;
            return;
        }
        if (character.x2 == -1 && character.y2 == -1) {
            status = ERROR_STATUS_FAIL;
            return;
        }
        // A character that ends where it began would be read again and again.
        if (character.x2 == static_cast<int>(std::lround(x)) && character.y2 == static_cast<int>(std::lround(y))) {
            status = ERROR_STATUS_INCOMPLETE_BARCODE;
            return;
        }
        x = static_cast<float>(character.x2);
        y = static_cast<float>(character.y2);
        moduleSize = character.moduleSize;
    }
}

void Code39Reader::decodeText(const std::vector<int>& v, std::string& text, int& status) const {
    text.clear();
    const size_t n = v.size();
    if (n < 3) {
        status = ERROR_STATUS_FAIL;
        return;
    }
    if (v[0] != kAsterisk || v[n - 1] != kAsterisk) {
        status = ERROR_STATUS_PDF417_INVALID;
        return;
    }
    for (size_t k = 1; k + 1 < n; ++k) text.push_back(static_cast<char>(v[k]));
    status = STATUS_SUCCESS;
}

} // namespace scandor
