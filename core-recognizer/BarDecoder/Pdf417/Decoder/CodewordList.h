#pragma once

#include <cstdint>
#include <vector>

#include "core-recognizer/BarDecoder/Pdf417/Decoder/CodewordRecord.h"

namespace scandor {

// The rows of one PDF417 codeword column, top row first.
class CodewordList {
public:
    CodewordList() = default;
    CodewordList(const CodewordList&) = default;
    CodewordList& operator=(const CodewordList&) = default;
    virtual ~CodewordList() = default;

    // Replaces the records by one per symbol row: consecutive segments of
    // equal cluster read the same row, and their majority value wins.
    void assignRows(const std::vector<CodewordRecord>& records);
    // Drops whole row triples (which keeps the cluster cycle) around invalid
    // rows until at most targetRows remain.
    void removeSurplusRowTriples(unsigned targetRows);
    // -1 for an empty list, else the number of invalid records at its end.
    int32_t countTrailingInvalid() const;
    int32_t countInvalid() const;

    std::vector<CodewordRecord> records_;
};

} // namespace scandor
