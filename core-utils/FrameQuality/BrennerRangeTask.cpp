/*
 * Each task walks its own slice of profiles and accumulates squared differences of successive
 * intensity differences into its own sum and count. Parallel tasks therefore share only the
 * read-only profiles, and the caller adds their totals afterwards.
 */
#include "core-utils/FrameQuality/BrennerRangeTask.h"

#include <algorithm>

#include "core-utils/CoreUtils/Log.h"

namespace scandor {

namespace {

// Video range (camera luma, 16..235) stretched to 0..255; not clamped.
inline int64_t toFullRange(int32_t v, bool videoRange) {
    // Truncates toward zero: 16 gives 0, 126 gives 28050 / 218 = 128, and 0 gives -18.
    return videoRange ? (255 * int64_t{v} - 4080) / 218 : v;
}

void addTerms(const std::vector<int32_t>& v, int64_t step, bool videoRange, uint64_t& sum, uint64_t& count) {
    const int64_t size = static_cast<int64_t>(v.size());
    int64_t previous = 0;
    uint64_t differences = 0;
    // The first difference only primes previous, and each later one adds (d - previous)^2. count
    // thus gets differences - 1, the number of terms added.
    auto add = [&](int64_t d) {
        if (differences > 0) {
            const int64_t e = d - previous;
            sum += static_cast<uint64_t>(e * e);
        }
        previous = d;
        ++differences;
    };
    if (step <= 65536) {
        for (int64_t k = 0; k + 1 < size; ++k) add(toFullRange(v[k + 1], videoRange) - toFullRange(v[k], videoRange));
    } else {
        int64_t pos = 0;
        int64_t next = step >> 16;
        while (next < size) {
            add(toFullRange(v[pos >> 16], videoRange) - toFullRange(v[next], videoRange));
            pos += step;
            next = (pos + step) >> 16;
        }
    }
    if (differences >= 2) count += differences - 1;
}

} // namespace

BrennerRangeTask::BrennerRangeTask(const std::vector<LineProfile>* profiles, size_t first, size_t last,
                                   int64_t columnProfileStep, int64_t rowProfileStep, bool videoRange,
                                   size_t columnProfileCount)
    : profiles_(profiles), first_(first), last_(last), columnProfileStep_(columnProfileStep),
      rowProfileStep_(rowProfileStep), videoRange_(videoRange), columnProfileCount_(columnProfileCount) {}

BrennerRangeTask::~BrennerRangeTask() {}

void BrennerRangeTask::run() {
    const size_t last = std::min(last_, profiles_->size());
    for (size_t i = first_; i < last; ++i) {
        const LineProfile& profile = (*profiles_)[i];
        if (profile.values.empty()) {
            logMessage(LOG_ERROR, 0, "BrennerQualityEstimator.cpp", 75,
                       "Brenner quality size: pixels vector doesn't have any values!");
            continue;
        }
        // Indices below columnProfileCount_ are column profiles.
        const int64_t step = i < columnProfileCount_ ? columnProfileStep_ : rowProfileStep_;
        addTerms(profile.values, step, videoRange_, sum_, count_);
    }
}

} // namespace scandor
