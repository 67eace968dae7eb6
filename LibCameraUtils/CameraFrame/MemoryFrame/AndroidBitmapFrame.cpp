/*
 * Builds still frames from Android bitmaps. It checks that a bitmap is RGBA_8888 with a usable
 * size and stride, then locks the pixels just long enough to copy the scanning region into a BGRA
 * matrix the frame owns. The BGR and grey images are derived from that copy on first use. The JNI
 * entry points create such a frame from a Java bitmap and terminate it through the shared frame
 * teardown.
 */
#include "LibCameraUtils/CameraFrame/MemoryFrame/AndroidBitmapFrame.h"

#include <climits>

#include <opencv2/imgproc.hpp>

#include "LibCameraUtils/JniUtils/JniArguments.h"
#include "com_vorzent_hardware_camera_memory_BitmapCameraFrame.h"
#include "core-utils/CoreUtils/Log.h"
#include "core-utils/MVToolset/ImageProcessing.h"
#include "platform/AndroidBitmap.h"

namespace scandor {

namespace {

constexpr const char* kSource = "AndroidBitmapFrame.cpp";

// Width, height and row stride of an RGBA_8888 bitmap that can be read as
// one matrix; false (logged) for anything else.
bool readableRgbaBitmap(const AndroidBitmapInfo& info, size_t& stride) {
    if (info.format != ANDROID_BITMAP_FORMAT_RGBA_8888) {
        SCANDOR_LOG(LOG_ERROR, "Bitmap format %d is not RGBA_8888", static_cast<int>(info.format));
        return false;
    }
    // Row bytes are computed in 64 bits, since a width of 2^30 would overflow 32.
    const uint64_t rowBytes = static_cast<uint64_t>(info.width) * 4;
    // A stride of 0 is read as tight rows. A width of 1000 gives 4000 bytes, so a stride of 4096
    // passes and 3000 is refused.
    stride = info.stride == 0 ? rowBytes : info.stride;
    // These limits keep width x 4 and height within int for the OpenCV matrix.
    if (info.height == 0 || info.width > INT_MAX / 4 || info.height > INT_MAX || stride < rowBytes) {
        SCANDOR_LOG(LOG_ERROR, "Bitmap of %ux%u with stride %u cannot be read as RGBA pixels", info.width, info.height,
                    info.stride);
        return false;
    }
    return true;
}

} // namespace

AndroidBitmapFrame::AndroidBitmapFrame(NativeFrameSupport* support, int32_t orientation, cv::Size sourceSize)
    : AndroidStillFrame(support),
      orientation_(stillFrameOrientation(orientation, kSource, 29)),
      sourceSize_(sourceSize) {}

AndroidBitmapFrame* AndroidBitmapFrame::create(NativeFrameSupport* support, const uint8_t* rgba, int width,
                                               int height, size_t stride, int32_t orientation,
                                               const float region[4]) {
    // The frame exists before the region check, so each refusal below deletes it.
    auto* frame = new AndroidBitmapFrame(support, orientation, {width, height});
    const cv::Rect rect = computeAlignedRoi(width, height, region, false);
    if (rect.width <= 0 || rect.height <= 0) {
        SCANDOR_LOG(LOG_ERROR, "Scanning region holds no pixel of the %dx%d bitmap", width, height);
        delete frame;
        return nullptr;
    }
    try {
        // This is a header over the locked bitmap, not a copy. cvtColor then writes a new BGRA
        // matrix, so afterwards the frame no longer needs the bitmap.
        const cv::Mat pixels(height, width, CV_8UC4, const_cast<uint8_t*>(rgba), stride);
        cv::cvtColor(pixels(rect), frame->bgraImage_, cv::COLOR_RGBA2BGRA);
    } catch (const cv::Exception&) {
        SCANDOR_LOG(LOG_ERROR, "No memory to copy a %dx%d region of a bitmap", rect.width, rect.height);
        delete frame;
        return nullptr;
    }
    // The stored image is already the region, so the region of interest becomes all of it.
    frame->roi_ = cv::Rect(0, 0, frame->bgraImage_.cols, frame->bgraImage_.rows);
    return frame;
}

AndroidBitmapFrame* AndroidBitmapFrame::create(JNIEnv* env, NativeFrameSupport* support, jobject bitmap,
                                               int32_t orientation, const float region[4]) {
    orientation = stillFrameOrientation(orientation, kSource, 29);
    AndroidBitmapInfo info{};
    // A zero width is refused here along with a failed info call.
    if (!bitmap || AndroidBitmap_getInfo(env, bitmap, &info) != ANDROID_BITMAP_RESULT_SUCCESS || info.width == 0) {
        logMessage(LOG_ERROR, 0, kSource, 49, "Failed to obtain information about bitmap");
        return nullptr;
    }
    size_t stride = 0;
    if (!readableRgbaBitmap(info, stride)) return nullptr;
    void* pixels = nullptr;
    const int locked = AndroidBitmap_lockPixels(env, bitmap, &pixels);
    // A success code with a null address still holds the lock, so the lock is undone before
    // returning.
    if (locked != ANDROID_BITMAP_RESULT_SUCCESS || !pixels) {
        logMessage(LOG_ERROR, 0, kSource, 57, "Failed to lock bitmap pixels!");
        if (locked == ANDROID_BITMAP_RESULT_SUCCESS) AndroidBitmap_unlockPixels(env, bitmap);
        return nullptr;
    }
    AndroidBitmapFrame* frame = create(support, static_cast<const uint8_t*>(pixels), static_cast<int>(info.width),
                                       static_cast<int>(info.height), stride, orientation, region);
    // The bitmap is unlocked only after create, which by then holds its own copy of the region.
    AndroidBitmap_unlockPixels(env, bitmap);
    return frame;
}

const cv::Mat& AndroidBitmapFrame::getBgrImage() const {
    if (!bgrImage_.empty()) return bgrImage_;
    try {
        // The BGR image is made from the owned BGRA copy; a failure leaves it empty so the next
        // call retries.
        cv::cvtColor(bgraImage_, bgrImage_, cv::COLOR_BGRA2BGR);
    } catch (const cv::Exception&) {
        SCANDOR_LOG(LOG_ERROR, "No memory for the BGR image of a %dx%d bitmap frame", bgraImage_.cols, bgraImage_.rows);
        bgrImage_.release();
    }
    return bgrImage_;
}

const cv::Mat& AndroidBitmapFrame::getGrayscaleImage() const {
    if (grayscaleImage_.empty()) {
        ErrorStatus status = STATUS_SUCCESS;
        // The grey image is converted once from the BGRA copy; an empty result leads to another
        // try on the next call.
        convertToGrayscale(bgraImage_, grayscaleImage_, status);
    }
    return grayscaleImage_;
}

} // namespace scandor

extern "C" JNIEXPORT jlong JNICALL Java_com_vorzent_hardware_camera_memory_BitmapCameraFrame_initializeNativeBitmapFrame(
    JNIEnv* env, jclass, jlong frameSupport, jobject bitmap, jint orientation, jfloat x, jfloat y, jfloat regionWidth,
    jfloat regionHeight) {
    // The region goes in the order create reads it: x, y, width, height.
    const float region[4] = {x, y, regionWidth, regionHeight};
    return scandor::toFrameHandle(scandor::AndroidBitmapFrame::create(
        env, scandor::fromHandle<scandor::NativeFrameSupport>(frameSupport), bitmap, orientation, region));
}

extern "C" JNIEXPORT void JNICALL
Java_com_vorzent_hardware_camera_memory_BitmapCameraFrame_terminateNativeBitmapFrame(JNIEnv* env, jclass,
                                                                                   jlong handle) {
    scandor::terminateFrame(env, handle);
}
