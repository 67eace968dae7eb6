#include "core-recognizer/BarDecoder/Pdf417/Decoder/Pdf417DecoderState.h"

#include <algorithm>
#include <cmath>

#include "core-recognizer/BarDecoder/Pdf417/Decoder/CodewordColumnTask.h"
#include "core-recognizer/BarDecoder/Pdf417/Decoder/DecodedBitStreamParser.h"
#include "core-recognizer/BarDecoder/Pdf417/Decoder/Pdf417ErrorCorrection.h"
#include "core-recognizer/BarDecoder/Pdf417/Decoder/SegmentSampling.h"
#include "core-utils/CoreUtils/ErrorStatus.h"
#include "core-utils/CoreUtils/Log.h"
#include "core-utils/CoreUtils/ThreadPool.h"

namespace scandor {

namespace {

// Errors the symbol must still be able to correct beyond its erasures, by
// error correction level + 1.
constexpr int32_t kReservedErrors[10] = {0, 0, 1, 1, 2, 3, 3, 4, 5, 8};

// A column whose boundaries could not be sampled at all holds no records:
// every row of it is unread. It gets the other columns' length in invalid
// records (erasures), when they agree on one.
void fillUnreadColumns(Pdf417Symbol& symbol) {
    size_t length = 0;
    bool empty = false;
    for (const CodewordList& list : symbol.codewordColumns_) {
        const size_t n = list.records_.size();
        if (n == 0) {
            empty = true;
        } else if (length == 0) {
            length = n;
        } else if (n != length) {
            return;
        }
    }
    if (!empty || length == 0) return;
    CodewordRecord unread;
    unread.markInvalid();
    for (CodewordList& list : symbol.codewordColumns_) {
        if (list.records_.empty()) list.records_.assign(length, unread);
    }
}

// Columns whose rows the repair rules could not order take their rows placed
// by position, when most columns came out whole: then the symbol's lines span
// it and the others lost rows to damage. When most columns are short, the
// lines may end early (the symbol cut off), and the lists stay as they are
// for the votes, unless `always` (the last resort before giving the frame up,
// which the error correction then checks). True when a list was replaced.
bool usePlacedColumns(Pdf417Symbol& symbol, bool always) {
    if (symbol.rows_ <= 0 || symbol.placedColumns_.size() != symbol.codewordColumns_.size()) return false;
    const auto rows = static_cast<size_t>(symbol.rows_);
    size_t complete = 0;
    for (const CodewordList& list : symbol.codewordColumns_) complete += list.records_.size() == rows ? 1 : 0;
    if (!always && 2 * complete < symbol.codewordColumns_.size()) return false;
    bool replaced = false;
    for (size_t c = 0; c < symbol.codewordColumns_.size(); ++c) {
        CodewordList& list = symbol.codewordColumns_[c];
        const CodewordList& placed = symbol.placedColumns_[c];
        if (list.records_.size() != rows && placed.records_.size() == rows) {
            list.records_ = placed.records_;
            replaced = true;
        }
    }
    return replaced;
}

// The length most columns share (more than half of them), else -1.
int32_t commonLength(const std::vector<CodewordList>& columns) {
    for (const CodewordList& candidate : columns) {
        const size_t n = candidate.records_.size();
        size_t same = 0;
        for (const CodewordList& list : columns) same += list.records_.size() == n ? 1 : 0;
        if (2 * same > columns.size()) return static_cast<int32_t>(n);
    }
    return -1;
}

// The middle value (the upper one of an even count); 0 for none.
float median(std::vector<float> values) {
    if (values.empty()) return 0.0f;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The distances, in segments, between the rows of a column read next to
// each other: the height of a row where they lie.
void addRowSteps(const CodewordList& list, std::vector<float>& steps) {
    const std::vector<CodewordRecord>& r = list.records_;
    for (size_t j = 1; j < r.size(); ++j) {
        const CodewordRecord& a = r[j - 1];
        const CodewordRecord& b = r[j];
        if (a.invalid_ || b.invalid_ || a.position_ < 0.0f || b.position_ < 0.0f) continue;
        steps.push_back(b.position_ - a.position_);
    }
}

// Where the segments between two lines start, in segments below the edge
// from `edgeFrom` to `edgeTo` (measured along the lines): 0 when the lines
// do not tell. bottomFirst: the lines run from the symbol's bottom up.
float startBelowEdge(const std::vector<cv::Point>& a, const std::vector<cv::Point>& b, const cv::Point2f& edgeFrom,
                     const cv::Point2f& edgeTo, bool bottomFirst) {
    if (a.size() < 2 || b.size() < 2) return 0.0f;
    auto start = [&](const std::vector<cv::Point>& l) { return cv::Point2f(bottomFirst ? l.back() : l.front()); };
    auto end = [&](const std::vector<cv::Point>& l) { return cv::Point2f(bottomFirst ? l.front() : l.back()); };
    const cv::Point2f first = (start(a) + start(b)) * 0.5f;
    const cv::Point2f along = (end(a) + end(b)) * 0.5f - first;
    const cv::Point2f edge = edgeTo - edgeFrom;
    const float length = std::hypot(along.x, along.y);
    const float cross = edge.x * along.y - edge.y * along.x;
    if (!(length > 0.0f) || !(std::fabs(cross) > 1e-3f * length)) return 0.0f;
    // first + t * along lies on the edge.
    const cv::Point2f offset = first - edgeFrom;
    const float t = (edge.y * offset.x - edge.x * offset.y) / cross;
    // Segments pair the lines' points, as many as the shorter line has.
    return -t * static_cast<float>(std::min(a.size(), b.size()) - 1);
}

// Which records of a column were read where their row lies: the repairs
// place rows by their clusters alone, which cannot see a row triple lost
// (under an occlusion, or cut back to other columns' length), and placing
// by position assumes lines that span the symbol. A row counts when it lies
// as far below the last row in place as its index says (the first as far
// below the symbol's top edge), within a row and a half: a triple lost or
// gained puts every later row three rows off. startBelowTop: where the
// column's segments start, in segments below the top edge.
std::vector<bool> rowsInPlace(const CodewordList& list, float pitch, float startBelowTop) {
    const std::vector<CodewordRecord>& r = list.records_;
    std::vector<bool> inPlace(r.size(), false);
    if (!(pitch > 0.0f)) return inPlace;
    float anchorRow = -0.5f, anchorPosition = -startBelowTop;
    for (size_t j = 0; j < r.size(); ++j) {
        if (r[j].invalid_ || r[j].position_ < 0.0f) continue;
        const float row = static_cast<float>(j);
        const float expected = anchorPosition + (row - anchorRow) * pitch;
        if (std::fabs(r[j].position_ - expected) >= 1.5f * pitch) continue;
        inPlace[j] = true;
        anchorRow = row;
        anchorPosition = r[j].position_;
    }
    return inPlace;
}

// The length descriptor counts itself and every codeword before the
// correction codewords (dataRegion of them) up to the last data codeword.
bool lengthDescriptorInRange(const std::vector<int32_t>& codewords, int64_t dataRegion) {
    return !codewords.empty() && codewords[0] > 0 && codewords[0] <= dataRegion;
}

// Most encoders fill the data region past the data with padding (900):
// read codewords there that are not padding show the descriptor misread,
// misplaced or miscorrected.
bool lengthDescriptorFits(const std::vector<int32_t>& codewords, int64_t dataRegion) {
    if (!lengthDescriptorInRange(codewords, dataRegion)) return false;
    const int64_t end = std::min<int64_t>(dataRegion, static_cast<int64_t>(codewords.size()));
    for (int64_t i = codewords[0]; i < end; ++i) {
        const int32_t v = codewords[static_cast<size_t>(i)];
        if (v >= 0 && v != CodewordVotes::kPad) return false;
    }
    return true;
}

// Whether the correction changed a codeword that was read. When it only
// filled in unread ones, the codewords read stand as they are in a whole
// symbol of the code: as sure as a symbol read without an error.
bool changedReadCodewords(const std::vector<int32_t>& before, const std::vector<int32_t>& after,
                          const std::vector<int32_t>& erasures) {
    std::vector<bool> unread(before.size(), false);
    for (const int32_t position : erasures) {
        const auto i = static_cast<size_t>(position);
        if (position >= 0 && i < unread.size()) unread[i] = true;
    }
    for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
        if (!unread[i] && before[i] != after[i]) return true;
    }
    return false;
}

// Corrects a whole symbol's codewords in place (row by row; the unread ones
// 0 and listed in erasures) and decodes them.
bool correctAndDecode(std::vector<int32_t>& received, const std::vector<int32_t>& erasures, int32_t numEC,
                      BarcodeResult& result) {
    const std::vector<int32_t> read = received;
    if (!Pdf417ErrorCorrection::correct(received, numEC, erasures)) return false;
    if (std::any_of(received.begin(), received.end(), [](int32_t v) { return v < 0; })) return false;
    // The length descriptor counts itself, so it is never 0. The correction
    // ignores erasures (they reach it as 0), so with more erasures than it
    // can correct as errors it may turn the few codewords read into 0 as
    // well: all zeros is a valid codeword, and it would decode to nothing.
    // Some encoders leave other codewords after the data and the padding;
    // the descriptor says where the data end. Such codewords are taken only
    // as read: after a correction that changed what was read, they are the
    // sign of a miscorrection.
    const int64_t dataRegion = static_cast<int64_t>(received.size()) - numEC;
    const bool fits = changedReadCodewords(read, received, erasures) ? lengthDescriptorFits(received, dataRegion)
                                                                     : lengthDescriptorInRange(received, dataRegion);
    if (!fits) return false;

    int status = STATUS_SUCCESS;
    DecodedBitStreamParser::decode(received, result, status);
    return status == STATUS_SUCCESS;
}

} // namespace

Pdf417DecoderState::Pdf417DecoderState(PixelConverter* converter)
    : converter_(converter != nullptr ? PixelConverterPtr(converter) : PixelConverterPtr(new PixelConverter())) {}

void Pdf417DecoderState::reset() {
    symbol_.reset();
    firstPassVotes_.clear();
    secondPassVotes_.clear();
}

int32_t Pdf417DecoderState::readRowIndicators(const cv::Mat& image, bool leftIndicator, const float corrections[2],
                                              const std::vector<cv::Point>& pointsA,
                                              const std::vector<cv::Point>& pointsB, int& status) {
    symbol_.reset();
    symbol_.sampler_.barCorrection_ = corrections[0];
    symbol_.sampler_.spaceCorrection_ = corrections[1];
    std::vector<std::vector<uint8_t>> samples;
    sampleSegmentPairs(image, pointsA, pointsB, converter_, samples, status);
    if (status != STATUS_SUCCESS) return -1;
    int32_t columns = symbol_.readRowIndicatorColumn(samples, leftIndicator, false, status);
    if (status != STATUS_SUCCESS) columns = symbol_.readRowIndicatorColumn(samples, leftIndicator, true, status);
    return columns;
}

void Pdf417DecoderState::readColumns(const cv::Mat& image, const std::vector<std::vector<cv::Point>>& lines,
                                     bool reversed) {
    const int32_t columns = symbol_.columns_;
    if (columns <= 0) return;
    // Every task writes its own column entry: the vectors must have their
    // final size before the first task starts.
    if (symbol_.codewordColumns_.size() != static_cast<size_t>(columns) ||
        symbol_.columnSamplers_.size() != static_cast<size_t>(columns)) {
        symbol_.sizeColumns();
    }

    ThreadPool* pool = ThreadPool::instance();
    std::vector<CodewordColumnTaskPtr> tasks;
    tasks.reserve(static_cast<size_t>(columns));
    for (size_t i = 2; i <= static_cast<size_t>(columns) + 1 && i + 1 < lines.size(); ++i) {
        const std::vector<cv::Point>* a = reversed ? &lines[i + 1] : &lines[i];
        const std::vector<cv::Point>* b = reversed ? &lines[i] : &lines[i + 1];
        const auto column = static_cast<uint8_t>(reversed ? static_cast<size_t>(columns) + 1 - i : i - 2);
        // Pooled tasks sample with converters of their own: a converter's
        // count is plain and must not be shared between threads.
        PixelConverterPtr converter = pool != nullptr ? converter_->clone() : converter_;
        tasks.push_back(CodewordColumnTaskPtr(new CodewordColumnTask(this, &image, a, b, converter, column)));
    }

    if (pool == nullptr) {
        for (const CodewordColumnTaskPtr& task : tasks) task->run();
        return;
    }
    std::vector<TaskHandle*> handles;
    handles.reserve(tasks.size());
    for (const CodewordColumnTaskPtr& task : tasks) handles.push_back(pool->enqueue(task.get()));
    for (TaskHandle* handle : handles) {
        // No handle: the pool is shutting down and the column stays unread.
        if (handle == nullptr) continue;
        handle->wait();
        delete handle;
    }
}

bool Pdf417DecoderState::decode(const cv::Mat& image, const std::vector<std::vector<cv::Point>>& lines,
                                bool reversed, BarcodeResult& result, int& status, bool secondPass,
                                bool singleImage, bool sameFrame) {
    status = ERROR_STATUS_FAIL;
    if (!sameFrame) (secondPass ? secondPassVotes_ : firstPassVotes_).startFrame();
    readColumns(image, lines, reversed);
    const int32_t seenRows = commonLength(symbol_.codewordColumns_);
    bool decoded = decodeColumns({image, lines, reversed}, result, secondPass, singleImage, sameFrame);
    if (!decoded) decoded = decodeRealigned(image, lines, reversed, seenRows, result);
    if (decoded) status = STATUS_SUCCESS;
    // A symbol read whole ends what the votes held: kept, they would go on
    // into a later release, with the misreads they gathered or the next
    // symbol's codewords.
    if (decoded && !result.uncertain) {
        firstPassVotes_.clear();
        secondPassVotes_.clear();
    }
    return decoded;
}

bool Pdf417DecoderState::decodeColumns(const FrameView& frame, BarcodeResult& result, bool secondPass,
                                       bool singleImage, bool sameFrame) {
    usePlacedColumns(symbol_, false);

    Pdf417Symbol& symbol = symbol_;
    if (uncertainScanning_ && symbol.countReadRows() == -1 && !symbol.codewordColumns_.empty()) {
        // Columns of unequal length: cut each back towards the median length.
        std::vector<int32_t> lengths;
        lengths.reserve(symbol.codewordColumns_.size());
        for (const CodewordList& list : symbol.codewordColumns_) {
            lengths.push_back(static_cast<int32_t>(list.records_.size()) - list.countTrailingInvalid());
        }
        std::sort(lengths.begin(), lengths.end());
        const int32_t median = lengths[lengths.size() / 2];
        if (median < symbol.rows_) {
            for (CodewordList& list : symbol.codewordColumns_) {
                list.removeSurplusRowTriples(static_cast<unsigned>(median));
            }
        }
    }

    fillUnreadColumns(symbol);
    int32_t readRows = symbol.countReadRows();
    // Columns still of unequal length would lose the frame. With every short
    // column placed by position, the error correction can still read it; such
    // rows are too unsure for the votes, so only the certain path may use them.
    bool placedAnyway = false;
    if (readRows == -1 && usePlacedColumns(symbol, true)) {
        fillUnreadColumns(symbol);
        readRows = symbol.countReadRows();
        placedAnyway = true;
    }
    if (readRows == -1) return false;
    // The geometry comes from the row indicators; nothing else can be a symbol.
    if (symbol.ecLevel_ < 0 || symbol.ecLevel_ > 8 || symbol.columns_ < 1 || symbol.columns_ > 30 ||
        symbol.rows_ < 1 || symbol.rows_ > 90 ||
        symbol.codewordColumns_.size() != static_cast<size_t>(symbol.columns_)) {
        return false;
    }

    result.data = BarcodeDataPtr(new BarcodeData());
    const int32_t numEC = 1 << (symbol.ecLevel_ + 1);
    bool decoded = false;
    if (readRows >= symbol.rows_ - (numEC / symbol.columns_) / 2) {
        decoded = decodeCertain(result);
        // More damage than the error correction repairs: what this frame did
        // read still counts towards the votes.
        if (!decoded && uncertainScanning_ && !singleImage && !placedAnyway) {
            decoded = decodeUncertain(frame, result, secondPass, singleImage, sameFrame);
            if (!decoded) result.uncertain = false;
        }
    } else if (uncertainScanning_ && !placedAnyway) {
        decoded = decodeUncertain(frame, result, secondPass, singleImage, sameFrame);
    }
    return decoded;
}

bool Pdf417DecoderState::decodeRealigned(const cv::Mat& image, const std::vector<std::vector<cv::Point>>& lines,
                                         bool reversed, int32_t seenRows, BarcodeResult& result) {
    Pdf417Symbol& symbol = symbol_;
    const int32_t claimed = symbol.rows_;
    int32_t lowest = 0, highest = 0;
    if (claimed <= 0 || !symbol.indicatorRowRange(lowest, highest)) return false;
    if (symbol.ecLevel_ < 0 || symbol.ecLevel_ > 8 || symbol.columns_ < 1 || symbol.columns_ > 30) return false;

    // The top rows cut off: the first row in view lies in a later triple, and
    // the columns, aligned from their first whole triple, hold the rows below
    // (the bottom in view).
    const bool cutTop = lowest >= 3 && highest >= claimed - 3;
    // The indicators' row count contradicts both the rows the columns show
    // and the highest row number the indicators themselves carry.
    const bool recount = lowest < 3 && seenRows > 0 && seenRows != claimed && seenRows <= 90 &&
                         highest / 3 == (seenRows - 1) / 3;
    if (!recount && !cutTop) return false;

    if (recount) symbol.rows_ = seenRows;
    readColumns(image, lines, reversed);
    if (cutTop) {
        CodewordRecord unread;
        unread.markInvalid();
        for (CodewordList& list : symbol.codewordColumns_) {
            const auto length = static_cast<int32_t>(list.records_.size());
            const int32_t cut = claimed - length;
            if (length == 0 || cut % 3 != 0 || cut < 3 * (lowest / 3) || cut > 3 * ((lowest + 2) / 3)) continue;
            list.records_.insert(list.records_.begin(), static_cast<size_t>(cut), unread);
        }
    }
    bool decoded = false;
    fillUnreadColumns(symbol);
    if (symbol.countReadRows() > 0 && symbol.codewordColumns_.size() == static_cast<size_t>(symbol.columns_)) {
        // A failed attempt leaves the result as the first decoding left it.
        const BarcodeDataPtr data = result.data;
        const bool uncertain = result.uncertain;
        result.data = BarcodeDataPtr(new BarcodeData());
        decoded = decodeCertain(result);
        if (!decoded) {
            result.data = data;
            result.uncertain = uncertain;
        }
    }
    if (!decoded) symbol.rows_ = claimed;
    return decoded;
}

std::vector<float> Pdf417DecoderState::columnStartsBelowTop(const FrameView& frame, float pitch, bool& unknown) {
    unknown = false;
    const Pdf417Symbol& symbol = symbol_;
    const auto columns = static_cast<size_t>(std::max(symbol.columns_, 0));
    std::vector<float> below(columns, 0.0f);
    const std::vector<std::vector<cv::Point>>& lines = frame.lines;
    if (columns == 0 || lines.size() != columns + 5 || !(pitch > 0.0f)) return below;
    // Lines in the symbol's column order.
    auto line = [&](size_t k) -> const std::vector<cv::Point>& {
        return frame.reversed ? lines[lines.size() - 1 - k] : lines[k];
    };
    auto start = [&](const std::vector<cv::Point>& l) { return cv::Point2f(symbol.reversed_ ? l.back() : l.front()); };

    // The row indicator column the detector reads, in the same direction:
    // the row numbers its rows carry say how many rows below the top row its
    // segments start. Its rows may be taller or shorter than the data's (a
    // symbol seen at a slant): they are measured by its own rows.
    const std::vector<cv::Point>& a = frame.reversed ? lines[2] : lines[1];
    const std::vector<cv::Point>& b = frame.reversed ? lines[1] : lines[2];
    std::vector<std::vector<uint8_t>> samples;
    int status = STATUS_SUCCESS;
    sampleSegmentPairs(frame.image, a, b, converter_, samples, status);
    float indicatorPitch = pitch, indicatorBelowTop = 0.0f;
    if (status == STATUS_SUCCESS && !samples.empty()) {
        const auto last = static_cast<float>(samples.size() - 1);
        std::vector<std::pair<int32_t, float>> rows = symbol_.indicatorRowsShown(samples);
        for (auto& row : rows) {
            if (row.second >= 0.0f && symbol.reversed_) row.second = last - row.second;
        }
        std::vector<float> steps;
        for (size_t k = 1; k < rows.size(); ++k) {
            if (rows[k].second < 0.0f || rows[k - 1].second < 0.0f || std::abs(rows[k].first - rows[k - 1].first) != 1) {
                continue;
            }
            steps.push_back(std::fabs(rows[k].second - rows[k - 1].second));
        }
        if (steps.size() >= 2) indicatorPitch = std::max(median(steps), 1.0f);
        std::vector<float> estimates;
        for (const auto& [row, fromStart] : rows) {
            if (fromStart >= 0.0f) estimates.push_back(static_cast<float>(row) + 0.5f - fromStart / indicatorPitch);
        }
        indicatorBelowTop = median(estimates);
        unknown = estimates.empty();
    }
    // The data columns' segments start where their lines start, measured
    // from the indicator's start along the edge through the starts of the
    // indicators' outer lines.
    std::fill(below.begin(), below.end(), indicatorBelowTop);
    const std::vector<cv::Point>& left = line(1);
    const std::vector<cv::Point>& right = line(columns + 3);
    if (left.size() < 2 || right.size() < 2) return below;
    const cv::Point2f edgeFrom = start(left), edgeTo = start(right);
    const float indicatorStart = startBelowEdge(a, b, edgeFrom, edgeTo, symbol.reversed_) / indicatorPitch;
    for (size_t c = 0; c < columns; ++c) {
        below[c] += startBelowEdge(line(c + 2), line(c + 3), edgeFrom, edgeTo, symbol.reversed_) / pitch -
                    indicatorStart;
    }
    return below;
}

bool Pdf417DecoderState::decodeCertain(BarcodeResult& result) {
    result.uncertain = false;
    const Pdf417Symbol& symbol = symbol_;
    const int32_t rows = symbol.rows_;
    const int32_t columns = symbol.columns_;
    const int32_t numEC = 1 << (symbol.ecLevel_ + 1);

    size_t erasureCount = 0;
    for (const CodewordList& list : symbol.codewordColumns_) erasureCount += static_cast<size_t>(list.countInvalid());
    std::vector<int32_t> received(static_cast<size_t>(rows) * static_cast<size_t>(columns), 0);
    std::vector<int32_t> erasures(erasureCount, 0);
    size_t nextErasure = 0;
    for (int32_t c = 0; c < columns; ++c) {
        const std::vector<CodewordRecord>& records = symbol.codewordColumns_[static_cast<size_t>(c)].records_;
        if (records.size() > static_cast<size_t>(rows)) {
            logMessage(LOG_ERROR, 0, "Pdf417Symbol.cpp", 203, "PDF417: We have a block with wrong number of rows!");
            return false;
        }
        for (size_t j = 0; j < records.size(); ++j) {
            const int32_t position = columns * static_cast<int32_t>(j) + c;
            if (records[j].invalid_) {
                if (nextErasure >= erasures.size()) {
                    logMessage(LOG_ERROR, 0, "Pdf417Symbol.cpp", 216, "PDF417: We have too big number of erasures!");
                    return false;
                }
                erasures[nextErasure++] = position;
            } else {
                received[static_cast<size_t>(position)] = records[j].value_;
            }
        }
    }

    if (symbol.ecLevel_ + 1 > 9) return false;
    if (static_cast<int64_t>(erasureCount) + 2 * kReservedErrors[symbol.ecLevel_ + 1] > numEC - 2) return false;
    return correctAndDecode(received, erasures, numEC, result);
}

bool Pdf417DecoderState::decodeUncertain(const FrameView& frame, BarcodeResult& result, bool secondPass,
                                         bool singleImage, bool sameFrame) {
    result.uncertain = true;
    const Pdf417Symbol& symbol = symbol_;
    const int32_t columns = symbol.columns_;
    const std::vector<CodewordList>& lists = symbol.codewordColumns_;
    if (lists.empty() || lists[0].records_.empty() || lists[0].records_[0].value_ == -1) return false;
    const int32_t length = lists[0].records_[0].value_;

    // The votes take a codeword only at its own row: rows out of place are
    // voted as unread.
    std::vector<std::vector<bool>> inPlace;
    if (!singleImage) {
        // Rows in a column are as tall as its own rows read next to each
        // other show, or as the frame's (a symbol seen at a slant has rows of
        // another height at either side).
        std::vector<float> steps;
        for (const CodewordList& list : lists) addRowSteps(list, steps);
        const float framePitch = std::max(median(steps), 0.0f);
        bool unknown = false;
        const std::vector<float> below = columnStartsBelowTop(frame, framePitch, unknown);
        // Columns short of the symbol's rows may have lost their top rows or
        // their bottom ones: without the indicator's row numbers nothing tells.
        if (unknown && lists[0].records_.size() < static_cast<size_t>(symbol.rows_)) return false;
        for (size_t c = 0; c < lists.size(); ++c) {
            steps.clear();
            addRowSteps(lists[c], steps);
            const float pitch = steps.size() >= 3 ? std::max(median(steps), 0.0f) : framePitch;
            const float startBelowTop = c < below.size() ? below[c] * pitch : 0.0f;
            inPlace.push_back(rowsInPlace(lists[c], pitch, startBelowTop));
        }
        if (!inPlace[0][0]) return false;
    }
    // Row by row: for a single image up to the length the descriptor gives;
    // for the votes the whole symbol, correction codewords too, so that the
    // error correction can check what the frames agree on.
    std::vector<int32_t> values;
    const int64_t wanted = singleImage ? length : static_cast<int64_t>(symbol.rows_) * columns;
    const auto symbolRows = singleImage
                                ? static_cast<int64_t>(std::ceil(static_cast<float>(length) / static_cast<float>(columns)))
                                : static_cast<int64_t>(symbol.rows_);
    bool complete = wanted <= 0;
    for (int64_t j = 0; j < symbolRows && !complete; ++j) {
        for (int32_t c = 0; c < columns; ++c) {
            const std::vector<CodewordRecord>& records = lists[static_cast<size_t>(c)].records_;
            if (static_cast<size_t>(j) >= records.size()) {
                complete = true;
                break;
            }
            const auto row = static_cast<size_t>(j);
            const bool unread = records[row].invalid_ || (!singleImage && !inPlace[static_cast<size_t>(c)][row]);
            values.push_back(unread ? -1 : records[row].value_);
            if (static_cast<int64_t>(values.size()) >= wanted) {
                complete = true;
                break;
            }
        }
    }

    std::vector<int32_t> codewords;
    int status = STATUS_SUCCESS;
    CodewordVotes* votes = nullptr;
    if (singleImage) {
        if (values.empty()) return false;
        const size_t n = values.size();
        codewords.assign(n + 1, 0);
        for (size_t k = 0; k < n; ++k) {
            codewords[k] = values[k];
            if (values[k] == -1) {
                codewords[0] = static_cast<int32_t>(k);
                break;
            }
        }
        codewords[0] = std::min(codewords[0], static_cast<int32_t>(n));
    } else {
        votes = secondPass ? &secondPassVotes_ : &firstPassVotes_;
        if (!sameFrame) {
            votes->addFrame(values);
        } else if (!votes->revoteFrame(values)) {
            // The frame's first reading stands, and its votes were resolved then.
            return false;
        }
        std::vector<int32_t> agreed;
        if (!votes->agreedValues(agreed)) return false;
        const int32_t numEC = 1 << (symbol.ecLevel_ + 1);
        const auto unsettled = std::count_if(agreed.begin(), agreed.end(), [](int32_t v) { return v < 0; });
        // Unsettled positions reach the correction as errors, each costing two
        // correction codewords; the same errors stay in reserve as for a frame.
        if (agreed.size() == static_cast<size_t>(symbol.rows_) * static_cast<size_t>(columns) &&
            2 * (unsettled + kReservedErrors[symbol.ecLevel_ + 1]) <= numEC - 2) {
            // Every codeword of the symbol voted, few of them unread or
            // contested: the symbol's own error correction checks (and mends)
            // what the frames agree on. What it rejects waits for more frames:
            // a codeword half hidden in one frame may read as another valid one.
            std::vector<int32_t> erasures;
            for (size_t i = 0; i < agreed.size(); ++i) {
                if (agreed[i] >= 0) continue;
                erasures.push_back(static_cast<int32_t>(i));
                agreed[i] = 0;
            }
            if (!correctAndDecode(agreed, erasures, numEC, result)) return false;
            firstPassVotes_.clear();
            secondPassVotes_.clear();
            return true;
        }
        // Two frames may read the length descriptor wrong alike, or read
        // another codeword in its place: the sequence waits.
        if (!lengthDescriptorFits(agreed, static_cast<int64_t>(symbol.rows_) * columns - numEC)) return false;
        votes->resolve(codewords, status);
        if (status != STATUS_SUCCESS) return false;
    }

    DecodedBitStreamParser::decode(codewords, result, status);
    if (status != STATUS_SUCCESS) return false;
    if (votes != nullptr) {
        firstPassVotes_.clear();
        secondPassVotes_.clear();
    }
    return true;
}

} // namespace scandor
