/*
 * Turns sampled scanlines of a PDF417 symbol into a grid of codeword rows. readRowIndicatorColumn
 * runs first: it votes the symbol's row count, column count and error correction level out of the
 * row indicator codewords, settles reversed_ from the order of the clusters and sizes one list,
 * one placed list and one sampler per data column. readDataColumn then reads each column with its
 * own sampler, groups the segments into rows and repairs the sequence along the cluster cycle 0,
 * 3, 6 until it holds exactly rows_ entries. placeDataColumn places rows by segment position
 * instead, and the row-number helpers accept only indicator rows that a neighbouring row confirms.
 */
#include "core-recognizer/BarDecoder/Pdf417/Decoder/Pdf417Symbol.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "core-utils/CoreUtils/ErrorStatus.h"

namespace scandor {

namespace {

// The cluster one and two rows further down.
int32_t next(int32_t cluster) {
    // Example: next(6) = 9 % 9 = 0, so the cycle runs 0, 3, 6, 0. The k < 0 branch keeps a
    // negative input inside 0..8.
    const int32_t k = (cluster + 3) % 9;
    return k < 0 ? k + 9 : k;
}

int32_t next2(int32_t cluster) {
    // next2 steps two rows down, which is also one row up: next2(0) = 6.
    const int32_t k = (cluster + 6) % 9;
    return k < 0 ? k + 9 : k;
}

// Stands in for a row that was not read, so that a column keeps its row count and the later rows
// keep their indices.
CodewordRecord placeholder() {
    CodewordRecord record;
    record.markInvalid();
    return record;
}

using Records = std::vector<CodewordRecord>;

void eraseAt(Records& r, size_t i) {
    r.erase(r.begin() + static_cast<std::ptrdiff_t>(i));
}

void insertPlaceholders(Records& r, size_t i, size_t count) {
    r.insert(r.begin() + static_cast<std::ptrdiff_t>(i), count, placeholder());
}

// Repairs a column's row sequence along the cluster cycle; see readDataColumn.
void repairSequence(Records& r, int32_t minSupport) {
    // Looks at neighbours a and b, with c and d ahead. Each case merges, erases or inserts. A
    // `continue` without ++i looks at the same a again after an erase.
    size_t i = 0;
    while (i + 1 < r.size()) {
        const CodewordRecord& a = r[i];
        const CodewordRecord& b = r[i + 1];
        const CodewordRecord* c = i + 2 < r.size() ? &r[i + 2] : nullptr;
        const CodewordRecord* d = i + 3 < r.size() ? &r[i + 3] : nullptr;

        if (a.invalid_) {
            ++i;
            continue;
        }
        // Two reads of one cluster side by side. With equal values they merge, and the position
        // becomes the support-weighted mean: supports 3 and 1 at positions 10 and 14 give (30 +
        // 14) / 4 = 11. With different values the one at least two supports weaker is dropped.
        if (!b.invalid_ && b.cluster_ == a.cluster_) {
            if (b.value_ == a.value_) {
                CodewordRecord& kept = r[i];
                const int32_t support = kept.support_ + b.support_;
                if (kept.position_ >= 0.0f && b.position_ >= 0.0f && support > 0) {
                    kept.position_ = (kept.position_ * static_cast<float>(kept.support_) +
                                      b.position_ * static_cast<float>(b.support_)) /
                                     static_cast<float>(support);
                }
                kept.support_ = support;
                eraseAt(r, i + 1);
            } else if (a.support_ < b.support_ - 1) {
                eraseAt(r, i);
            } else if (b.support_ < a.support_ - 1) {
                eraseAt(r, i + 1);
            } else {
                // Two different rows of one cluster: taken as three rows apart.
                insertPlaceholders(r, i + 1, 2);
                ++i;
            }
            continue;
        }
        // Without c, or with b and c both unread, there is nothing to compare a with, so a is left
        // as it is.
        if (c == nullptr || (b.invalid_ && c->invalid_)) {
            ++i;
            continue;
        }
        // a, b, a of one cluster means b is a stray inside one row. The same holds when c has
        // another value but b has the weakest support and a and c together have at least three
        // times it.
        if (!c->invalid_ && c->cluster_ == a.cluster_ &&
            (c->value_ == a.value_ || (b.support_ == minSupport && a.support_ + c->support_ >= 3 * minSupport))) {
            eraseAt(r, i + 1);
            continue;
        }
        if (!c->invalid_ && c->cluster_ == next(a.cluster_) && b.cluster_ != c->cluster_) {
            // b sits between two neighbouring rows: drop it when it is weak.
            bool remove = false;
            if (b.support_ == minSupport && a.support_ + c->support_ > 2 * minSupport) {
                remove = true;
            } else if (d == nullptr) {
                remove = b.support_ == minSupport;
            } else if (d->cluster_ == next2(a.cluster_)) {
                // With d confirming the cycle a, c, d, b is dropped when its support is below the
                // mean of a and c.
                remove = 2 * b.support_ < c->support_ + a.support_;
            }
            if (remove) {
                eraseAt(r, i + 1);
                continue;
            }
        }
        // An unread b before a repeat of a's cluster needs one more placeholder, putting c three
        // rows below a. Before a's next row, b is surplus.
        if (b.invalid_) {
            if (c->cluster_ == a.cluster_) {
                insertPlaceholders(r, i + 1, 1);
            } else if (c->cluster_ == next(a.cluster_)) {
                eraseAt(r, i + 1);
            }
            ++i;
            continue;
        }
        // b two clusters ahead means one row was skipped; a placeholder takes its place.
        if (b.cluster_ == next2(a.cluster_)) insertPlaceholders(r, i + 1, 1);
        ++i;
    }
}

// Places the rows of a column by the position of their segments: the column's
// segments span the symbol from its top row to its bottom row, so segment i
// of n lies about row i * rows / n; of the three rows nearest to it, the one
// whose cluster the segment read is its row. A row takes the value most of
// its segments read (at least two, as for assignRows), else it is invalid.
// Nothing changes unless nine in ten readable segments find their row.
void placeRowsByPosition(const std::vector<CodewordRecord>& segments, int32_t rows, bool reversed, Records& out) {
    const size_t n = segments.size();
    if (rows <= 0 || n == 0) return;
    struct Tally {
        int32_t value;
        int32_t count;
        float costSum;
        double indexSum; // segment indices from the top
    };
    std::vector<std::vector<Tally>> tallies(static_cast<size_t>(rows));
    size_t readable = 0, placed = 0;
    for (size_t i = 0; i < n; ++i) {
        const CodewordRecord& s = segments[i];
        if (s.invalid_ || s.erased_ || s.value_ < 0 || (s.cluster_ != 0 && s.cluster_ != 3 && s.cluster_ != 6)) continue;
        ++readable;
        const size_t fromTop = reversed ? n - 1 - i : i;
        // Example: n = 30, rows = 10, segment 7 gives u = 7.5 * 10 / 30 = 2.5. Rows 1, 2 and 3 of
        // clusters 3, 6 and 0 are tried, so a cluster-0 segment lands in row 3. The break takes
        // the first matching row only.
        const double u = (static_cast<double>(fromTop) + 0.5) * static_cast<double>(rows) / static_cast<double>(n);
        const int64_t base = static_cast<int64_t>(std::floor(u));
        for (int64_t row = base - 1; row <= base + 1; ++row) {
            if (row < 0 || row >= rows || 3 * (row % 3) != s.cluster_) continue;
            std::vector<Tally>& t = tallies[static_cast<size_t>(row)];
            bool found = false;
            for (Tally& tally : t) {
                if (tally.value == s.value_) {
                    ++tally.count;
                    tally.costSum += s.repairCost_;
                    tally.indexSum += static_cast<double>(fromTop);
                    found = true;
                    break;
                }
            }
            if (!found) t.push_back({s.value_, 1, s.repairCost_, static_cast<double>(fromTop)});
            ++placed;
            break;
        }
    }
    // Example: 20 readable segments with 17 placed give 170 < 180, so out is left unchanged.
    if (readable == 0 || 10 * placed < 9 * readable) return;

    Records result;
    result.reserve(static_cast<size_t>(rows));
    for (int32_t row = 0; row < rows; ++row) {
        const std::vector<Tally>& t = tallies[static_cast<size_t>(row)];
        // Most segments, then the lower mean repair cost, then the smaller value (as assignRows).
        const Tally* best = nullptr;
        for (const Tally& tally : t) {
            if (best == nullptr) {
                best = &tally;
                continue;
            }
            const float cost = tally.costSum / static_cast<float>(tally.count);
            const float bestCost = best->costSum / static_cast<float>(best->count);
            if (tally.count != best->count ? tally.count > best->count
                                           : cost != bestCost ? cost < bestCost : tally.value < best->value) {
                best = &tally;
            }
        }
        // A row backed by fewer than two segments stays unread.
        if (best == nullptr || best->count < 2) {
            result.push_back(placeholder());
            continue;
        }
        CodewordRecord record;
        record.value_ = best->value;
        record.cluster_ = 3 * (row % 3);
        record.support_ = best->count;
        record.repairCost_ = best->costSum / static_cast<float>(best->count);
        // The mean segment index from the top, so that positions agree with readDataColumn's after
        // its reversal.
        record.position_ = static_cast<float>(best->indexSum / best->count);
        result.push_back(record);
    }
    out.swap(result);
}

} // namespace

// The map iterates in ascending value order and only a strictly higher count replaces the best, so
// ties keep the smaller value. An empty map gives (-1, -1).
std::pair<int32_t, int32_t> bestVotedValue(const std::map<int32_t, int32_t>& votes) {
    std::pair<int32_t, int32_t> best(-1, -1);
    for (const auto& [value, count] : votes) {
        if (count > best.second) best = {value, count};
    }
    return best;
}

// Leaves reversed_, sampler_ and columnSamplers_ as they are.
void Pdf417Symbol::reset() {
    rows_ = -1;
    columns_ = -1;
    ecLevel_ = -1;
    indicatorRows_.records_.clear();
    codewordColumns_.clear();
    placedColumns_.clear();
}

void Pdf417Symbol::sizeColumns() {
    // A non-positive columns_ gives zero columns. Each column sampler takes the indicator
    // sampler's bar and space corrections.
    const size_t columns = columns_ > 0 ? static_cast<size_t>(columns_) : 0;
    codewordColumns_.resize(columns);
    placedColumns_.resize(columns);
    columnSamplers_.resize(columns);
    for (CodewordSampler& sampler : columnSamplers_) {
        sampler.barCorrection_ = sampler_.barCorrection_;
        sampler.spaceCorrection_ = sampler_.spaceCorrection_;
    }
}

int32_t Pdf417Symbol::readRowIndicatorColumn(const std::vector<std::vector<uint8_t>>& samples, bool leftIndicator,
                                             bool secondAttempt, int& status) {
    sampler_.setAttempt(secondAttempt);
    std::vector<CodewordRecord> records;
    sampler_.readCodewords(samples, records);
    indicatorRows_.assignRows(records);
    const Records& rows = indicatorRows_.records_;
    if (rows.empty()) {
        status = ERROR_STATUS_FAIL;
        return -1;
    }

    // Clusters cycle 0, 3, 6 from the top row down.
    int topFirst = 0;
    int bottomFirst = 0;
    // Counts transitions that run 0, 3, 6 downward against those that run the other way. Gaps and
    // repeats count for neither.
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        const int32_t from = rows[i].cluster_;
        const int32_t to = rows[i + 1].cluster_;
        if ((from == 0 && to == 3) || (from == 3 && to == 6) || (from == 6 && to == 0)) ++topFirst;
        if ((from == 0 && to == 6) || (from == 6 && to == 3) || (from == 3 && to == 0)) ++bottomFirst;
    }
    // Ties, including a single row with no transitions, count as reversed.
    reversed_ = topFirst <= bottomFirst;

    // Which cluster carries which quantity swaps between the two indicators.
    std::map<int32_t, int32_t> rowsHigh, columnsLess1, level, rowsLow;
    // Left indicator: cluster 0 carries the high part of the row count, 3 the level and the low
    // part, 6 the columns less one. The right indicator uses the next cluster for each.
    const int32_t rowsHighCluster = leftIndicator ? 0 : 3;
    const int32_t levelCluster = leftIndicator ? 3 : 6;
    const int32_t columnsCluster = leftIndicator ? 6 : 0;
    for (const CodewordRecord& row : rows) {
        if (row.value_ < 0) continue;
        // Only value % 30 is used. Example: 17 on the level cluster votes level 5 and low part 2.
        const int32_t v = row.value_ % 30;
        if (row.cluster_ == rowsHighCluster) {
            ++rowsHigh[v];
        } else if (row.cluster_ == columnsCluster) {
            ++columnsLess1[v];
        } else if (row.cluster_ == levelCluster) {
            ++level[v / 3];
            ++rowsLow[v % 3];
        }
    }

    status = ERROR_STATUS_FAIL;
    if (!rowsHigh.empty() && !columnsLess1.empty() && !level.empty() && !rowsLow.empty()) {
        // With fewer than six rows minVotes is 0, so any single vote suffices.
        const int32_t minVotes = static_cast<int32_t>(rows.size() / 6);
        const auto high = bestVotedValue(rowsHigh);
        const auto cols = bestVotedValue(columnsLess1);
        const auto lev = bestVotedValue(level);
        const auto low = bestVotedValue(rowsLow);
        if (high.second >= minVotes && cols.second >= minVotes && lev.second >= minVotes && low.second >= minVotes) {
            // Example: high 4 and low 2 give 3 * 4 + 2 + 1 = 15 rows; cols 4 gives 5 columns.
            rows_ = 3 * high.first + low.first + 1;
            columns_ = cols.first + 1;
            ecLevel_ = lev.first;
            status = STATUS_SUCCESS;
        }
    }
    // PDF417 limits: 3 to 90 rows, 1 to 30 columns, levels 0 to 8. Anything outside these makes
    // the whole reading fail.
    if (status != STATUS_SUCCESS || ecLevel_ < 0 || ecLevel_ > 8 || rows_ < 3 || rows_ > 90 || columns_ < 1 ||
        columns_ > 30) {
        status = ERROR_STATUS_FAIL;
        return -1;
    }

    sizeColumns();
    return columns_;
}

void Pdf417Symbol::readDataColumn(const std::vector<std::vector<uint8_t>>& samples, uint8_t column,
                                  bool secondAttempt, int& status) {
    if (samples.empty()) return;
    // Sized by the row-indicator reading before any column reader starts;
    // never resized here, other columns may be read meanwhile.
    if (column >= codewordColumns_.size() || column >= columnSamplers_.size()) {
        status = ERROR_STATUS_FAIL;
        return;
    }
    // Each column has its own list and sampler, so reading one column touches no other column's
    // state.
    CodewordList& list = codewordColumns_[column];
    CodewordSampler& sampler = columnSamplers_[column];
    sampler.setAttempt(secondAttempt);
    std::vector<CodewordRecord> records;
    sampler.readCodewords(samples, records);
    list.assignRows(records);
    Records& r = list.records_;
    if (r.size() < 2) {
        status = ERROR_STATUS_FAIL;
        return;
    }
    if (reversed_) {
        // Top row first, and positions counted from the symbol's top.
        std::reverse(r.begin(), r.end());
        // Mirrors positions: with 100 samples, position 10 becomes 89.
        const auto last = static_cast<float>(samples.size() - 1);
        for (CodewordRecord& record : r) {
            if (record.position_ >= 0.0f) record.position_ = last - record.position_;
        }
    }

    // The weakest row support, and runs of invalid rows shrunk to one. Kept
    // whole: rows of large symbols close to the camera have hundreds of segments.
    int32_t minSupport = r[0].support_;
    // i is advanced only when nothing is erased, so every row, including removed ones, counts
    // toward minSupport.
    for (size_t i = 1; i < r.size();) {
        minSupport = std::min(minSupport, r[i].support_);
        if (r[i].invalid_ && r[i - 1].invalid_) {
            eraseAt(r, i);
        } else {
            ++i;
        }
    }

    // The top row is of cluster 0; a weak row of another cluster before it is noise.
    while (!r.empty() && (r[0].invalid_ || (r[0].cluster_ != 0 && r[0].support_ == minSupport))) eraseAt(r, 0);
    if (r.size() < 2) {
        status = ERROR_STATUS_FAIL;
        return;
    }

    repairSequence(r, minSupport);
    if (r.size() < 2) {
        status = ERROR_STATUS_FAIL;
        return;
    }

    // Last row.
    if (r.back().invalid_) {
        r.pop_back();
    } else {
        const CodewordRecord& before = r[r.size() - 2];
        const CodewordRecord& last = r.back();
        if (!before.invalid_ && last.cluster_ == next2(before.cluster_)) {
            if (last.support_ < before.support_ - 1) {
                r.pop_back();
            } else {
                insertPlaceholders(r, r.size() - 1, 1);
            }
        }
    }

    // Top: the first row must be of cluster 0.
    const size_t rows = rows_ > 0 ? static_cast<size_t>(rows_) : 0;
    // With one row too many and cluster 0 already second, the weakest first row goes. Otherwise
    // the list is padded so that it starts at cluster 0: two rows are missing above a cluster-6
    // start and one above a cluster-3 start.
    if (r.size() >= 2 && r.size() - 1 == rows && r[1].cluster_ == 0 && r[0].support_ == minSupport) {
        eraseAt(r, 0);
    } else if (r[0].cluster_ == 6) {
        insertPlaceholders(r, 0, 2);
    } else if (r[0].cluster_ == 3) {
        insertPlaceholders(r, 0, 1);
    }

    // Bottom: the last row's cluster follows from the number of rows.
    const int32_t lastCluster = rows_ > 0 ? 3 * ((rows_ - 1) % 3) : -1;
    const size_t n = r.size();
    const int32_t l = r.back().cluster_;
    // One row too many past the expected last cluster drops a weakest last row. Being one or two
    // rows short, with clusters that fit, appends placeholders.
    if (n - 1 == rows && l == next(lastCluster) && r.back().support_ == minSupport) {
        r.pop_back();
    } else if (n + 1 == rows && lastCluster == next(l)) {
        r.push_back(placeholder());
    } else if (n + 2 == rows && lastCluster == next2(l)) {
        r.push_back(placeholder());
        r.push_back(placeholder());
    }

    list.removeSurplusRowTriples(static_cast<unsigned>(rows));
    // The column succeeds only with exactly rows_ entries; a 0 from a non-positive rows_ never
    // matches a list of two or more.
    status = r.size() == rows ? STATUS_SUCCESS : ERROR_STATUS_FAIL;
}

void Pdf417Symbol::placeDataColumn(const std::vector<std::vector<uint8_t>>& samples, uint8_t column) {
    // Needs rows_ from the indicator reading; placedColumns_ keeps its contents when placement
    // declines.
    if (samples.empty() || rows_ <= 0 || column >= placedColumns_.size() || column >= columnSamplers_.size()) return;
    CodewordSampler& sampler = columnSamplers_[column];
    // Always reads with the first-attempt setting.
    sampler.setAttempt(false);
    std::vector<CodewordRecord> records;
    sampler.readCodewords(samples, records);
    placeRowsByPosition(records, rows_, reversed_, placedColumns_[column].records_);
}

bool Pdf417Symbol::indicatorRowRange(int32_t& lowest, int32_t& highest) const {
    return indicatorRowRange(indicatorRows_, lowest, highest);
}

std::vector<std::pair<int32_t, float>> Pdf417Symbol::indicatorRowsShown(const std::vector<std::vector<uint8_t>>& samples) {
    // Reads into a local list, so indicatorRows_ and the symbol's size stay as they are. Pairs
    // each confirmed row number with its position.
    sampler_.setAttempt(false);
    std::vector<CodewordRecord> records;
    sampler_.readCodewords(samples, records);
    CodewordList rows;
    rows.assignRows(records);
    std::vector<std::pair<int32_t, float>> shown;
    const std::vector<int32_t> numbers = confirmedRowNumbers(rows);
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (numbers[i] >= 0) shown.emplace_back(numbers[i], rows.records_[i].position_);
    }
    return shown;
}

std::vector<int32_t> Pdf417Symbol::confirmedRowNumbers(const CodewordList& indicatorRows) {
    // Row numbers in list order, -1 where none was read.
    std::vector<int32_t> numbers;
    numbers.reserve(indicatorRows.records_.size());
    for (const CodewordRecord& r : indicatorRows.records_) {
        const bool read = !r.invalid_ && r.value_ >= 0 && r.value_ <= 928 && (r.cluster_ == 0 || r.cluster_ == 3 || r.cluster_ == 6);
        // Example: value 125 on cluster 6 gives row 3 * 4 + 2 = 14.
        numbers.push_back(read ? 3 * (r.value_ / 30) + r.cluster_ / 3 : -1);
    }
    // A number counts when a neighbour in the list is the next or previous
    // row: a misread indicator codeword rarely lands there by chance.
    std::vector<int32_t> confirmed(numbers.size(), -1);
    for (size_t i = 0; i < numbers.size(); ++i) {
        const int32_t row = numbers[i];
        if (row < 0) continue;
        const bool before = i > 0 && numbers[i - 1] >= 0 && std::abs(numbers[i - 1] - row) == 1;
        const bool after = i + 1 < numbers.size() && numbers[i + 1] >= 0 && std::abs(numbers[i + 1] - row) == 1;
        // Example: numbers 5, 6, -1, 9 confirm 5 and 6 but not 9.
        if (before || after) confirmed[i] = row;
    }
    return confirmed;
}

bool Pdf417Symbol::indicatorRowRange(const CodewordList& indicatorRows, int32_t& lowest, int32_t& highest) {
    bool any = false;
    for (const int32_t row : confirmedRowNumbers(indicatorRows)) {
        if (row < 0) continue;
        // lowest and highest are written only when some row is confirmed, and the result tells
        // whether they were.
        lowest = any ? std::min(lowest, row) : row;
        highest = any ? std::max(highest, row) : row;
        any = true;
    }
    return any;
}

int32_t Pdf417Symbol::countReadRows() const {
    // Every column must have the first column's length, at most rows_, else -1. The result drops
    // the bottom rows that every column left unread: lengths of 12 with trailing unread counts of
    // 3 and 5 give 12 - 3 = 9.
    if (codewordColumns_.empty()) return -1;
    const size_t length = codewordColumns_[0].records_.size();
    if (length == 0 || rows_ < 0 || length > static_cast<size_t>(rows_)) return -1;
    int32_t fewestTrailing = codewordColumns_[0].countTrailingInvalid();
    for (const CodewordList& list : codewordColumns_) {
        if (list.records_.size() != length) return -1;
        fewestTrailing = std::min(fewestTrailing, list.countTrailingInvalid());
    }
    return static_cast<int32_t>(length) - fewestTrailing;
}

} // namespace scandor
