/*
 * Tests the compressed trie dictionary, its reference-counted nodes and the cursor that walks it.
 * Most tests build a TrieDictionary through insert with test-owned Payload objects. They then
 * check the shape through dump, the structural rules through expectWellFormed, and lookups through
 * find, which drives a TrieCursor one byte at a time. A seeded random test compares the trie
 * against a std::map from each word to its payload set. The node tests call addChild, retain and
 * release directly and check reference counts by hand, and captured logs show which cases log and
 * which stay silent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core-recognizer/SpellCheck/TrieCursor.h"
#include "core-recognizer/SpellCheck/TrieDictionary.h"
#include "platform/AndroidLog.h"
#include "support/LogCapture.h"

namespace scandor {
namespace {

struct Payload : TriePayload {
    explicit Payload(int id) : id(id) {}
    // destroyed counts every Payload destructor across all tests; the destruction test resets it
    // to zero first so it can show the dictionary never deletes its values.
    ~Payload() override { ++destroyed; }
    int id;
    static inline int destroyed = 0;
};

// Payloads live outside the dictionary; the test owns them.
class Payloads {
public:
    Payload* operator[](int id) {
        while (static_cast<int>(items_.size()) <= id) items_.push_back(std::make_unique<Payload>(items_.size()));
        return items_[id].get();
    }

private:
    // unique_ptr keeps each payload's address stable while the vector reallocates, and Payloads is
    // declared before the dictionary in each test, so payloads outlive the trie that points at
    // them.
    std::vector<std::unique_ptr<Payload>> items_;
};

// "label*[ids](children)": * marks a word end, ids are the payloads.
std::string dump(const TrieNode& node) {
    std::string out = node.label();
    if (node.wordEnd()) out += '*';
    if (!node.values().empty()) {
        std::vector<int> ids;
        for (auto* value : node.values()) ids.push_back(static_cast<Payload*>(value)->id);
        // Sorting makes the text independent of the value set's iteration order, so car holding
        // payloads 2 then 1 dumps as car*[1,2].
        std::sort(ids.begin(), ids.end());
        out += '[';
        for (size_t i = 0; i < ids.size(); ++i) out += (i ? "," : "") + std::to_string(ids[i]);
        out += ']';
    }
    if (!node.children().empty()) {
        out += '(';
        bool first = true;
        // Children come out in the map's key order; the unsigned-byte case expects a, then the
        // 0x7f label, then the label starting with 0xc3.
        for (const auto& [key, child] : node.children()) {
            if (!first) out += ' ';
            first = false;
            out += dump(*child);
        }
        out += ')';
    }
    return out;
}

// Every node is held once (by its parent's entry, the root by the
// dictionary), knows its parent and is keyed by its label's first byte.
void expectWellFormed(const TrieDictionary& dictionary) {
    const TrieNode& root = *dictionary.root();
    EXPECT_EQ(root.refCount(), 1);
    EXPECT_EQ(root.parent(), nullptr);
    EXPECT_TRUE(root.label().empty());
    std::vector<const TrieNode*> stack = {&root};
    while (!stack.empty()) {
        const TrieNode* node = stack.back();
        stack.pop_back();
        for (const auto& [key, child] : node->children()) {
            ASSERT_FALSE(child->label().empty());
            // The cast to uint8_t keeps high bytes from being sign-extended where char is signed,
            // so a 0xc3 label still matches its key.
            EXPECT_EQ(key, static_cast<uint8_t>(child->label()[0]));
            EXPECT_EQ(child->parent(), node);
            // A count of 1 means only the parent's entry holds the child; a cursor or a
            // TrieNodePtr kept elsewhere would raise it.
            EXPECT_EQ(child->refCount(), 1) << child->label();
            // A compressed trie has no pass-through nodes.
            EXPECT_TRUE(child->wordEnd() || child->children().size() >= 2) << child->label();
            stack.push_back(child.get());
        }
    }
}

// The node at which word ends, or null when it is not stored.
const TrieNode* find(const TrieDictionary& dictionary, const std::string& word) {
    TrieCursor cursor(dictionary.root());
    for (char c : word) {
        if (!cursor.advance(c)) return nullptr;
    }
    // Called after the last advance, including when word is empty and the cursor never moved, so
    // the word-end state is settled before it is read.
    cursor.checkIfWordEnd();
    // A cursor stopped inside a label is not at a word end: with only car stored, "ca" returns
    // null, as the cursor test shows after 'c' and 'a'.
    return cursor.atWordEnd() ? cursor.node() : nullptr;
}

struct Insertion {
    std::string word;
    int payload;
};

struct StructureCase {
    const char* name;
    std::vector<Insertion> insertions;
    std::string expected;
    // The expected longestWord() in bytes, which a later shorter insertion never lowers.
    uint32_t longest;
};

TEST(TrieDictionary, InsertionBuildsTheCompressedTrie) {
    // Expected strings use dump's format; for car then cow the words share only c, so car splits
    // into c with children ar and ow, and c gets no '*' because no word ends there. The NUL case
    // builds strings with explicit lengths so the embedded zero byte is kept as a key byte.
    const StructureCase cases[] = {
        {"one word", {{"car", 1}}, "(car*[1])", 3},
        {"extending a word", {{"car", 1}, {"cart", 2}}, "(car*[1](t*[2]))", 4},
        {"a sibling under a word", {{"car", 1}, {"cart", 2}, {"care", 3}}, "(car*[1](e*[3] t*[2]))", 4},
        {"prefix of a word splits it", {{"car", 1}, {"ca", 2}}, "(ca*[2](r*[1]))", 3},
        {"diverging word splits it", {{"car", 1}, {"cow", 2}}, "(c(ar*[1] ow*[2]))", 3},
        {"split keeps the children below the tail", {{"car", 1}, {"cart", 2}, {"ca", 3}}, "(ca*[3](r*[1](t*[2])))", 4},
        {"split inside a label with children", {{"carpet", 1}, {"carpets", 2}, {"cart", 3}},
         "(car(pet*[1](s*[2]) t*[3]))", 7},
        {"empty word marks the root", {{"", 1}}, "*[1]", 0},
        {"empty word beside others", {{"ab", 1}, {"", 2}}, "*[2](ab*[1])", 2},
        {"same word and payload twice", {{"car", 1}, {"car", 1}}, "(car*[1])", 3},
        {"same word, two payloads", {{"car", 1}, {"car", 2}}, "(car*[1,2])", 3},
        {"a later shorter word keeps the longest", {{"cartwheel", 1}, {"c", 2}}, "(c*[2](artwheel*[1]))", 9},
        {"keys compare as unsigned bytes", {{"\xc3\xa9t\xc3\xa9", 1}, {"a", 2}, {"\x7f", 3}},
         "(a*[2] \x7f*[3] \xc3\xa9t\xc3\xa9*[1])", 5},
        {"shared first byte of multibyte letters", {{"\xc3\xa9", 1}, {"\xc3\xa0", 2}},
         "(\xc3(\xa0*[2] \xa9*[1]))", 2},
        {"words with NUL bytes", {{std::string("a\0b", 3), 1}, {"a", 2}},
         std::string("(a*[2](\0b*[1]))", 15), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh pool, log capture and dictionary per case, so no structure or log entry carries
        // over between cases.
        Payloads payloads;
        test::LogCapture log;
        TrieDictionary dictionary;
        for (const auto& insertion : c.insertions) dictionary.insert(insertion.word, payloads[insertion.payload]);
        EXPECT_EQ(dump(*dictionary.root()), c.expected);
        EXPECT_EQ(dictionary.longestWord(), c.longest);
        expectWellFormed(dictionary);
        for (const auto& insertion : c.insertions) {
            const TrieNode* node = find(dictionary, insertion.word);
            ASSERT_NE(node, nullptr) << insertion.word;
            // A count of exactly 1 shows that inserting the same word and payload twice stores the
            // payload once.
            EXPECT_EQ(node->values().count(payloads[insertion.payload]), 1u);
        }
        EXPECT_TRUE(log.entries().empty());
    }
}

TEST(TrieDictionary, MatchesASetOfWordsUnderRandomInsertions) {
    // A fixed seed makes the 400 words repeatable; lengths 0 to 7 over three letters make repeats,
    // prefixes and the empty word common, forcing many splits.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> length(0, 7);
    std::uniform_int_distribution<int> letter(0, 2);
    auto randomWord = [&] {
        std::string word(length(random), 'a');
        for (char& c : word) c = static_cast<char>('a' + letter(random));
        return word;
    };

    Payloads payloads;
    TrieDictionary dictionary;
    std::map<std::string, std::set<TriePayload*>> expected;
    size_t longest = 0;
    for (int i = 0; i < 400; ++i) {
        std::string word = randomWord();
        // Only 37 payloads are reused, so a word drawn several times can collect several distinct
        // payloads, which must equal the set kept in expected.
        TriePayload* payload = payloads[i % 37];
        dictionary.insert(word, payload);
        expected[word].insert(payload);
        longest = std::max(longest, word.size());
    }
    expectWellFormed(dictionary);
    EXPECT_EQ(dictionary.longestWord(), longest);
    for (const auto& [word, values] : expected) {
        const TrieNode* node = find(dictionary, word);
        ASSERT_NE(node, nullptr) << word;
        EXPECT_EQ(node->values(), values) << word;
    }
    // Fresh random words probe absence too: find must succeed exactly when the map holds the word,
    // so a split point that is only a prefix of stored words must not match.
    for (int i = 0; i < 400; ++i) {
        std::string word = randomWord();
        EXPECT_EQ(find(dictionary, word) != nullptr, expected.count(word) == 1) << word;
    }
}

TEST(TrieDictionary, DestroyingTheDictionaryFreesNodesButNotPayloads) {
    Payloads payloads;
    Payload::destroyed = 0;
    TrieNodePtr survivor;
    {
        TrieDictionary dictionary;
        for (const char* word : {"car", "cart", "care", "ca", "cow", ""}) dictionary.insert(word, payloads[1]);
        // survivor retains the c node, so when the dictionary releases its root this node falls
        // back to one reference and keeps its subtree.
        survivor = dictionary.root()->child('c');
    }
    // All six words used payloads[1], yet destroying the dictionary destroyed no payload.
    EXPECT_EQ(Payload::destroyed, 0);
    // A node held elsewhere outlives the dictionary with its own subtree.
    ASSERT_TRUE(survivor);
    EXPECT_EQ(survivor->refCount(), 1);
    EXPECT_EQ(dump(*survivor), "c(a*[1](r*[1](e*[1] t*[1])) ow*[1])");
}

TEST(TrieNode, AddChildLinksOnlyANewKey) {
    TrieNodePtr parent(new TrieNode());
    TrieNodePtr first(new TrieNode("apple"));
    TrieNodePtr second(new TrieNode("avocado"));
    TrieNodePtr other(new TrieNode("banana"));

    // Children are keyed by the label's first byte: apple takes 'a' and banana takes 'b'.
    TrieNode::addChild(parent.get(), first.get());
    TrieNode::addChild(parent.get(), other.get());
    // first is held by its TrieNodePtr and by the parent's entry, hence 2.
    EXPECT_EQ(first->refCount(), 2);

    // avocado's key 'a' is taken, so it is not linked and keeps only its TrieNodePtr's reference,
    // yet its parent pointer is still set.
    TrieNode::addChild(parent.get(), second.get());
    EXPECT_EQ(parent->children().size(), 2u);
    EXPECT_EQ(parent->child('a'), first.get());
    EXPECT_EQ(second->refCount(), 1);
    EXPECT_EQ(second->parent(), parent.get());
    EXPECT_EQ(first->parent(), parent.get());

    // A null parent or null child is ignored, leaving the children unchanged.
    TrieNode::addChild(nullptr, first.get());
    TrieNode::addChild(parent.get(), nullptr);
    EXPECT_EQ(parent->children().size(), 2u);
}

// A child nobody counted yet (count 0) that finds its key taken is left
// alone: not linked, not counted, not freed.
TEST(TrieNode, AddChildLeavesARefusedUncountedChildToItsCaller) {
    TrieNodePtr parent(new TrieNode());
    // A raw new node starts at count 0; linking it gives it the single reference held by the
    // parent's entry.
    auto* taken = new TrieNode("apple");
    TrieNode::addChild(parent.get(), taken);
    auto* refused = new TrieNode("avocado");
    TrieNode::addChild(parent.get(), refused);
    EXPECT_EQ(refused->refCount(), 0);
    EXPECT_EQ(refused->label(), "avocado");
    EXPECT_EQ(refused->parent(), parent.get());
    EXPECT_EQ(parent->children().size(), 1u);
    EXPECT_EQ(parent->child('a'), taken);
    // addChild neither linked nor freed refused, so the test deletes it itself.
    delete refused;
}

TEST(TrieNode, ReleaseAcceptsNullAndFreesAtZero) {
    TrieNode::release(nullptr);
    auto* node = new TrieNode("x");
    // retain lifts node to 1 so the single release below drops it to zero, and its child, held
    // once by node's entry, goes with it.
    node->retain();
    TrieNode* child = new TrieNode("y");
    TrieNode::addChild(node, child);
    EXPECT_EQ(child->refCount(), 1);
    TrieNode::release(node); // frees node and child; LeakSanitizer checks
}

TEST(TrieCursor, WalksLabelsCharacterByCharacter) {
    Payloads payloads;
    TrieDictionary dictionary;
    dictionary.insert("car", payloads[1]);
    dictionary.insert("cart", payloads[2]);

    TrieCursor cursor(dictionary.root());
    EXPECT_EQ(cursor.node(), dictionary.root().get());
    struct Step {
        char c;
        bool moved;
        const char* label;
        uint32_t matched;
        bool atWordEnd;
    };
    // 'x' fails and leaves the cursor two bytes into car; 'r' completes car, a word end; 't' moves
    // into the child t; 's' has no child and changes nothing.
    const Step steps[] = {
        {'c', true, "car", 1, false}, {'a', true, "car", 2, false}, {'x', false, "car", 2, false},
        {'r', true, "car", 3, true},  {'t', true, "t", 1, true},     {'s', false, "t", 1, true},
    };
    std::string prefix;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.c);
        EXPECT_EQ(cursor.advance(step.c), step.moved);
        if (step.moved) prefix += step.c;
        EXPECT_EQ(cursor.node()->label(), step.label);
        EXPECT_EQ(cursor.matched(), step.matched);
        EXPECT_EQ(cursor.atWordEnd(), step.atWordEnd);
        EXPECT_EQ(cursor.prefix(), prefix);
    }
    // The cursor keeps its node alive.
    EXPECT_EQ(cursor.node()->refCount(), 2);
}

TEST(TrieCursor, ACursorWithoutANodeLogsAndIsNeverAtAWordEnd) {
    test::LogCapture log;
    TrieCursor cursor(nullptr);
    EXPECT_FALSE(cursor.advance('a'));
    cursor.checkIfWordEnd();
    EXPECT_FALSE(cursor.atWordEnd());
    EXPECT_EQ(cursor.prefix(), "");
    auto entries = log.entries();
    // Exactly two error entries, each carrying the checkIfWordEnd message, come from the four
    // calls above on a cursor with no node.
    ASSERT_EQ(entries.size(), 2u);
    for (const auto& entry : entries) {
        EXPECT_EQ(entry.priority, ANDROID_LOG_ERROR);
        EXPECT_EQ(entry.tag, "TrieDictionary.h:521");
        EXPECT_EQ(entry.message, "Node is NULL in checkIfWordEnd! This should not happen!");
    }
}

} // namespace
} // namespace scandor
