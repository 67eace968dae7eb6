#pragma once
// The part of Android's bitmap interface the library uses. On Android the
// jnigraphics library provides it; elsewhere platform/AndroidBitmap.cpp stands
// in for it over the Java stand-in android.graphics.Bitmap.

#include <jni.h>

#include <cstdint>

#ifdef __ANDROID__
#include <android/bitmap.h>
#else

enum AndroidBitmapFormat {
    ANDROID_BITMAP_FORMAT_NONE = 0,
    ANDROID_BITMAP_FORMAT_RGBA_8888 = 1,
    ANDROID_BITMAP_FORMAT_RGB_565 = 4,
    ANDROID_BITMAP_FORMAT_RGBA_4444 = 7,
    ANDROID_BITMAP_FORMAT_A_8 = 8,
};

enum {
    ANDROID_BITMAP_RESULT_SUCCESS = 0,
    ANDROID_BITMAP_RESULT_BAD_PARAMETER = -1,
    ANDROID_BITMAP_RESULT_JNI_EXCEPTION = -2,
    ANDROID_BITMAP_RESULT_ALLOCATION_FAILED = -3,
};

struct AndroidBitmapInfo {
    uint32_t width;
    uint32_t height;
    uint32_t stride;
    int32_t format;
    uint32_t flags;
};

extern "C" int AndroidBitmap_getInfo(JNIEnv* env, jobject bitmap, AndroidBitmapInfo* info);
// Fails for a recycled bitmap and for fields no real bitmap has (no size, an
// unknown format, a stride short of a row of pixels, pixels short of stride x
// height); every successful lock needs one unlock.
extern "C" int AndroidBitmap_lockPixels(JNIEnv* env, jobject bitmap, void** addressPtr);
extern "C" int AndroidBitmap_unlockPixels(JNIEnv* env, jobject bitmap);

#endif
