#pragma once
// Code 39 (ISO/IEC 16388) on the one-dimensional reader base: nine elements
// per character, three of them wide, told apart by a rising threshold; rows
// are read from the start asterisk forwards or from the stop asterisk
// backwards. The text is plain Code 39 (no full-ASCII pairs applied).

#include <cstdint>

#include "core-recognizer/BarDecoder/OneDimensional/OnedReader.h"

namespace scandor {

class Code39Reader : public OnedReader {
public:
    static constexpr int kCharacterCount = 44;
    // The characters in table order; '*' is the start/stop character.
    static const char kCharacters[kCharacterCount + 1];
    // Their encodings: bit 8 is the first element, bit 0 the last, 1 = wide.
    static const uint16_t kEncodings[kCharacterCount];

    explicit Code39Reader(uint8_t minImageSide = 30, PixelConverterPtr converter = PixelConverterPtr());
    ~Code39Reader() override;

    LocatedCharacter locateCharacter(const std::vector<cv::Point>& points, const std::vector<float>& edges,
                                     int value) const override;
    float matchCharacter(const std::vector<float>& edges, bool reversed, int& value, int& status) const override;
    void readCharacterValues(const cv::Mat& image, const PatternHits& hits, std::vector<int>& values, int& status,
                             cv::Mat* debugImage) override;
    void decodeText(const std::vector<int>& values, std::string& text, int& status) const override;

    float barWidthCorrection_ = 0;   // subtracted from bar widths while matching
    float spaceWidthCorrection_ = 0; // subtracted from space widths

protected:
    CharacterReadFlags rowFlags(bool backward, bool first) const override;
    bool rowComplete(const std::vector<int>& values, bool backward) const override;
};

} // namespace scandor
