#pragma once

#include <cstdint>
#include <string>

#include "core-recognizer/SpellCheck/TrieNode.h"

namespace scandor {

// A position in a trie: a node and how much of its label has been matched.
class TrieCursor {
public:
    explicit TrieCursor(TrieNodePtr start);
    TrieCursor(const TrieCursor&) = default;
    TrieCursor& operator=(const TrieCursor&) = default;
    virtual ~TrieCursor() = default;

    // Hook for cursors that carry more state; does nothing here.
    virtual void refresh() {}

    // Walks one character; false (and the cursor unchanged) when the trie has
    // no continuation with c.
    bool advance(char c);

    // Whether the characters walked so far spell a stored word.
    void checkIfWordEnd();

    TrieNode* node() const { return node_.get(); }
    uint32_t matched() const { return matched_; }
    const std::string& prefix() const { return prefix_; }
    bool atWordEnd() const { return atWordEnd_; }

private:
    TrieNodePtr node_;
    uint32_t matched_ = 0;
    std::string prefix_;
    bool atWordEnd_ = false;
};

} // namespace scandor
