/*
 * Scans one scan line's edges for the PDF417 start pattern (8 elements) and stop pattern (9
 * elements), each in both readings, and keeps the first of each kind. There is no quiet-zone test
 * here. A match needs only the width checks and the pixel-region check in matchPattern, after
 * which its corrections are recorded and its record is built. moduleSize counts 17 modules for a
 * start and 18 for a stop.
 */
#include "core-recognizer/BarDecoder/Patterns/Pdf417StartStopFinder.h"

#include "core-utils/CoreUtils/ErrorStatus.h"

namespace scandor {

Pdf417StartStopFinder::Pdf417StartStopFinder(PixelConverterPtr converter) : StartStopFinder(std::move(converter)) {
    // These limits are looser than those of the Code 128 and Code 39 finders: up to 1.0 module per
    // element, and a mean below 0.7.
    elementDeviationLimit_ = 1.0;
    meanDeviationLimit_ = 0.7;
    minAcceptedModuleSize_ = 2.1f;
    preferredModuleSize_ = 3.0f;
}

Pdf417StartStopFinder::~Pdf417StartStopFinder() = default;

float Pdf417StartStopFinder::moduleSize(const PatternHits& hits) const {
    // For example, a selected start 51 px long gives 51 / 17 = 3 px per module, and a selected
    // stop 54 px long gives 3 px.
    return moduleSizeOf(hits, 17.0f, 18.0f);
}

float Pdf417StartStopFinder::modulesPerCharacter() const {
    return 17.0f;
}

void Pdf417StartStopFinder::findPatterns(const ScanLine& line, const std::vector<float>& edges, bool& foundStart,
                                         FoundPattern& start, bool& foundStop, FoundPattern& stop, int& status) {
    foundStart = foundStop = false;
    const size_t n = edges.size();
    float ends[2], sums[2];
    // Scanning ends once both kinds are found, so each kind keeps its earliest match along the
    // line.
    for (size_t i = 0; i < n && !(foundStart && foundStop); ++i) {
        const int at = static_cast<int>(i);
        if (i % 2 == 1) {
            // The reversed start begins with a space, so only at odd edges.
            if (!foundStart && i + 8 < n && matchPattern(*this, line, edges, at, PDF417_START_REV, ends, sums)) {
                recordCorrections(true, false, sums, PDF417_START_REV.count);
                start = makeStartPattern(line, ends, true);
                foundStart = true;
            }
            continue;
        }
        // The forward start begins with a bar, so it is tried only at even edges, and both of its
        // ends need i + 8 < n.
        if (!foundStart && i + 8 < n && matchPattern(*this, line, edges, at, PDF417_START, ends, sums)) {
            recordCorrections(true, true, sums, PDF417_START.count);
            start = makeStartPattern(line, ends, false);
            foundStart = true;
        }
        // The stop's nine elements need ten edges. The reversed stop is tried only when the
        // forward stop fails at the same edge.
        if (!foundStop && i + 9 < n) {
            if (matchPattern(*this, line, edges, at, PDF417_STOP, ends, sums)) {
                recordCorrections(false, true, sums, PDF417_STOP.count);
                stop = makeStopPattern(line, ends, false);
                foundStop = true;
            } else if (matchPattern(*this, line, edges, at, PDF417_STOP_REV, ends, sums)) {
                recordCorrections(false, true, sums, PDF417_STOP_REV.count);
                stop = makeStopPattern(line, ends, true);
                foundStop = true;
            }
        }
    }
    status = foundStart || foundStop ? STATUS_SUCCESS : ERROR_STATUS_PDF417_NOT_PRESENT;
}

} // namespace scandor
