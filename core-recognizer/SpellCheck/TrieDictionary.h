#pragma once

#include <cstdint>
#include <string>

#include "core-recognizer/SpellCheck/TrieNode.h"
#include "core-recognizer/SpellCheck/TriePayload.h"

namespace scandor {

// A spell-check word list stored as a compressed trie. Words are byte strings;
// each word end carries the set of payloads inserted with it. The dictionary
// never deletes payloads.
class TrieDictionary {
public:
    TrieDictionary();
    TrieDictionary(const TrieDictionary&) = delete;
    TrieDictionary& operator=(const TrieDictionary&) = delete;
    virtual ~TrieDictionary() = default;

    // Adds word with value; a word already present only gains the payload.
    virtual void insert(const std::string& word, TriePayload* value);

    const TrieNodePtr& root() const { return root_; }
    uint32_t longestWord() const { return longestWord_; }

private:
    TrieNodePtr root_;
    uint32_t longestWord_ = 0;
};

} // namespace scandor
