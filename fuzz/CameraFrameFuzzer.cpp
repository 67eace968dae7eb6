// Camera frame layouts from Java over arbitrary sizes, strides, plane
// capacities and regions (NaN and infinities included). The first byte picks:
//   even: YUV_420_888 planes (nv21FromPlanes), offsets and capacities inside
//         one buffer, so that in-place layouts occur;
//   odd:  a Camera1 NV21 array of a given length.
// An accepted frame is read whole, cut to its region and converted to colour
// as recognition does; nothing may read out of bounds or reach an OpenCV
// assertion.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "LibCameraUtils/CameraFrame/Camera2Planes.h"
#include "LibCameraUtils/CameraFrame/Nv21Layout.h"
#include "platform/LogSink.h"

using namespace scandor;

namespace {

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t byte() { return position_ < size_ ? data_[position_++] : 0; }
    uint16_t word() { return static_cast<uint16_t>(byte() | (byte() << 8)); }
    float real() {
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(byte()) << (8 * i);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // Sizes around the small even ones, with odd, zero and negative ones.
    int size() { return static_cast<int>(byte() % 70) - 3; }
    int stride() { return static_cast<int16_t>(word()) % 300; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};

// What recognition reads of an accepted frame.
void readFrame(const cv::Mat& nv21, const cv::Rect& roi) {
    unsigned sum = 0;
    for (int r = 0; r < nv21.rows; ++r) {
        for (int c = 0; c < nv21.cols; ++c) sum += nv21.at<uint8_t>(r, c);
    }
    const cv::Mat grey = nv21LumaView(nv21)(roi);
    cv::Mat bgr, bgra;
    cv::cvtColor(nv21, bgr, cv::COLOR_YUV2BGR_NV21);
    cv::cvtColor(nv21, bgra, cv::COLOR_YUV2BGRA_NV21);
    const cv::Mat colour = bgra(roi);
    volatile unsigned sink = sum + grey.at<uint8_t>(grey.rows - 1, grey.cols - 1) + colour.at<cv::Vec4b>(0, 0)[0] +
                             bgr(roi).at<cv::Vec3b>(0, 0)[0];
    (void)sink;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static platform::NullLogSink quiet;
    platform::setLogSink(&quiet);
    Input input(data, size);
    const bool planes = (input.byte() & 1) == 0;
    const int width = input.size();
    const int height = input.size();
    const float region[4] = {input.real(), input.real(), input.real(), input.real()};
    cv::Mat image;
    cv::Rect roi;

    if (planes) {
        std::vector<uint8_t> memory(8192);
        PlaneMemory plane[3];
        for (PlaneMemory& p : plane) {
            const size_t offset = input.word() % memory.size();
            const int64_t capacity = input.word() % (memory.size() - offset + 1);
            const bool direct = (input.byte() & 7) != 0;
            p = {direct ? memory.data() + offset : nullptr, capacity, input.stride(), input.stride()};
        }
        for (uint8_t& b : memory) b = input.byte();
        bool inPlace = false;
        if (nv21FromPlanes(width, height, plane, region, image, roi, inPlace)) readFrame(image, roi);
        return 0;
    }

    const size_t length = input.word();
    if (!checkNv21Size(width, height) || !nv21Roi(width, height, region, roi)) return 0;
    std::vector<uint8_t> array(length);
    if (static_cast<int64_t>(array.size()) < nv21ByteCount(width, height)) return 0; // PinnedByteArray refuses
    for (uint8_t& b : array) b = input.byte();
    readFrame(nv21Header(array.data(), width, height), roi);
    return 0;
}
