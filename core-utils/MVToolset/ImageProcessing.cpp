/*
 * Converts 8-bit BGR or BGRA images to grey with fixed integer weights, vectorised where OpenCV's
 * 128-bit universal intrinsics exist, and turns a relative scanning region into an aligned pixel
 * rectangle. convertToGrayscale checks the input and chooses the destination, convertRows walks
 * the rows, and greyRow converts one row. computeAlignedRoi uses scaled() to turn fractions into
 * pixels and then aligns and clamps the result.
 */
#include "core-utils/MVToolset/ImageProcessing.h"

#include <cmath>
#include <cstdint>

#include <opencv2/core/hal/intrin.hpp>

#include "core-utils/CoreUtils/Log.h"
#include "core-utils/MVToolset/Geometry.h"

namespace scandor {

namespace {

// The sum is at most 255 * 256 = 65280, so 16-bit lanes suffice and no clamp is needed.
template <int Channels>
void greyRow(const uint8_t* src, uint8_t* dst, int cols) {
    // x is shared by the vector loop and the scalar tail, so the tail finishes whatever the
    // 16-pixel blocks leave; 20 columns means one block and 4 tail pixels.
    int x = 0;
#if CV_SIMD128
    // Sixteen pixels at a time, the same integer arithmetic as below.
    const cv::v_uint16x8 wb = cv::v_setall_u16(28), wg = cv::v_setall_u16(151), wr = cv::v_setall_u16(77);
    auto grey = [&](const cv::v_uint16x8& b, const cv::v_uint16x8& g, const cv::v_uint16x8& r) {
        // v_mul_wrap keeps the low 16 bits of each product, and the bounded sum keeps that exact;
        // v_pack then narrows to bytes, which already fit.
        return cv::v_shr<8>(cv::v_mul_wrap(b, wb) + cv::v_mul_wrap(g, wg) + cv::v_mul_wrap(r, wr));
    };
    for (; x + 16 <= cols; x += 16, src += 16 * Channels) {
        cv::v_uint8x16 b, g, r, a;
        if constexpr (Channels == 3) {
            // Deinterleaving splits 48 or 64 bytes into per-channel planes; alpha is loaded and
            // then ignored.
            cv::v_load_deinterleave(src, b, g, r);
        } else {
            cv::v_load_deinterleave(src, b, g, r, a);
        }
        cv::v_uint16x8 b0, b1, g0, g1, r0, r1;
        // Each 16-byte plane widens into two 8-lane halves (pixels 0..7 and 8..15), which the
        // store packs back in order.
        cv::v_expand(b, b0, b1);
        cv::v_expand(g, g0, g1);
        cv::v_expand(r, r0, r1);
        cv::v_store(dst + x, cv::v_pack(grey(b0, g0, r0), grey(b1, g1, r1)));
    }
#endif
    for (; x < cols; ++x, src += Channels) {
        // For example B = 10, G = 200, R = 100 gives 280 + 30200 + 7700 = 38180, and 38180 >> 8 =
        // 149.
        const uint16_t sum = static_cast<uint16_t>(static_cast<uint16_t>(28 * src[0]) +
                                                   static_cast<uint16_t>(151 * src[1]) +
                                                   static_cast<uint16_t>(77 * src[2]));
        dst[x] = static_cast<uint8_t>(sum >> 8);
    }
}

void convertRows(const cv::Mat& src, cv::Mat& dst, int channels) {
    for (int y = 0; y < src.rows; ++y) {
        const uint8_t* s = src.ptr<uint8_t>(y);
        uint8_t* d = dst.ptr<uint8_t>(y);
        if (channels == 3) {
            greyRow<3>(s, d, src.cols);
        } else {
            greyRow<4>(s, d, src.cols);
        }
    }
}

// round(fraction * size) with the product in single precision, halves away from zero.
int scaled(float fraction, int size) {
    float v = std::round(fraction * static_cast<float>(size));
    // Rounding cannot exceed size: fraction 1.0 of 5 gives 5, and 0.5 of 5 gives round(2.5) = 3.
    return v >= static_cast<float>(size) ? size : static_cast<int>(v);
}

} // namespace

void convertToGrayscale(const cv::Mat& src, cv::Mat& dst, ErrorStatus& status) {
    const int channels = src.channels();
    if (channels != 3 && channels != 4) {
        logMessage(LOG_ERROR, 0, "ImageProcessing.cpp", 172, "Image is not in BGR or BGRA mode");
        status = ERROR_STATUS_INVALID_IMAGE_FORMAT;
        return;
    }
    status = STATUS_SUCCESS;
    // Status is already success, so an image with more than two dimensions returns without dst
    // being touched.
    if (src.dims > 2) return; // no rows and columns to walk
    try {
        // Reusing dst writes into its existing buffer, so anything sharing that buffer sees the
        // grey values.
        const bool reusable = &dst != &src && dst.dims == 2 && dst.type() == CV_8UC1 && dst.rows == src.rows &&
                              dst.cols == src.cols && dst.data != nullptr;
        if (reusable) {
            convertRows(src, dst, channels);
            return;
        }
        cv::Mat grey(src.rows, src.cols, CV_8UC1);
        convertRows(src, grey, channels);
        // dst is replaced only after the whole conversion has succeeded.
        dst = grey;
    } catch (const cv::Exception&) {
        // Allocation failed: dst stays as it was.
    }
}

cv::Rect computeAlignedRoi(int width, int height, const float region[4], bool nv21Rows) {
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    // An NV21 buffer holds the luma rows plus half as many chroma rows, so 720 buffer rows mean a
    // 480-row frame; the 64-bit product keeps 2 * height from overflowing.
    const int frameHeight = nv21Rows ? static_cast<int>((2LL * height) / 3) : height;

    const float rx = region ? clampUnit(region[0]) : 0.0f;
    const float ry = region ? clampUnit(region[1]) : 0.0f;
    const float rw = region ? clampUnit(region[2]) : 1.0f;
    const float rh = region ? clampUnit(region[3]) : 1.0f;
    // The whole-frame region is returned unaligned, so its width need not be a multiple of 8.
    if (rx == 0.0f && ry == 0.0f && rw == 1.0f && rh == 1.0f) return cv::Rect(0, 0, width, frameHeight);

    const int x0 = scaled(rx, width);
    const int y0 = scaled(ry, frameHeight);
    const int w0 = scaled(rw, width);
    int h0 = scaled(rh, frameHeight);

    // An odd height is rounded up when that still fits the frame and down otherwise: 101 becomes
    // 102 in a 480-row frame.
    if (h0 & 1) h0 = h0 + 1 < frameHeight ? h0 + 1 : h0 - 1;

    // The width is padded to a multiple of 8; when the padded width would run past the frame,
    // padding goes negative and shrinks it instead (w0 = 100 gives 104, or 96 when 104 does not
    // fit).
    const int pad = (8 - w0 % 8) % 8;
    const int padding = static_cast<int64_t>(x0) + w0 + pad <= width ? pad : pad - 8;

    // Half of the padding moves x left (or right when the padding is negative), centring the
    // change; x is then made even.
    int x = x0 - padding / 2;
    if (x < 0) x = 0;
    x -= x & 1;
    int y = y0 - (y0 & 1);
    int w = w0 + padding;
    int h = h0;

    // Keep the rectangle inside the frame, rounding down to the same alignment.
    if (x > width) x = width - (width & 1);
    // Clamping rounds the width down to a multiple of 8, which keeps the alignment.
    if (w > width - x) w = (width - x) & ~7;
    // The 8-pixel minimum can push x left so that the rectangle still ends inside the frame.
    if (w < 8 && width >= 8) {
        w = 8;
        if (x > width - 8) x = (width - 8) & ~1;
    }
    // The height is clamped to the remaining rows and kept even.
    if (h > frameHeight - y) h = (frameHeight - y) & ~1;
    return cv::Rect(x, y, w, h);
}

} // namespace scandor
