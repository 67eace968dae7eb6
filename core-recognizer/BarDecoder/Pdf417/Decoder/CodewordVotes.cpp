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

void CodewordVotes::startFrame() {
    frameVoted_ = false;
    frameCodewords_.clear();
}

void CodewordVotes::addFrame(const std::vector<int32_t>& codewords) {
    // Licences scanned one after the other: frames of two symbols of one
    // size must never be voted into one text.
    if (frames_ > 0 && contradicts(codewords)) clear();
    if (codewords.size() > positions_.size()) positions_.resize(codewords.size());
    ++frames_;
    for (size_t i = 0; i < codewords.size(); ++i) ++positions_[i][codewords[i]];
    frameVoted_ = true;
    frameCodewords_ = codewords;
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
    if (frames_ <= 0) return;
    --frames_;
    for (size_t i = 0; i < codewords.size() && i < positions_.size(); ++i) {
        const auto it = positions_[i].find(codewords[i]);
        if (it != positions_[i].end() && --it->second <= 0) positions_[i].erase(it);
    }
    // Frames vote from the first position on: positions no frame reaches any more go.
    while (!positions_.empty() && positions_.back().empty()) positions_.pop_back();
}

void CodewordVotes::resolve(std::vector<int32_t>& out, int& status) {
    const size_t n = positions_.size();
    if (frames_ < 2 || n == 0) {
        status = ERROR_STATUS_FAIL;
        return;
    }
    std::vector<int32_t> sequence(n + 1, 0);
    for (size_t i = 0; i < n; ++i) {
        // Ascending order meets -1 first: any value actually read beats it.
        int32_t best = -1;
        int32_t bestCount = 0;
        for (const auto& [value, count] : positions_[i]) {
            if (count > bestCount || (value != -1 && best == -1)) {
                best = value;
                bestCount = count;
            }
        }
        if (frames_ < minFrames_ && bestCount != frames_) {
            status = ERROR_STATUS_FAIL;
            return;
        }
        sequence[i] = best;
    }

    // The length descriptor never reaches past the voted positions, nor past
    // the first position no frame read: whatever follows is not data.
    const int32_t positions = static_cast<int32_t>(n);
    if (sequence[0] > positions) sequence[0] = positions;
    const auto unread = std::find(sequence.begin(), sequence.begin() + static_cast<std::ptrdiff_t>(n), -1);
    if (unread != sequence.begin() + static_cast<std::ptrdiff_t>(n)) {
        if (frames_ < minFrames_) {
            status = ERROR_STATUS_FAIL;
            return;
        }
        sequence[0] = std::min(sequence[0], static_cast<int32_t>(unread - sequence.begin()));
    }

    out.swap(sequence);
    status = STATUS_SUCCESS;
    clear();
}

void CodewordVotes::clear() {
    frames_ = 0;
    positions_.clear();
    startFrame();
}

} // namespace scandor
