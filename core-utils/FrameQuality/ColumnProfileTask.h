#pragma once

#include <cstdint>

#include <opencv2/core.hpp>

#include "core-utils/CoreUtils/ThreadPoolTask.h"
#include "core-utils/FrameQuality/LineProfile.h"

namespace scandor {

// Samples the column at a relative position into its own profile. The image
// and the converter are shared read-only with other tasks (the converter's
// count is not touched).
class ColumnProfileTask : public ThreadPoolTask {
public:
    ColumnProfileTask(const cv::Mat* image, float position, LineProfile* profile, const PixelConverter* converter,
                      int32_t halfWidth, float samplesPerPixel = 1.0f);
    ~ColumnProfileTask() override;
    void run() override;

private:
    const cv::Mat* image_;
    float position_;
    LineProfile* profile_;
    const PixelConverter* converter_;
    int32_t halfWidth_;
    float samplesPerPixel_;
};

} // namespace scandor
