/*
 * Turns per-segment codeword reads of one column into one record per symbol row, and trims those
 * rows. assignRows groups consecutive non-erased reads of one cluster into a run and tallies the
 * values read in it. closeRun then picks the run's row value. removeSurplusRowTriples drops
 * invalid rows three at a time, so the cluster cycle is kept.
 */
#include "core-recognizer/BarDecoder/Pdf417/Decoder/CodewordList.h"

#include <cstddef>

namespace scandor {

namespace {

struct ValueTally {
    int32_t value;
    int32_t count;
    float costSum;
    double indexSum; // of the segments that read the value
};

// Closes one run: appends its row record unless the run is too weak.
void closeRun(int32_t cluster, const std::vector<ValueTally>& tallies, std::vector<CodewordRecord>& rows) {
    if (tallies.empty()) return;
    // The winner has the most votes, then the lower average repair cost, then the lower value. For
    // example, 12 with 3 votes at 0.4 and 40 with 3 votes at 0.1 gives 40.
    const ValueTally* best = &tallies[0];
    float bestAverage = best->costSum / static_cast<float>(best->count);
    for (size_t k = 1; k < tallies.size(); ++k) {
        const ValueTally& t = tallies[k];
        const float average = t.costSum / static_cast<float>(t.count);
        bool better = false;
        if (t.count != best->count) {
            better = t.count > best->count;
        } else if (average != bestAverage) {
            better = average < bestAverage;
        } else {
            better = t.value < best->value;
        }
        if (better) {
            best = &t;
            bestAverage = average;
        }
    }
    // A row seen by a single segment is as likely noise as a row.
    if (best->count < 2) return;

    CodewordRecord row;
    row.value_ = best->value;
    row.cluster_ = cluster;
    row.repairCost_ = bestAverage;
    row.support_ = best->count;
    row.position_ = static_cast<float>(best->indexSum / best->count);
    // markInvalid keeps the repairCost_, support_ and position_ set above.
    if (best->value == -1) {
        row.markInvalid();
        rows.push_back(row);
        return;
    }
    // The same row read again after a dropped run adds nothing.
    if (!rows.empty() && rows.back().cluster_ == row.cluster_ && rows.back().value_ == row.value_) return;
    rows.push_back(row);
}

} // namespace

void CodewordList::assignRows(const std::vector<CodewordRecord>& input) {
    // Callers may pass this list's own records.
    const std::vector<CodewordRecord> copy = &input == &records_ ? input : std::vector<CodewordRecord>();
    const std::vector<CodewordRecord>& records = &input == &records_ ? copy : input;

    records_.clear();
    size_t i = 0;
    while (i < records.size() && (records[i].invalid_ || records[i].erased_)) ++i;

    std::vector<ValueTally> tallies;
    int32_t runCluster = 0;
    bool inRun = false;
    for (; i < records.size(); ++i) {
        const CodewordRecord& r = records[i];
        // Erased segments neither vote nor end a run. Invalid reads carry cluster -1, so they form
        // runs of their own.
        if (r.erased_) continue;
        if (inRun && r.cluster_ != runCluster) {
            closeRun(runCluster, tallies, records_);
            tallies.clear();
        }
        inRun = true;
        runCluster = r.cluster_;
        bool found = false;
        for (ValueTally& t : tallies) {
            if (t.value == r.value_) {
                ++t.count;
                t.costSum += r.repairCost_;
                // The index counts skipped and erased segments too, so position_ is in segment
                // units.
                t.indexSum += static_cast<double>(i);
                found = true;
                break;
            }
        }
        if (!found) tallies.push_back({r.value_, 1, r.repairCost_, static_cast<double>(i)});
    }
    if (inRun) closeRun(runCluster, tallies, records_);
}

void CodewordList::removeSurplusRowTriples(unsigned targetRows) {
    std::vector<CodewordRecord>& r = records_;
    const size_t target = targetRows;
    const size_t n = r.size();
    // Only whole triples can reach the target, so the size must exceed it, be at least 4 and match
    // it modulo 3. For example, 13 rows can go to 10 but not to 11.
    if (n <= target || n < 4 || n % 3 != target % 3) return;

    for (size_t i = 0; i + 2 < r.size() && r.size() > target; ++i) {
        if (r[i].invalid_ && r[i + 1].invalid_) {
            // The triple also takes one neighbour: the row before when its support is at most that
            // of the row after, else the row after.
            const auto first = i > 0 && r[i - 1].support_ <= r[i + 2].support_ ? i - 1 : i;
            r.erase(r.begin() + static_cast<std::ptrdiff_t>(first), r.begin() + static_cast<std::ptrdiff_t>(first + 3));
        } else if (r[i].invalid_ && !r[i + 1].invalid_ && r[i + 2].invalid_) {
            r.erase(r.begin() + static_cast<std::ptrdiff_t>(i), r.begin() + static_cast<std::ptrdiff_t>(i + 3));
        }
    }
    if (r.size() > target && r.size() >= 3 && r[r.size() - 1].invalid_ && r[r.size() - 2].invalid_) {
        r.erase(r.end() - 3, r.end());
    }
}

int32_t CodewordList::countTrailingInvalid() const {
    // -1 tells an empty list from one without trailing invalid rows.
    if (records_.empty()) return -1;
    int32_t count = 0;
    for (auto it = records_.rbegin(); it != records_.rend() && it->invalid_; ++it) ++count;
    return count;
}

int32_t CodewordList::countInvalid() const {
    int32_t count = 0;
    for (const CodewordRecord& r : records_) count += r.invalid_ ? 1 : 0;
    return count;
}

} // namespace scandor
