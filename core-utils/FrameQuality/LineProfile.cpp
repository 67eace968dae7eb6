/*
 * Provides lineAtPosition, which turns relative positions into line indices, and sampleLine, which
 * samples one row or column into parallel value and point vectors. The column flag swaps the axes,
 * so both public samplers share one walk. Grey bytes are taken as they are, and colour pixels go
 * through the converter, optionally averaged with pixels across the line. A fixed-point
 * accumulator repeats or skips pixels for sampling rates other than one.
 */
#include "core-utils/FrameQuality/LineProfile.h"

#include <algorithm>
#include <cmath>

namespace scandor {

void LineProfile::clear() {
    values.clear();
    points.clear();
}

void LineProfile::append(int32_t value, cv::Point point) {
    values.push_back(value);
    points.push_back(point);
}

int lineAtPosition(int count, float position) {
    // For example, 480 rows at position 0.5 gives floor(479 * 0.5 + 0.5) = 240.
    const float line = std::floor(static_cast<float>(count - 1) * position + 0.5f);
    // Out-of-range positions (and NaN) select no line rather than an overflowing one.
    if (!(line >= -1.0f)) return -1;
    if (line >= static_cast<float>(count)) return count;
    return static_cast<int>(line);
}

int32_t averageConvertedBgr(const PixelConverter& converter, const cv::Mat& image, cv::Point a, cv::Point b,
                            cv::Point c) {
    // Assumes 3 bytes per pixel, that is 8-bit BGR.
    const int32_t sum = converter.convertBgr(image.ptr<uint8_t>(a.y) + a.x * 3) +
                        converter.convertBgr(image.ptr<uint8_t>(b.y) + b.x * 3) +
                        converter.convertBgr(image.ptr<uint8_t>(c.y) + c.x * 3);
    // Truncates: 10 + 10 + 11 = 31 gives 10.
    return sum / 3;
}

int32_t averageConvertedBgra(const PixelConverter& converter, const cv::Mat& image, cv::Point a, cv::Point b,
                             cv::Point c) {
    const int32_t sum = converter.convertBgra(image.ptr<uint8_t>(a.y) + a.x * 4) +
                        converter.convertBgra(image.ptr<uint8_t>(b.y) + b.x * 4) +
                        converter.convertBgra(image.ptr<uint8_t>(c.y) + c.x * 4);
    return sum / 3;
}

namespace {

void sampleLine(const cv::Mat& image, bool column, int index, float samplesPerPixel, LineProfile& profile,
                const PixelConverter* converter, int halfWidth) {
    profile.clear();
    // Clearing first means every early return leaves an empty profile.
    if (image.dims != 2 || image.data == nullptr) return;
    const int across = column ? image.cols : image.rows;
    const int length = column ? image.rows : image.cols;
    if (index < 0 || index >= across || length <= 0) return;
    const int channels = image.channels();
    if (channels != 1 && channels != 3 && channels != 4) return;
    if (channels != 1 && converter == nullptr) return;
    // Pixel stride in bytes; equal to the channel count for 8-bit images.
    const size_t pixelBytes = image.elemSize();

    auto point = [column, index](int i) { return column ? cv::Point(index, i) : cv::Point(i, index); };
    auto sample = [&](int i) -> int32_t {
        const cv::Point p = point(i);
        const uint8_t* pixel = image.ptr<uint8_t>(p.y) + p.x * pixelBytes;
        if (channels == 1) return pixel[0];
        if (halfWidth > 0) {
            // Across the line, clamped to the image.
            const cv::Point step = column ? cv::Point(1, 0) : cv::Point(0, 1);
            // The offsets are computed in 64 bits and clamped to the image. For example, index 1
            // with halfWidth 3 across 640 gives before -1 and after +3.
            const int before = static_cast<int>(std::max<int64_t>(int64_t{index} - halfWidth, 0) - index);
            const int after = static_cast<int>(std::min<int64_t>(int64_t{index} + halfWidth, across - 1) - index);
            const cv::Point a = p + step * before, b = p + step * after;
            return channels == 3 ? averageConvertedBgr(*converter, image, p, a, b)
                                 : averageConvertedBgra(*converter, image, p, a, b);
        }
        return channels == 3 ? converter->convertBgr(pixel) : converter->convertBgra(pixel);
    };

    // Handled apart because m would be 0, and then acc -= m below could never end the inner loop.
    if (length == 1) {
        profile.append(sample(0), point(0));
        return;
    }
    // NaN and negative rates become 0.
    if (!(samplesPerPixel >= 0.0f)) samplesPerPixel = 0.0f;
    if (samplesPerPixel > 64.0f) samplesPerPixel = 64.0f;
    const int64_t m = length - 1;
    // Each pixel adds m * samplesPerPixel, and every whole m emits one sample. With length 5 (m
    // 4), a rate of 0.5 gives inc 2 and samples pixels 0, 2 and 4. A rate of 2 gives inc 8, so
    // pixel 0 is emitted once and each later pixel twice.
    const int64_t inc = static_cast<int64_t>(static_cast<float>(m) * samplesPerPixel);
    profile.values.reserve(static_cast<size_t>(length));
    profile.points.reserve(static_cast<size_t>(length));
    // Starting at m always samples pixel 0, even at rate 0.
    int64_t acc = m;
    for (int i = 0; i < length; ++i) {
        if (acc >= m) {
            const int32_t value = sample(i);
            while (acc >= m) {
                profile.append(value, point(i));
                acc -= m;
            }
        }
        acc += inc;
    }
}

} // namespace

void sampleColumnProfile(const cv::Mat& image, int column, float samplesPerPixel, LineProfile& profile,
                         const PixelConverter* converter, int halfWidth) {
    sampleLine(image, true, column, samplesPerPixel, profile, converter, halfWidth);
}

void sampleRowProfile(const cv::Mat& image, int row, float samplesPerPixel, LineProfile& profile,
                      const PixelConverter* converter, int halfWidth) {
    sampleLine(image, false, row, samplesPerPixel, profile, converter, halfWidth);
}

} // namespace scandor
