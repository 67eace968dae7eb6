/*
 * Checks the native asset manager that comes from a Java AssetManager constructed over a folder
 * path. It opens files by relative name, keeps one manager per root, counts open assets, and
 * refuses any name that resolves outside the root. One temporary folder serves as the root; the
 * other holds files that must stay unreachable from it.
 */
#include "platform/AssetManager.h"

#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "support/Jvm.h"
#include "support/TempFolder.h"

namespace scandor {
namespace {

class AssetManagerTest : public test::JniTest {
protected:
    // Builds the Java object for the root and converts it. The first test expects the same native
    // manager for the same root, with or without a trailing slash.
    AAssetManager* manager(const std::string& root) {
        jobject java = test::newJavaObject(env_, "android/content/res/AssetManager", "(Ljava/lang/String;)V",
                                           env_->NewStringUTF(root.c_str()));
        return AAssetManager_fromJava(env_, java);
    }

    test::TempFolder root_;
    test::TempFolder elsewhere_;
};

TEST_F(AssetManagerTest, OpensFilesBelowTheRoot) {
    // The embedded NUL checks that the content is carried by its length and not as a C string.
    root_.write("a/b.bin", std::string("x\0y", 3));
    AAssetManager* assets = manager(root_.path());
    ASSERT_NE(assets, nullptr);
    EXPECT_EQ(manager(root_.path() + "/"), assets) << "one manager per root";

    // The count rises by one per open asset and falls on close, so a leak would show within the
    // loop.
    const int before = platform::openAssetCount();
    // "." components are accepted and resolve to the same file.
    for (const char* name : {"a/b.bin", "a/./b.bin", "./a/b.bin"}) {
        AAsset* asset = AAssetManager_open(assets, name, AASSET_MODE_BUFFER);
        ASSERT_NE(asset, nullptr) << name;
        EXPECT_EQ(platform::openAssetCount(), before + 1);
        ASSERT_EQ(AAsset_getLength(asset), 3);
        EXPECT_EQ(std::string(static_cast<const char*>(AAsset_getBuffer(asset)), 3), std::string("x\0y", 3));
        AAsset_close(asset);
        EXPECT_EQ(platform::openAssetCount(), before);
    }
}

TEST_F(AssetManagerTest, NeverOpensAPathOutsideItsRoot) {
    const std::string outside = elsewhere_.write("secret.bin", "secret");
    root_.write("a/inside.bin", "inside");
    ASSERT_EQ(::symlink(outside.c_str(), (root_.path() + "/link.bin").c_str()), 0);
    ASSERT_EQ(::symlink(elsewhere_.path().c_str(), (root_.path() + "/linkdir").c_str()), 0);
    ASSERT_EQ(::symlink((root_.path() + "/a/inside.bin").c_str(), (root_.path() + "/inner.bin").c_str()), 0);
    // The other folder's own name, so that ".." paths can aim at it.
    const std::string elsewhereName = elsewhere_.path().substr(elsewhere_.path().rfind('/') + 1);
    AAssetManager* assets = manager(root_.path());

    // ".." is refused even where it would stay inside the root. Links are judged by where they
    // lead: a link into the other folder is refused, while inner.bin, which points back inside,
    // opens. A folder, an empty name and a missing file also give nullptr.
    const std::string refused[] = {
        outside,                                  // absolute
        "../" + elsewhereName + "/secret.bin",    // climbs out
        "a/../../" + elsewhereName + "/secret.bin",
        "a/../inside.bin",                        // ".." even where it would stay inside
        "..",
        "link.bin",                               // links that lead out
        "linkdir/secret.bin",
        "a",                                      // not a file
        "",
        "missing.bin",
    };
    for (const std::string& name : refused) {
        EXPECT_EQ(AAssetManager_open(assets, name.c_str(), AASSET_MODE_BUFFER), nullptr) << name;
    }
    AAsset* inner = AAssetManager_open(assets, "inner.bin", AASSET_MODE_BUFFER);
    EXPECT_NE(inner, nullptr) << "a link that stays inside the root";
    AAsset_close(inner);
}

// A null Java object, a null manager or a null name each give nullptr, and closing a null asset is
// expected to return normally.
TEST_F(AssetManagerTest, NullArgumentsGiveNoManagerAndNoAsset) {
    EXPECT_EQ(AAssetManager_fromJava(env_, nullptr), nullptr);
    EXPECT_EQ(AAssetManager_open(nullptr, "a", AASSET_MODE_BUFFER), nullptr);
    EXPECT_EQ(AAssetManager_open(manager(root_.path()), nullptr, AASSET_MODE_BUFFER), nullptr);
    AAsset_close(nullptr);
}

} // namespace
} // namespace scandor
