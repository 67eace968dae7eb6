#include "core-recognizer/BarDecoder/Pdf417/Decoder/CodewordColumnTask.h"

#include <utility>

#include "core-recognizer/BarDecoder/Pdf417/Decoder/Pdf417DecoderState.h"
#include "core-recognizer/BarDecoder/Pdf417/Decoder/SegmentSampling.h"
#include "core-utils/CoreUtils/ErrorStatus.h"

namespace scandor {

CodewordColumnTask::CodewordColumnTask(Pdf417DecoderState* state, const cv::Mat* image,
                                       const std::vector<cv::Point>* boundaryA,
                                       const std::vector<cv::Point>* boundaryB, PixelConverterPtr converter,
                                       uint8_t column)
    : state_(state), image_(image), boundaryA_(boundaryA), boundaryB_(boundaryB), converter_(std::move(converter)),
      column_(column) {}

void CodewordColumnTask::run() {
    if (state_ == nullptr || image_ == nullptr || boundaryA_ == nullptr || boundaryB_ == nullptr) return;
    if (column_ < state_->symbol_.placedColumns_.size()) state_->symbol_.placedColumns_[column_].records_.clear();
    std::vector<std::vector<uint8_t>> samples;
    int status = STATUS_SUCCESS;
    sampleSegmentPairs(*image_, *boundaryA_, *boundaryB_, converter_, samples, status);
    if (status != STATUS_SUCCESS) return;

    Pdf417Symbol& symbol = state_->symbol_;
    int firstStatus = STATUS_SUCCESS;
    symbol.readDataColumn(samples, column_, false, firstStatus);
    if (firstStatus == STATUS_SUCCESS || column_ >= symbol.codewordColumns_.size()) return;

    // A second filter, kept only when it reads no worse.
    CodewordList& list = symbol.codewordColumns_[column_];
    const std::vector<CodewordRecord> first = list.records_;
    const int32_t invalidFirst = list.countInvalid();
    int secondStatus = STATUS_SUCCESS;
    symbol.readDataColumn(samples, column_, true, secondStatus);
    const int32_t invalidSecond = list.countInvalid();
    const size_t length = list.records_.size();
    const bool keep = invalidSecond <= invalidFirst &&
                      (length == first.size() || (symbol.rows_ >= 0 && length == static_cast<size_t>(symbol.rows_)));
    if (!keep) list.records_ = first;

    // Rows the repair rules could not bring into order (a triple of rows lost
    // under an occlusion, where the cluster cycle cannot see it) would make
    // the whole symbol unusable: placed by position, the column can count
    // with erasures where rows were not read (the decoding decides).
    if (symbol.rows_ > 0 && list.records_.size() != static_cast<size_t>(symbol.rows_)) {
        symbol.placeDataColumn(samples, column_);
    }
}

} // namespace scandor
