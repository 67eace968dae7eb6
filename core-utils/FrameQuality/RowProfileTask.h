#pragma once

#include <cstdint>

#include <opencv2/core.hpp>

#include "core-utils/CoreUtils/ThreadPoolTask.h"
#include "core-utils/FrameQuality/LineProfile.h"

namespace scandor {

// Samples the row at a relative position into its own profile; see ColumnProfileTask.
class RowProfileTask : public ThreadPoolTask {
public:
    RowProfileTask(const cv::Mat* image, float position, LineProfile* profile, const PixelConverter* converter,
                   int32_t halfWidth, float samplesPerPixel = 1.0f);
    ~RowProfileTask() override;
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
