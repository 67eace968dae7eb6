#pragma once

namespace scandor {

// How one character is read; fixed for one call of OnedReader::readCharacter.
struct CharacterReadFlags {
    bool startsAtStopEdge = false; // trace the edge where a bar ends (in reading direction), not where one begins
    bool traverseBackward = false; // sampling lines run against the reading direction
    bool extractBackward = false;  // the edge list may begin with a dark-to-light edge
    bool matchReversed = false;    // element widths are taken from the far end of the edge list
    bool alternateEdgeSet = false; // sample with the alternative edge filter
};

} // namespace scandor
