/*
 * Declares the PDF417 finder, which supplies the module counts and the line search that the
 * StartStopFinder base requires.
 */
#pragma once

#include "core-recognizer/BarDecoder/Patterns/StartStopFinder.h"

namespace scandor {

// Finds the PDF417 start (17 modules) and stop (18 modules) patterns.
class Pdf417StartStopFinder : public StartStopFinder {
public:
    // The converter is handed to the base, which builds its edge extractor from it. An empty
    // pointer is the default.
    explicit Pdf417StartStopFinder(PixelConverterPtr converter = PixelConverterPtr());
    ~Pdf417StartStopFinder() override;

    float moduleSize(const PatternHits& hits) const override;
    float modulesPerCharacter() const override;
    void findPatterns(const ScanLine& line, const std::vector<float>& edges, bool& foundStart, FoundPattern& start,
                      bool& foundStop, FoundPattern& stop, int& status) override;
};

} // namespace scandor
