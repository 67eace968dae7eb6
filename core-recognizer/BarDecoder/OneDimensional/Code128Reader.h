#pragma once
// Code 128 (ISO/IEC 15417) on the one-dimensional reader base: the symbol
// patterns, the walk along a row from either end, and the text of code sets
// A, B and C with SHIFT and the check character.

#include <cstdint>

#include "core-recognizer/BarDecoder/OneDimensional/OnedReader.h"
#include "core-recognizer/BarDecoder/Patterns/Code128StartStopFinder.h"

namespace scandor {

class Code128Reader : public OnedReader {
public:
    // Symbol values with a meaning of their own.
    static constexpr int kFnc3 = 96;
    static constexpr int kFnc2 = 97;
    static constexpr int kShift = 98;
    static constexpr int kCodeC = 99;
    static constexpr int kCodeB = 100; // FNC4 in set B
    static constexpr int kCodeA = 101; // FNC4 in set A
    static constexpr int kFnc1 = 102;
    static constexpr int kStartA = 103;
    static constexpr int kStartB = 104;
    static constexpr int kStartC = 105;
    static constexpr int kStop = 106;
    static constexpr int kValueCount = 107;

    // Element widths in modules (bar, space, ... space) of every symbol
    // value; the stop's row leaves out its final two-module bar.
    static const uint8_t kPatterns[kValueCount][6];

    explicit Code128Reader(uint8_t minImageSide = 30, PixelConverterPtr converter = PixelConverterPtr());
    ~Code128Reader() override;

    LocatedCharacter locateCharacter(const std::vector<cv::Point>& points, const std::vector<float>& edges,
                                     int value) const override;
    float matchCharacter(const std::vector<float>& edges, bool reversed, int& value, int& status) const override;
    void readCharacterValues(const cv::Mat& image, const PatternHits& hits, std::vector<int>& values, int& status,
                             cv::Mat* debugImage) override;
    void decodeText(const std::vector<int>& values, std::string& text, int& status) const override;

    Code128StartStopFinder& code128Finder() const { return *code128Finder_; }

protected:
    CharacterReadFlags rowFlags(bool backward, bool first) const override;
    bool rowComplete(const std::vector<int>& values, bool backward) const override;
    bool retriesWithAlternateEdges() const override;

private:
    Code128StartStopFinder* code128Finder_; // the same object as finder_
};

} // namespace scandor
