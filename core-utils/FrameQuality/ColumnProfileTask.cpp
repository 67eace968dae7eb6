/*
 * Stores the position, turns it into a column index over the image's columns with lineAtPosition,
 * and samples that column into this task's own profile, so parallel tasks write disjoint profiles.
 */
#include "core-utils/FrameQuality/ColumnProfileTask.h"

namespace scandor {

ColumnProfileTask::ColumnProfileTask(const cv::Mat* image, float position, LineProfile* profile,
                                     const PixelConverter* converter, int32_t halfWidth, float samplesPerPixel)
    : image_(image), position_(position), profile_(profile), converter_(converter), halfWidth_(halfWidth),
      samplesPerPixel_(samplesPerPixel) {}

ColumnProfileTask::~ColumnProfileTask() {}

void ColumnProfileTask::run() {
    profile_->position = position_;
    sampleColumnProfile(*image_, lineAtPosition(image_->cols, position_), samplesPerPixel_, *profile_, converter_,
                        halfWidth_);
}

} // namespace scandor
