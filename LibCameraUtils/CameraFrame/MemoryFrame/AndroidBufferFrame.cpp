/*
 * Builds frames from video decoder output buffers. The JNI entry turns a direct ByteBuffer into an
 * address and capacity. create then checks, in order, the orientation, the colour format, the NV21
 * sizes, the row bounds and the scanning region. It copies the rows into a continuous matrix owned
 * by the frame; the Y-plane view of that copy, cut to the region, becomes the grey image. Quality
 * and termination go to the shared frame-handle helpers.
 */
#include "LibCameraUtils/CameraFrame/MemoryFrame/AndroidBufferFrame.h"

#include "LibCameraUtils/CameraFrame/Nv21Layout.h"
#include "LibCameraUtils/JniUtils/JniArguments.h"
#include "com_vorzent_hardware_camera_memory_BufferCameraFrame.h"
#include "core-utils/CoreUtils/Log.h"

namespace scandor {

namespace {

constexpr const char* kSource = "AndroidBufferFrame.cpp";

// The four planar and semi-planar formats pass; the tiled format gets its own log line and then
// also the common refusal below.
bool supportedFormat(int32_t format) {
    switch (format) {
    case COLOR_FORMAT_YUV420_PLANAR:
    case COLOR_FORMAT_YUV420_SEMI_PLANAR:
    case COLOR_FORMAT_QCOM_SEMI_PLANAR:
    case COLOR_FORMAT_QCOM_SEMI_PLANAR_32M:
        return true;
    case COLOR_FORMAT_QCOM_TILED_64X32:
        logMessage(LOG_ERROR, 0, kSource, 73,
                   "OMX_QCOM_COLOR_FormatYUV420PackedSemiPlanar64x32Tile2m8ka not implemented yet");
        break;
    default:
        break;
    }
    logMessage(LOG_ERROR, 0, kSource, 76, "Unsupported frame format");
    return false;
}

// Whether rows of width bytes, stride apart from offset on, lie inside the
// capacity (all values as Java gave them, sizes already checked).
bool rowsFit(int64_t capacity, int32_t offset, int width, int rows, int stride) {
    // A negative offset would read before the buffer, and a stride below the width would make rows
    // overlap, so both are refused before the end is computed.
    if (offset < 0 || stride < width) {
        SCANDOR_LOG(LOG_ERROR, "Buffer offset %d or stride %d does not fit rows of %d bytes", offset, stride, width);
        return false;
    }
    // Done in 64 bits so stride times rows cannot overflow. The last row needs only width bytes,
    // not a full stride; e.g. offset 0, width 640, height 480 gives 720 rows and end = 640 * 719 +
    // 640 = 460800.
    const int64_t end = static_cast<int64_t>(offset) + static_cast<int64_t>(stride) * (rows - 1) + width;
    if (capacity < end) {
        SCANDOR_LOG(LOG_ERROR, "Buffer of %lld bytes is too short for %d rows of %d bytes, %d apart from %d on",
                    static_cast<long long>(capacity), rows, width, stride, offset);
        return false;
    }
    return true;
}

} // namespace

AndroidBufferFrame::AndroidBufferFrame(NativeFrameSupport* support, int32_t orientation, cv::Size sourceSize)
    : AndroidStillFrame(support), orientation_(orientation), sourceSize_(sourceSize) {}

AndroidBufferFrame* AndroidBufferFrame::create(NativeFrameSupport* support, const uint8_t* data, int64_t capacity,
                                               int32_t colorFormat, int32_t offset, int width, int height,
                                               int stride, int32_t orientation, const float region[4]) {
    // Checked first, so a bad code is logged even when the frame is refused later.
    orientation = stillFrameOrientation(orientation, kSource, 33);
    if (!data) {
        logMessage(LOG_ERROR, 0, kSource, 41, "Failed to get buffer pixels!");
        return nullptr;
    }
    // After checkNv21Size the sizes are positive and even, so rows is at least 3 and rows - 1 in
    // rowsFit is positive.
    if (!supportedFormat(colorFormat) || !checkNv21Size(width, height)) return nullptr;
    const int rows = height + height / 2;
    // A stride of 0 means tightly packed rows.
    if (stride == 0) stride = width;
    cv::Rect roi;
    if (!rowsFit(capacity, offset, width, rows, stride) || !nv21Roi(width, height, region, roi)) return nullptr;

    auto* frame = new AndroidBufferFrame(support, orientation, {width, height});
    try {
        // The header reads Java memory with the caller's stride; copyTo makes a continuous copy,
        // so the frame no longer depends on the buffer. const_cast only satisfies the cv::Mat
        // constructor; the source is only read.
        const cv::Mat source(rows, width, CV_8UC1, const_cast<uint8_t*>(data + offset), static_cast<size_t>(stride));
        source.copyTo(frame->yuvImage_);
    } catch (const cv::Exception&) {
        SCANDOR_LOG(LOG_ERROR, "No memory to copy a %dx%d decoder buffer", width, height);
        delete frame;
        return nullptr;
    }
    frame->roi_ = roi;
    // The view shares the copy's pixels and has two thirds of its rows (480 of 720 in the example
    // above); the region was checked to lie inside it, so getSize reports the region's size.
    frame->grayscaleImage_ = nv21LumaView(frame->yuvImage_)(roi);
    return frame;
}

} // namespace scandor

extern "C" JNIEXPORT jlong JNICALL Java_com_vorzent_hardware_camera_memory_BufferCameraFrame_initializeNativeBufferFrame(
    JNIEnv* env, jclass, jlong frameSupport, jobject buffer, jint colorFormat, jint offset, jint width, jint height,
    jint stride, jint, jint, jint, jint, jint orientation, jfloat x, jfloat y, jfloat regionWidth,
    jfloat regionHeight) {
    const float region[4] = {x, y, regionWidth, regionHeight};
    // GetDirectBufferAddress gives null for a buffer that is not direct, so both that case and a
    // null buffer reach create with no data and are refused there with a log line.
    const auto* data = buffer ? static_cast<const uint8_t*>(env->GetDirectBufferAddress(buffer)) : nullptr;
    const int64_t capacity = data ? env->GetDirectBufferCapacity(buffer) : 0;
    return scandor::toFrameHandle(scandor::AndroidBufferFrame::create(
        scandor::fromHandle<scandor::NativeFrameSupport>(frameSupport), data, capacity, colorFormat, offset, width,
        height, stride, orientation, region));
}

extern "C" JNIEXPORT jdouble JNICALL
Java_com_vorzent_hardware_camera_memory_BufferCameraFrame_getNativeBufferFrameQuality(JNIEnv*, jclass, jlong handle) {
    return scandor::frameQuality(handle);
}

extern "C" JNIEXPORT void JNICALL
Java_com_vorzent_hardware_camera_memory_BufferCameraFrame_terminateNativeBufferFrame(JNIEnv* env, jclass,
                                                                                   jlong handle) {
    scandor::terminateFrame(env, handle);
}
