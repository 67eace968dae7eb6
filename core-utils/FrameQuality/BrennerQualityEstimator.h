#pragma once

#include <opencv2/core.hpp>

namespace scandor {

class ImageFrameBase;

// Frame sharpness by the Brenner focus measure: the mean squared second
// difference of intensity along 22 columns and 16 rows placed densely around
// the centre, read at a step normalised to a 640 x 480 frame and scaled by
// the frame's area relative to it. Sampling runs on the worker pool when one
// exists, summing too when `useThreadPool`; otherwise inline. The result does
// not depend on where it ran.
class BrennerQualityEstimator {
public:
    explicit BrennerQualityEstimator(bool useThreadPool = true);
    virtual ~BrennerQualityEstimator();

    // Not negative; 0 for a frame without pixels. With a debug image, draws
    // each sampled line in red (0, 0, 255).
    virtual double estimateQuality(const ImageFrameBase& frame, cv::Mat* debugImage) const;

    bool usesThreadPool() const { return useThreadPool_; }

private:
    bool useThreadPool_;
};

} // namespace scandor
