#include "core-recognizer/SpellCheck/TrieDictionary.h"

#include <algorithm>
#include <limits>

#include "core-recognizer/SpellCheck/TrieCursor.h"

namespace scandor {

namespace {

// A new node with its creation reference held by the returned pointer, so the
// reference goes away once the caller has linked the node.
TrieNodePtr makeNode(std::string label) {
    return TrieNodePtr(new TrieNode(std::move(label)));
}

} // namespace

TrieDictionary::TrieDictionary() : root_(makeNode({})) {}

void TrieDictionary::insert(const std::string& word, TriePayload* value) {
    const size_t len = word.size();
    const size_t longest = std::min<size_t>(len, std::numeric_limits<uint32_t>::max());
    longestWord_ = std::max(longestWord_, static_cast<uint32_t>(longest));

    if (len == 0) {
        root_->wordEnd_ = true;
        root_->values_.insert(value);
        return;
    }

    TrieCursor cursor(root_);
    size_t i = 0;
    while (i < len && cursor.advance(word[i])) ++i;

    TrieNode* const node = cursor.node();
    const size_t matched = cursor.matched();

    if (matched == node->label_.size() && i == len) {
        node->wordEnd_ = true;
        node->values_.insert(value);
        return;
    }

    std::string rest = word.substr(i);

    if (matched == node->label_.size()) {
        TrieNodePtr leaf = makeNode(std::move(rest));
        leaf->wordEnd_ = true;
        leaf->values_.insert(value);
        TrieNode::addChild(node, leaf.get());
        return;
    }

    // The walk stopped inside the node's label: split it into head and tail.
    // Keep the node alive through the split; the cursor holds it.
    TrieNode* const parent = node->parent_;
    TrieNodePtr head = makeNode(node->label_.substr(0, matched));
    TrieNodePtr tail = makeNode(node->label_.substr(matched));
    TrieNode::Children children = node->children_;
    parent->children_.erase(TrieNode::keyOf(node->label_));

    for (auto& entry : children) entry.second->parent_ = tail.get();
    tail->children_ = std::move(children);
    tail->values_ = node->values_;
    tail->wordEnd_ = node->wordEnd_;

    if (i < len) {
        TrieNodePtr leaf = makeNode(std::move(rest));
        leaf->wordEnd_ = true;
        leaf->values_.insert(value);
        head->wordEnd_ = false;
        TrieNode::addChild(head.get(), leaf.get());
    } else {
        head->wordEnd_ = true;
        head->values_.insert(value);
    }

    TrieNode::addChild(parent, head.get());
    TrieNode::addChild(head.get(), tail.get());
}

} // namespace scandor
