#pragma once
// Finds a PDF417 symbol and describes it by its column lines. Scan lines find
// a start or stop pattern (the anchor); from there the detector works outward
// column by column: it traces the anchor's two edges, samples a cross row
// square to the last traced line, looks for the next boundary one codeword
// width further on, traces it and repeats. After the first codeword column
// the row indicators are read, which tell how many boundaries are to come.

#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

#include "core-recognizer/BarDecoder/EdgeExtractor/EdgeExtractor.h"
#include "core-recognizer/BarDecoder/EdgeTracing/EdgeTraceParams.h"
#include "core-recognizer/BarDecoder/EdgeTracing/LineEdgeSampler.h"
#include "core-recognizer/BarDecoder/Patterns/PatternHits.h"
#include "core-recognizer/BarDecoder/Patterns/Pdf417StartStopFinder.h"
#include "core-recognizer/BarDecoder/Pdf417/Detector/ColumnLineGeometry.h"
#include "core-utils/MVToolset/PixelConverter.h"

namespace scandor {

class Pdf417DecoderState;

class Pdf417Detector {
public:
    // What detect found.
    enum Detection { NOT_FOUND = 0, FROM_START = 2, FROM_STOP = 3 };

    // minImageSide: an image whose sides are both below it is refused; it is
    // also the scan-line spacing. The converter (null: the default grey one)
    // turns colour pixels into grey.
    Pdf417Detector(uint8_t minImageSide, const PixelConverterPtr& converter);
    virtual ~Pdf417Detector();

    // NOT_FOUND with status ERROR_STATUS_FAIL, or FROM_START / FROM_STOP with
    // status 0: lines begin at that pattern's outer edge and are in the
    // coordinates of `working` (the image itself, or the image resized by the
    // scale the pattern was found at); scaleBack maps them to the image.
    // state only reaches the row indicator reading. Marks are drawn into
    // debugImage when it is not null.
    int detect(const cv::Mat& grey, Pdf417DecoderState& state, cv::Mat& working, ColumnLines& lines,
               float& scaleBack, int& status, cv::Mat* debugImage);

    // The column search from hits.selected.
    void findColumnLines(const cv::Mat& working, PatternHits& hits, Pdf417DecoderState& state, ColumnLines& lines,
                         int& status);

    // Measures the selected pattern again on a row laid across the traced
    // edge a -> b. status 0 with found.selected set, else the status of the
    // last row tried.
    void refineCodewordWidth(const cv::Mat& working, const PatternHits& hits, const cv::Point& a, const cv::Point& b,
                             PatternHits& found, int& status);

    // Lengthens a traced line past gaps at both ends: traces again from a
    // little beyond each end and joins what comes back close enough.
    void extendColumnLine(const cv::Mat& working, const EdgeTraceParams& params, std::vector<cv::Point>& line,
                          uint8_t polarity, float codewordWidth);

    // The relative region (x, y, width, height) in which the symbol's first
    // two lines must begin and end, and in which the finder looks; clamped to
    // the unit square.
    void setScanRegion(const float region[4]);

    // Light gaps between the symbol's rows (a printer leaving a line between
    // them) stop every edge trace at the first gap: after a failed column
    // search, the working image with the dark spread over 3 pixels along the
    // anchor's traced edge, when that runs near an image axis. False when
    // nothing was traced to go by (or the bars lie far from both axes).
    static bool closeRowGaps(cv::Mat& working, const ColumnLines& lines);

    uint8_t minImageSide_;
    cv::Mat* debugImage_ = nullptr; // only during detect; not owned
    EdgeExtractor edgeExtractor_;
    LineEdgeSampler lineEdgeSampler_;
    Pdf417StartStopFinder finder_;
    float scanRegion_[4] = {0, 0, 1, 1};
    float moduleSize_ = 0; // of the last detection that traced the anchor, in image pixels
    // Where the image's pixel (0, 0) lies in the last detection's working
    // image: a symbol near the border is searched in a copy with a light
    // margin around it (as if a quiet zone lay beyond the border).
    int workingOrigin_ = 0;

private:
    struct ColumnSearch;
    struct TracedBoundary;

    // Steps of findColumnLines; each returns false with status set when the
    // search ends there.
    // The anchor's outer and inner edges, traced and extended; the codeword
    // width measured again across the outer one.
    bool traceAnchorEdges(const PatternHits& hits, ColumnSearch& search, ColumnLines& lines, int& status);
    // The cross row at `fraction` of the last traced line, reaching `reach`
    // pixels into the symbol, with its response peaks flagged.
    bool sampleCrossRow(ColumnSearch& search, float fraction, float reach, int crossPolarity, int& status);
    // A new cross row after a traced line or for another try; the same row
    // lengthened when placeholders used it up.
    bool prepareCrossRow(ColumnSearch& search, int crossPolarity, int& status);
    // The longest trace from the flagged positions near the expected one.
    void traceNearestCandidates(ColumnSearch& search, uint8_t tracePolarity, TracedBoundary& best);
    // A short trace far from the expected place: a bar edge beside a covered boundary.
    bool isStrayTrace(const ColumnSearch& search, const ColumnLines& lines, const TracedBoundary& best) const;
    // No boundary traced: another cross row, or a placeholder.
    bool skipBoundary(ColumnSearch& search, ColumnLines& lines, int& status);
    // A traced boundary: corrects the width, reads the row indicators after
    // the first one, and appends it.
    bool acceptBoundary(const PatternHits& hits, Pdf417DecoderState& state, ColumnSearch& search, ColumnLines& lines,
                        TracedBoundary& best, uint8_t tracePolarity, int& status);


    // A light margin around the working image when a pattern lies near its
    // border; the patterns move with the image. Returns the margin's width.
    int padNearBorder(cv::Mat& working, PatternHits& hits) const;

    // One trace of the edge through start (polarity as for traceEdge).
    void trace(const cv::Mat& working, const cv::Point& start, const EdgeTraceParams& params, cv::Point& first,
               cv::Point& last, std::vector<cv::Point>& points, uint8_t polarity, const cv::Point* limit);
    // Tries to join a trace from `from` to the first (atFirst) or last end of
    // line, with `tolerance` pixels between the trace's near end and the end
    // point kept (line[k] or line[n - 1 - k]).
    bool joinEnd(const cv::Mat& working, const EdgeTraceParams& params, std::vector<cv::Point>& line, size_t k,
                 const cv::Point& from, uint8_t polarity, bool atFirst, int tolerance);

    // Work lists kept between traces.
    std::vector<cv::Point> tracePoints_;
    std::vector<cv::Point> joined_;
};

} // namespace scandor
