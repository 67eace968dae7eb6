#pragma once
// One row or one column of an image seen as a run of samples, with what is
// needed to map a position along it back into the image: a position p on a
// line of scale s and offset o is image pixel (p + o) / s along the line and
// fixed / s across it.

#include <cstdint>

#include <opencv2/core.hpp>

#include "core-utils/CoreUtils/RefCounted.h"

namespace scandor {

class ScanLine : public RefCounted<ScanLine> {
public:
    // An empty 0 x 0 float line.
    ScanLine();
    // Shares samples (a view; no pixel is copied): scale 1, offset 0, scan region on.
    ScanLine(const cv::Mat& samples, bool horizontal, int fixed);
    // Every field but the count; the samples are shared.
    ScanLine(const ScanLine& other);
    ScanLine& operator=(const ScanLine& other);
    virtual ~ScanLine();

    // Number of samples along the line.
    int length() const;

    // Keeps samples max(from, 0) up to, not including, min(to, length - 1);
    // offset = max(from, 0). An empty range leaves an empty line. An end cut
    // inside the line no longer lies at the image border.
    void crop(int from, int to);

    cv::Mat samples;          // one row (horizontal) or one column (vertical)
    bool horizontal = true;   // a row of the image
    int32_t fixed = 0;        // row of a horizontal, column of a vertical line, at the line's scale
    float scale = 1.0f;       // resampling factor from the image
    float offset = 0.0f;      // index, at the line's scale, of the image sample that is sample 0
    bool useScanRegion = true; // pattern ends found on it must lie in the finder's scan region
    // Whether the first and the last sample lie at the image border (a whole
    // row or column, or a crop reaching its ends).
    bool beginsAtBorder = true;
    bool endsAtBorder = true;
};

} // namespace scandor
