#pragma once
// Follows a bar edge across the image pixel by pixel: from a start point it
// steps one column (or row) at a time in both directions and looks for the
// strongest edge of the right polarity within a pixel or two of where the
// edge was on the previous column (row).

#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

#include "core-recognizer/BarDecoder/EdgeExtractor/EdgeExtractor.h"
#include "core-recognizer/BarDecoder/EdgeTracing/EdgeTraceParams.h"
#include "core-utils/MVToolset/PixelConverter.h"

namespace scandor {

class LineEdgeSampler {
public:
    // kind 1: one-dimensional symbologies, 0: PDF417.
    LineEdgeSampler(int kind, PixelConverterPtr converter = PixelConverterPtr());
    virtual ~LineEdgeSampler();

    // Traces the edge through start in image (8-bit, 1, 3 or 4 channels).
    // polarity 0 follows an edge where a bar begins in the symbol's reading
    // direction, 1 one where a bar ends. A pass stops where no edge is found
    // or on reaching limit (when given). points run along the symbol's own
    // downward direction; status is always 0.
    void traceEdge(const cv::Mat& image, const cv::Point& start, const EdgeTraceParams& params, cv::Point& first,
                   cv::Point& last, std::vector<cv::Point>& points, int& status, uint8_t polarity,
                   const cv::Point* limit);

    int kind() const { return kind_; }
    const EdgeExtractor& edgeExtractor() const { return edgeExtractor_; }

private:
    // Edges closer to horizontal: step column by column, search along the column.
    void traceAcrossColumns(const cv::Mat& image, const cv::Point& start, const EdgeTraceParams& params,
                            std::vector<cv::Point>& points, uint8_t polarity, const cv::Point* limit);
    // Steep edges: step row by row, search along the row.
    void traceAcrossRows(const cv::Mat& image, const cv::Point& start, const EdgeTraceParams& params,
                         std::vector<cv::Point>& points, uint8_t polarity, const cv::Point* limit);

    std::vector<cv::Point> backColumnPoints_;
    std::vector<cv::Point> frontColumnPoints_;
    std::vector<cv::Point> backRowPoints_;
    std::vector<cv::Point> frontRowPoints_;
    int32_t kind_;
    EdgeExtractor edgeExtractor_;
};

} // namespace scandor
