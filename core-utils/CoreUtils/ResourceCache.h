#pragma once

#include <cstdint>
#include <map>

#include "core-recognizer/SpellCheck/TrieDictionary.h"
#include "core-utils/CoreUtils/RefCounted.h"
#include "core-utils/CoreUtils/ResourceProvider.h"

namespace scandor {

// A loaded resource shared through the cache.
class CachedResource : public RefCounted<CachedResource> {
public:
    virtual ~CachedResource() = default;

protected:
    CachedResource() = default;
    CachedResource(const CachedResource&) = default;
    CachedResource& operator=(const CachedResource&) = default;
};

// A dictionary shared through the cache. It owns the payloads stored in its
// trie and deletes each of them once when it goes away.
class DictionaryHolder : public RefCounted<DictionaryHolder> {
public:
    DictionaryHolder() = default;
    DictionaryHolder(const DictionaryHolder&) = delete;
    DictionaryHolder& operator=(const DictionaryHolder&) = delete;
    ~DictionaryHolder();

    TrieDictionary dictionary;
};

// Resources and word dictionaries shared by the recognizers of one
// recognition framework. Created with one reference, which create() hands
// to the returned pointer.
class ResourceCache : public RefCounted<ResourceCache> {
public:
    using Key = uint64_t;

    static Ref<ResourceCache> create(ResourceProvider* provider);

    ResourceCache(const ResourceCache&) = delete;
    ResourceCache& operator=(const ResourceCache&) = delete;

    ResourceProvider* provider() const { return provider_; }

    // Stores (or replaces) an entry; null entries are ignored.
    void putResource(Key key, Ref<CachedResource> resource);
    void putDictionary(Key key, Ref<DictionaryHolder> dictionary);

    // The entry under key, or null.
    Ref<CachedResource> resource(Key key) const;
    Ref<DictionaryHolder> dictionary(Key key) const;

private:
    friend class RefCounted<ResourceCache>;

    explicit ResourceCache(ResourceProvider* provider);
    ~ResourceCache();

    std::map<Key, Ref<CachedResource>> resources_;
    std::map<Key, Ref<DictionaryHolder>> dictionaries_;
    ResourceProvider* provider_; // not owned
};

} // namespace scandor
