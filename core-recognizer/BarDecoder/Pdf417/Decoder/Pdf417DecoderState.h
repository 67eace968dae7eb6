#pragma once

#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

#include "core-recognizer/BarDecoder/Pdf417/Decoder/CodewordVotes.h"
#include "core-recognizer/BarDecoder/Pdf417/Decoder/Pdf417Symbol.h"
#include "core-recognizer/ZXingBarcode/BarcodeResult.h"
#include "core-utils/MVToolset/PixelConverter.h"

namespace scandor {

// What a PDF417 reader keeps from frame to frame: its converter, the symbol
// being assembled and the codeword votes of its two decoding passes.
// Used by one caller at a time.
class Pdf417DecoderState {
public:
    // Takes a share of the converter, or uses the default grey one when null.
    explicit Pdf417DecoderState(PixelConverter* converter = nullptr);
    Pdf417DecoderState(const Pdf417DecoderState&) = delete;
    Pdf417DecoderState& operator=(const Pdf417DecoderState&) = delete;
    virtual ~Pdf417DecoderState() = default;

    // Forgets the symbol and both vote lists.
    virtual void reset();

    // Reads one row indicator column, crossed by segments from pointsA (where
    // the indicator characters begin) to pointsB, and prepares the symbol for
    // the data columns. corrections: bar and space width corrections in
    // modules. Returns the number of data columns, or -1 with status
    // ERROR_STATUS_FAIL.
    int32_t readRowIndicators(const cv::Mat& image, bool leftIndicator, const float corrections[2],
                              const std::vector<cv::Point>& pointsA, const std::vector<cv::Point>& pointsB,
                              int& status);

    // Reads the data columns between the column lines (in the detector's
    // order: mirrored when reversed), corrects and decodes the codewords, or,
    // with uncertainScanning_ and too few rows read, decodes what was read,
    // agreed across frames unless singleImage. True with status 0 on success;
    // false with status ERROR_STATUS_FAIL otherwise. sameFrame: the image the
    // previous call decoded, decoded once more (a retry), which must not vote
    // a second time for it.
    bool decode(const cv::Mat& image, const std::vector<std::vector<cv::Point>>& lines, bool reversed,
                BarcodeResult& result, int& status, bool secondPass, bool singleImage, bool sameFrame = false);

    PixelConverterPtr converter_;
    Pdf417Symbol symbol_;
    CodewordVotes firstPassVotes_;
    CodewordVotes secondPassVotes_;
    bool uncertainScanning_ = false;

private:
    // The frame being decoded: the image and the column lines in it.
    struct FrameView {
        const cv::Mat& image;
        const std::vector<std::vector<cv::Point>>& lines;
        bool reversed;
    };

    void readColumns(const cv::Mat& image, const std::vector<std::vector<cv::Point>>& lines, bool reversed);
    // The columns as read: placed, corrected and decoded, or agreed across frames.
    bool decodeColumns(const FrameView& frame, BarcodeResult& result, bool secondPass, bool singleImage,
                       bool sameFrame);
    // After a failed decoding: the rows placed as the row indicators' row
    // numbers show them (top rows cut off, or a row count that contradicts
    // the rows the columns show), read again and corrected; never voted.
    bool decodeRealigned(const cv::Mat& image, const std::vector<std::vector<cv::Point>>& lines, bool reversed,
                         int32_t seenRows, BarcodeResult& result);
    // How many rows below the symbol's top each data column's segments start
    // (pitch: a data row's height in segments). The lines may have been cut
    // back to the edge of something over the symbol's top rows: the row
    // indicator column between them, read once more, tells by the row
    // numbers its rows carry; unknown when it shows none. 0 where nothing
    // tells.
    std::vector<float> columnStartsBelowTop(const FrameView& frame, float pitch, bool& unknown);
    bool decodeCertain(BarcodeResult& result);
    bool decodeUncertain(const FrameView& frame, BarcodeResult& result, bool secondPass, bool singleImage,
                         bool sameFrame);
};

} // namespace scandor
