#pragma once
// An android.graphics.Bitmap stand-in whose fields hold whatever the test
// sets (as reflection in Java could), with its pixels in the test's own
// memory followed by guard bytes: a read or write past the pixels lands in
// the guard, where the test sees it, not in the JVM's heap.

#include <jni.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace scandor::test {

class ForgedBitmap {
public:
    struct Fields {
        jint width;
        jint height;
        jint rowBytes;
        size_t pixelBytes; // the capacity of the pixel buffer
        jint format = 1;   // RGBA_8888
    };

    static constexpr size_t kGuardBytes = 4096;

    // The pixels hold a pattern, the guard bytes 0xA5.
    ForgedBitmap(JNIEnv* env, const Fields& fields);
    ForgedBitmap(const ForgedBitmap&) = delete;
    ForgedBitmap& operator=(const ForgedBitmap&) = delete;

    jobject bitmap() const { return bitmap_; }
    uint8_t* pixels() { return memory_.data(); }
    // The pixels followed by the guard bytes.
    const std::vector<uint8_t>& memory() const { return memory_; }
    bool guardIntact() const;

private:
    std::vector<uint8_t> memory_;
    size_t pixelBytes_;
    jobject bitmap_ = nullptr;
};

// RGBA_8888 fields that no real bitmap has, as Java could set them, each
// with whether the stand-in's lock refuses them ("Failed to lock bitmap
// pixels!") or only the caller can (a stride short of a row of pixels).
struct BadBitmapFields {
    const char* name;
    ForgedBitmap::Fields fields;
    bool lockRefuses;
};
const std::vector<BadBitmapFields>& badBitmapFields();

} // namespace scandor::test
