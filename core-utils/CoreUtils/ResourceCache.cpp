/*
 * A cache of reference-counted resources and dictionaries, keyed by a 64-bit number. It keeps the
 * entries alive until the cache itself is freed. Each dictionary holder owns the payloads in its
 * trie and frees them by walking the trie.
 */
#include "core-utils/CoreUtils/ResourceCache.h"

#include <set>
#include <utility>
#include <vector>

namespace scandor {

DictionaryHolder::~DictionaryHolder() {
    // Depth first, children in key order, each node's payloads after its
    // children. A payload stored under several words is deleted once.
    struct Frame {
        const TrieNode* node;
        TrieNode::Children::const_iterator next;
    };
    std::set<TriePayload*> deleted;
    // An explicit stack instead of recursion, so a deep trie from long words cannot overflow the
    // call stack. Each frame's next is the next child to visit.
    std::vector<Frame> stack;
    if (const TrieNode* root = dictionary.root().get()) stack.push_back({root, root->children().begin()});
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next != top.node->children().end()) {
            // The iterator is advanced before push_back, because push_back may reallocate the
            // vector and leave top dangling.
            const TrieNode* child = (top.next++)->second.get();
            stack.push_back({child, child->children().begin()});
            continue;
        }
        for (TriePayload* payload : top.node->values()) {
            // A null payload is skipped. A payload pointer reached from several nodes is inserted
            // into the set only once and deleted only on that first insert.
            if (payload != nullptr && deleted.insert(payload).second) delete payload;
        }
        stack.pop_back();
    }
}

Ref<ResourceCache> ResourceCache::create(ResourceProvider* provider) {
    // Adopt the reference the record is created with.
    return Ref<ResourceCache>(new ResourceCache(provider), false);
}

ResourceCache::ResourceCache(ResourceProvider* provider) : RefCounted<ResourceCache>(1), provider_(provider) {}

ResourceCache::~ResourceCache() {
    // Dictionaries before resources, each map in key order.
    for (auto& entry : dictionaries_) entry.second.reset();
    dictionaries_.clear();
    for (auto& entry : resources_) entry.second.reset();
    resources_.clear();
}

void ResourceCache::putResource(Key key, Ref<CachedResource> resource) {
    // Storing a null entry would make a lookup return null for a key that is present, so null
    // entries are dropped instead.
    if (resource) resources_[key] = std::move(resource);
}

void ResourceCache::putDictionary(Key key, Ref<DictionaryHolder> dictionary) {
    if (dictionary) dictionaries_[key] = std::move(dictionary);
}

Ref<CachedResource> ResourceCache::resource(Key key) const {
    auto it = resources_.find(key);
    return it == resources_.end() ? nullptr : it->second;
}

Ref<DictionaryHolder> ResourceCache::dictionary(Key key) const {
    auto it = dictionaries_.find(key);
    return it == dictionaries_.end() ? nullptr : it->second;
}

} // namespace scandor
