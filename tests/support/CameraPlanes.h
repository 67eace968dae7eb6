#pragma once
// YUV_420_888 planes as a Camera2 image hands them over, laid out in the ways
// phones lay them out, made from an NV21 picture. Free of JNI: callers wrap
// each plane with NewDirectByteBuffer(data(i), capacity[i]).

#include <cstdint>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

namespace scandor::test {

enum class PlaneLayout {
    Nv21InPlace,       // Y, then V and U interleaved right after it: NV21 in one block
    Nv21Apart,         // the same planes, chroma not right after the luma
    Nv21RowPadding,    // NV21 order, every row padded past the width
    Nv21ChromaPadding, // NV21 right after the luma, but chroma rows padded past the width
    Nv12,              // interleaved chroma, U first
    Planar,            // I420: chroma planes with pixel stride 1
    LumaPixelStride2,
};

std::string layoutName(PlaneLayout layout);
const std::vector<PlaneLayout>& allPlaneLayouts();

enum PlaneIndex { PLANE_Y = 0, PLANE_U = 1, PLANE_V = 2 };

struct CameraPlanes {
    std::vector<uint8_t> memory;
    size_t offset[3] = {};
    // As Android reports them: a plane's buffer ends at its last sample.
    size_t capacity[3] = {};
    int rowStride[3] = {};
    int pixelStride[3] = {};

    uint8_t* data(int plane) { return memory.data() + offset[plane]; }
};

// nv21: width x (height * 3 / 2), one channel.
CameraPlanes makeCameraPlanes(const cv::Mat& nv21, PlaneLayout layout);

// An NV21 picture: the grey image as Y, and chroma in a pattern that tells
// V from U and every position from its neighbours.
cv::Mat nv21FromGrey(const cv::Mat& grey);

} // namespace scandor::test
