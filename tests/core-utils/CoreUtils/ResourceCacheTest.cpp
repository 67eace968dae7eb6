/*
 * Exercises the reference-counted ResourceCache: its creation count, storing and looking up
 * resources and dictionaries by integer key, and what gets deleted when the last reference goes.
 * The Word and Blob destructors append to the global deletions list, which SetUp clears before
 * each test, so tests can check both which objects died and in what order. MemoryProvider serves a
 * fixed in-memory name-to-text map, giving the cache a provider without touching files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core-utils/CoreUtils/ResourceCache.h"

namespace scandor {
namespace {

// Records the order in which payloads and resources are deleted.
std::vector<std::string> deletions;

struct Word : TriePayload {
    explicit Word(std::string name) : name(std::move(name)) {}
    ~Word() override { deletions.push_back("payload " + name); }
    std::string name;
};

struct Blob : CachedResource {
    explicit Blob(std::string name) : name(std::move(name)) {}
    ~Blob() override { deletions.push_back("resource " + name); }
    std::string name;
};

class MemoryProvider : public ResourceProvider {
public:
    // The returned buffer points into the stored string, so it is valid only while this provider
    // lives. An unknown name sets ERROR_STATUS_FILE_NOT_FOUND and returns a buffer with null data
    // and zero size.
    ResourceBuffer loadResource(std::string_view name, ErrorStatus& status) override {
        auto it = files_.find(std::string(name));
        if (it == files_.end()) {
            status = ERROR_STATUS_FILE_NOT_FOUND;
            return {};
        }
        return {reinterpret_cast<const uint8_t*>(it->second.data()), it->second.size()};
    }

private:
    std::map<std::string, std::string> files_ = {{"words", "car cart"}};
};

class ResourceCacheTest : public ::testing::Test {
protected:
    void SetUp() override { deletions.clear(); }
    MemoryProvider provider;
};

TEST_F(ResourceCacheTest, StartsWithOneReferenceHeldByItsCreator) {
    Ref<ResourceCache> cache = ResourceCache::create(&provider);
    EXPECT_EQ(cache->refCount(), 1);
    EXPECT_EQ(cache->provider(), &provider);
    // Keys never stored read back as an empty Ref.
    EXPECT_FALSE(cache->resource(1));
    EXPECT_FALSE(cache->dictionary(1));

    Ref<ResourceCache> second = cache;
    EXPECT_EQ(cache->refCount(), 2);
    second.reset();
    EXPECT_EQ(cache->refCount(), 1);
}

TEST_F(ResourceCacheTest, LastReleaseDeletesDictionariesThenResourcesAndEveryPayloadOnce) {
    // The payloads are raw pointers handed to the dictionary and never deleted by the test, so
    // each must die exactly once through the dictionary.
    auto* shared = new Word("shared");
    auto* car = new Word("car");
    auto* cart = new Word("cart");
    {
        Ref<ResourceCache> cache = ResourceCache::create(&provider);
        Ref<DictionaryHolder> holder(new DictionaryHolder());
        // The shared payload sits under three words, one of them split later.
        holder->dictionary.insert("car", car);
        holder->dictionary.insert("car", shared);
        holder->dictionary.insert("cart", cart);
        holder->dictionary.insert("cart", shared);
        // Inserting "ca" after "car" and "cart" splits the edge under 'c', whose child label
        // becomes "ca", as checked below.
        holder->dictionary.insert("ca", shared);
        cache->putDictionary(7, holder);
        cache->putResource(3, Ref<CachedResource>(new Blob("b3")));
        cache->putResource(1, Ref<CachedResource>(new Blob("b1")));
        // Two references, the local holder and the cache; dropping the local one must free
        // nothing.
        EXPECT_EQ(holder->refCount(), 2);
        holder.reset();
        EXPECT_TRUE(deletions.empty());
        EXPECT_EQ(cache->dictionary(7)->dictionary.root()->child('c')->label(), "ca");
    }
    // Depth first with payloads after children: the node "t" (cart, shared)
    // comes first, then "r" (car), then "ca" (shared, already gone).
    std::vector<std::string> payloads(deletions.begin(), deletions.begin() + 3);
    // Five deletions: three distinct payloads, with shared counted once despite three insertions,
    // then the two blobs in ascending key order, b1 before b3, though b3 was put first.
    ASSERT_EQ(deletions.size(), 5u);
    EXPECT_EQ(std::count(payloads.begin(), payloads.end(), "payload shared"), 1);
    EXPECT_EQ(std::count(payloads.begin(), payloads.end(), "payload car"), 1);
    EXPECT_EQ(std::count(payloads.begin(), payloads.end(), "payload cart"), 1);
    EXPECT_EQ(payloads[2], "payload car");
    EXPECT_EQ(deletions[3], "resource b1");
    EXPECT_EQ(deletions[4], "resource b3");
}

TEST_F(ResourceCacheTest, EntriesHeldElsewhereOutliveTheCache) {
    Ref<CachedResource> resource(new Blob("kept"));
    Ref<DictionaryHolder> holder(new DictionaryHolder());
    holder->dictionary.insert("word", new Word("kept"));
    {
        Ref<ResourceCache> cache = ResourceCache::create(&provider);
        cache->putResource(1, resource);
        cache->putDictionary(1, holder);
        // A null resource can be stored and reads back as empty.
        cache->putResource(2, nullptr);
        EXPECT_FALSE(cache->resource(2));
        EXPECT_EQ(cache->resource(1), resource);
        // The cache holds its own reference, so the count is 2 while both live.
        EXPECT_EQ(resource->refCount(), 2);
    }
    EXPECT_TRUE(deletions.empty());
    EXPECT_EQ(resource->refCount(), 1);
    EXPECT_EQ(holder->refCount(), 1);
    holder.reset();
    // The payload dies only with the last holder reference, after the cache is already gone.
    EXPECT_EQ(deletions, (std::vector<std::string>{"payload kept"}));
}

TEST_F(ResourceCacheTest, ReplacingAnEntryReleasesTheOldOne) {
    Ref<ResourceCache> cache = ResourceCache::create(&provider);
    cache->putResource(5, Ref<CachedResource>(new Blob("old")));
    // Putting under an existing key releases the old entry at once.
    cache->putResource(5, Ref<CachedResource>(new Blob("new")));
    EXPECT_EQ(deletions, (std::vector<std::string>{"resource old"}));
}

TEST_F(ResourceCacheTest, ReleasingByHandFreesTheRecordButNotTheProvider) {
    Ref<ResourceCache> cache = ResourceCache::create(&provider);
    // detach hands out the pointer without releasing it, so the single creation reference must be
    // released by hand.
    ResourceCache* raw = cache.detach();
    raw->release(); // the creation reference; LeakSanitizer reports a leak otherwise

    ErrorStatus status = STATUS_SUCCESS;
    // The provider keeps working after the cache is freed; "car cart" is 8 bytes.
    ResourceBuffer buffer = provider.loadResource("words", status);
    EXPECT_EQ(status, STATUS_SUCCESS);
    EXPECT_EQ(buffer.size, 8u);
    buffer = provider.loadResource("missing", status);
    EXPECT_EQ(status, ERROR_STATUS_FILE_NOT_FOUND);
    EXPECT_EQ(buffer.data, nullptr);
    EXPECT_EQ(buffer.size, 0u);
}

} // namespace
} // namespace scandor
