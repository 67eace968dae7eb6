#pragma once
// Per-frame times of a benchmark, summarised as the tables print them.

#include <algorithm>
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

namespace scandor {
namespace bench {

struct Timing {
    double median = 0;
    double p95 = 0;
};

inline Timing percentiles(std::vector<double> ms) {
    Timing t;
    if (ms.empty()) return t;
    std::sort(ms.begin(), ms.end());
    t.median = ms[ms.size() / 2];
    t.p95 = ms[std::min(ms.size() - 1, static_cast<size_t>(0.95 * static_cast<double>(ms.size())))];
    return t;
}

// Each item's time is the median of its `rounds` calls of read(item), so
// that one slow round does not count; then median and p95 over the items.
// Every round goes over all items, so no item is timed twice in a row with
// warm caches.
template <class Items, class Read>
Timing timeEach(const Items& items, Read read, int rounds) {
    std::vector<std::vector<double>> perItem(items.size());
    for (int r = 0; r < rounds; ++r) {
        for (size_t i = 0; i < items.size(); ++i) {
            const auto begin = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(read(items[i]));
            perItem[i].push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
        }
    }
    std::vector<double> ms;
    for (std::vector<double>& times : perItem) ms.push_back(percentiles(times).median);
    return percentiles(ms);
}

} // namespace bench
} // namespace scandor
