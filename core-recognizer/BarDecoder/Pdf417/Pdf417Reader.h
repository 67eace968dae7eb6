#pragma once
// The engine's PDF417 entry point: one detection and decoding attempt per
// frame, with codeword votes that carry over from frame to frame until a
// symbol decodes or the reader is reset. Progress goes to the caller's
// DecoderCallback.

#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

#include "core-recognizer/BarDecoder/DecoderCallback.h"
#include "core-recognizer/BarDecoder/Patterns/Pdf417StartStopFinder.h"
#include "core-recognizer/BarDecoder/Pdf417/Decoder/CodewordSampler.h"
#include "core-recognizer/BarDecoder/Pdf417/Decoder/Pdf417DecoderState.h"
#include "core-recognizer/BarDecoder/Pdf417/Detector/Pdf417Detector.h"
#include "core-recognizer/ZXingBarcode/BarcodeResult.h"
#include "core-utils/MVToolset/PixelConverter.h"

namespace scandor {

class Pdf417Reader {
public:
    // minimumImageSide: images with both sides below it are refused (the
    // recognizers pass 30). converter: null for the default grey conversion.
    explicit Pdf417Reader(uint8_t minimumImageSide, const PixelConverterPtr& converter = PixelConverterPtr());
    Pdf417Reader(const Pdf417Reader&) = delete;
    Pdf417Reader& operator=(const Pdf417Reader&) = delete;
    virtual ~Pdf417Reader();

    // Forgets the symbol and both vote lists.
    virtual void reset();

    // One attempt on an 8-bit grey, BGR or BGRA image. status 0 after a
    // decoded symbol and after a detection the callback declined; 1 when
    // nothing was found; the decoder's status otherwise. stillImage decodes
    // from this image alone, without the votes.
    void recognize(const cv::Mat& image, BarcodeResult& result, int& status, DecoderCallback& callback,
                   bool stillImage);

    // The second decoding pass for symbols without a quiet zone: trims the
    // guard-pattern lines to the rows where the patterns show, cuts the inner
    // lines back to the symbol's top and bottom edges and decodes with the
    // second vote list. Changes lines in place.
    void decodeSecondPass(const cv::Mat& working, ColumnLines& lines, int detection, float scaleBack,
                          cv::Mat* debugImage, BarcodeResult& result, int& status, DecoderCallback& callback,
                          bool stillImage);

    // After a failed decoding of a symbol with light gaps between its rows:
    // the search and the decoding once more in the image with the gaps
    // closed along the bars (lines give their direction). The location
    // reported stays the first detection's; the frame still votes once.
    void decodeWithRowGapsClosed(const cv::Mat& image, const ColumnLines& lines, BarcodeResult& result, int& status,
                                 bool stillImage);

    // Trims the two lines around one guard pattern (lineA the one the reading
    // direction meets first) to the rows in which the pattern shows.
    void refineCorner(const cv::Mat& image, std::vector<cv::Point>& lineA, std::vector<cv::Point>& lineB,
                      bool stopPattern, int& status);

    // Whether the image along a -> b shows a start (or, with stopPattern, a stop) pattern.
    bool segmentHasStartStop(const cv::Mat& image, const cv::Point& a, const cv::Point& b, bool stopPattern);

    // Limits the search to a relative region (x, y, width, height) of the
    // image, clamped to the unit square; on the detector and on its finder.
    void setScanRegion(const float region[4]);

    // Lets the decoder return a symbol it is not sure of (the result is then
    // marked uncertain).
    void setUncertainScanning(bool uncertain) { decoderState_.uncertainScanning_ = uncertain; }
    bool uncertainScanning() const { return decoderState_.uncertainScanning_; }

    // When set, a failed first decoding is followed by the corner refinement
    // and a second decoding (symbols printed without a quiet zone).
    bool nullQuietZoneAllowed_ = false;

private:
    // The tests' one way to the parts below (defined by the tests).
    friend struct Pdf417ReaderTestAccess;

    Pdf417Detector detector_;
    Pdf417DecoderState decoderState_;
    CodewordSampler codewordSampler_;
    // A copy of the detector's finder for the segment tests, so that they
    // leave the detector's width corrections alone.
    Pdf417StartStopFinder segmentFinder_;
    std::vector<float> segmentEdges_;
};

// Index of the point nearest to (x, y) (squared distance in single
// precision; the earlier on equal distances); 0 for fewer than two points.
int nearestPointIndex(const std::vector<cv::Point>& points, int x, int y);

} // namespace scandor
