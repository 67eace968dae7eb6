/*
 * Turns an NV21 test picture into YUV_420_888-style planes held in one byte buffer, each plane
 * with its own offset, strides and capacity chosen by the layout. The buffer is then filled from
 * the picture sample by sample. The file also gives each layout's name, the list of all layouts,
 * and a maker of NV21 pictures from grey images for use as input here.
 */
#include "support/CameraPlanes.h"

namespace scandor::test {

std::string layoutName(PlaneLayout layout) {
    switch (layout) {
        case PlaneLayout::Nv21InPlace: return "Nv21InPlace";
        case PlaneLayout::Nv21Apart: return "Nv21Apart";
        case PlaneLayout::Nv21RowPadding: return "Nv21RowPadding";
        case PlaneLayout::Nv21ChromaPadding: return "Nv21ChromaPadding";
        case PlaneLayout::Nv12: return "Nv12";
        case PlaneLayout::Planar: return "Planar";
        case PlaneLayout::LumaPixelStride2: return "LumaPixelStride2";
    }
    return "?";
}

const std::vector<PlaneLayout>& allPlaneLayouts() {
    static const std::vector<PlaneLayout> layouts = {
        PlaneLayout::Nv21InPlace, PlaneLayout::Nv21Apart, PlaneLayout::Nv21RowPadding,   PlaneLayout::Nv21ChromaPadding,
        PlaneLayout::Nv12,        PlaneLayout::Planar,    PlaneLayout::LumaPixelStride2,
    };
    return layouts;
}

CameraPlanes makeCameraPlanes(const cv::Mat& nv21, PlaneLayout layout) {
    const int width = nv21.cols;
    // The NV21 matrix stacks the luma rows over half as many interleaved chroma rows, so a 480-row
    // matrix holds a 320-row picture.
    const int height = nv21.rows * 2 / 3;
    const int chromaWidth = width / 2;
    const int chromaHeight = height / 2;
    auto y = [&](int r, int c) { return nv21.at<uint8_t>(r, c); };
    // NV21 chroma rows begin right below the luma and hold V at even columns and U at odd ones.
    auto v = [&](int j, int k) { return nv21.at<uint8_t>(height + j, 2 * k); };
    auto u = [&](int j, int k) { return nv21.at<uint8_t>(height + j, 2 * k + 1); };

    CameraPlanes planes;
    const bool interleaved = layout != PlaneLayout::Planar;
    const int lumaPixel = layout == PlaneLayout::LumaPixelStride2 ? 2 : 1;
    const int padding = layout == PlaneLayout::Nv21RowPadding ? 16 : 0;
    // Row padding adds 16 bytes to both luma and chroma rows; chroma padding adds them to chroma
    // rows only.
    const int chromaPadding = layout == PlaneLayout::Nv21ChromaPadding ? 16 : padding;
    planes.pixelStride[PLANE_Y] = lumaPixel;
    planes.rowStride[PLANE_Y] = width * lumaPixel + padding;
    const int chromaPixel = interleaved ? 2 : 1;
    planes.pixelStride[PLANE_U] = planes.pixelStride[PLANE_V] = chromaPixel;
    planes.rowStride[PLANE_U] = planes.rowStride[PLANE_V] = chromaWidth * chromaPixel + chromaPadding;

    const size_t lumaBytes = static_cast<size_t>(planes.rowStride[PLANE_Y]) * height;
    const size_t chromaRowBytes = static_cast<size_t>(planes.rowStride[PLANE_V]);
    const size_t chromaBytes = chromaRowBytes * chromaHeight;
    // Only the in-place and chroma-padding layouts put chroma directly after the luma. The others
    // leave a 64-byte gap, which Planar also leaves between U and V.
    const size_t gap = layout == PlaneLayout::Nv21InPlace || layout == PlaneLayout::Nv21ChromaPadding ? 0 : 64;
    planes.offset[PLANE_Y] = 0;
    if (interleaved) {
        const bool vFirst = layout != PlaneLayout::Nv12;
        const size_t block = lumaBytes + gap;
        // Interleaved U and V share one chroma block one byte apart, so each plane's samples fall
        // between the other's.
        planes.offset[PLANE_V] = block + (vFirst ? 0 : 1);
        planes.offset[PLANE_U] = block + (vFirst ? 1 : 0);
        // Bytes no sample is written to, such as gaps, padding and skipped luma bytes, keep 0xEE.
        planes.memory.assign(block + chromaBytes + 1, 0xEE);
    } else {
        planes.offset[PLANE_U] = lumaBytes + gap;
        planes.offset[PLANE_V] = planes.offset[PLANE_U] + chromaBytes + gap;
        planes.memory.assign(planes.offset[PLANE_V] + chromaBytes, 0xEE);
    }
    // Capacity runs to a plane's last sample, not to the end of its last row. Width 4, height 2
    // and row stride 20 give 1*20 + 3*1 + 1 = 24 bytes, not 40.
    auto extent = [&](int plane, int columns, int rows) {
        return static_cast<size_t>(rows - 1) * planes.rowStride[plane] +
               static_cast<size_t>(columns - 1) * planes.pixelStride[plane] + 1;
    };
    planes.capacity[PLANE_Y] = extent(PLANE_Y, width, height);
    planes.capacity[PLANE_U] = extent(PLANE_U, chromaWidth, chromaHeight);
    planes.capacity[PLANE_V] = extent(PLANE_V, chromaWidth, chromaHeight);

    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            // With luma pixel stride 2, every other byte of a luma row is left unwritten.
            planes.data(PLANE_Y)[r * planes.rowStride[PLANE_Y] + c * lumaPixel] = y(r, c);
        }
    }
    for (int j = 0; j < chromaHeight; ++j) {
        for (int k = 0; k < chromaWidth; ++k) {
            planes.data(PLANE_U)[j * planes.rowStride[PLANE_U] + k * chromaPixel] = u(j, k);
            planes.data(PLANE_V)[j * planes.rowStride[PLANE_V] + k * chromaPixel] = v(j, k);
        }
    }
    return planes;
}

cv::Mat nv21FromGrey(const cv::Mat& grey) {
    cv::Mat nv21(grey.rows + grey.rows / 2, grey.cols, CV_8UC1);
    grey.copyTo(nv21.rowRange(0, grey.rows));
    for (int j = 0; j < grey.rows / 2; ++j) {
        uint8_t* row = nv21.ptr<uint8_t>(grey.rows + j);
        for (int k = 0; k < grey.cols / 2; ++k) {
            // V falls in 100 to 149 and U in 150 to 199, so the two never share a value. Steps of
            // 3 and 11 per column and 7 and 5 per row keep neighbouring positions apart.
            row[2 * k] = static_cast<uint8_t>(100 + (j * 7 + k * 3) % 50);      // V
            row[2 * k + 1] = static_cast<uint8_t>(150 + (j * 5 + k * 11) % 50); // U
        }
    }
    return nv21;
}

} // namespace scandor::test
