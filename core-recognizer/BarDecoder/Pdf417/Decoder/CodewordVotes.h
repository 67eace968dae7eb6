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

    // The next codewords voted are a new frame's.
    void startFrame();
    // Counts one frame's codewords (-1 for a codeword not read). A frame that
    // contradicts or is outvoted by the votes starts them afresh: it shows
    // another symbol; an earlier frame it helps outvote is taken back.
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
    // more, no other value as often) at more positions than misreads explain,
    // and at most of those past the ones it starts with alike: as a symbol of
    // the same issuer does. counted: the frame is among the votes (its own
    // vote does not count as another frame's).
    bool outvoted(const std::vector<int32_t>& codewords, bool counted) const;
    // Per position the value other than -1 that most frames read there; -1
    // where none read one, kContested where two values tie. False while the
    // frames cannot release the data positions (those before the winning
    // length descriptor): fewer than two, or, while fewer than minFrames_, a
    // data position not every frame read alike.
    bool agreedValues(std::vector<int32_t>& winners) const;
    // The agreed sequence plus one trailing 0 (the high-level decoding reads
    // one codeword past its end). ERROR_STATUS_FAIL, votes kept, while too few
    // frames agree or a data position is unread or contested (one past the
    // positions voted included); on success the votes are cleared.
    void resolve(std::vector<int32_t>& out, int& status);
    void clear();

    int32_t minFrames_ = 3; // frames needed before a majority is enough
    int32_t frames_ = 0;
    std::vector<std::map<int32_t, int32_t>> positions_;

private:
    // How many agreed values carry data: up to the length descriptor, when
    // it is one.
    static size_t dataPositions(const std::vector<int32_t>& winners);
    // Takes back the last frame addFrame counted.
    void removeFrame(const std::vector<int32_t>& codewords);
    // Takes back codewords addFrame counted.
    void uncount(const std::vector<int32_t>& codewords);

    // The latest frames voted, oldest first, so that one later frames
    // outvote can be taken back; frames older than these stay voted.
    static constexpr size_t kFramesKept = 32;
    std::vector<std::vector<int32_t>> kept_;

    // What the frame being voted counted, while it counts.
    bool frameVoted_ = false;
    std::vector<int32_t> frameCodewords_;
};

} // namespace scandor
