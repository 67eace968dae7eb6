#pragma once
// The base of the engine's own one-dimensional readers. It finds the start
// and stop patterns, reports to the caller's DecoderCallback, retries once
// from the other end of the symbol, and reads single characters: it traces
// the bar edge a character begins at, lays sampling lines across the bars
// along that edge, matches each line and lets the lines vote. The symbology
// supplies the character tables, the walk along a row and the text.

#include <cstdint>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "core-recognizer/BarDecoder/DecoderCallback.h"
#include "core-recognizer/BarDecoder/EdgeExtractor/EdgeExtractor.h"
#include "core-recognizer/BarDecoder/EdgeTracing/EdgeTraceParams.h"
#include "core-recognizer/BarDecoder/EdgeTracing/LineEdgeSampler.h"
#include "core-recognizer/BarDecoder/OneDimensional/CharacterReadFlags.h"
#include "core-recognizer/BarDecoder/OneDimensional/LocatedCharacter.h"
#include "core-recognizer/BarDecoder/OneDimensional/ScanRegion.h"
#include "core-recognizer/BarDecoder/Patterns/PatternHits.h"
#include "core-recognizer/BarDecoder/Patterns/StartStopFinder.h"
#include "core-recognizer/ZXingBarcode/BarcodeResult.h"
#include "core-utils/MVToolset/PixelConverter.h"

namespace scandor {

class OnedReader {
public:
    OnedReader(const OnedReader&) = delete;
    OnedReader& operator=(const OnedReader&) = delete;

    // The character whose match gave `value` on one sampling line: `points`
    // are the sampled image points, `edges` the edge positions along them.
    virtual LocatedCharacter locateCharacter(const std::vector<cv::Point>& points, const std::vector<float>& edges,
                                             int value) const = 0;
    // Matches the edges of one sampling line; returns the mean deviation.
    // `reversed`: the line runs against the symbol, widths are read from the end.
    virtual float matchCharacter(const std::vector<float>& edges, bool reversed, int& value, int& status) const = 0;
    // Reads the row of character values that begins at the selected pattern
    // of `hits`, in symbol order (START first).
    virtual void readCharacterValues(const cv::Mat& image, const PatternHits& hits, std::vector<int>& values,
                                     int& status, cv::Mat* debugImage) = 0;
    // Turns the character values into the symbol's bytes; values above 127
    // are ISO-8859-1 characters (the symbologies' default character set).
    virtual void decodeText(const std::vector<int>& values, std::string& text, int& status) const = 0;

    // decodeOnce, and once more from the first pattern of the other kind when
    // the first attempt leaves an incomplete barcode.
    virtual void decode(const cv::Mat& image, PatternHits& hits, BarcodeResult& result, int& status,
                        cv::Mat* debugImage);

    virtual ~OnedReader();

    // One reading of a grey (or BGR/BGRA) image. Fills the result's text
    // (UTF-8) and its one TEXT_ELEMENT (the bytes as read: ISO-8859-1);
    // its type, uncertain flag and location are left alone.
    virtual void recognize(const cv::Mat& image, BarcodeResult& result, int& status, DecoderCallback& callback);

    // Sample a line at every traced edge point instead of at most 11.
    virtual void setTryHarder(bool tryHarder);
    // Search other image scales besides the given one.
    virtual void setAutoScaleDetection(bool autoScale);
    // Limits patterns and characters to a part of the image.
    virtual void setScanRegion(const ScanRegion& region);

    // readCharacterValues, then decodeText; on success the result holds the
    // text in UTF-8 and a new element list of one TEXT_ELEMENT with the
    // bytes. A text that cannot be made becomes ERROR_STATUS_INCOMPLETE_BARCODE.
    void decodeOnce(const cv::Mat& image, PatternHits& hits, BarcodeResult& result, int& status,
                    cv::Mat* debugImage);

    // Reads the character that begins near (x, y). `params` is updated for
    // the next character of the row.
    void readCharacter(const cv::Mat& image, float x, float y, float moduleSize, EdgeTraceParams& params,
                       const CharacterReadFlags& flags, LocatedCharacter& character, int& status);

    bool tryHarder() const { return tryHarder_; }
    const ScanRegion& scanRegion() const { return scanRegion_; }
    const StartStopFinder& finder() const { return *finder_; }

protected:
    OnedReader(StartStopFinderPtr finder, uint8_t minImageSide, PixelConverterPtr converter);

    // How the symbology reads the characters of a row: forwards from a start
    // pattern or backwards from a stop pattern; `first` is the character at
    // the pattern itself.
    virtual CharacterReadFlags rowFlags(bool backward, bool first) const = 0;
    // True when the values read so far (in reading order, the newest last)
    // make a whole row.
    virtual bool rowComplete(const std::vector<int>& values, bool backward) const = 0;
    // A character no sampling line reads is read once more at the same
    // place with the alternative edge filter, which then stays for the rest
    // of the row; a second such character ends the row.
    virtual bool retriesWithAlternateEdges() const { return false; }

    // Walks the row that begins at the selected pattern of `hits`, one
    // character after another, until rowComplete (values then in symbol
    // order, START first) or a character cannot be read.
    void readRow(const cv::Mat& image, const PatternHits& hits, std::vector<int>& values, int& status,
                 cv::Mat* debugImage);

    // The sampled point at an edge position (rounded half up, kept on the line).
    static const cv::Point& pointAtEdge(const std::vector<cv::Point>& points, float edge);

    StartStopFinderPtr finder_;
    LineEdgeSampler edgeSampler_;
    EdgeExtractor edgeExtractor_;
    uint8_t minImageSide_;
    std::vector<cv::Point> edgePoints_;
    bool tryHarder_ = false;
    ScanRegion scanRegion_;
    bool secondPass_ = false;

private:
    // The mark readRow draws before each character it reads.
    void drawDebugMark(cv::Mat* debugImage, const PatternHits& hits, float x, float y) const;

    // How many characters a row of this image can hold at most: a row
    // cannot be longer than the image diagonal.
    int maxCharactersPerRow(const cv::Mat& image) const;
};

} // namespace scandor
