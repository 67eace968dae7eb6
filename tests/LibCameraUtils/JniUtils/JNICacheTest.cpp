/*
 * Tests the process-wide JNI cache. It finds each class once per distinct name text and shares the
 * entry between equal names. It caches method ids per class by name, signature and static-ness.
 * Threads racing on one class end up with a single entry. A missing class or method ends the
 * process with logged messages. JniCallCounter counts the JNI calls made through an env from the
 * moment it is created, so the tests can show which lookups reached the JVM. Worker threads get
 * their own env from an AttachedThread.
 */
#include "LibCameraUtils/JniUtils/JNICache.h"

#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/JniCallCounter.h"
#include "support/Jvm.h"

namespace scandor {
namespace {

using test::AttachedThread;
using test::JniCallCounter;

// The cache lives as long as the process: each test looks up classes no
// other test of this program uses.
class JNICacheTest : public test::JniTest {};

TEST_F(JNICacheTest, FindsAClassOnceAndSharesTheEntryBetweenEqualNames) {
    JNICache& cache = JNICache::getInstance();
    // The cache is never emptied between tests, so counts are compared with the count taken here
    // rather than with zero.
    const size_t classesBefore = cache.classCount();
    JniCallCounter calls(env_);

    // The first lookup costs one FindClass and one NewGlobalRef, which keeps the class alive
    // beyond this call's local frame.
    CachedJavaClass* first = cache.findClass(env_, "java/util/ArrayList");
    EXPECT_EQ(calls.findClass, 1);
    EXPECT_EQ(calls.newGlobalRef, 1);

    // Another pointer with the same text finds the same entry without JNI.
    const char otherLiteral[] = "java/util/ArrayList";
    // otherLiteral is a separate array, so a hit here shows the cache compares the text and not
    // the pointer.
    CachedJavaClass* second = cache.findClass(env_, otherLiteral);
    EXPECT_EQ(second, first);
    EXPECT_EQ(calls.findClass, 1);
    EXPECT_EQ(calls.newGlobalRef, 1);
    EXPECT_EQ(calls.deleteGlobalRef, 0);
    // Two lookups of one name add a single entry.
    EXPECT_EQ(cache.classCount(), classesBefore + 1);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(env_->IsSameObject(first->classRef(), env_->FindClass("java/util/ArrayList")));
}

// The three names share the "java/util/" prefix and two end in "Map", so any comparison that stops
// early or looks only at part of the name would merge entries.
TEST_F(JNICacheTest, KeepsClassesApartWhoseNamesShareAPrefix) {
    JNICache& cache = JNICache::getInstance();
    CachedJavaClass* longer = cache.findClass(env_, "java/util/HashMap");
    CachedJavaClass* shorter = cache.findClass(env_, "java/util/Map");
    CachedJavaClass* high = cache.findClass(env_, "java/util/TreeMap");
    EXPECT_NE(longer, shorter);
    EXPECT_NE(longer, high);
    // Looking the names up again in a different order still returns the first entries.
    EXPECT_EQ(cache.findClass(env_, "java/util/Map"), shorter);
    EXPECT_EQ(cache.findClass(env_, "java/util/HashMap"), longer);
    EXPECT_EQ(cache.findClass(env_, "java/util/TreeMap"), high);
    EXPECT_TRUE(env_->IsSameObject(shorter->classRef(), env_->FindClass("java/util/Map")));
}

// Inserted out of order and looked up again: every id must be the one the JVM
// gives for that name and signature, with no JNI call the second time.
TEST_F(JNICacheTest, LooksMethodsUpOnceInAnyOrder) {
    CachedJavaClass* integer = JNICache::getInstance().findClass(env_, "java/lang/Integer");
    jclass cls = integer->classRef();
    struct Method {
        const char* name;
        const char* signature;
        bool isStatic;
    };
    // Two overloads of valueOf, a static and an instance toString with different signatures, and a
    // constructor: three static and three instance lookups, each of them a distinct key.
    const Method methods[] = {
        {"valueOf", "(I)Ljava/lang/Integer;", true},
        {"intValue", "()I", false},
        {"valueOf", "(Ljava/lang/String;)Ljava/lang/Integer;", true},
        {"toString", "()Ljava/lang/String;", false},
        {"toString", "(I)Ljava/lang/String;", true},
        {"<init>", "(I)V", false},
    };

    JniCallCounter calls(env_);
    std::vector<jmethodID> ids;
    for (const Method& m : methods) ids.push_back(integer->getMethodID(env_, m.name, m.signature, m.isStatic));
    // One JNI call per method and kind: instance lookups go through GetMethodID and static ones
    // through GetStaticMethodID.
    EXPECT_EQ(calls.getMethodID, 3);
    EXPECT_EQ(calls.getStaticMethodID, 3);
    // Six entries, so neither a shared name nor a shared signature merges keys.
    EXPECT_EQ(integer->methodCount(), 6u);

    // The second pass must add no JNI lookups at all.
    const int lookupsBefore = calls.lookups();
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(integer->getMethodID(env_, methods[i].name, methods[i].signature, methods[i].isStatic), ids[i]);
    }
    EXPECT_EQ(calls.lookups(), lookupsBefore);

    for (size_t i = 0; i < ids.size(); ++i) {
        const Method& m = methods[i];
        // Comparing with ids fetched straight from the JVM shows that each cached id belongs to
        // its own key and not to a neighbour inserted earlier.
        jmethodID direct = m.isStatic ? env_->GetStaticMethodID(cls, m.name, m.signature)
                                      : env_->GetMethodID(cls, m.name, m.signature);
        EXPECT_EQ(ids[i], direct) << m.name << m.signature;
    }
}

TEST_F(JNICacheTest, ThreadsLookingUpOneClassAndItsMethodsGetOneEntry) {
    JNICache& cache = JNICache::getInstance();
    const size_t classesBefore = cache.classCount();
    constexpr int kThreads = 8;
    // isEmpty appears twice, so six lookups per round cover five distinct methods.
    const char* const names[] = {"size", "isEmpty", "clear", "hashCode", "toString", "isEmpty"};
    const char* const signatures[] = {"()I", "()Z", "()V", "()I", "()Ljava/lang/String;", "()Z"};

    std::vector<CachedJavaClass*> entries(kThreads);
    std::vector<std::vector<jmethodID>> ids(kThreads);
    std::vector<std::thread> threads;
    // Eight threads each repeat the same lookups for 50 rounds on one class, so class inserts and
    // method inserts race with reads.
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            AttachedThread attached;
            for (int round = 0; round < 50; ++round) {
                entries[t] = cache.findClass(attached.env(), "java/util/ArrayDeque");
                ids[t].clear();
                for (int m = 0; m < 6; ++m) {
                    // Each thread starts at another method, so inserts interleave.
                    const int k = (m + t) % 6;
                    ids[t].push_back(entries[t]->getMethodID(attached.env(), names[k], signatures[k], false));
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();

    // However the threads raced, the class went into the cache once.
    EXPECT_EQ(cache.classCount(), classesBefore + 1);
    jclass deque = env_->FindClass("java/util/ArrayDeque");
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(entries[t], entries[0]);
        for (int m = 0; m < 6; ++m) {
            const int k = (m + t) % 6;
            EXPECT_EQ(ids[t][m], env_->GetMethodID(deque, names[k], signatures[k]));
        }
    }
    // Five and not six: the repeated isEmpty shares one entry.
    EXPECT_EQ(entries[0]->methodCount(), 5u);
}

using JNICacheDeathTest = JNICacheTest;

TEST_F(JNICacheDeathTest, AMissingClassEndsTheProcess) {
    // Two messages must appear in this order, and "(.|\n)*" allows any output, newlines included,
    // between them.
    EXPECT_DEATH(JNICache::getInstance().findClass(env_, "com/vorzent/DoesNotExist"),
                 "Cannot find class com/vorzent/DoesNotExist(.|\n)*Unable to find class com/vorzent/DoesNotExist");
}

// The counter makes FindClass return null without raising a Java exception, so only the second
// message can appear.
TEST_F(JNICacheDeathTest, AClassLookupThatGivesNullEndsTheProcessWithoutAnException) {
    EXPECT_DEATH(
        {
            JniCallCounter calls(env_);
            calls.failFindClass = true;
            JNICache::getInstance().findClass(env_, "java/util/LinkedList");
        },
        "Unable to find class java/util/LinkedList");
}

TEST_F(JNICacheDeathTest, AMissingMethodEndsTheProcess) {
    CachedJavaClass* string = JNICache::getInstance().findClass(env_, "java/lang/String");
    EXPECT_DEATH(string->getMethodID(env_, "noSuchMethod", "()V", false),
                 "Cannot find method 'noSuchMethod:\\(\\)V'(.|\n)*Cannot find method: noSuchMethod:\\(\\)V");
    // length exists only as an instance method, so asking for it as static fails, and the pattern
    // requires only the second message.
    EXPECT_DEATH(string->getMethodID(env_, "length", "()I", true), "Cannot find method: length:\\(\\)I");
}

// With GetMethodID forced to return null for a method that does exist, the lookup still ends the
// process.
TEST_F(JNICacheDeathTest, AMethodLookupThatGivesNullEndsTheProcess) {
    CachedJavaClass* string = JNICache::getInstance().findClass(env_, "java/lang/String");
    EXPECT_DEATH(
        {
            JniCallCounter calls(env_);
            calls.failGetMethodID = true;
            string->getMethodID(env_, "isEmpty", "()Z", false);
        },
        "Cannot find method: isEmpty:\\(\\)Z");
}

} // namespace
} // namespace scandor
