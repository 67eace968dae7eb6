/*
 * A ScanLine is a view of one image row or column, plus the scale, offset and border flags that
 * map its positions back into the image. Copies share the samples, and crop narrows the view while
 * keeping offset and the border flags consistent.
 */
#include "core-recognizer/BarDecoder/ScanLineGrabber/ScanLine.h"

#include <algorithm>

namespace scandor {

ScanLine::ScanLine() : samples(0, 0, CV_32F) {}

ScanLine::ScanLine(const cv::Mat& samples_, bool horizontal_, int fixed_)
    : samples(samples_), horizontal(horizontal_), fixed(fixed_) {}

// The base is copy-built here, but assignment below leaves it alone.
ScanLine::ScanLine(const ScanLine& other)
    : RefCounted<ScanLine>(other), samples(other.samples), horizontal(other.horizontal), fixed(other.fixed),
      scale(other.scale), offset(other.offset), useScanRegion(other.useScanRegion),
      beginsAtBorder(other.beginsAtBorder), endsAtBorder(other.endsAtBorder) {}

ScanLine& ScanLine::operator=(const ScanLine& other) {
    if (this == &other) return *this;
    samples = other.samples;
    horizontal = other.horizontal;
    fixed = other.fixed;
    scale = other.scale;
    offset = other.offset;
    useScanRegion = other.useScanRegion;
    beginsAtBorder = other.beginsAtBorder;
    endsAtBorder = other.endsAtBorder;
    return *this;
}

ScanLine::~ScanLine() = default;

int ScanLine::length() const {
    if (samples.empty()) return 0;
    // A 1 x 1 line reports cols, which is 1.
    return samples.rows == 1 ? samples.cols : samples.rows;
}

void ScanLine::crop(int from, int to) {
    const int begin = std::max(from, 0);
    const int end = std::min(to, length() - 1);
    // The flags are set before samples is replaced, since length() must still be the full length.
    // With length 10, crop(2, 5) clears both flags, sets offset to 2 and keeps samples 2 to 4.
    // crop(-3, 20) keeps both flags and samples 0 to 8.
    beginsAtBorder = beginsAtBorder && from <= 0;
    endsAtBorder = endsAtBorder && to >= length() - 1;
    offset = static_cast<float>(begin);
    if (begin >= end) {
        // Nothing left: an empty line of the same type, not an out-of-range view.
        samples = cv::Mat(0, 0, samples.type());
        return;
    }
    samples = samples.rows == 1 ? samples.colRange(begin, end) : samples.rowRange(begin, end);
}

} // namespace scandor
