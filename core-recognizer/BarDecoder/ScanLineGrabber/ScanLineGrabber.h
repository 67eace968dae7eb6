#pragma once
// The first step of every reader: a grid of horizontal and vertical scan
// lines over the image, the edges of each line, the finder's start and stop
// patterns on them, each pattern confirmed on a parallel line a few pixels
// away (which also gives its angle), at up to three image scales. Only the
// one-pixel-thick lines are resampled, never the image.

#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

#include "core-recognizer/BarDecoder/Patterns/FoundPattern.h"
#include "core-recognizer/BarDecoder/Patterns/PatternHits.h"
#include "core-recognizer/BarDecoder/Patterns/StartStopFinder.h"
#include "core-recognizer/BarDecoder/ScanLineGrabber/ScanLine.h"
#include "core-utils/CoreUtils/RefCounted.h"

namespace scandor {

class ScanLineGrabber : public RefCounted<ScanLineGrabber> {
public:
    // One step of the scale plan: the scale and whether the short filter is used.
    struct PlanStep {
        float scale;
        int filterFlag;
    };

    // spacing: the scan-line spacing in pixels (the caller's minimum image side).
    ScanLineGrabber(const cv::Mat& image, uint8_t spacing);
    virtual ~ScanLineGrabber();

    // The search. status 0 with the best scale's patterns in result;
    // ERROR_STATUS_FAIL when no pattern was confirmed at any scale (result is
    // then the first scale's empty record); ERROR_STATUS_INVALID_IMAGE_FORMAT
    // for an image under 3 pixels on a side (result untouched).
    static void findPatterns(StartStopFinder& finder, const cv::Mat& image, uint8_t spacing, PatternHits& result,
                             int& status);

    // One line at one scale: resamples it, filters it with the plan step's
    // filter and lets the finder search it.
    static void grabAtScale(StartStopFinder& finder, const ScanLine& line, float scale, bool& foundStart,
                            FoundPattern& start, bool& foundStop, FoundPattern& stop, int filterFlag, int& status);

    // Looks for the pattern again on the two parallel lines probeDistance
    // away; sets pattern.angle when one of them shows it.
    static bool confirmPattern(StartStopFinder& finder, FoundPattern& pattern, float scale,
                               const ScanLineGrabber& grabber, int filterFlag);

    // One confirmation line. A failure takes back the corrections it added.
    static bool probeLine(StartStopFinder& finder, FoundPattern& pattern, float scale, ScanLine probe, int filterFlag,
                          int& status);

    // The steps for an image of this size, in order.
    static std::vector<PlanStep> scalePlan(const cv::Mat& image, bool autoScale);

    // The scan lines in search order: centre row, centre column, then rows and
    // columns alternating outward.
    void layScanLines(std::vector<ScanLine>& lines) const;

    const cv::Mat& image() const { return image_; }
    uint8_t spacing() const { return spacing_; }
    uint8_t probeDistance() const { return probeDistance_; }

private:
    cv::Mat image_;
    uint8_t spacing_;
    uint8_t probeDistance_;
};

// cv::resize of an 8-bit one-column line to twice its length with
// cv::INTER_CUBIC, bit for bit, without the set-up that resize repeats on
// every call (which costs more than filtering the line). False, out
// untouched, for anything but a CV_8UC1 column.
bool upscaleColumnCubic2x(const cv::Mat& column, cv::Mat& out);

// Angle in degrees (0 to 90) between the line through two sightings of a
// pattern end and the x axis; offset is the crop start of the probe line.
float patternAngle(float ax, float ay, float bx, float by, float offset, bool horizontal);

} // namespace scandor
