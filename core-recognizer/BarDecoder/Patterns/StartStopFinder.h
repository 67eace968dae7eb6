#pragma once
// The start/stop pattern finders: given the edge list of one scan line they
// return the first start and the first stop pattern on it. A finder also
// carries the settings that steer a whole search (deviation limits, scan
// region, auto-scale, the module sizes that end and rank the multi-scale
// search, the edge extractor used on the scan lines) and the width
// corrections of the patterns it accepted.

#include <cstdint>
#include <vector>

#include "core-recognizer/BarDecoder/EdgeExtractor/EdgeExtractor.h"
#include "core-recognizer/BarDecoder/Patterns/BarPattern.h"
#include "core-recognizer/BarDecoder/Patterns/FoundPattern.h"
#include "core-recognizer/BarDecoder/Patterns/PatternHits.h"
#include "core-recognizer/BarDecoder/ScanLineGrabber/ScanLine.h"
#include "core-utils/CoreUtils/RefCounted.h"
#include "core-utils/MVToolset/PixelConverter.h"

namespace scandor {

class StartStopFinder : public RefCounted<StartStopFinder> {
public:
    virtual ~StartStopFinder();

    // Module size in pixels of the selected pattern of hits; the largest
    // float when hits hold no pattern or none is selected.
    virtual float moduleSize(const PatternHits& hits) const = 0;
    virtual float modulesPerCharacter() const = 0;
    // The first start and the first stop pattern on the line. status 0 when
    // either was found, else ERROR_STATUS_PDF417_NOT_PRESENT; the records are
    // written (all but their count) only when found.
    virtual void findPatterns(const ScanLine& line, const std::vector<float>& edges, bool& foundStart,
                              FoundPattern& start, bool& foundStop, FoundPattern& stop, int& status) = 0;

    // Stores the relative region x, y, width, height clamped to the unit square.
    void setScanRegion(const float region[4]);

    // Empties the four correction lists.
    void clearCorrections();

    double elementDeviationLimit_ = 0; // largest deviation of one element, in modules
    double meanDeviationLimit_ = 0;    // the mean absolute deviation must stay below it
    std::vector<float> startBarCorrections_;   // per accepted start: mean bar deviation
    std::vector<float> startSpaceCorrections_; // per accepted start: mean space deviation
    std::vector<float> stopBarCorrections_;
    std::vector<float> stopSpaceCorrections_;
    float minAcceptedModuleSize_ = 0; // the multi-scale search ends at a larger module
    float preferredModuleSize_ = 0;   // the scale whose module is closest wins
    EdgeExtractor edgeExtractor_;     // used on this finder's scan lines
    bool autoScale_ = false;          // search other image scales besides the given one
    // Lines are searched as if light samples lay beyond both their ends, so
    // that a bar starting at the first sample (a symbol printed or cropped
    // without a quiet zone) has its edge.
    bool lightBeyondBorder_ = false;
    float scanRegion_[4] = {0, 0, 1, 1}; // relative x, y, width, height
    int pixelRegion_[4] = {0, 0, 0, 0};  // the scan region in pixels of the current image

protected:
    explicit StartStopFinder(PixelConverterPtr converter);

    // Appends the bar and space corrections of an accepted pattern from the
    // deviation sums of matchPattern (even-position elements first).
    void recordCorrections(bool isStart, bool barFirst, const float sums[2], int elementCount);

    // Module count of a pattern of each kind.
    float moduleSizeOf(const PatternHits& hits, float startModules, float stopModules) const;
};

using StartStopFinderPtr = Ref<StartStopFinder>;

// Matches one pattern at edge index i. On success ends holds the pattern's
// end 1 and end 2 and sums the deviation sums of the elements at even and at
// odd positions of the pattern.
bool matchPattern(const StartStopFinder& finder, const ScanLine& line, const std::vector<float>& edges, int i,
                  const BarPattern& pattern, float ends[2], float sums[2]);

// Whether a position along the line lies in the pixel region (always true
// when the line does not use the scan region).
bool isInPixelRegion(const int pixelRegion[4], const ScanLine& line, float position);

FoundPattern makeStartPattern(const ScanLine& line, const float ends[2], bool reversed);
FoundPattern makeStopPattern(const ScanLine& line, const float ends[2], bool reversed);

} // namespace scandor
