#pragma once

#include "core-recognizer/BarDecoder/Patterns/StartStopFinder.h"

namespace scandor {

// Finds the Code 128 start characters A, B, C and the stop character, each
// with a quiet zone of half its extent on its outer side.
class Code128StartStopFinder : public StartStopFinder {
public:
    explicit Code128StartStopFinder(PixelConverterPtr converter = PixelConverterPtr());
    ~Code128StartStopFinder() override;

    float moduleSize(const PatternHits& hits) const override;
    float modulesPerCharacter() const override;
    void findPatterns(const ScanLine& line, const std::vector<float>& edges, bool& foundStart, FoundPattern& start,
                      bool& foundStop, FoundPattern& stop, int& status) override;

    // Limits and width corrections of the Code 128 reader's character matching.
    double characterElementLimit_ = 0.65;
    double characterMeanLimit_ = 0.45;
    float barWidthCorrection_ = 0;
    float spaceWidthCorrection_ = 0;
};

} // namespace scandor
