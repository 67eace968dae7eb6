#ifndef __ANDROID__

#include "platform/AndroidBitmap.h"

namespace {

// The Java stand-in's fields, looked up per call: the stand-in is used in
// tests and tools only.
struct BitmapFields {
    jfieldID width = nullptr;
    jfieldID height = nullptr;
    jfieldID rowBytes = nullptr;
    jfieldID format = nullptr;
    jfieldID pixels = nullptr;
    jfieldID lockCount = nullptr;
};

bool lookUpFields(JNIEnv* env, jobject bitmap, BitmapFields& fields) {
    jclass cls = env->GetObjectClass(bitmap);
    fields.width = env->GetFieldID(cls, "width", "I");
    if (!env->ExceptionCheck()) fields.height = env->GetFieldID(cls, "height", "I");
    if (!env->ExceptionCheck()) fields.rowBytes = env->GetFieldID(cls, "rowBytes", "I");
    if (!env->ExceptionCheck()) fields.format = env->GetFieldID(cls, "format", "I");
    if (!env->ExceptionCheck()) fields.pixels = env->GetFieldID(cls, "pixels", "Ljava/nio/ByteBuffer;");
    if (!env->ExceptionCheck()) fields.lockCount = env->GetFieldID(cls, "lockCount", "I");
    env->DeleteLocalRef(cls);
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        return false;
    }
    return true;
}

uint64_t bytesPerPixel(jint format) {
    switch (format) {
        case ANDROID_BITMAP_FORMAT_RGBA_8888: return 4;
        case ANDROID_BITMAP_FORMAT_RGB_565:
        case ANDROID_BITMAP_FORMAT_RGBA_4444: return 2;
        case ANDROID_BITMAP_FORMAT_A_8: return 1;
        default: return 0;
    }
}

// What every real bitmap has and callers rely on once the pixels are locked:
// a size, rows at least a row of pixels long, and pixels that hold every row.
// Java can set the fields to anything, so each is read as the unsigned value
// getInfo reports (a negative one is huge) and the sums are made in 64 bits.
bool holdsItsRows(JNIEnv* env, jobject bitmap, const BitmapFields& fields, jlong capacity) {
    const uint64_t width = static_cast<uint32_t>(env->GetIntField(bitmap, fields.width));
    const uint64_t height = static_cast<uint32_t>(env->GetIntField(bitmap, fields.height));
    const uint64_t stride = static_cast<uint32_t>(env->GetIntField(bitmap, fields.rowBytes));
    const uint64_t pixelBytes = bytesPerPixel(env->GetIntField(bitmap, fields.format));
    if (width == 0 || height == 0 || pixelBytes == 0 || capacity < 0) return false;
    return stride >= width * pixelBytes && stride * height <= static_cast<uint64_t>(capacity);
}

} // namespace

extern "C" int AndroidBitmap_getInfo(JNIEnv* env, jobject bitmap, AndroidBitmapInfo* info) {
    BitmapFields fields;
    if (!env || !bitmap || !lookUpFields(env, bitmap, fields)) return ANDROID_BITMAP_RESULT_BAD_PARAMETER;
    if (info) {
        info->width = static_cast<uint32_t>(env->GetIntField(bitmap, fields.width));
        info->height = static_cast<uint32_t>(env->GetIntField(bitmap, fields.height));
        info->stride = static_cast<uint32_t>(env->GetIntField(bitmap, fields.rowBytes));
        info->format = env->GetIntField(bitmap, fields.format);
        info->flags = 0;
    }
    return ANDROID_BITMAP_RESULT_SUCCESS;
}

extern "C" int AndroidBitmap_lockPixels(JNIEnv* env, jobject bitmap, void** addressPtr) {
    BitmapFields fields;
    if (!env || !bitmap || !lookUpFields(env, bitmap, fields)) return ANDROID_BITMAP_RESULT_BAD_PARAMETER;
    jobject pixels = env->GetObjectField(bitmap, fields.pixels);
    if (!pixels) return ANDROID_BITMAP_RESULT_ALLOCATION_FAILED; // recycled
    void* address = env->GetDirectBufferAddress(pixels);
    const jlong capacity = env->GetDirectBufferCapacity(pixels);
    env->DeleteLocalRef(pixels);
    if (!address) return ANDROID_BITMAP_RESULT_ALLOCATION_FAILED;
    if (!holdsItsRows(env, bitmap, fields, capacity)) return ANDROID_BITMAP_RESULT_BAD_PARAMETER;
    env->SetIntField(bitmap, fields.lockCount, env->GetIntField(bitmap, fields.lockCount) + 1);
    if (addressPtr) *addressPtr = address;
    return ANDROID_BITMAP_RESULT_SUCCESS;
}

extern "C" int AndroidBitmap_unlockPixels(JNIEnv* env, jobject bitmap) {
    BitmapFields fields;
    if (!env || !bitmap || !lookUpFields(env, bitmap, fields)) return ANDROID_BITMAP_RESULT_BAD_PARAMETER;
    const jint count = env->GetIntField(bitmap, fields.lockCount);
    if (count <= 0) return ANDROID_BITMAP_RESULT_BAD_PARAMETER;
    env->SetIntField(bitmap, fields.lockCount, count - 1);
    return ANDROID_BITMAP_RESULT_SUCCESS;
}

#endif
