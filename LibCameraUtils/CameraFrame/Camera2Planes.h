#pragma once

#include <jni.h>

#include <cstdint>

#include <opencv2/core.hpp>

namespace scandor {

// One YUV_420_888 plane as Java hands it over.
struct Camera2Plane {
    jobject buffer; // direct ByteBuffer
    jint rowStride;
    jint pixelStride;
};

// One plane's memory: its address (null for a buffer that is not direct),
// how many bytes it holds from there, and its strides.
struct PlaneMemory {
    const uint8_t* data;
    int64_t capacity;
    int32_t rowStride;
    int32_t pixelStride;
};

// Global references to the Y, U and V buffers of planes used in place; all
// null when the planes were copied.
struct Camera2PlaneRefs {
    jobject y = nullptr;
    jobject u = nullptr;
    jobject v = nullptr;

    // Deletes the three references (once).
    void release(JNIEnv* env);
};

// wrapCamera2Planes without Java: the planes (Y, U, V) as one NV21 matrix,
// over the Y plane's memory when they already lie there as NV21 (inPlace),
// else a copy. Refusals are logged and return false.
bool nv21FromPlanes(int width, int height, const PlaneMemory planes[3], const float region[4], cv::Mat& image,
                    cv::Rect& roi, bool& inPlace);

// The planes (Y, U, V) of a width x height picture as one NV21 matrix and the
// scanning region as aligned pixels. Planes that already lie in memory as
// NV21 are used in place (refs then hold them: keep the camera image open
// until refs are released); any other layout is copied, row by row where the
// strides allow, into a new matrix (refs stay null). Every size and stride
// comes from Java and is checked against the buffers' capacities first: a
// refusal is logged and returns false with nothing held.
bool wrapCamera2Planes(JNIEnv* env, int width, int height, const Camera2Plane planes[3], const float region[4],
                       cv::Mat& image, cv::Rect& roi, Camera2PlaneRefs& refs);

} // namespace scandor
