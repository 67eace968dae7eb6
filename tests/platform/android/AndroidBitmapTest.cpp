/*
 * Runs the native bitmap functions against Java Bitmap objects inside the JVM that JniTest
 * provides. Fixture helpers create bitmaps and call their Java methods, so native results (info,
 * locked address and lock count) can be compared with what Java reports. ForgedBitmap builds
 * bitmaps with freely chosen field values. These check that a lock is refused when the fields
 * would let a caller walk outside the pixel memory, and granted when rows are merely padded.
 */
#include "platform/AndroidBitmap.h"

#include <climits>

#include <gtest/gtest.h>

#include "support/ForgedBitmap.h"
#include "support/Jvm.h"

namespace scandor {
namespace {

class AndroidBitmapTest : public test::JniTest {
protected:
    jobject createBitmap(int width, int height, const char* config) {
        return test::newBitmap(env_, width, height, config);
    }

    // Looks up the method on the bitmap's own class before calling it. A pending Java exception
    // fails the test instead of passing an unusable value on.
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

// stride is width times bytes per pixel: 13 × 4 = 52 for ARGB_8888, 13 × 2 = 26 for RGB_565 and 13
// for ALPHA_8. These bitmaps therefore have no row padding.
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
    // A null bitmap is refused before the info is written, so the zero-initialised width stays 0.
    AndroidBitmapInfo untouched{};
    EXPECT_EQ(AndroidBitmap_getInfo(env_, nullptr, &untouched), ANDROID_BITMAP_RESULT_BAD_PARAMETER);
    EXPECT_EQ(untouched.width, 0u);
}

// Two locks return the same address and raise the Java lock count to 2. Each unlock lowers it by
// one.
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
    // 48 bytes is 4 × 3 pixels × 4 bytes. The byte set at index 47 is the last pixel byte and must
    // appear in Java's copy.
    jobject copy = env_->NewDirectByteBuffer(new unsigned char[48], 48);
    jclass cls = env_->GetObjectClass(bitmap);
    env_->CallVoidMethod(bitmap, env_->GetMethodID(cls, "copyPixelsToBuffer", "(Ljava/nio/ByteBuffer;)V"), copy);
    ASSERT_FALSE(env_->ExceptionCheck());
    auto* copied = static_cast<unsigned char*>(env_->GetDirectBufferAddress(copy));
    EXPECT_EQ(copied[47], 0xAB);
    // The direct buffer only wraps the new[] array, so the array is released here through the
    // address that JNI reports back.
    delete[] copied;

    EXPECT_EQ(AndroidBitmap_unlockPixels(env_, bitmap), ANDROID_BITMAP_RESULT_SUCCESS);
    EXPECT_EQ(AndroidBitmap_unlockPixels(env_, bitmap), ANDROID_BITMAP_RESULT_SUCCESS);
    EXPECT_EQ(call(bitmap, "getLockCount", "()I"), 0);
    // A third unlock with no lock held is a bad parameter and must leave the count at 0.
    EXPECT_EQ(AndroidBitmap_unlockPixels(env_, bitmap), ANDROID_BITMAP_RESULT_BAD_PARAMETER);
    EXPECT_EQ(call(bitmap, "getLockCount", "()I"), 0);
}

TEST_F(AndroidBitmapTest, ARecycledBitmapCannotBeLocked) {
    jobject bitmap = createBitmap(4, 3, "ARGB_8888");
    recycle(bitmap);
    void* address = nullptr;
    // The exact error code is left open. The test only requires that locking fails, writes no
    // address and takes no lock.
    EXPECT_NE(AndroidBitmap_lockPixels(env_, bitmap, &address), ANDROID_BITMAP_RESULT_SUCCESS);
    EXPECT_EQ(address, nullptr);
    EXPECT_EQ(call(bitmap, "getLockCount", "()I"), 0);
    EXPECT_EQ(AndroidBitmap_lockPixels(env_, nullptr, &address), ANDROID_BITMAP_RESULT_BAD_PARAMETER);
}

// Callers walk the locked pixels by the fields getInfo reports, so a lock
// must not be granted over fields that promise more than the pixels hold.
TEST_F(AndroidBitmapTest, FieldsNoRealBitmapHasCannotBeLocked) {
    // The fields read as width, height, rowBytes and pixel byte count, plus a format where it is
    // not RGBA. 16 RGBA pixels need 64 bytes a row, and 8 rows need 512 bytes. Each case breaks
    // this in one place: rowBytes below 64, zero or negative, pixels short of rowBytes × height
    // (64 × 8 = 512 > 511), a non-positive dimension, or a format not listed.
    const struct {
        const char* name;
        test::ForgedBitmap::Fields fields;
    } cases[] = {
        {"negative rowBytes", {16, 8, -64, 512}},
        {"negative rowBytes and height", {16, -8, -64, 512}},
        {"zero rowBytes", {16, 8, 0, 512}},
        {"rowBytes short of a row", {16, 8, 60, 480}},
        {"rowBytes of an ALPHA_8 row", {16, 8, 16, 512}},
        {"huge rowBytes", {16, 8, INT_MAX, 512}},
        {"pixels short of rowBytes x height", {16, 8, 64, 511}},
        {"negative width", {-16, 8, 64, 512}},
        {"negative height", {16, -8, 64, 512}},
        {"no width", {0, 8, 64, 512}},
        {"no height", {16, 0, 64, 512}},
        {"unknown format", {16, 8, 64, 512, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built inside the loop, so each case starts from a fresh bitmap with no locks.
        test::ForgedBitmap forged(env_, c.fields);
        void* address = nullptr;
        EXPECT_EQ(AndroidBitmap_lockPixels(env_, forged.bitmap(), &address), ANDROID_BITMAP_RESULT_BAD_PARAMETER);
        EXPECT_EQ(address, nullptr);
        EXPECT_EQ(call(forged.bitmap(), "getLockCount", "()I"), 0);
    }
}

// Rows may be longer than width × bytes per pixel: 76 > 64 for RGBA and 40 > 32 for RGB_565. The
// pixel memory may also exceed rowBytes × height, as with 4096 > 512. The lock must then hand out
// the forged pixel buffer itself.
TEST_F(AndroidBitmapTest, RowsLongerThanTheirPixelsAreLocked) {
    const struct {
        const char* name;
        test::ForgedBitmap::Fields fields;
    } cases[] = {
        {"padded RGBA rows", {16, 8, 76, 76 * 8}},
        {"pixels to spare", {16, 8, 64, 4096}},
        {"padded RGB_565 rows", {16, 8, 40, 40 * 8, ANDROID_BITMAP_FORMAT_RGB_565}},
        {"ALPHA_8 rows", {16, 8, 16, 16 * 8, ANDROID_BITMAP_FORMAT_A_8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::ForgedBitmap forged(env_, c.fields);
        void* address = nullptr;
        // ASSERT stops the case when the lock fails, so no unlock is attempted without a lock.
        ASSERT_EQ(AndroidBitmap_lockPixels(env_, forged.bitmap(), &address), ANDROID_BITMAP_RESULT_SUCCESS);
        EXPECT_EQ(address, forged.pixels());
        EXPECT_EQ(AndroidBitmap_unlockPixels(env_, forged.bitmap()), ANDROID_BITMAP_RESULT_SUCCESS);
    }
}

} // namespace
} // namespace scandor
