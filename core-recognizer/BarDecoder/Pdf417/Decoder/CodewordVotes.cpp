#include "core-recognizer/BarDecoder/Pdf417/Decoder/CodewordVotes.h"

#include <algorithm>

#include "core-utils/CoreUtils/ErrorStatus.h"

namespace scandor {

bool CodewordVotes::contradicts(const std::vector<int32_t>& codewords) const {
    size_t agree = 0, differ = 0;
    const size_t n = std::min(codewords.size(), positions_.size());
    for (size_t i = 0; i < n; ++i) {
        if (codewords[i] == -1) continue;
        const std::map<int32_t, int32_t>& votes = positions_[i];
        const bool read = std::any_of(votes.begin(), votes.end(),
                                      [](const std::pair<const int32_t, int32_t>& v) { return v.first != -1; });
        if (!read) continue;
        if (votes.count(codewords[i]) != 0) {
            ++agree;
        } else {
            ++differ;
        }
    }
    return differ > agree;
}

bool CodewordVotes::outvoted(const std::vector<int32_t>& codewords, bool counted) const {
    // Over the positions where other frames agree on a value (read alike by
    // two of them or more, by more than any other value): how many lead the
    // frame's reading alike, and how many it reads otherwise.
    size_t agreed = 0, sharedPrefix = 0, otherwise = 0;
    const size_t n = std::min(codewords.size(), positions_.size());
    for (size_t i = 0; i < n; ++i) {
        const int32_t read = codewords[i];
        if (read == -1) continue;
        int32_t best = -1, bestCount = 0;
        bool tied = false;
        for (const auto& [value, count] : positions_[i]) {
            if (value == -1) continue;
            const int32_t others = count - (counted && value == read ? 1 : 0);
            if (others > bestCount) {
                best = value;
                bestCount = others;
                tied = false;
            } else if (others == bestCount && others > 0) {
                tied = true;
            }
        }
        if (bestCount < 2 || tied) continue;
        ++agreed;
        if (best != read) {
            ++otherwise;
        } else if (otherwise == 0) {
            ++sharedPrefix;
        }
    }
    // Another symbol of the same issuer starts alike and then reads nearly
    // everything otherwise. A frame of this symbol misreads a codeword here
    // and there (a band's edge across a column costs a few, a column taken
    // for its neighbour a whole column), and reads alike most of the rest.
    return otherwise > std::max<size_t>(1, agreed / 8) && 2 * otherwise > agreed - sharedPrefix;
}

void CodewordVotes::startFrame() {
    frameVoted_ = false;
    frameCodewords_.clear();
}

void CodewordVotes::addFrame(const std::vector<int32_t>& codewords) {
    // Licences scanned one after the other: frames of two symbols of one
    // size must never be voted into one text. Licences of one issuer share
    // their first codewords, so it takes more than most positions: a frame
    // that reads otherwise what other frames agree on shows another symbol.
    if (frames_ > 0 && (contradicts(codewords) || outvoted(codewords, false))) clear();
    if (codewords.size() > positions_.size()) positions_.resize(codewords.size());
    ++frames_;
    for (size_t i = 0; i < codewords.size(); ++i) ++positions_[i][codewords[i]];
    frameVoted_ = true;
    frameCodewords_ = codewords;
    kept_.push_back(codewords);
    if (kept_.size() > kFramesKept) kept_.erase(kept_.begin());

    // A frame of the first symbol seen alone, before two frames of the next
    // one agreed, is outvoted only now; what it alone read would fill the
    // next symbol's gaps.
    for (bool dropped = true; dropped;) {
        dropped = false;
        for (size_t k = 0; k + 1 < kept_.size(); ++k) {
            if (!outvoted(kept_[k], true)) continue;
            const std::vector<int32_t> frame = kept_[k];
            uncount(frame);
            kept_.erase(kept_.begin() + static_cast<std::ptrdiff_t>(k));
            dropped = true;
            break;
        }
    }
}

bool CodewordVotes::revoteFrame(const std::vector<int32_t>& codewords) {
    if (frameVoted_) {
        auto read = [](const std::vector<int32_t>& c) {
            return std::count_if(c.begin(), c.end(), [](int32_t v) { return v != -1; });
        };
        if (read(codewords) <= read(frameCodewords_)) return false;
        removeFrame(frameCodewords_);
    }
    addFrame(codewords);
    return true;
}

void CodewordVotes::removeFrame(const std::vector<int32_t>& codewords) {
    if (!kept_.empty() && kept_.back() == codewords) kept_.pop_back();
    uncount(codewords);
}

void CodewordVotes::uncount(const std::vector<int32_t>& codewords) {
    if (frames_ <= 0) return;
    --frames_;
    for (size_t i = 0; i < codewords.size() && i < positions_.size(); ++i) {
        const auto it = positions_[i].find(codewords[i]);
        if (it != positions_[i].end() && --it->second <= 0) positions_[i].erase(it);
    }
    // Frames vote from the first position on: positions no frame reaches any more go.
    while (!positions_.empty() && positions_.back().empty()) positions_.pop_back();
}

bool CodewordVotes::agreedValues(std::vector<int32_t>& winners) const {
    const size_t n = positions_.size();
    if (frames_ < 2 || n == 0) return false;
    winners.assign(n, -1);
    std::vector<int32_t> counts(n, 0);
    for (size_t i = 0; i < n; ++i) {
        int32_t best = -1, bestCount = 0;
        bool tied = false;
        for (const auto& [value, count] : positions_[i]) {
            if (value == -1) continue;
            if (count > bestCount) {
                best = value;
                bestCount = count;
                tied = false;
            } else if (count == bestCount) {
                tied = true;
            }
        }
        winners[i] = tied ? kContested : best;
        counts[i] = bestCount;
    }
    // Too few frames for a majority: every data position read alike by all of them.
    if (frames_ < minFrames_) {
        for (size_t i = 0; i < dataPositions(winners); ++i) {
            if (winners[i] < 0 || counts[i] != frames_) return false;
        }
    }
    return true;
}

size_t CodewordVotes::dataPositions(const std::vector<int32_t>& winners) {
    if (winners.empty() || winners[0] <= 0) return winners.size();
    return std::min(winners.size(), static_cast<size_t>(winners[0]));
}

void CodewordVotes::resolve(std::vector<int32_t>& out, int& status) {
    status = ERROR_STATUS_FAIL;
    std::vector<int32_t> sequence;
    if (!agreedValues(sequence)) return;
    // Every data codeword settled, or the sequence waits for more frames: a
    // data codeword no frame read would cut the text short, and one that
    // frames read differently, as many each way, is anyone's guess (a
    // codeword half hidden in one frame may read as another valid one).
    const auto dataEnd = sequence.begin() + static_cast<std::ptrdiff_t>(dataPositions(sequence));
    if (std::any_of(sequence.begin(), dataEnd, [](int32_t v) { return v < 0; })) return;
    // Data positions past the last one voted are unread as well: the frames
    // so far ended above the symbol's last rows.
    if (sequence[0] > static_cast<int32_t>(sequence.size())) return;
    std::replace(sequence.begin(), sequence.end(), kContested, -1);

    sequence.push_back(0);
    out.swap(sequence);
    status = STATUS_SUCCESS;
    clear();
}

void CodewordVotes::clear() {
    frames_ = 0;
    positions_.clear();
    kept_.clear();
    startFrame();
}

} // namespace scandor
