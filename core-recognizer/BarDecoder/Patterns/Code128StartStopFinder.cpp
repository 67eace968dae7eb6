/*
 * Scans the edge list of one scan line for the Code 128 start characters A, B and C and for the
 * stop, each in its normal and its reversed reading. It keeps the first start and the first stop
 * it finds, and accepts a match only when the pattern has a quiet zone on its outer side or the
 * line ends there. For each accepted match it stores the width corrections in the base finder's
 * lists and builds the record with makeStartPattern or makeStopPattern. moduleSize turns the
 * selected record's length into pixels per module, counting 11 modules for a start and 13 for a
 * stop.
 */
#include "core-recognizer/BarDecoder/Patterns/Code128StartStopFinder.h"

#include <cmath>
#include <initializer_list>

#include "core-utils/CoreUtils/ErrorStatus.h"

namespace scandor {

Code128StartStopFinder::Code128StartStopFinder(PixelConverterPtr converter)
    : StartStopFinder(std::move(converter)) {
    // Each element may be off by at most 0.7 module, and the mean absolute deviation over the
    // pattern must stay below 0.5.
    elementDeviationLimit_ = 0.7;
    meanDeviationLimit_ = 0.5;
    minAcceptedModuleSize_ = 2.1f;
    preferredModuleSize_ = 3.0f;
}

Code128StartStopFinder::~Code128StartStopFinder() = default;

float Code128StartStopFinder::moduleSize(const PatternHits& hits) const {
    // For example, a selected stop 39 px long gives 39 / 13 = 3 px per module, and a selected
    // start 33 px long gives 33 / 11 = 3 px.
    return moduleSizeOf(hits, 11.0f, 13.0f);
}

float Code128StartStopFinder::modulesPerCharacter() const {
    return 11.0f;
}

void Code128StartStopFinder::findPatterns(const ScanLine& line, const std::vector<float>& E, bool& foundStart,
                                          FoundPattern& start, bool& foundStop, FoundPattern& stop, int& status) {
    foundStart = foundStop = false;
    const size_t n = E.size();
    float ends[2], sums[2];
    // The first of the patterns that matches at i, or null.
    auto firstMatch = [&](size_t i, std::initializer_list<const BarPattern*> patterns) -> const BarPattern* {
        for (const BarPattern* pattern : patterns) {
            if (matchPattern(*this, line, E, static_cast<int>(i), *pattern, ends, sums)) return pattern;
        }
        return nullptr;
    };
    // The quiet zone next to a pattern is at least half of the pattern's extent.
    auto quiet = [&](size_t i, int count, size_t from, size_t to) {
        // The extent is measured from E[i] to E[i + count]. For a start spanning 33 px, the gap
        // between E[from] and E[to] must be at least 16.5 px.
        const float length = std::fabs(E[i + count] - E[i]);
        return E[to] - E[from] >= length / 2;
    };

    for (size_t i = 0; i < n && !(foundStart && foundStop); ++i) {
        // Odd edges take only the reversed starts, which are recorded with barFirst false because
        // their first element is a space. The stop, in either reading, and the forward starts are
        // tried at even edges.
        if (i % 2 == 1) {
            if (!foundStart && i + 6 < n) {
                const BarPattern* p = firstMatch(i, {&CODE128_START_A_REV, &CODE128_START_B_REV, &CODE128_START_C_REV});
                // Read from the far end, a start's outer side comes after its six elements, so the
                // gap checked is E[i+6] to E[i+7]. With no edge after the pattern the line simply
                // ends there, which counts as quiet.
                if (p && (i + 7 >= n || quiet(i, 6, i + 6, i + 7))) {
                    recordCorrections(true, false, sums, p->count);
                    start = makeStartPattern(line, ends, true);
                    foundStart = true;
                }
            }
            continue;
        }
        if (!foundStart && i + 6 < n) {
            const BarPattern* p = firstMatch(i, {&CODE128_START_A, &CODE128_START_B, &CODE128_START_C});
            // A forward start's quiet zone lies before it, between E[i-1] and E[i]. At i = 0 there
            // is no edge before it, so the match is accepted.
            if (p && (i < 1 || quiet(i, 6, i - 1, i))) {
                recordCorrections(true, true, sums, p->count);
                start = makeStartPattern(line, ends, false);
                foundStart = true;
            }
        }
        // The stop has seven elements and so needs eight edges. The forward stop's quiet zone is
        // checked after it. The reversed stop is tried only when the forward one fails, and its
        // quiet zone is checked before it.
        if (!foundStop && i + 7 < n) {
            if (firstMatch(i, {&CODE128_STOP}) && (i + 8 >= n || quiet(i, 7, i + 7, i + 8))) {
                recordCorrections(false, true, sums, CODE128_STOP.count);
                stop = makeStopPattern(line, ends, false);
                foundStop = true;
            } else if (firstMatch(i, {&CODE128_STOP_REV}) && (i < 1 || quiet(i, 7, i - 1, i))) {
                recordCorrections(false, true, sums, CODE128_STOP_REV.count);
                stop = makeStopPattern(line, ends, true);
                foundStop = true;
            }
        }
    }
    status = foundStart || foundStop ? STATUS_SUCCESS : ERROR_STATUS_PDF417_NOT_PRESENT;
}

} // namespace scandor
