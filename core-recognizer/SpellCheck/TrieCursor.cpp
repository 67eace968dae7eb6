/*
 * Steps a cursor through a compressed trie byte by byte: advance consumes the current node's label
 * first, then enters the child keyed by the byte, extending prefix and refreshing the word-end
 * flag.
 */
#include "core-recognizer/SpellCheck/TrieCursor.h"

#include <utility>

#include "core-utils/CoreUtils/Log.h"

namespace scandor {

TrieCursor::TrieCursor(TrieNodePtr start) : node_(std::move(start)) {}

bool TrieCursor::advance(char c) {
    if (!node_) {
        checkIfWordEnd();
        return false;
    }
    if (matched_ < node_->label().size()) {
        if (node_->label()[matched_] != c) return false;
        ++matched_;
    } else {
        TrieNode* next = node_->child(c);
        if (next == nullptr) return false;
        node_ = next;
        // Entering the child already matches the first byte of its label.
        matched_ = 1;
    }
    prefix_.push_back(c);
    checkIfWordEnd();
    return true;
}

void TrieCursor::checkIfWordEnd() {
    if (!node_) {
        logMessage(LOG_ERROR, 0, "TrieDictionary.h", 521, "Node is NULL in checkIfWordEnd! This should not happen!");
        atWordEnd_ = false;
        return;
    }
    atWordEnd_ = node_->wordEnd() && matched_ == node_->label().size();
}

} // namespace scandor
