#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "core-recognizer/BarDecoder/Pdf417/Decoder/CodewordList.h"
#include "core-recognizer/BarDecoder/Pdf417/Decoder/CodewordSampler.h"

namespace scandor {

// The PDF417 symbol being assembled: geometry from the row indicators and
// one codeword list (and one sampler) per data column.
//
// Column reading may run one column per worker thread: a column's reader
// writes only its own entries of codewordColumns_ and columnSamplers_, which
// are sized before any reader starts.
class Pdf417Symbol {
public:
    Pdf417Symbol() = default;
    Pdf417Symbol(const Pdf417Symbol&) = default;
    Pdf417Symbol& operator=(const Pdf417Symbol&) = default;
    virtual ~Pdf417Symbol() = default;

    // Forgets the geometry and the columns (placed ones too); samplers,
    // corrections and reversed_ stay.
    void reset();

    // Rows, data columns and level from the segment samples of one row
    // indicator column. Returns the number of data columns, or -1 with
    // status ERROR_STATUS_FAIL.
    int32_t readRowIndicatorColumn(const std::vector<std::vector<uint8_t>>& samples, bool leftIndicator,
                                   bool secondAttempt, int& status);

    // Fills codewordColumns_[column] with rows_ records, top row first,
    // invalid where a row was not read; status ERROR_STATUS_FAIL when the
    // list does not come out with rows_ records (it stays as it is). No
    // samples: nothing happens.
    void readDataColumn(const std::vector<std::vector<uint8_t>>& samples, uint8_t column, bool secondAttempt,
                        int& status);

    // For a column that readDataColumn could not bring to rows_ records:
    // fills placedColumns_[column] with its rows placed by where their
    // segments lie along the column (segment i of n about row i * rows_ / n,
    // the row of the read cluster among the three nearest), invalid where no
    // row was read. It stays empty unless nine in ten readable segments find
    // their row.
    void placeDataColumn(const std::vector<std::vector<uint8_t>>& samples, uint8_t column);

    // Rows read in all columns, or -1 when the columns are missing or of
    // unequal length.
    int32_t countReadRows() const;

    // The lowest and highest symbol row numbers that the row indicator rows
    // carry (each indicator codeword holds its row's triple, its cluster the
    // row within it): where the symbol's visible rows lie, whatever rows_
    // says. False when no indicator row read.
    bool indicatorRowRange(int32_t& lowest, int32_t& highest) const;
    static bool indicatorRowRange(const CodewordList& indicatorRows, int32_t& lowest, int32_t& highest);
    // Per row record of an indicator column, its row number when a neighbour
    // in the list confirms it (the next or previous row), else -1.
    static std::vector<int32_t> confirmedRowNumbers(const CodewordList& indicatorRows);
    // The rows a row indicator column shows, read from its segment samples
    // with sampler_, leaving the symbol's geometry and rows as they are: per
    // row whose number a neighbour confirms, the number and where the row was
    // read (the mean index of its segments, in the samples' order).
    std::vector<std::pair<int32_t, float>> indicatorRowsShown(const std::vector<std::vector<uint8_t>>& samples);

    // Brings codewordColumns_, placedColumns_ and columnSamplers_ to columns_
    // entries; new samplers take sampler_'s corrections.
    void sizeColumns();

    CodewordSampler sampler_;
    std::vector<CodewordSampler> columnSamplers_;
    int32_t rows_ = -1;
    int32_t columns_ = -1;
    int32_t ecLevel_ = -1;
    bool reversed_ = false;
    CodewordList indicatorRows_;
    std::vector<CodewordList> codewordColumns_;
    // Per data column: its rows placed by position when the repair rules
    // failed (placeDataColumn), else empty; sized with codewordColumns_.
    std::vector<CodewordList> placedColumns_;
};

// The value with the most votes, the smaller on equal counts, with its
// count; (-1, -1) for no votes.
std::pair<int32_t, int32_t> bestVotedValue(const std::map<int32_t, int32_t>& votes);

} // namespace scandor
