// Symbol assembly: row indicators and data columns of zint-drawn symbols
// read along column lines computed from their module grid, error correction
// with erasures, and codeword votes across frames.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "core-recognizer/BarDecoder/Pdf417/Decoder/Pdf417DecoderState.h"
#include "core-recognizer/BarDecoder/Pdf417/Decoder/Pdf417ErrorCorrection.h"
#include "core-utils/CoreUtils/ErrorStatus.h"
#include "support/LogCapture.h"
#include "support/Pdf417Geometry.h"
#include "support/Symbols.h"

namespace scandor {
namespace {

using test::ColumnLines;
using test::Pdf417Drawing;

const float kNoCorrections[2] = {0.0f, 0.0f};

enum class Orientation {
    Upright,   // lines from the start pattern
    StopFirst, // lines from the stop pattern (decoded as reversed)
    Turned,    // image turned by 180 degrees, lines from its left (the stop pattern)
};

struct View {
    cv::Mat image;
    ColumnLines lines;
    bool reversed = false;
};

View viewOf(const Pdf417Drawing& d, Orientation orientation) {
    switch (orientation) {
    case Orientation::Upright:
        return {d.image, d.lines, false};
    case Orientation::StopFirst:
        return {d.image, test::stopFirst(d.lines), true};
    case Orientation::Turned: {
        const Pdf417Drawing t = test::turned(d);
        return {t.image, t.lines, true};
    }
    }
    return {};
}

// Line k in the symbol's own order (0: start pattern's outer edge).
const std::vector<cv::Point>& symbolLine(const View& v, size_t k) {
    return v.reversed ? v.lines[v.lines.size() - 1 - k] : v.lines[k];
}

int32_t readIndicators(Pdf417DecoderState& state, const View& v, bool left, int& status) {
    const size_t n = v.lines.size();
    if (left) return state.readRowIndicators(v.image, true, kNoCorrections, symbolLine(v, 1), symbolLine(v, 2), status);
    return state.readRowIndicators(v.image, false, kNoCorrections, symbolLine(v, n - 3), symbolLine(v, n - 2), status);
}

// One frame as the reader handles it: row indicators, then the decoding.
bool readFrame(Pdf417DecoderState& state, const View& v, BarcodeResult& result, int& status, bool secondPass = false,
               bool singleImage = false) {
    if (readIndicators(state, v, true, status) <= 0) return false;
    return state.decode(v.image, v.lines, v.reversed, result, status, secondPass, singleImage);
}

std::vector<int32_t> readDataCodewords(const Pdf417Symbol& symbol) {
    std::vector<int32_t> out;
    for (int32_t j = 0; j < symbol.rows_; ++j) {
        for (const CodewordList& list : symbol.codewordColumns_) {
            const size_t row = static_cast<size_t>(j);
            out.push_back(row < list.records_.size() && !list.records_[row].invalid_ ? list.records_[row].value_ : -1);
        }
    }
    return out;
}

TEST(Pdf417DecoderStateTest, ConstructionAndReset) {
    Pdf417DecoderState state;
    ASSERT_TRUE(state.converter_);
    EXPECT_EQ(state.converter_->convert(255, 0, 0), (255 * 77) >> 8);
    EXPECT_FALSE(state.uncertainScanning_);
    EXPECT_EQ(state.symbol_.rows_, -1);
    EXPECT_EQ(state.symbol_.columns_, -1);
    EXPECT_EQ(state.symbol_.ecLevel_, -1);
    EXPECT_EQ(state.firstPassVotes_.minFrames_, 3);
    EXPECT_EQ(state.secondPassVotes_.frames_, 0);

    PixelConverterPtr red(new PixelConverter(0, 0, 256, 0, 0, false, nullptr));
    Pdf417DecoderState shared(red.get());
    EXPECT_EQ(shared.converter_.get(), red.get());
    EXPECT_EQ(red->refCount(), 2);

    state.symbol_.rows_ = 9;
    state.symbol_.columns_ = 2;
    state.symbol_.ecLevel_ = 1;
    state.symbol_.sizeColumns();
    state.firstPassVotes_.addFrame({3, 1, 2});
    state.secondPassVotes_.addFrame({3, 1, 2});
    state.reset();
    EXPECT_EQ(state.symbol_.rows_, -1);
    EXPECT_EQ(state.symbol_.columns_, -1);
    EXPECT_EQ(state.symbol_.ecLevel_, -1);
    EXPECT_TRUE(state.symbol_.codewordColumns_.empty());
    EXPECT_EQ(state.firstPassVotes_.frames_, 0);
    EXPECT_TRUE(state.firstPassVotes_.positions_.empty());
    EXPECT_EQ(state.secondPassVotes_.frames_, 0);
    EXPECT_TRUE(state.secondPassVotes_.positions_.empty());
}

struct SymbolCase {
    const char* data;
    std::vector<std::string> args;
    int moduleSize;
};

const SymbolCase kSymbols[] = {
    {"Hello PDF417 world 1234567890", {"--cols=4", "--secure=2"}, 3},
    {"Fewer columns, level 0", {"--cols=2", "--secure=0"}, 2},
    {"Many columns: ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789 abcdefghijklmnopqrstuvwxyz", {"--cols=9", "--secure=4"}, 3},
    {"\x01\x02\xff binary \x80 bytes", {"--cols=3", "--secure=3", "--binary"}, 4},
    {"314159265358979323846264338327950288419716939937510", {"--cols=5", "--secure=1"}, 2},
};

TEST(Pdf417DecoderStateTest, ReadsTheRowIndicatorsOfDrawnSymbols) {
    for (const SymbolCase& s : kSymbols) {
        const Pdf417Drawing d = test::drawPdf417(s.data, s.args, s.moduleSize);
        ASSERT_FALSE(d.image.empty());
        for (Orientation o : {Orientation::Upright, Orientation::StopFirst, Orientation::Turned}) {
            const View v = viewOf(d, o);
            for (bool left : {true, false}) {
                Pdf417DecoderState state;
                int status = -1;
                const std::string what = std::string(s.data) + " orientation " + std::to_string(static_cast<int>(o)) +
                                         (left ? " left" : " right");
                EXPECT_EQ(readIndicators(state, v, left, status), d.dataColumns) << what;
                EXPECT_EQ(status, STATUS_SUCCESS) << what;
                EXPECT_EQ(state.symbol_.rows_, d.rows) << what;
                EXPECT_EQ(state.symbol_.ecLevel_, d.ecLevel) << what;
                EXPECT_EQ(state.symbol_.reversed_, o == Orientation::Turned) << what;
                EXPECT_EQ(state.symbol_.codewordColumns_.size(), static_cast<size_t>(d.dataColumns)) << what;
            }
        }
    }
}

TEST(Pdf417DecoderStateTest, DecodesEveryCodewordOfUndamagedSymbols) {
    for (const SymbolCase& s : kSymbols) {
        const Pdf417Drawing d = test::drawPdf417(s.data, s.args, s.moduleSize);
        ASSERT_FALSE(d.image.empty());
        for (Orientation o : {Orientation::Upright, Orientation::StopFirst, Orientation::Turned}) {
            const View v = viewOf(d, o);
            Pdf417DecoderState state;
            BarcodeResult result;
            result.uncertain = true;
            int status = -1;
            const std::string what = std::string(s.data) + " orientation " + std::to_string(static_cast<int>(o));
            EXPECT_TRUE(readFrame(state, v, result, status)) << what;
            EXPECT_EQ(status, STATUS_SUCCESS) << what;
            EXPECT_EQ(result.text, s.data) << what;
            EXPECT_FALSE(result.uncertain) << what;
            ASSERT_TRUE(result.data) << what;
            EXPECT_FALSE(result.data->elements().empty()) << what;
            EXPECT_EQ(readDataCodewords(state.symbol_), test::dataCodewords(d)) << what;
            // Each row is known by where it was read, counted from the
            // symbol's top whichever way the symbol was met.
            const float rowHeight = static_cast<float>(d.lines[2].size()) / static_cast<float>(d.rows);
            for (const CodewordList& list : state.symbol_.codewordColumns_) {
                for (size_t j = 0; j < list.records_.size(); ++j) {
                    EXPECT_NEAR(list.records_[j].position_, (static_cast<float>(j) + 0.5f) * rowHeight,
                                0.5f * rowHeight)
                        << what << ", row " << j;
                }
            }
        }
    }
}

TEST(Pdf417DecoderStateTest, ColourImagesAreSampledThroughTheConverter) {
    const Pdf417Drawing d = test::drawPdf417("Colour frames", {"--cols=3", "--secure=2"}, 3);
    ASSERT_FALSE(d.image.empty());
    for (const cv::Mat& image : {test::toBgr(d.image), test::toBgra(d.image)}) {
        Pdf417DecoderState state;
        BarcodeResult result;
        int status = -1;
        EXPECT_TRUE(readFrame(state, {image, d.lines, false}, result, status));
        EXPECT_EQ(result.text, "Colour frames");
    }
}

struct Damage {
    const char* name;
    std::vector<cv::Point> cells; // (data column, row) occluded; row -1 is the last
    bool decodes;
};

TEST(Pdf417DecoderStateTest, CorrectsOcclusionsWithinCapacity) {
    // Level 3: 16 correction codewords; erasures are corrected as errors, so
    // up to 8 occluded codewords come back. The capacity test allows 10.
    const std::string data = "Occluded: 0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnop";
    const Pdf417Drawing d = test::drawPdf417(data, {"--cols=4", "--secure=3"}, 3);
    ASSERT_FALSE(d.image.empty());
    ASSERT_GE(d.rows, 12);
    const Damage cases[] = {
        {"one codeword", {{1, 3}}, true},
        {"a whole row", {{0, 5}, {1, 5}, {2, 5}, {3, 5}}, true},
        {"one in every column", {{0, 2}, {1, 6}, {2, 9}, {3, 4}}, true},
        {"bottom row", {{1, -1}, {2, -1}}, true},
        {"eight codewords", {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {0, 6}, {1, 7}, {2, 8}, {3, 9}}, true},
        // Within the capacity test (E + 2 x 2 <= 14) but beyond what the correction can do.
        {"ten codewords", {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {0, 6}, {1, 7}, {2, 8}, {3, 9}, {0, 10}, {1, 10}}, false},
        // Beyond capacity.
        {"three rows", {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {0, 5}, {1, 5}, {2, 5}, {3, 5}, {0, 9}, {1, 9}, {2, 9}, {3, 9}},
         false},
    };
    for (Damage c : cases) {
        for (cv::Point& cell : c.cells) cell.y = cell.y < 0 ? d.rows + cell.y : cell.y;
        cv::Mat image = d.image.clone();
        // Grey: neither the next character's first bar nor the previous
        // character's last space disappears with the codeword.
        for (const cv::Point& cell : c.cells) image = test::occlude(image, test::cellRect(d, cell.y, cell.x), 128);
        Pdf417DecoderState state;
        BarcodeResult result;
        int status = -1;
        const bool decoded = readFrame(state, {image, d.lines, false}, result, status);
        EXPECT_EQ(decoded, c.decodes) << c.name;
        EXPECT_EQ(status, c.decodes ? STATUS_SUCCESS : ERROR_STATUS_FAIL) << c.name;
        if (c.decodes) {
            EXPECT_EQ(result.text, data) << c.name;
        }
        // Every occluded codeword is an erasure, every other one read.
        std::vector<int32_t> expected = test::dataCodewords(d);
        for (const cv::Point& cell : c.cells) expected[static_cast<size_t>(cell.y * d.dataColumns + cell.x)] = -1;
        EXPECT_EQ(readDataCodewords(state.symbol_), expected) << c.name;
    }
}

// A symbol's columns filled with the given codewords (row-major), without any image.
void fillColumns(Pdf417DecoderState& state, int32_t rows, int32_t columns, int32_t level,
                 const std::vector<int32_t>& codewords) {
    Pdf417Symbol& symbol = state.symbol_;
    symbol.rows_ = rows;
    symbol.columns_ = columns;
    symbol.ecLevel_ = level;
    symbol.sizeColumns();
    for (int32_t c = 0; c < columns; ++c) {
        std::vector<CodewordRecord>& records = symbol.codewordColumns_[static_cast<size_t>(c)].records_;
        records.clear();
        for (int32_t j = 0; j < rows; ++j) {
            CodewordRecord r;
            const size_t i = static_cast<size_t>(j * columns + c);
            r.value_ = i < codewords.size() ? codewords[i] : 0;
            r.cluster_ = 3 * (j % 3);
            r.support_ = 5;
            r.position_ = 10.0f * static_cast<float>(j) + 5.0f; // read ten segments per row
            if (r.value_ < 0) r.markInvalid();
            records.push_back(r);
        }
    }
}

bool decodeColumns(Pdf417DecoderState& state, BarcodeResult& result, int& status, bool secondPass = false,
                   bool singleImage = false) {
    return state.decode(cv::Mat(), {}, false, result, status, secondPass, singleImage);
}

TEST(Pdf417DecoderStateTest, RowsReadDecideBetweenCorrectionAndUncertainDecoding) {
    struct Case {
        int32_t rows, columns, level, readRows;
        bool certain;
    };
    const Case cases[] = {
        {10, 4, 2, 9, true}, // 10 - (8 / 4) / 2 = 9
        {10, 4, 2, 8, false},
        {20, 2, 5, 4, true}, // 20 - (64 / 2) / 2 = 4
        {20, 2, 5, 3, false},
        {10, 3, 2, 9, true}, // (8 / 3) / 2 = 1
        {30, 1, 0, 29, true},
        {30, 1, 0, 28, false},
    };
    for (const Case& c : cases) {
        Pdf417DecoderState state;
        state.uncertainScanning_ = true;
        std::vector<int32_t> codewords(static_cast<size_t>(c.rows * c.columns), 1);
        for (size_t i = static_cast<size_t>(c.readRows * c.columns); i < codewords.size(); ++i) codewords[i] = -1;
        fillColumns(state, c.rows, c.columns, c.level, codewords);
        BarcodeResult result;
        result.uncertain = c.certain;
        int status = -1;
        decodeColumns(state, result, status);
        EXPECT_EQ(result.uncertain, !c.certain) << c.rows << "x" << c.columns << " level " << c.level << " read "
                                                << c.readRows;
        EXPECT_TRUE(result.data);

        // Without uncertain scanning too few rows fail before anything is set.
        state.uncertainScanning_ = false;
        fillColumns(state, c.rows, c.columns, c.level, codewords);
        BarcodeResult plain;
        decodeColumns(state, plain, status);
        if (!c.certain) {
            EXPECT_EQ(status, ERROR_STATUS_FAIL);
            EXPECT_FALSE(plain.uncertain);
        }
    }
}

TEST(Pdf417DecoderStateTest, ErasuresWithinTheCapacityTable) {
    // Text Compaction of "AA" is codeword 0: erasing such positions leaves
    // nothing to correct, so the capacity test alone decides.
    const std::string data(250, 'A');
    struct Case {
        int level;
        int erasures;
        bool decodes;
    };
    const Case cases[] = {
        {0, 0, true}, {0, 1, false},    // 2 correction codewords, T[1] = 0
        {2, 4, true}, {2, 5, false},    // 8, T[3] = 1
        {6, 118, true}, {6, 119, false}, // 128, T[7] = 4
    };
    for (const Case& c : cases) {
        const Pdf417Drawing d = test::drawPdf417(data, {"--cols=10", "--secure=" + std::to_string(c.level)}, 1);
        ASSERT_FALSE(d.modules.empty());
        ASSERT_EQ(d.ecLevel, c.level);
        std::vector<int32_t> codewords = test::dataCodewords(d);
        int erased = 0;
        for (size_t i = 1; i < codewords.size() && erased < c.erasures; ++i) {
            if (codewords[i] == 0) {
                codewords[i] = -1;
                ++erased;
            }
        }
        ASSERT_EQ(erased, c.erasures);
        Pdf417DecoderState state;
        fillColumns(state, d.rows, d.dataColumns, d.ecLevel, codewords);
        BarcodeResult result;
        int status = -1;
        EXPECT_EQ(decodeColumns(state, result, status), c.decodes) << "level " << c.level << " erasures " << c.erasures;
        EXPECT_EQ(status, c.decodes ? STATUS_SUCCESS : ERROR_STATUS_FAIL);
        if (c.decodes) {
            EXPECT_EQ(result.text, data);
        }
    }
}

// More erasures than the correction repairs as errors (it ignores their
// positions) but within the capacity test: with no more codewords read than
// it can correct, the nearest codeword is all zeros, which would decode to an
// empty text reported as a success.
TEST(Pdf417DecoderStateTest, ErasuresCorrectedToNothingAreNoSymbol) {
    const Pdf417Drawing d = test::drawPdf417("Over-erased 0123456789", {"--cols=4", "--secure=4"}, 1);
    ASSERT_FALSE(d.modules.empty());
    ASSERT_EQ(d.ecLevel, 4); // 32 correction codewords, T[5] = 3: at most 24 erasures
    std::vector<int32_t> codewords = test::dataCodewords(d);
    ASSERT_GE(codewords.size(), 40u);
    // Ten rows of four: sixteen codewords read (what 32 correction codewords
    // correct as errors), the first 15 and the last so that every row counts
    // as read, and 24 erased.
    codewords.resize(40);
    for (size_t i = 15; i + 1 < codewords.size(); ++i) codewords[i] = -1;
    for (int32_t& v : codewords) v = v == 0 ? 1 : v;
    Pdf417DecoderState state;
    fillColumns(state, 10, 4, 4, codewords);
    BarcodeResult result;
    int status = -1;
    EXPECT_FALSE(decodeColumns(state, result, status));
    EXPECT_EQ(status, ERROR_STATUS_FAIL);
    EXPECT_TRUE(result.text.empty());
}

TEST(Pdf417DecoderStateTest, FailsWithoutAUsableSymbol) {
    const Pdf417Drawing d = test::drawPdf417("Failures", {"--cols=3", "--secure=2"}, 3);
    ASSERT_FALSE(d.image.empty());
    struct Case {
        const char* name;
        ColumnLines lines;
    };
    ColumnLines outside = d.lines;
    for (cv::Point& p : outside[3]) p.x += d.image.cols;
    ColumnLines shortened = d.lines;
    for (std::vector<cv::Point>& line : shortened) line.resize(line.size() / 2); // the bottom half unread
    const Case cases[] = {
        {"no lines", {}},
        {"too few lines", ColumnLines(d.lines.begin(), d.lines.begin() + 4)},
        {"a line outside the image", outside},
        {"upper half only", shortened},
    };
    for (const Case& c : cases) {
        Pdf417DecoderState state;
        int status = -1;
        ASSERT_EQ(readIndicators(state, {d.image, d.lines, false}, true, status), d.dataColumns);
        BarcodeResult result;
        EXPECT_FALSE(state.decode(d.image, c.lines, false, result, status, false, false)) << c.name;
        EXPECT_EQ(status, ERROR_STATUS_FAIL) << c.name;
    }

    // Nothing read yet.
    Pdf417DecoderState state;
    BarcodeResult result;
    int status = -1;
    EXPECT_FALSE(state.decode(d.image, d.lines, false, result, status, false, false));
    EXPECT_EQ(status, ERROR_STATUS_FAIL);
    EXPECT_FALSE(result.data);
    EXPECT_EQ(state.readRowIndicators(d.image, true, kNoCorrections, {}, d.lines[3], status), -1);
    EXPECT_EQ(status, ERROR_STATUS_FAIL);
}

TEST(Pdf417DecoderStateTest, UncertainSingleImageStopsAtTheFirstUnreadCodeword) {
    // Descriptor 7 over 3 columns: rows 0..2, seven values, the fourth unread.
    Pdf417DecoderState state;
    state.uncertainScanning_ = true;
    fillColumns(state, 10, 3, 2, {7, 900, 1, -1, 5, 6, 7, 8, 9});
    for (CodewordList& list : state.symbol_.codewordColumns_) list.records_.resize(3);
    BarcodeResult result;
    int status = -1;
    EXPECT_TRUE(decodeColumns(state, result, status, false, true));
    EXPECT_EQ(status, STATUS_SUCCESS);
    EXPECT_EQ(result.text, "AB"); // 900 latch, then A B: the array was (3, 900, 1, -1, 0, 0, 0, 0)
    EXPECT_TRUE(result.uncertain);
    EXPECT_EQ(state.firstPassVotes_.frames_, 0); // a single image is not voted

    // The same frame voted: one frame never decodes.
    EXPECT_FALSE(decodeColumns(state, result, status));
    EXPECT_EQ(status, ERROR_STATUS_FAIL);
    EXPECT_EQ(state.firstPassVotes_.frames_, 1);

    // No length descriptor.
    fillColumns(state, 10, 3, 2, {-1, 900, 1, 4, 5, 6, 7, 8, 9});
    for (CodewordList& list : state.symbol_.codewordColumns_) list.records_.resize(3);
    EXPECT_FALSE(decodeColumns(state, result, status, false, true));
}

// Frames of one symbol whose bottom rows (correction codewords only) are
// hidden, so that too few rows are read for error correction, each with
// one data codeword hidden in another place.
struct VoteFixture {
    std::string data = "Votes across frames 12345";
    Pdf417Drawing d;
    std::vector<cv::Mat> frames;

    VoteFixture() {
        d = test::drawPdf417(data, {"--cols=4", "--secure=5"}, 3);
        if (d.image.empty()) return;
        const cv::Point hidden[3] = {{0, 1}, {2, 2}, {1, 3}}; // (column, row)
        for (const cv::Point& cell : hidden) {
            cv::Mat image = test::occlude(d.image, test::rowsRect(d, 8, d.rows - 1));
            frames.push_back(test::occlude(image, test::cellRect(d, cell.y, cell.x)));
        }
    }
};

TEST(Pdf417DecoderStateTest, FramesThatFailAloneDecodeThroughTheVotes) {
    VoteFixture f;
    ASSERT_EQ(f.frames.size(), 3u);
    ASSERT_EQ(f.d.ecLevel, 5);
    ASSERT_GE(f.d.rows, 13);

    // None decodes alone: not corrected, and its single-image text is cut short.
    for (const cv::Mat& frame : f.frames) {
        Pdf417DecoderState state;
        BarcodeResult result;
        int status = -1;
        EXPECT_FALSE(readFrame(state, {frame, f.d.lines, false}, result, status));
        state.uncertainScanning_ = true;
        readFrame(state, {frame, f.d.lines, false}, result, status, false, true);
        EXPECT_NE(result.text, f.data);
        EXPECT_EQ(state.symbol_.countReadRows(), 8);
    }

    Pdf417DecoderState state;
    state.uncertainScanning_ = true;
    for (size_t i = 0; i < f.frames.size(); ++i) {
        BarcodeResult result;
        int status = -1;
        const bool decoded = readFrame(state, {f.frames[i], f.d.lines, false}, result, status);
        if (i + 1 < f.frames.size()) {
            EXPECT_FALSE(decoded) << "frame " << i;
            EXPECT_EQ(status, ERROR_STATUS_FAIL);
            EXPECT_EQ(state.firstPassVotes_.frames_, static_cast<int32_t>(i + 1));
        } else {
            EXPECT_TRUE(decoded);
            EXPECT_EQ(status, STATUS_SUCCESS);
            EXPECT_EQ(result.text, f.data);
            EXPECT_TRUE(result.uncertain);
        }
    }
    EXPECT_EQ(state.firstPassVotes_.frames_, 0);
    EXPECT_TRUE(state.firstPassVotes_.positions_.empty());
}

TEST(Pdf417DecoderStateTest, VotesOfTheTwoPassesAndTheirReset) {
    VoteFixture f;
    ASSERT_EQ(f.frames.size(), 3u);
    Pdf417DecoderState state;
    state.uncertainScanning_ = true;
    BarcodeResult result;
    int status = -1;

    // Two frames that agree everywhere release their sequence at once.
    const cv::Mat bottomHidden = test::occlude(f.d.image, test::rowsRect(f.d, 8, f.d.rows - 1));
    EXPECT_FALSE(readFrame(state, {bottomHidden, f.d.lines, false}, result, status));
    EXPECT_TRUE(readFrame(state, {bottomHidden, f.d.lines, false}, result, status));
    EXPECT_EQ(result.text, f.data);

    // reset empties both lists.
    readFrame(state, {f.frames[0], f.d.lines, false}, result, status);
    readFrame(state, {f.frames[1], f.d.lines, false}, result, status, true);
    EXPECT_EQ(state.firstPassVotes_.frames_, 1);
    EXPECT_EQ(state.secondPassVotes_.frames_, 1);
    state.reset();
    EXPECT_EQ(state.firstPassVotes_.frames_, 0);
    EXPECT_EQ(state.secondPassVotes_.frames_, 0);
    EXPECT_TRUE(state.firstPassVotes_.positions_.empty());
    EXPECT_TRUE(state.secondPassVotes_.positions_.empty());

    // A decoding from the second pass's votes also empties the first pass's.
    readFrame(state, {f.frames[0], f.d.lines, false}, result, status);
    EXPECT_EQ(state.firstPassVotes_.frames_, 1);
    bool decoded = false;
    for (const cv::Mat& frame : f.frames) decoded = readFrame(state, {frame, f.d.lines, false}, result, status, true);
    EXPECT_TRUE(decoded);
    EXPECT_EQ(result.text, f.data);
    EXPECT_EQ(state.firstPassVotes_.frames_, 0);
    EXPECT_EQ(state.secondPassVotes_.frames_, 0);

    // A certain decoding ends the votes too: kept, they went on into later
    // releases with the misreads they had gathered, or with the next
    // symbol's codewords.
    readFrame(state, {f.frames[0], f.d.lines, false}, result, status);
    readFrame(state, {f.frames[0], f.d.lines, false}, result, status, true);
    EXPECT_EQ(state.firstPassVotes_.frames_, 1);
    EXPECT_EQ(state.secondPassVotes_.frames_, 1);
    EXPECT_TRUE(readFrame(state, {f.d.image, f.d.lines, false}, result, status));
    EXPECT_FALSE(result.uncertain);
    EXPECT_EQ(state.firstPassVotes_.frames_, 0);
    EXPECT_EQ(state.secondPassVotes_.frames_, 0);
}

// Three frames each hiding a third of the columns after the first, so that
// every codeword shows in two of them or more; some frames misread a data
// codeword as another valid one, as a codeword half hidden does. The whole
// symbol voted, its own error correction checks what the frames agree on: a
// misread tied with the right reading, or made the same way twice, is
// mended; more misreads than it mends give nothing, and the votes wait.
// Before, the smaller value won a tie and a repeated misread won outright,
// and both decoded into a wrong text.
TEST(Pdf417DecoderStateTest, TheWholeSymbolVotedIsCheckedByItsErrorCorrection) {
    const std::string data = "Votes checked by the correction 0123456789";
    const Pdf417Drawing d = test::drawPdf417(data, {"--cols=7", "--secure=2"}, 1);
    ASSERT_EQ(d.dataColumns, 7);
    const std::vector<int32_t> symbol = test::dataCodewords(d);
    const auto columns = static_cast<size_t>(d.dataColumns);
    const size_t position = columns + 1; // row 1, column 1: hidden in the first frame
    ASSERT_GT(symbol[position], 0);
    struct Case {
        const char* name;
        std::vector<size_t> misreadBy[3]; // per frame, the positions it misreads
        bool decodes;
    };
    const std::vector<size_t> many = {1, 2, 3, 5, 6, 8, 9, 10, 12, 13};
    const Case cases[] = {
        {"tied with the right reading", {{}, {position}, {}}, true},
        {"the same misread twice", {{}, {position}, {position}}, true},
        {"more than the correction mends", {many, many, many}, false},
    };
    for (const Case& c : cases) {
        Pdf417DecoderState state;
        state.uncertainScanning_ = true;
        BarcodeResult result;
        int status = -1;
        bool decoded = false;
        for (size_t frame = 0; frame < 3; ++frame) {
            // A smaller value than the right one: it won ties.
            std::vector<int32_t> read = symbol;
            for (const size_t i : c.misreadBy[frame]) read[i] = symbol[i] > 0 ? symbol[i] - 1 : 1;
            for (size_t i = 0; i < read.size(); ++i) {
                if (i % columns != 0 && (i % columns - 1) % 3 == frame) read[i] = -1;
            }
            fillColumns(state, d.rows, d.dataColumns, d.ecLevel, read);
            decoded = decodeColumns(state, result, status);
            EXPECT_TRUE(frame == 2 || !decoded) << c.name << ", frame " << frame;
        }
        EXPECT_EQ(decoded, c.decodes) << c.name;
        if (c.decodes) {
            EXPECT_EQ(result.text, data) << c.name;
            EXPECT_TRUE(result.uncertain) << c.name;
            EXPECT_EQ(state.firstPassVotes_.frames_, 0) << c.name;
        } else {
            EXPECT_EQ(state.firstPassVotes_.frames_, 3) << c.name;
        }
    }
}

TEST(Pdf417DecoderStateTest, UnequalColumnsAreCutBackWithUncertainScanning) {
    // The top six rows read; column 1 took a stray row for a row three
    // further down and holds two placeholders and the stray row on top.
    const std::string data = "Unequal columns";
    const Pdf417Drawing d = test::drawPdf417(data, {"--cols=3", "--secure=4"}, 1);
    ASSERT_FALSE(d.modules.empty());
    ASSERT_GT(d.rows, 9);
    auto columns = [&](Pdf417DecoderState& state) {
        fillColumns(state, d.rows, d.dataColumns, d.ecLevel, test::dataCodewords(d));
        for (CodewordList& list : state.symbol_.codewordColumns_) list.records_.resize(6);
        std::vector<CodewordRecord>& records = state.symbol_.codewordColumns_[1].records_;
        CodewordRecord stray = records[3];
        stray.value_ = 77;
        stray.support_ = 1;
        CodewordRecord placeholder;
        placeholder.markInvalid();
        records.insert(records.begin() + 3, {placeholder, placeholder, stray});
    };

    Pdf417DecoderState state;
    columns(state);
    BarcodeResult result;
    int status = -1;
    EXPECT_FALSE(decodeColumns(state, result, status));
    EXPECT_FALSE(result.data); // failed before the result was touched

    state.uncertainScanning_ = true;
    columns(state);
    EXPECT_TRUE(decodeColumns(state, result, status, false, true));
    EXPECT_EQ(state.symbol_.countReadRows(), 6);
    EXPECT_EQ(state.symbol_.codewordColumns_[1].records_[3].value_, test::dataCodewords(d)[10]);
    EXPECT_EQ(result.text, data);
    EXPECT_TRUE(result.uncertain);
}

// One frame's columns with the bottom row triple unread, so that the frame
// votes; in one column rows went missing or were added where the cluster
// cycle cannot see it (a whole triple), and the rows below stand three rows
// off. Each record keeps where along the column it was read: the votes take
// a codeword only at the row it was read in, every other one as unread.
// Before, such a column voted every row below the fault into the wrong slot.
TEST(Pdf417DecoderStateTest, AFrameVotesACodewordOnlyAtItsOwnRow) {
    const std::string data = "Rows in their own slots 0123456789 ABCDEFGHIJ abcdefghij";
    const Pdf417Drawing d = test::drawPdf417(data, {"--cols=3", "--secure=2"}, 1);
    ASSERT_GE(d.rows, 12);
    const std::vector<int32_t> symbol = test::dataCodewords(d);
    const auto shown = static_cast<size_t>(d.rows - 3);
    CodewordRecord unread;
    unread.markInvalid();
    using Records = std::vector<CodewordRecord>;
    struct Case {
        const char* name;
        size_t column;
        std::function<void(Records&, const Records&)> change; // the column's records, and all its rows
        size_t votedRows; // rows of that column voted, from the top
    };
    const Case cases[] = {
        {"every row in its place", 1, [](Records&, const Records&) {}, shown},
        {"rows read off their centres", 1,
         [](Records& r, const Records&) {
             for (CodewordRecord& x : r) x.position_ += 6.0f;
         },
         shown},
        {"a triple lost in the middle", 1,
         [&](Records& r, const Records&) {
             r.erase(r.begin() + 3, r.begin() + 6);
             r.insert(r.end(), 3, unread);
         },
         3},
        {"a triple added in the middle", 1,
         [&](Records& r, const Records&) {
             r.insert(r.begin() + 3, 3, unread);
             r.resize(shown);
         },
         3},
        {"a triple lost at the top", 2,
         [&](Records& r, const Records&) {
             r.erase(r.begin(), r.begin() + 3);
             r.insert(r.end(), 3, unread);
         },
         0},
        // Every row, two of them unread: cut back to the other columns'
        // length around those two, the rows below move up a triple.
        {"cut back to the other columns around its unread rows", 1,
         [&](Records& r, const Records& all) {
             r = all;
             r[4].markInvalid();
             r[5].markInvalid();
         },
         3},
    };
    for (const Case& c : cases) {
        Pdf417DecoderState state;
        state.uncertainScanning_ = true;
        fillColumns(state, d.rows, d.dataColumns, d.ecLevel, symbol);
        const Records all = state.symbol_.codewordColumns_[c.column].records_;
        for (CodewordList& list : state.symbol_.codewordColumns_) list.records_.resize(shown);
        c.change(state.symbol_.codewordColumns_[c.column].records_, all);
        BarcodeResult result;
        int status = -1;
        EXPECT_FALSE(decodeColumns(state, result, status)) << c.name;
        const CodewordVotes& votes = state.firstPassVotes_;
        ASSERT_EQ(votes.frames_, 1) << c.name;
        ASSERT_EQ(votes.positions_.size(), shown * static_cast<size_t>(d.dataColumns)) << c.name;
        for (size_t i = 0; i < votes.positions_.size(); ++i) {
            const size_t row = i / static_cast<size_t>(d.dataColumns), column = i % static_cast<size_t>(d.dataColumns);
            const bool voted = column != c.column || row < c.votedRows;
            const std::map<int32_t, int32_t> expected = {{voted ? symbol[i] : -1, 1}};
            EXPECT_EQ(votes.positions_[i], expected) << c.name << ", row " << row << ", column " << column;
        }
    }

    // The length descriptor out of place: the frame does not vote at all.
    Pdf417DecoderState state;
    state.uncertainScanning_ = true;
    fillColumns(state, d.rows, d.dataColumns, d.ecLevel, symbol);
    for (CodewordList& list : state.symbol_.codewordColumns_) list.records_.resize(shown);
    Records& first = state.symbol_.codewordColumns_[0].records_;
    first.erase(first.begin(), first.begin() + 3);
    first.insert(first.end(), 3, unread);
    BarcodeResult result;
    int status = -1;
    EXPECT_FALSE(decodeColumns(state, result, status));
    EXPECT_EQ(state.firstPassVotes_.frames_, 0);
}

// The length descriptor counts every codeword before the correction ones,
// the padding included. Two frames that misread it alike as a small number
// (or read another codeword in its place) agree on a sequence whose data end
// at once, followed by codewords that are no padding: it waits. Before, a
// text of a few bytes was released.
TEST(Pdf417DecoderStateTest, AVotedLengthDescriptorMustFitTheSymbol) {
    const std::string data = "Length descriptor 0123456789 ABCDEFGHIJ abcdefghij";
    const Pdf417Drawing d = test::drawPdf417(data, {"--cols=3", "--secure=2"}, 1);
    const std::vector<int32_t> symbol = test::dataCodewords(d);
    // The bottom two rows hidden: correction codewords only.
    const auto shown = static_cast<size_t>(d.rows - 2);
    ASSERT_LE(symbol[0], static_cast<int32_t>(shown) * d.dataColumns);
    struct Case {
        const char* name;
        int32_t descriptor;
        bool decodes;
    };
    const Case cases[] = {
        {"as drawn", symbol[0], true},
        {"misread small", 3, false},
        {"beyond the codewords before the correction ones", symbol[0] + 1, false},
    };
    for (const Case& c : cases) {
        Pdf417DecoderState state;
        state.uncertainScanning_ = true;
        std::vector<int32_t> read = symbol;
        read[0] = c.descriptor;
        BarcodeResult result;
        int status = -1;
        bool decoded = false;
        for (int frame = 0; frame < 2; ++frame) {
            fillColumns(state, d.rows, d.dataColumns, d.ecLevel, read);
            for (CodewordList& list : state.symbol_.codewordColumns_) list.records_.resize(shown);
            decoded = decodeColumns(state, result, status);
        }
        EXPECT_EQ(decoded, c.decodes) << c.name;
        if (c.decodes) {
            EXPECT_EQ(result.text, data) << c.name;
        }
    }
}

// Some encoders leave other codewords after the padding, up to the
// correction codewords; the length descriptor says where the data end. Such
// a symbol reads when the correction changes no codeword that was read:
// read whole, or with unread codewords filled in. After a correction that
// changed codewords read, codewords past the descriptor that are no padding
// may show a miscorrection, and nothing is released. Read by one frame (the
// certain path), and voted by three frames that each miss another column.
TEST(Pdf417DecoderStateTest, OtherCodewordsAfterTheDataAreTakenOnlyAsRead) {
    using Sample = test::OtherCodewordsAfterTheData;
    const int32_t rows = 9, columns = 4;
    const std::vector<int32_t> symbol = test::withCorrectionCodewords(Sample::dataRegion(), 8);
    ASSERT_EQ(symbol.size(), static_cast<size_t>(rows * columns));
    const size_t after = Sample::kDescriptor + 2; // row 4, column 2: missed by the second frame
    const size_t data = 3;                        // row 0, column 3: read by every frame
    const size_t correction = 33;                 // row 8, column 1
    auto another = [&](size_t i) { return symbol[i] > 0 ? symbol[i] - 1 : 1; };
    struct Case {
        const char* name;
        std::map<size_t, int32_t> read; // codewords read otherwise (-1: unread)
        bool decodes;
    };
    const Case cases[] = {
        {"as encoded", {}, true},
        {"unread after the descriptor", {{after, -1}}, true},
        {"unread in the data", {{data, -1}}, true},
        {"misread after the descriptor", {{after, another(after)}}, false},
        {"misread in the data", {{data, another(data)}}, false},
        {"a correction codeword misread", {{correction, another(correction)}}, false},
        {"the descriptor misread", {{0, 12}}, false},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> read = symbol;
        for (const auto& [i, value] : c.read) read[i] = value;

        Pdf417DecoderState one;
        BarcodeResult result;
        int status = -1;
        fillColumns(one, rows, columns, Sample::kEcLevel, read);
        EXPECT_EQ(decodeColumns(one, result, status), c.decodes) << c.name;
        if (c.decodes) {
            EXPECT_EQ(result.text, Sample::kText) << c.name;
            EXPECT_FALSE(result.uncertain) << c.name;
        }

        Pdf417DecoderState votes;
        votes.uncertainScanning_ = true;
        bool decoded = false;
        for (int32_t frame = 0; frame < 3; ++frame) {
            std::vector<int32_t> shown = read;
            for (size_t i = static_cast<size_t>(frame + 1); i < shown.size(); i += columns) shown[i] = -1;
            fillColumns(votes, rows, columns, Sample::kEcLevel, shown);
            BarcodeResult voted;
            decoded = decodeColumns(votes, voted, status);
            EXPECT_TRUE(frame == 2 || !decoded) << c.name << ", frame " << frame;
            if (decoded) {
                EXPECT_EQ(voted.text, Sample::kText) << c.name;
                EXPECT_TRUE(voted.uncertain) << c.name;
            }
        }
        EXPECT_EQ(decoded, c.decodes) << c.name << ", voted";
    }
}

// A misread symbol whose padding the correction turns into data: five
// codewords read otherwise, four of them correction codewords, lie within
// the correction's reach of another codeword sequence, whose descriptor 8
// ends the data early. Released, it would give a text cut short.
TEST(Pdf417DecoderStateTest, AMiscorrectionBeforeCodewordsThatAreNoPaddingGivesNothing) {
    const std::string text = "Miscorrected ABCDEFGHIJ";
    const Pdf417Drawing d = test::drawPdf417(text, {"--cols=4", "--secure=2"}, 1);
    const std::vector<int32_t> symbol = test::dataCodewords(d);
    ASSERT_GT(symbol[0], 8);
    // The other sequence: the symbol plus a codeword of the code that is 0
    // but at the descriptor and the correction codewords.
    std::vector<int32_t> shift(symbol.size() - 8, 0);
    shift[0] = 929 + 8 - symbol[0];
    const std::vector<int32_t> offset = test::withCorrectionCodewords(shift, 8);
    std::vector<int32_t> other(symbol.size());
    for (size_t i = 0; i < symbol.size(); ++i) other[i] = (symbol[i] + offset[i]) % 929;
    ASSERT_EQ(other[0], 8);
    // Read: the other sequence, but for four of its correction codewords.
    std::vector<int32_t> read = other;
    for (size_t i = symbol.size() - 4; i < symbol.size(); ++i) {
        ASSERT_NE(offset[i], 0);
        read[i] = symbol[i];
    }
    std::vector<int32_t> corrected = read;
    ASSERT_TRUE(Pdf417ErrorCorrection::correct(corrected, 8, {}));
    ASSERT_EQ(corrected, other);

    Pdf417DecoderState state;
    BarcodeResult result;
    int status = -1;
    fillColumns(state, d.rows, d.dataColumns, d.ecLevel, read);
    EXPECT_FALSE(decodeColumns(state, result, status));
    EXPECT_EQ(status, ERROR_STATUS_FAIL);
    EXPECT_TRUE(result.text.empty());
}

// A stain over the top rows of most data columns: those columns lose a whole
// row triple, which the cluster cycle cannot see, so they come out short and
// the columns differ in length. Placed by position between lines that span
// the symbol, their rows line up again and the correction reads the frame;
// only the certain path may use such rows, never the votes.
TEST(Pdf417DecoderStateTest, ColumnsShortOfARowTripleArePlacedByPosition) {
    const std::string data = "Stained top rows 0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrst";
    const Pdf417Drawing d = test::drawPdf417(data, {"--cols=3", "--secure=4"}, 3);
    ASSERT_FALSE(d.image.empty());
    ASSERT_GE(d.rows, 15);
    cv::Mat image = d.image.clone();
    // Rows 0 to 3 of data columns 0 and 1, a grey that reads as no character.
    for (const int column : {0, 1}) {
        for (int row = 0; row <= 3; ++row) image = test::occlude(image, test::cellRect(d, row, column), 128);
    }

    for (const bool uncertain : {false, true}) {
        Pdf417DecoderState state;
        state.uncertainScanning_ = uncertain;
        BarcodeResult result;
        int status = -1;
        EXPECT_TRUE(readFrame(state, {image, d.lines, false}, result, status, false, false)) << uncertain;
        EXPECT_EQ(status, STATUS_SUCCESS) << uncertain;
        EXPECT_EQ(result.text, data) << uncertain;
        EXPECT_FALSE(result.uncertain) << uncertain;
        // Placed rows are never voted on.
        EXPECT_EQ(state.firstPassVotes_.frames_, 0) << uncertain;
        for (const CodewordList& list : state.symbol_.codewordColumns_) {
            EXPECT_EQ(list.records_.size(), static_cast<size_t>(d.rows)) << uncertain;
        }
    }
}

TEST(Pdf417DecoderStateTest, LogsNothingOnTheWay) {
    test::LogCapture log;
    const Pdf417Drawing d = test::drawPdf417("Quiet", {"--cols=2", "--secure=1"}, 3);
    Pdf417DecoderState state;
    BarcodeResult result;
    int status = -1;
    EXPECT_TRUE(readFrame(state, {d.image, d.lines, false}, result, status));
    EXPECT_TRUE(log.entries().empty());
}

} // namespace
} // namespace scandor
