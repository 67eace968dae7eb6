/*
 * A thread-pool task that samples one image row, chosen by a relative position, into a profile it
 * does not own; the image, profile and converter must outlive run().
 */
#include "core-utils/FrameQuality/RowProfileTask.h"

namespace scandor {

RowProfileTask::RowProfileTask(const cv::Mat* image, float position, LineProfile* profile,
                               const PixelConverter* converter, int32_t halfWidth, float samplesPerPixel)
    : image_(image), position_(position), profile_(profile), converter_(converter), halfWidth_(halfWidth),
      samplesPerPixel_(samplesPerPixel) {}

RowProfileTask::~RowProfileTask() {}

void RowProfileTask::run() {
    // The position is written into the profile before sampling, so each filled profile carries the
    // row it came from.
    profile_->position = position_;
    sampleRowProfile(*image_, lineAtPosition(image_->rows, position_), samplesPerPixel_, *profile_, converter_,
                     halfWidth_);
}

} // namespace scandor
