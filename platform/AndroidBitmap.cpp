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
    const jlong needed = static_cast<jlong>(env->GetIntField(bitmap, fields.rowBytes)) *
                         static_cast<jlong>(env->GetIntField(bitmap, fields.height));
    if (!address || capacity < needed) return ANDROID_BITMAP_RESULT_ALLOCATION_FAILED;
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
