#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace scandor {

// Codewords read by several frames of one PDF417 symbol, voted position by
// position until enough frames agree.
struct CodewordVotes {
    // A position where two values were read by as many frames, none by more.
    static constexpr int32_t kContested = -2;
    // The codeword that pads a symbol's data up to its correction codewords.
    static constexpr int32_t kPad = 900;

    // The next codewords voted are a new frame's.
    void startFrame();
    // Counts one frame's codewords (-1 for a codeword not read). A frame that
    // contradicts the votes starts them afresh: it shows another symbol. One
    // that reads otherwise what other frames agree on (outvoted) may show
    // another symbol, or misread: it is voted, and the votes are disputed
    // until a later frame reads alike with it (another symbol: the votes
    // start afresh with both) or otherwise (it misread). An earlier frame
    // that the votes come to outvote disputes them until they are cleared.
    void addFrame(const std::vector<int32_t>& codewords);
    // Another reading of the frame being voted (the same image decoded once
    // more): a frame counts once. It takes the place of the frame's vote when
    // it read more codewords, and is voted like addFrame when the frame has
    // no vote yet. False when the frame's vote stands as it was.
    bool revoteFrame(const std::vector<int32_t>& codewords);
    // Most positions read both in the frame and by the votes differ: the
    // frame's value was never voted there.
    bool contradicts(const std::vector<int32_t>& codewords) const;
    // The frame reads otherwise what other frames agree on (two of them or
    // more, no other value as often) at more positions than one in eight.
    // counted: the frame is among the votes (its own vote does not count as
    // another frame's).
    bool outvoted(const std::vector<int32_t>& codewords, bool counted) const;
    // The votes may hold frames of two symbols: only the symbol's own error
    // correction can release them (resolve does not).
    bool disputed() const { return !pending_.empty() || earlierOutvoted_; }
    // Per position the value other than -1 that most frames read there; -1
    // where none read one, kContested where two values tie. False while the
    // frames cannot release the data positions (those before the winning
    // length descriptor): fewer than two, or, while fewer than minFrames_, a
    // data position not every frame read alike.
    bool agreedValues(std::vector<int32_t>& winners) const;
    // The agreed sequence plus one trailing 0 (the high-level decoding reads
    // one codeword past its end). ERROR_STATUS_FAIL, votes kept, while the
    // votes are disputed, too few frames agree or a data position is unread
    // or contested (one past the positions voted too, unless the data before
    // it end in padding); on success the votes are cleared.
    void resolve(std::vector<int32_t>& out, int& status);
    void clear();

    int32_t minFrames_ = 3; // frames needed before a majority is enough
    int32_t frames_ = 0;
    std::vector<std::map<int32_t, int32_t>> positions_;

private:
    // How many agreed values carry data: up to the length descriptor, when
    // it is one.
    static size_t dataPositions(const std::vector<int32_t>& winners);
    // Two frames read otherwise at more positions than one in eight of those
    // both read.
    static bool disagree(const std::vector<int32_t>& a, const std::vector<int32_t>& b);
    // Counts a frame's codewords and keeps them.
    void count(const std::vector<int32_t>& codewords);
    // Takes back the last frame addFrame counted.
    void removeFrame(const std::vector<int32_t>& codewords);
    // Takes back codewords addFrame counted.
    void uncount(const std::vector<int32_t>& codewords);

    // The latest frames voted, oldest first; older ones are no longer
    // checked against what later frames agree on.
    static constexpr size_t kFramesKept = 32;
    std::vector<std::vector<int32_t>> kept_;
    // An outvoted frame, until a later one shows whether it read another
    // symbol or misread.
    std::vector<int32_t> pending_;
    // An earlier frame that what later frames agree on outvotes.
    bool earlierOutvoted_ = false;

    // What the frame being voted counted, while it counts.
    bool frameVoted_ = false;
    std::vector<int32_t> frameCodewords_;
};

} // namespace scandor
