#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core-utils/CoreUtils/ThreadPoolTask.h"
#include "core-utils/FrameQuality/LineProfile.h"

namespace scandor {

// Adds the Brenner terms (squared second differences of intensity) of the
// profiles [first, last) to its own sum and count. Profiles below
// `columnProfileCount` are column profiles and are read at
// `columnProfileStep`, the rest at `rowProfileStep` (16.16 fixed point; a
// step above one pixel reads the line at evenly spaced points).
class BrennerRangeTask : public ThreadPoolTask {
public:
    BrennerRangeTask(const std::vector<LineProfile>* profiles, size_t first, size_t last, int64_t columnProfileStep,
                     int64_t rowProfileStep, bool videoRange, size_t columnProfileCount);
    ~BrennerRangeTask() override;
    void run() override;

    // 64-bit: a 32-bit sum wraps on sharp frames.
    uint64_t sum() const { return sum_; }
    uint64_t count() const { return count_; }

private:
    const std::vector<LineProfile>* profiles_;
    size_t first_;
    size_t last_;
    uint64_t sum_ = 0;
    uint64_t count_ = 0;
    int64_t columnProfileStep_;
    int64_t rowProfileStep_;
    bool videoRange_;
    size_t columnProfileCount_;
};

} // namespace scandor
