#include "core-recognizer/SpellCheck/TrieNode.h"

#include <utility>

namespace scandor {

TrieNode::TrieNode(std::string label) : label_(std::move(label)) {}

void TrieNode::release(TrieNode* node) {
    if (node != nullptr) node->RefCounted<TrieNode>::release();
}

uint8_t TrieNode::keyOf(const std::string& label) {
    return label.empty() ? 0 : static_cast<uint8_t>(label[0]);
}

void TrieNode::addChild(TrieNode* parent, TrieNode* child) {
    if (parent == nullptr || child == nullptr) return;
    child->parent_ = parent;
    // try_emplace makes the counted reference only when the key is free: a
    // reference made and dropped here would delete a child nobody counted yet.
    parent->children_.try_emplace(keyOf(child->label_), child);
}

TrieNode* TrieNode::child(char c) const {
    auto it = children_.find(static_cast<uint8_t>(c));
    return it == children_.end() ? nullptr : it->second.get();
}

} // namespace scandor
