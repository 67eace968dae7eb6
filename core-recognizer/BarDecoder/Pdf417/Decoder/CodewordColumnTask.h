#pragma once

#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

#include "core-utils/CoreUtils/RefCounted.h"
#include "core-utils/CoreUtils/ThreadPoolTask.h"
#include "core-utils/MVToolset/PixelConverter.h"

namespace scandor {

class Pdf417DecoderState;

// Reads one data column of a PDF417 symbol into the decoder state's symbol,
// inline or on a pool worker. It writes only its own column's list and
// sampler; with a pool it must have a converter of its own.
class CodewordColumnTask : public ThreadPoolTask, public RefCounted<CodewordColumnTask> {
public:
    CodewordColumnTask(Pdf417DecoderState* state, const cv::Mat* image, const std::vector<cv::Point>* boundaryA,
                       const std::vector<cv::Point>* boundaryB, PixelConverterPtr converter, uint8_t column);
    ~CodewordColumnTask() override = default;

    void run() override;

    Pdf417DecoderState* state_;
    const cv::Mat* image_;
    const std::vector<cv::Point>* boundaryA_; // where the column's characters begin
    const std::vector<cv::Point>* boundaryB_; // where they end
    PixelConverterPtr converter_;
    uint8_t column_;
};

using CodewordColumnTaskPtr = Ref<CodewordColumnTask>;

} // namespace scandor
