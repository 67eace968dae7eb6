#pragma once

#include <cstdint>
#include <vector>

#include "core-recognizer/BarDecoder/EdgeExtractor/EdgeExtractor.h"
#include "core-recognizer/BarDecoder/Pdf417/Decoder/CodewordRecord.h"

namespace scandor {

// Reads PDF417 symbol characters from the pixel values of segments that
// cross one codeword column: element edges, widths in modules, width and
// cluster repair, and the codeword table.
//
// A sampler keeps work vectors between calls and belongs to one thread at a
// time. A copy keeps only the two corrections: it gets an extractor (and so a
// converter) of its own, so copies can be used on different threads.
class CodewordSampler {
public:
    CodewordSampler();
    CodewordSampler(const CodewordSampler& other);
    CodewordSampler& operator=(const CodewordSampler& other);
    virtual ~CodewordSampler() = default;

    // false: the codeword filter (set 7); true: the second-chance filter (set 8).
    void setAttempt(bool secondAttempt);

    // The element edges of one symbol character (nine; ten for the
    // nine-element stop pattern when nineElements). status 0 or
    // ERROR_STATUS_FAIL (or the extractor's status).
    void findElementEdges(const std::vector<uint8_t>& samples, std::vector<float>& edges, int& status,
                          bool nineElements);

    // One record per sample vector, in order. Never fails as a whole:
    // unreadable segments give erased records, unknown patterns value -1.
    void readCodewords(const std::vector<std::vector<uint8_t>>& samples, std::vector<CodewordRecord>& records);

    // One record from the nine edges of a character (the widths, repairs and
    // table lookup of readCodewords).
    void readCodeword(const std::vector<float>& edges, CodewordRecord& record) const;

    float barCorrection_ = 0.0f;   // modules subtracted from every bar width
    float spaceCorrection_ = 0.0f; // modules subtracted from every space width
    EdgeExtractor edgeExtractor_;

    std::vector<float> fallingPositions_;
    std::vector<int32_t> fallingStrengths_;
    std::vector<float> risingPositions_;
    std::vector<int32_t> risingStrengths_;
    std::vector<float> edges_;
    std::vector<int32_t> edgeStrengths_;

private:
    void reserveWork();

    // Work: the merged edges while candidates are taken out.
    std::vector<float> mergeWork_;
    std::vector<int32_t> mergeStrengths_;
};

} // namespace scandor
