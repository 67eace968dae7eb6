/*
 * Turns the three YUV_420_888 planes of a Camera2 image into one NV21 matrix. Each plane's strides
 * are checked against its buffer capacity before any byte is read. Planes that already form one
 * contiguous NV21 block are wrapped in place. Others are copied by bulk copies, OpenCV channel
 * merges or a per-sample loop. When planes are wrapped in place, the Java buffers are held by
 * global references that Camera2PlaneRefs releases.
 */
#include "LibCameraUtils/CameraFrame/Camera2Planes.h"

#include <cstdint>
#include <cstring>

#include "LibCameraUtils/CameraFrame/Nv21Layout.h"
#include "core-utils/CoreUtils/Log.h"

namespace scandor {

namespace {

enum PlaneIndex { Y = 0, U = 1, V = 2 };
const char* const kPlaneNames[3] = {"Y", "U", "V"};

// A plane that viewPlane has accepted; the strides are widened to 64 bits so that offset products
// do not overflow int.
struct PlaneView {
    const uint8_t* data;
    int64_t rowStride;
    int64_t pixelStride;
};

// The plane, checked to hold `rows` rows of `columns` samples at its strides.
bool viewPlane(const PlaneMemory& plane, int index, int columns, int rows, PlaneView& view) {
    if (!plane.data) {
        SCANDOR_LOG(LOG_ERROR, "%s plane is not a direct buffer", kPlaneNames[index]);
        return false;
    }
    const int64_t rowStride = plane.rowStride;
    const int64_t pixelStride = plane.pixelStride;
    // The last sample of a row needs one byte, not a whole pixel stride: 320 samples at stride 2
    // span 639 bytes.
    const int64_t rowBytes = (columns - 1) * pixelStride + 1;
    if (pixelStride < 1 || rowStride < rowBytes) {
        SCANDOR_LOG(LOG_ERROR, "%s plane strides (row %d, pixel %d) do not fit %d samples per row", kPlaneNames[index],
                    plane.rowStride, plane.pixelStride, columns);
        return false;
    }
    // The last row needs only its samples, not a full stride: 240 rows at row stride 640 with 639
    // bytes per row need 239 x 640 + 639 = 153599 bytes.
    const int64_t needed = (rows - 1) * rowStride + rowBytes;
    if (plane.capacity < needed) {
        SCANDOR_LOG(LOG_ERROR, "%s plane holds %lld bytes, its strides need %lld", kPlaneNames[index],
                    static_cast<long long>(plane.capacity), static_cast<long long>(needed));
        return false;
    }
    view = {plane.data, rowStride, pixelStride};
    return true;
}

// Interleaved chroma in NV21 order (V first, U right after it) with rows as
// long as the picture's: one V row is one NV21 chroma row.
bool chromaIsNv21Rows(const PlaneView planes[3]) {
    // U at V + 1 keeps each V, U pair adjacent, and equal row strides keep the rows of the two
    // planes in step.
    return planes[U].pixelStride == 2 && planes[V].pixelStride == 2 && planes[U].data == planes[V].data + 1 &&
           planes[U].rowStride == planes[V].rowStride;
}

void copyPlanes(const PlaneView planes[3], int width, int height, uint8_t* out) {
    const PlaneView& y = planes[Y];
    for (int r = 0; r < height; ++r) {
        const uint8_t* src = y.data + r * y.rowStride;
        uint8_t* dst = out + static_cast<int64_t>(r) * width;
        // A gapless row is one memcpy; any other pixel stride picks every pixelStride-th byte.
        if (y.pixelStride == 1) {
            std::memcpy(dst, src, static_cast<size_t>(width));
        } else {
            for (int c = 0; c < width; ++c) dst[c] = src[c * y.pixelStride];
        }
    }

    // The chroma starts right after the luma, as height / 2 rows of width / 2 V, U pairs, each row
    // width bytes long.
    uint8_t* chroma = out + static_cast<int64_t>(width) * height;
    const PlaneView& u = planes[U];
    const PlaneView& v = planes[V];
    const int rows = height / 2;
    const int samples = width / 2;
    if (rows == 0) return;
    if (chromaIsNv21Rows(planes)) {
        // Each V row is an NV21 row; its last byte is the row's last U sample.
        for (int j = 0; j < rows; ++j) {
            // Copying width bytes reads one byte past the V plane's checked span of 2 x samples -
            // 1 bytes. That byte is U's last sample at V + 1, which the U check covers.
            std::memcpy(chroma + static_cast<int64_t>(j) * width, v.data + j * v.rowStride, width);
        }
        return;
    }
    // The common other layouts through OpenCV's vectorised channel copies.
    cv::Mat nv21Chroma(rows, samples, CV_8UC2, chroma, static_cast<size_t>(width));
    if (u.pixelStride == 1 && v.pixelStride == 1) {
        // I420: two planes of their own.
        const cv::Mat planesVu[2] = {
            cv::Mat(rows, samples, CV_8UC1, const_cast<uint8_t*>(v.data), static_cast<size_t>(v.rowStride)),
            cv::Mat(rows, samples, CV_8UC1, const_cast<uint8_t*>(u.data), static_cast<size_t>(u.rowStride))};
        // merge interleaves V before U, which is the NV21 order.
        cv::merge(planesVu, 2, nv21Chroma);
        return;
    }
    if (u.pixelStride == 2 && v.pixelStride == 2 && v.data == u.data + 1 && u.rowStride == v.rowStride &&
        u.rowStride >= 2 * samples) {
        // NV12: U first in every pair; its last V sample ends the pair view.
        const cv::Mat uv(rows, samples, CV_8UC2, const_cast<uint8_t*>(u.data), static_cast<size_t>(u.rowStride));
        cv::Mat uAndV[2];
        cv::split(uv, uAndV);
        // Swapping the channels turns U, V pairs into NV21's V, U pairs.
        const cv::Mat vAndU[2] = {uAndV[1], uAndV[0]};
        cv::merge(vAndU, 2, nv21Chroma);
        return;
    }
    // Any other strides are copied one sample at a time.
    for (int j = 0; j < rows; ++j) {
        uint8_t* dst = chroma + static_cast<int64_t>(j) * width;
        const uint8_t* vRow = v.data + j * v.rowStride;
        const uint8_t* uRow = u.data + j * u.rowStride;
        for (int k = 0; k < samples; ++k) {
            dst[2 * k] = vRow[k * v.pixelStride];
            dst[2 * k + 1] = uRow[k * u.pixelStride];
        }
    }
}

} // namespace

void Camera2PlaneRefs::release(JNIEnv* env) {
    // The three references are set together or not at all, so y stands for all of them. Clearing
    // them makes a second call do nothing.
    if (!y) return;
    env->DeleteGlobalRef(y);
    env->DeleteGlobalRef(u);
    env->DeleteGlobalRef(v);
    y = u = v = nullptr;
}

bool nv21FromPlanes(int width, int height, const PlaneMemory planes[3], const float region[4], cv::Mat& image,
                    cv::Rect& roi, bool& inPlace) {
    // inPlace is set first, so every refusal reports a copy.
    inPlace = false;
    if (!checkNv21Size(width, height)) return false;
    PlaneView views[3];
    // The chroma planes hold half the columns and rows, so 640x480 checks U and V as 320 x 240.
    if (!viewPlane(planes[Y], Y, width, height, views[Y]) ||
        !viewPlane(planes[U], U, width / 2, height / 2, views[U]) ||
        !viewPlane(planes[V], V, width / 2, height / 2, views[V])) {
        return false;
    }
    if (!nv21Roi(width, height, region, roi)) return false;

    // The Y plane without gaps, and chroma rows that are NV21 rows.
    const bool packed = views[Y].pixelStride == 1 && views[Y].rowStride == width && chromaIsNv21Rows(views) &&
                        views[V].rowStride == width;
    const int64_t lumaBytes = static_cast<int64_t>(width) * height;
    // For 640x480 the planes are used in place only when V starts 307200 bytes after Y.
    if (packed && views[V].data == views[Y].data + lumaBytes) {
        // One NV21 block: the Y plane covers the luma, the V and U planes the
        // chroma that follows it.
        image = nv21Header(const_cast<uint8_t*>(views[Y].data), width, height);
        inPlace = true;
        return true;
    }

    try {
        // An allocation failure surfaces as cv::Exception and is caught below.
        image.create(height + height / 2, width, CV_8UC1);
        if (packed) {
            std::memcpy(image.data, views[Y].data, static_cast<size_t>(lumaBytes));
            // Half the luma bytes are copied from V, 153600 for 640x480; the last of them is U's
            // final sample at V + 1.
            std::memcpy(image.data + lumaBytes, views[V].data, static_cast<size_t>(lumaBytes / 2));
        } else {
            copyPlanes(views, width, height, image.data);
        }
    } catch (const cv::Exception&) {
        SCANDOR_LOG(LOG_ERROR, "Failed to copy the %dx%d camera planes", width, height);
        image.release();
        return false;
    }
    return true;
}

bool wrapCamera2Planes(JNIEnv* env, int width, int height, const Camera2Plane planes[3], const float region[4],
                       cv::Mat& image, cv::Rect& roi, Camera2PlaneRefs& refs) {
    PlaneMemory memory[3];
    for (int i = 0; i < 3; ++i) {
        // A null or non-direct buffer gives a null address and capacity 0, which viewPlane
        // refuses.
        void* address = planes[i].buffer ? env->GetDirectBufferAddress(planes[i].buffer) : nullptr;
        memory[i] = {static_cast<const uint8_t*>(address), address ? env->GetDirectBufferCapacity(planes[i].buffer) : 0,
                     planes[i].rowStride, planes[i].pixelStride};
    }
    bool inPlace = false;
    if (!nv21FromPlanes(width, height, memory, region, image, roi, inPlace)) return false;
    // A copy owns its pixels, so no Java reference is kept.
    if (!inPlace) return true;

    // The planes stay Java's: hold them while the image points into them.
    refs.y = env->NewGlobalRef(planes[Y].buffer);
    // Each reference is taken only if the one before it succeeded, so on failure only the ones
    // already made are deleted.
    refs.u = refs.y ? env->NewGlobalRef(planes[U].buffer) : nullptr;
    refs.v = refs.u ? env->NewGlobalRef(planes[V].buffer) : nullptr;
    if (!refs.v) {
        SCANDOR_LOG(LOG_ERROR, "Failed to hold the camera planes");
        if (refs.u) env->DeleteGlobalRef(refs.u);
        if (refs.y) env->DeleteGlobalRef(refs.y);
        refs = Camera2PlaneRefs();
        // The image points into buffers that are no longer held, so it is dropped too.
        image.release();
        return false;
    }
    return true;
}

} // namespace scandor
