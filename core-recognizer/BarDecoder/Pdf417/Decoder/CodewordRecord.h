#pragma once

#include <cstdint>

namespace scandor {

// One PDF417 codeword as read by one segment across a codeword column, or,
// after CodewordList::assignRows, the codeword of one symbol row.
class CodewordRecord {
public:
    CodewordRecord() = default;
    CodewordRecord(const CodewordRecord&) = default;
    CodewordRecord& operator=(const CodewordRecord&) = default;
    virtual ~CodewordRecord() = default;

    // A row without a readable value (an erasure for error correction).
    // The repair cost and the support stay.
    void markInvalid();
    // A segment whose edges or widths failed the checks.
    // The repair cost and the support stay.
    void markErased();

    int32_t value_ = 0;        // 0..928; -1 not a codeword or invalid; -2 erased
    int32_t cluster_ = 0;      // 0, 3 or 6; -1 invalid; -2 erased
    float repairCost_ = 0.0f;  // 0 as measured, +inf when no repair was possible; row records: average
    bool invalid_ = false;
    bool erased_ = false;
    int32_t support_ = 0;      // row records: segments that voted for the value
    // Row records: where along the column the row was read, as the mean index
    // of the segments that voted for its value (from the symbol's top once the
    // list is in row order); -1 for a row no segment placed.
    float position_ = -1.0f;
    int32_t modules_[8] = {};  // element widths in modules, bar first
    float widths_[8] = {};     // measured widths in modules after corrections and repair
};

} // namespace scandor
