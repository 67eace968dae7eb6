#include "core-recognizer/BarDecoder/Pdf417/Decoder/CodewordVotes.h"

#include <algorithm>
#include <iterator>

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
    size_t agreed = 0, otherwise = 0;
    const size_t n = std::min(codewords.size(), positions_.size());
    for (size_t i = 0; i < n; ++i) {
        const int32_t read = codewords[i];
        if (read == -1) continue;
        // The value the other frames agree on here: read alike by two of them
        // or more, and by more than any other value.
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
        if (best != read) ++otherwise;
    }
    return otherwise > std::max<size_t>(1, agreed / 8);
}

bool CodewordVotes::disagree(const std::vector<int32_t>& a, const std::vector<int32_t>& b) {
    size_t both = 0, differ = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] == -1 || b[i] == -1) continue;
        ++both;
        if (a[i] != b[i]) ++differ;
    }
    return differ > std::max<size_t>(1, both / 8);
}

void CodewordVotes::startFrame() {
    frameVoted_ = false;
    frameCodewords_.clear();
}

void CodewordVotes::count(const std::vector<int32_t>& codewords) {
    if (codewords.size() > positions_.size()) positions_.resize(codewords.size());
    ++frames_;
    for (size_t i = 0; i < codewords.size(); ++i) ++positions_[i][codewords[i]];
    kept_.push_back(codewords);
    if (kept_.size() > kFramesKept) kept_.erase(kept_.begin());
}

void CodewordVotes::addFrame(const std::vector<int32_t>& codewords) {
    // Licences scanned one after the other: frames of two symbols must never
    // be voted into one text. Licences of one issuer share their first
    // codewords, and twins of one layout most of them; a frame that reads
    // otherwise what other frames agree on may show the next licence, or
    // may have misread (a band's edge across a column, a column taken for
    // its neighbour), and only the next frame tells.
    if (frames_ > 0 && contradicts(codewords)) {
        clear();
    } else if (frames_ > 0 && outvoted(codewords, false)) {
        if (!pending_.empty() && !disagree(pending_, codewords)) {
            const std::vector<int32_t> first = pending_;
            clear();
            count(first);
        } else {
            pending_ = codewords;
        }
    } else if (!pending_.empty() && disagree(pending_, codewords)) {
        // It misread: its votes stay, outvoted where it misread, and it is
        // no longer taken for a frame of another symbol.
        const auto misread = std::find(kept_.rbegin(), kept_.rend(), pending_);
        if (misread != kept_.rend()) kept_.erase(std::next(misread).base());
        pending_.clear();
    }
    count(codewords);
    frameVoted_ = true;
    frameCodewords_ = codewords;

    // A frame of the first symbol seen alone, before two frames of the next
    // one agreed, is outvoted only once they do; what it alone read would
    // fill the next symbol's gaps.
    // (An outvoted frame waiting for the next one disputes them already.)
    for (size_t k = 0; k + 1 < kept_.size() && !earlierOutvoted_; ++k) {
        earlierOutvoted_ = kept_[k] != pending_ && outvoted(kept_[k], true);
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
    if (pending_ == codewords) pending_.clear();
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
    if (disputed()) return;
    std::vector<int32_t> sequence;
    if (!agreedValues(sequence)) return;
    // Every data codeword settled, or the sequence waits for more frames: a
    // data codeword no frame read would cut the text short, and one that
    // frames read differently, as many each way, is anyone's guess (a
    // codeword half hidden in one frame may read as another valid one).
    const auto dataEnd = sequence.begin() + static_cast<std::ptrdiff_t>(dataPositions(sequence));
    if (std::any_of(sequence.begin(), dataEnd, [](int32_t v) { return v < 0; })) return;
    // Data positions past the last one voted are unread as well (the frames
    // so far ended above the symbol's last rows), unless the data ended
    // before them: a symbol pads its data with latches (900), never two in a
    // row within the data.
    const size_t voted = sequence.size();
    if (sequence[0] > static_cast<int32_t>(voted)) {
        if (voted < 3 || sequence[voted - 1] != kPad || sequence[voted - 2] != kPad) return;
        sequence[0] = static_cast<int32_t>(voted);
    }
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
    pending_.clear();
    earlierOutvoted_ = false;
    startFrame();
}

} // namespace scandor
