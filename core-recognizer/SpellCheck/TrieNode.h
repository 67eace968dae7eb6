#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "core-recognizer/SpellCheck/TriePayload.h"
#include "core-utils/CoreUtils/RefCounted.h"

namespace scandor {

class TrieNode;
using TrieNodePtr = Ref<TrieNode>;

// One node of a compressed trie: the edge into it carries a whole label.
// Children are keyed by the first byte of their label, compared unsigned.
class TrieNode : public RefCounted<TrieNode> {
public:
    using Children = std::map<uint8_t, TrieNodePtr>;
    using Values = std::set<TriePayload*>;

    explicit TrieNode(std::string label = {});
    TrieNode(const TrieNode&) = delete;
    TrieNode& operator=(const TrieNode&) = delete;
    ~TrieNode() = default;

    // Drops one reference; null is allowed. Payloads are never deleted here.
    static void release(TrieNode* node);

    // Links child under parent unless parent already has a child with the same
    // key; child's parent is set either way. A child that is not linked keeps
    // its count: one made with count 0 is still the caller's to free.
    static void addChild(TrieNode* parent, TrieNode* child);

    // The child whose label starts with c, or null.
    TrieNode* child(char c) const;

    const std::string& label() const { return label_; }
    const Values& values() const { return values_; }
    const Children& children() const { return children_; }
    bool wordEnd() const { return wordEnd_; }
    const TrieNode* parent() const { return parent_; }

private:
    friend class TrieDictionary;

    static uint8_t keyOf(const std::string& label);

    std::string label_;
    Values values_;
    Children children_;
    bool wordEnd_ = false;
    TrieNode* parent_ = nullptr; // not counted
};

} // namespace scandor
