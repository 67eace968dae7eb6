#pragma once

#include "core-recognizer/BarDecoder/Patterns/StartStopFinder.h"

namespace scandor {

// Finds the Code 39 asterisk; the side its quiet zone lies on tells a start
// from a stop.
class Code39StartStopFinder : public StartStopFinder {
public:
    explicit Code39StartStopFinder(PixelConverterPtr converter = PixelConverterPtr());
    ~Code39StartStopFinder() override;

    float moduleSize(const PatternHits& hits) const override;
    float modulesPerCharacter() const override;
    void findPatterns(const ScanLine& line, const std::vector<float>& edges, bool& foundStart, FoundPattern& start,
                      bool& foundStop, FoundPattern& stop, int& status) override;
};

} // namespace scandor
