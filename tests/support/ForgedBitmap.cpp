/*
 * Makes a Java bitmap object whose width, height, rowBytes and format fields and whose pixel
 * buffer are overwritten with chosen values. The buffer points into native memory that is followed
 * by guard bytes. guardIntact then tells whether code reading the bitmap wrote past the stated
 * pixel bytes. The file also lists the named field sets the tests run through.
 */
#include "support/ForgedBitmap.h"

#include <algorithm>
#include <climits>

#include <gtest/gtest.h>

#include "support/Jvm.h"

namespace scandor::test {

ForgedBitmap::ForgedBitmap(JNIEnv* env, const Fields& fields)
    : memory_(fields.pixelBytes + kGuardBytes, 0xA5), pixelBytes_(fields.pixelBytes) {
    // The guard check looks only past pixelBytes, so this pattern may take any value, 0xA5
    // included.
    for (size_t i = 0; i < pixelBytes_; ++i) memory_[i] = static_cast<uint8_t>(i * 7 + 1);
    bitmap_ = newBitmap(env, 1, 1, "ARGB_8888");
    // If newBitmap gives nothing back, no field is set and the object has no bitmap.
    if (!bitmap_) return;
    jclass cls = env->GetObjectClass(bitmap_);
    env->SetIntField(bitmap_, env->GetFieldID(cls, "width", "I"), fields.width);
    env->SetIntField(bitmap_, env->GetFieldID(cls, "height", "I"), fields.height);
    env->SetIntField(bitmap_, env->GetFieldID(cls, "rowBytes", "I"), fields.rowBytes);
    env->SetIntField(bitmap_, env->GetFieldID(cls, "format", "I"), fields.format);
    // The Java buffer covers only the pixel bytes. The guard bytes sit just past its capacity
    // inside memory_, so an access beyond the end lands on them.
    jobject buffer = env->NewDirectByteBuffer(memory_.data(), static_cast<jlong>(pixelBytes_));
    env->SetObjectField(bitmap_, env->GetFieldID(cls, "pixels", "Ljava/nio/ByteBuffer;"), buffer);
    env->DeleteLocalRef(buffer);
    env->DeleteLocalRef(cls);
    // One check after all the sets turns a pending Java exception into a printed trace and a
    // non-fatal test failure; the constructor still returns.
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        ADD_FAILURE() << "the bitmap stand-in's fields cannot be set";
    }
}

bool ForgedBitmap::guardIntact() const {
    // True when every byte past the pixel bytes still holds 0xA5; with zero pixel bytes, all of
    // memory_ is guard.
    return std::all_of(memory_.begin() + static_cast<std::ptrdiff_t>(pixelBytes_), memory_.end(),
                       [](uint8_t b) { return b == 0xA5; });
}

const std::vector<BadBitmapFields>& badBitmapFields() {
    // A negative rowBytes reads as a stride of nearly 4 GiB; a one-row
    // bitmap is walked width x 4 bytes long.
    static const std::vector<BadBitmapFields> cases = {
        {"negative rowBytes, one row", {16, 1, -64, 64}, true},
        {"rowBytes short of a row, one row", {16, 1, 60, 60}, false},
        {"rowBytes of an ALPHA_8 row, one row", {16, 1, 16, 16}, false},
        {"zero rowBytes, pixels short", {16, 8, 0, 256}, true},
        {"zero rowBytes, no pixels", {16, 8, 0, 0}, true},
        {"rowBytes short of a row", {16, 8, 60, 480}, false},
        {"huge rowBytes", {16, 8, INT_MAX, 512}, true},
        {"huge rowBytes, one row", {16, 1, INT_MAX, 64}, true},
        {"negative rowBytes", {16, 8, -64, 512}, true},
    };
    return cases;
}

} // namespace scandor::test
