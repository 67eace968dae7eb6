#include "platform/AndroidBitmap.h"

#include <gtest/gtest.h>

#include "support/Jvm.h"

namespace scandor {
namespace {

class AndroidBitmapTest : public test::JniTest {
protected:
    jobject createBitmap(int width, int height, const char* config) {
        return test::newBitmap(env_, width, height, config);
    }

    int call(jobject bitmap, const char* method, const char* signature) {
        jclass cls = env_->GetObjectClass(bitmap);
        jint value = env_->CallIntMethod(bitmap, env_->GetMethodID(cls, method, signature));
        EXPECT_FALSE(env_->ExceptionCheck());
        return value;
    }

    void recycle(jobject bitmap) {
        jclass cls = env_->GetObjectClass(bitmap);
        env_->CallVoidMethod(bitmap, env_->GetMethodID(cls, "recycle", "()V"));
        EXPECT_FALSE(env_->ExceptionCheck());
    }
};

TEST_F(AndroidBitmapTest, ReportsSizeStrideAndFormat) {
    struct Case {
        const char* config;
        int32_t format;
        uint32_t bytesPerPixel;
    };
    const Case cases[] = {{"ARGB_8888", ANDROID_BITMAP_FORMAT_RGBA_8888, 4},
                          {"ALPHA_8", ANDROID_BITMAP_FORMAT_A_8, 1},
                          {"RGB_565", ANDROID_BITMAP_FORMAT_RGB_565, 2}};
    for (const Case& c : cases) {
        jobject bitmap = createBitmap(13, 7, c.config);
        AndroidBitmapInfo info{};
        ASSERT_EQ(AndroidBitmap_getInfo(env_, bitmap, &info), ANDROID_BITMAP_RESULT_SUCCESS) << c.config;
        EXPECT_EQ(info.width, 13u);
        EXPECT_EQ(info.height, 7u);
        EXPECT_EQ(info.stride, 13u * c.bytesPerPixel);
        EXPECT_EQ(info.format, c.format);
    }
    AndroidBitmapInfo untouched{};
    EXPECT_EQ(AndroidBitmap_getInfo(env_, nullptr, &untouched), ANDROID_BITMAP_RESULT_BAD_PARAMETER);
    EXPECT_EQ(untouched.width, 0u);
}

TEST_F(AndroidBitmapTest, LocksOverThePixelBufferAndCountsLocks) {
    jobject bitmap = createBitmap(4, 3, "ARGB_8888");
    void* first = nullptr;
    void* second = nullptr;
    ASSERT_EQ(AndroidBitmap_lockPixels(env_, bitmap, &first), ANDROID_BITMAP_RESULT_SUCCESS);
    ASSERT_EQ(AndroidBitmap_lockPixels(env_, bitmap, &second), ANDROID_BITMAP_RESULT_SUCCESS);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(call(bitmap, "getLockCount", "()I"), 2);

    // What native code writes, Java reads.
    static_cast<unsigned char*>(first)[4 * 3 * 4 - 1] = 0xAB;
    jobject copy = env_->NewDirectByteBuffer(new unsigned char[48], 48);
    jclass cls = env_->GetObjectClass(bitmap);
    env_->CallVoidMethod(bitmap, env_->GetMethodID(cls, "copyPixelsToBuffer", "(Ljava/nio/ByteBuffer;)V"), copy);
    ASSERT_FALSE(env_->ExceptionCheck());
    auto* copied = static_cast<unsigned char*>(env_->GetDirectBufferAddress(copy));
    EXPECT_EQ(copied[47], 0xAB);
    delete[] copied;

    EXPECT_EQ(AndroidBitmap_unlockPixels(env_, bitmap), ANDROID_BITMAP_RESULT_SUCCESS);
    EXPECT_EQ(AndroidBitmap_unlockPixels(env_, bitmap), ANDROID_BITMAP_RESULT_SUCCESS);
    EXPECT_EQ(call(bitmap, "getLockCount", "()I"), 0);
    EXPECT_EQ(AndroidBitmap_unlockPixels(env_, bitmap), ANDROID_BITMAP_RESULT_BAD_PARAMETER);
    EXPECT_EQ(call(bitmap, "getLockCount", "()I"), 0);
}

TEST_F(AndroidBitmapTest, ARecycledBitmapCannotBeLocked) {
    jobject bitmap = createBitmap(4, 3, "ARGB_8888");
    recycle(bitmap);
    void* address = nullptr;
    EXPECT_NE(AndroidBitmap_lockPixels(env_, bitmap, &address), ANDROID_BITMAP_RESULT_SUCCESS);
    EXPECT_EQ(address, nullptr);
    EXPECT_EQ(call(bitmap, "getLockCount", "()I"), 0);
    EXPECT_EQ(AndroidBitmap_lockPixels(env_, nullptr, &address), ANDROID_BITMAP_RESULT_BAD_PARAMETER);
}

} // namespace
} // namespace scandor
