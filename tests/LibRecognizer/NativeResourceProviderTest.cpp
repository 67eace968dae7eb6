/*
 * Tests a resource provider that wraps a Java AssetManager and is created and destroyed through
 * its JNI entry points. Each test builds the provider over a temporary asset folder and loads
 * resources by name. A name is mapped to an asset path under a fixed subfolder with a fixed
 * extension. The tests count assets that stay open until releaseJavaResources, and check that a
 * missing asset gives a null buffer, a file-not-found status and a logged message. They also check
 * the JNI global reference count and the behaviour without an asset manager.
 */
#include "LibRecognizer/NativeResourceProvider.h"

#include <string>

#include <gtest/gtest.h>

#include "LibCameraUtils/JniUtils/JniArguments.h"
#include "com_vorzent_recognition_ResourceProvider.h"
#include "support/JniCallCounter.h"
#include "support/Jvm.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace scandor {
namespace {

// The fixture writes a normal asset, one whose stem is empty and one with no bytes. It also writes
// a file into a second temporary folder outside the asset root, which the path-climbing case tries
// to reach.
class NativeResourceProviderTest : public test::JniTest {
protected:
    void SetUp() override {
        JniTest::SetUp();
        assets_.write("vorzent/model.zzip", "model bytes");
        assets_.write("vorzent/.zzip", "unnamed");
        assets_.write("vorzent/empty.zzip", "");
        outsideFile_.write("outside.zzip", "not an asset");
    }

    // Goes through the same JNI constructor Java calls, passing an AssetManager test object rooted
    // at the given folder. The returned jlong handle is turned back into a pointer.
    NativeResourceProvider* construct(const std::string& root) {
        jobject manager = test::newJavaObject(env_, "android/content/res/AssetManager", "(Ljava/lang/String;)V",
                                              env_->NewStringUTF(root.c_str()));
        return fromHandle<NativeResourceProvider>(
            Java_com_vorzent_recognition_ResourceProvider_nativeConstruct(env_, nullptr, manager));
    }

    void destruct(NativeResourceProvider* provider) {
        Java_com_vorzent_recognition_ResourceProvider_nativeDestruct(env_, nullptr, toHandle(provider));
    }

    // Builds the string from data and size rather than as a C string, so an empty buffer compares
    // as "".
    static std::string text(const ResourceBuffer& buffer) {
        return std::string(reinterpret_cast<const char*>(buffer.data), buffer.size);
    }

    test::TempFolder assets_;
    test::TempFolder outsideFile_;
};

TEST_F(NativeResourceProviderTest, LoadsANamedAssetInPlaceEachTimeAnew) {
    NativeResourceProvider* provider = construct(assets_.path());
    // The platform count is read before any load, so only this test's difference is checked.
    const int openBefore = platform::openAssetCount();
    ErrorStatus status = STATUS_SUCCESS;
    ResourceBuffer first = provider->loadResource("model", status);
    ResourceBuffer second = provider->loadResource("model", status);
    EXPECT_EQ(status, STATUS_SUCCESS);
    EXPECT_EQ(text(first), "model bytes");
    EXPECT_EQ(text(second), "model bytes");
    // Two loads of one name open two assets, so nothing is cached between loads.
    EXPECT_EQ(provider->openAssetCount(), 2u);
    EXPECT_EQ(platform::openAssetCount(), openBefore + 2);

    // After release the provider holds no open asset, so the buffers first and second must not be
    // read again.
    provider->releaseJavaResources(env_);
    EXPECT_EQ(provider->openAssetCount(), 0u);
    EXPECT_EQ(platform::openAssetCount(), openBefore);
    provider->releaseJavaResources(env_); // a second release closes nothing
    EXPECT_EQ(platform::openAssetCount(), openBefore);
    delete provider;
}

TEST_F(NativeResourceProviderTest, NamesMapToAssetPaths) {
    NativeResourceProvider* provider = construct(assets_.path());
    ErrorStatus status = STATUS_SUCCESS;
    // An empty name still maps to an asset path: the stem is empty but the folder and extension
    // are kept.
    EXPECT_EQ(text(provider->loadResource("", status)), "unnamed");
    ResourceBuffer empty = provider->loadResource("empty", status);
    // An existing empty asset gives non-null data with size 0, unlike a missing asset, whose data
    // is null.
    EXPECT_NE(empty.data, nullptr);
    EXPECT_EQ(empty.size, 0u);
    EXPECT_EQ(status, STATUS_SUCCESS);
    destruct(provider);
}

TEST_F(NativeResourceProviderTest, AMissingAssetGivesAnEmptyBufferAndFileNotFound) {
    struct Case {
        std::string name;
        std::string path;
    };
    // Takes the last path component of the outside folder and prefixes it with "../../", aiming
    // out of the asset subfolder. For example, a folder ending in "/abc" gives
    // "../../abc/outside".
    const std::string climb = "../../" + outsideFile_.path().substr(outsideFile_.path().rfind('/') + 1) + "/outside";
    const Case cases[] = {
        {"missing", "vorzent/missing.zzip"},
        {climb, "vorzent/" + climb + ".zzip"},
        {std::string("model\0x", 7), std::string("vorzent/model")},
    };
    NativeResourceProvider* provider = construct(assets_.path());
    for (const Case& c : cases) {
        test::LogCapture log;
        ErrorStatus status = STATUS_SUCCESS;
        ResourceBuffer buffer = provider->loadResource(c.name, status);
        EXPECT_EQ(buffer.data, nullptr) << c.path;
        EXPECT_EQ(buffer.size, 0u) << c.path;
        EXPECT_EQ(status, ERROR_STATUS_FILE_NOT_FOUND) << c.path;
        EXPECT_TRUE(log.contains("Failed to load required asset '" + c.path + "'. Program will now crash!")) << c.path;
    }
    // Failed loads leave no asset open.
    EXPECT_EQ(provider->openAssetCount(), 0u);
    destruct(provider);
}

TEST_F(NativeResourceProviderTest, HoldsOneGlobalReferenceUntilDestroyed) {
    NativeResourceProvider* provider;
    {
        // Counts JNI calls only inside this scope. Construction makes exactly one global
        // reference, loading makes none, and destruct deletes exactly one.
        test::JniCallCounter calls(env_);
        provider = construct(assets_.path());
        EXPECT_EQ(calls.newGlobalRef, 1);
        ErrorStatus status = STATUS_SUCCESS;
        provider->loadResource("model", status);
        destruct(provider);
        EXPECT_EQ(calls.deleteGlobalRef, 1);
    }
}

TEST_F(NativeResourceProviderTest, WithoutAnAssetManagerEveryResourceIsMissing) {
    // A null AssetManager is accepted at construction; the failure shows up later, at load time.
    auto* provider = fromHandle<NativeResourceProvider>(
        Java_com_vorzent_recognition_ResourceProvider_nativeConstruct(env_, nullptr, nullptr));
    ErrorStatus status = STATUS_SUCCESS;
    EXPECT_EQ(provider->loadResource("model", status).data, nullptr);
    EXPECT_EQ(status, ERROR_STATUS_FILE_NOT_FOUND);
    destruct(provider);
    // Destructing a null handle is accepted and does nothing the test can observe.
    destruct(nullptr);
}

} // namespace
} // namespace scandor
