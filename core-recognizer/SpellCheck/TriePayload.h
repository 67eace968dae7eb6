#pragma once

namespace scandor {

// What a dictionary word carries. Nodes only point at payloads; whoever owns
// the dictionary decides when they are deleted.
class TriePayload {
public:
    virtual ~TriePayload() = default;

protected:
    TriePayload() = default;
    TriePayload(const TriePayload&) = default;
    TriePayload& operator=(const TriePayload&) = default;
};

} // namespace scandor
