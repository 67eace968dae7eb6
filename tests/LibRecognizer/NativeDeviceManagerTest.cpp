/*
 * Tests the JNI entry points that build and free a native device description from Java values. The
 * fixture's construct passes four Java strings, a processor count, a frequency and two flags to
 * nativeConstruct, then turns the returned jlong back into a DeviceInfo pointer; destruct hands
 * that pointer back as a handle. The tests check which argument lands in which field, that the two
 * flags become text entries in the data map, and the lines logged. They also cover null strings, a
 * zero handle, and a copy that must survive the handle's destruction.
 */
#include <gtest/gtest.h>

#include "LibCameraUtils/JniUtils/JniArguments.h"
#include "com_vorzent_hardware_NativeDeviceManager.h"
#include "core-utils/CoreUtils/DeviceInfo.h"
#include "support/Jvm.h"
#include "support/LogCapture.h"

namespace scandor {
namespace {

class NativeDeviceManagerTest : public test::JniTest {
protected:
    // Strings a to d are expected in osVersion, manufacturer, model and deviceName, in that order,
    // with 8 processors and 2400 MHz; first and second become the "android.hwbuffer.allowed" and
    // "android.eglpbuffer.unsupported" entries.
    DeviceInfo* construct(jboolean first, jboolean second) {
        return fromHandle<DeviceInfo>(Java_com_vorzent_hardware_NativeDeviceManager_nativeConstruct(
            env_, nullptr, env_->NewStringUTF("a"), env_->NewStringUTF("b"), env_->NewStringUTF("c"),
            env_->NewStringUTF("d"), 8, 2400, first, second));
    }

    // Passes no JNIEnv, so these tests require destruction to work without one.
    static void destruct(DeviceInfo* info) {
        Java_com_vorzent_hardware_NativeDeviceManager_nativeDestruct(nullptr, nullptr, toHandle(info));
    }
};

TEST_F(NativeDeviceManagerTest, FillsTheDeviceFromTheArgumentsInOrder) {
    test::LogCapture log;
    DeviceInfo* info = construct(JNI_TRUE, JNI_FALSE);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->operatingSystem, "Android");
    EXPECT_EQ(info->osVersion, "a");
    EXPECT_EQ(info->manufacturer, "b");
    EXPECT_EQ(info->model, "c");
    EXPECT_EQ(info->deviceName, "d");
    EXPECT_TRUE(info->hq);
    EXPECT_EQ(info->numberOfProcessors, 8);
    EXPECT_EQ(info->maxCPUFrequency, 2400);
    // A freshly constructed object is expected to hold no references, so the raw handle owns it
    // rather than a Ref.
    EXPECT_EQ(info->refCount(), 0);
    ASSERT_TRUE(info->data);
    EXPECT_EQ(info->data->map_.size(), 2u);
    EXPECT_EQ(info->data->map_.at("android.hwbuffer.allowed"), "true");
    EXPECT_EQ(info->data->map_.at("android.eglpbuffer.unsupported"), "false");

    EXPECT_TRUE(log.contains("Manufacturer: b"));
    EXPECT_TRUE(log.contains("Device name: d"));
    EXPECT_TRUE(log.contains("Max CPU frequency: 2400 MHz"));
    EXPECT_TRUE(log.contains("NEON supported: 0"));
    EXPECT_TRUE(log.contains("android.hwbuffer.allowed => true"));
    destruct(info);
}

// Only the value 1 reads as "true": 2 and 255 are nonzero, which C++ would treat as true, yet the
// test expects "false" for them.
TEST_F(NativeDeviceManagerTest, OnlyABooleanOfOneIsTrue) {
    struct Case {
        jboolean first, second;
        const char* hwBuffer;
        const char* eglPbuffer;
    };
    const Case cases[] = {{0, 1, "false", "true"}, {2, 1, "false", "true"}, {1, 2, "true", "false"},
                          {255, 255, "false", "false"}};
    for (const Case& c : cases) {
        DeviceInfo* info = construct(c.first, c.second);
        // The streamed int names the failing input, since a jboolean would print as a raw
        // character.
        EXPECT_EQ(info->data->map_.at("android.hwbuffer.allowed"), c.hwBuffer) << int(c.first);
        EXPECT_EQ(info->data->map_.at("android.eglpbuffer.unsupported"), c.eglPbuffer) << int(c.second);
        destruct(info);
    }
}

// The engine's copy shares the data map, which must outlive the handle.
TEST_F(NativeDeviceManagerTest, ACopyOutlivesTheHandle) {
    // The copy is taken before destruct and held by a Ref, so only the map shared with the copy
    // keeps the data alive afterwards.
    DeviceInfo* info = construct(JNI_TRUE, JNI_TRUE);
    Ref<DeviceInfo> copy(new DeviceInfo(*info));
    destruct(info);
    EXPECT_EQ(copy->model, "c");
    EXPECT_EQ(copy->data->map_.at("android.eglpbuffer.unsupported"), "true");
}

TEST_F(NativeDeviceManagerTest, NullTextsAreEmptyAndAZeroHandleIsIgnored) {
    // Null jstrings for all four texts are expected to be stored as empty strings, not to fail.
    auto* info = fromHandle<DeviceInfo>(Java_com_vorzent_hardware_NativeDeviceManager_nativeConstruct(
        env_, nullptr, nullptr, nullptr, nullptr, nullptr, 1, 1000, JNI_FALSE, JNI_FALSE));
    EXPECT_EQ(info->osVersion, "");
    EXPECT_EQ(info->deviceName, "");
    destruct(info);
    // destruct(nullptr) passes handle 0, which must be ignored.
    destruct(nullptr);
}

} // namespace
} // namespace scandor
