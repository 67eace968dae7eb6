#include "core-recognizer/BarDecoder/OneDimensional/Code39Reader.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "core-recognizer/BarDecoder/Patterns/Code39StartStopFinder.h"
#include "core-utils/CoreUtils/ErrorStatus.h"
#include "core-utils/MVToolset/Geometry.h"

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
    const cv::Point& a = pointAtEdge(P, E[0]);
    const cv::Point& b = pointAtEdge(P, E[9]);
    c.x1 = a.x;
    c.y1 = a.y;
    // After the nine elements and the gap between characters.
    if (E.size() >= 11) {
        const cv::Point& next = pointAtEdge(P, E[10]);
        c.x2 = next.x;
        c.y2 = next.y;
    } else {
        c.x2 = -1;
        c.y2 = -1;
    }
    c.moduleSize = distance(a, b) / 12.0f;
    return c;
}

void Code39Reader::readCharacterValues(const cv::Mat& image, const PatternHits& hits, std::vector<int>& values,
                                       int& status, cv::Mat* debugImage) {
    barWidthCorrection_ = hits.barCorrection;
    spaceWidthCorrection_ = hits.spaceCorrection;
    readRow(image, hits, values, status, debugImage);
}

CharacterReadFlags Code39Reader::rowFlags(bool backward, bool) const {
    // From the stop the row is walked against the reading direction; every
    // character then begins where a bar ends in the symbol's own direction,
    // and the walk meets a light-to-dark edge first.
    CharacterReadFlags flags;
    flags.startsAtStopEdge = backward;
    flags.traverseBackward = backward;
    flags.matchReversed = backward;
    return flags;
}

bool Code39Reader::rowComplete(const std::vector<int>& values, bool) const {
    return values.back() == kAsterisk && std::count(values.begin(), values.end(), kAsterisk) == 2;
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
