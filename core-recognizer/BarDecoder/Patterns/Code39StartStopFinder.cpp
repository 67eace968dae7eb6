/*
 * Scans one scan line's edges for the Code 39 asterisk in both readings. It decides start or stop
 * by the side on which the quiet zone lies, because the same character opens and closes the
 * symbol. It keeps the first start and the first stop, and records corrections and builds records
 * through the base finder's helpers. moduleSize counts 12 modules for either kind.
 */
#include "core-recognizer/BarDecoder/Patterns/Code39StartStopFinder.h"

#include <cmath>
#include <initializer_list>

#include "core-utils/CoreUtils/ErrorStatus.h"

namespace scandor {

Code39StartStopFinder::Code39StartStopFinder(PixelConverterPtr converter) : StartStopFinder(std::move(converter)) {
    elementDeviationLimit_ = 0.7;
    meanDeviationLimit_ = 0.5;
    minAcceptedModuleSize_ = 2.1f;
    preferredModuleSize_ = 3.0f;
}

Code39StartStopFinder::~Code39StartStopFinder() = default;

float Code39StartStopFinder::moduleSize(const PatternHits& hits) const {
    // Start and stop are the same 12-module character, so a selected record 36 px long gives 3 px
    // per module.
    return moduleSizeOf(hits, 12.0f, 12.0f);
}

float Code39StartStopFinder::modulesPerCharacter() const {
    return 12.0f;
}

void Code39StartStopFinder::findPatterns(const ScanLine& line, const std::vector<float>& E, bool& foundStart,
                                         FoundPattern& start, bool& foundStop, FoundPattern& stop, int& status) {
    foundStart = foundStop = false;
    const size_t n = E.size();
    float ends[2], sums[2];
    // The loop moves two edges at a time, so a match always begins at an even edge. The asterisk
    // spans nine elements and therefore needs ten edges.
    for (size_t i = 0; n >= 10 && i + 9 < n && !(foundStart && foundStop); i += 2) {
        for (const BarPattern* pattern : {&CODE39_ASTERISK, &CODE39_ASTERISK_REV}) {
            if (!matchPattern(*this, line, E, static_cast<int>(i), *pattern, ends, sums)) continue;
            const float length = std::fabs(E[i + 9] - E[i]);
            // When there is no edge before the pattern (i = 0), or none after it, that side counts
            // as quiet.
            const bool lead = i >= 1 ? E[i] - E[i - 1] >= length / 2 : true;
            const bool trail = i + 10 < n ? E[i + 10] - E[i + 9] >= length / 2 : true;
            // Quiet zones on both sides or on neither: an asterisk inside the data, or noise.
            if (lead == trail) continue;
            // A forward asterisk with a quiet zone before it is a start. A reversed one, read from
            // the far end, is a start when the quiet zone is after it. For example, a reversed
            // match with lead false and trail true becomes a start.
            const bool asStart = pattern->reversed ? trail : lead;
            if (asStart && !foundStart) {
                recordCorrections(true, true, sums, pattern->count);
                start = makeStartPattern(line, ends, pattern->reversed);
                foundStart = true;
            } else if (!asStart && !foundStop) {
                recordCorrections(false, true, sums, pattern->count);
                stop = makeStopPattern(line, ends, pattern->reversed);
                foundStop = true;
            }
        }
    }
    status = foundStart || foundStop ? STATUS_SUCCESS : ERROR_STATUS_PDF417_NOT_PRESENT;
}

} // namespace scandor
