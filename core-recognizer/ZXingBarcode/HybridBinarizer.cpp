/*
 * Turns an 8-bit grey image into a BitMatrix, and blackMatrix picks the method by size. Images at
 * least 40 pixels each way go through localThresholds: it computes one black point per 8x8 block,
 * then thresholds each block against the mean of a 5x5 window of those points. Smaller images go
 * through globalThreshold, which builds a 32-bucket histogram from a central sample and cuts it at
 * the valley estimateBlackPoint finds.
 */
#include "core-recognizer/ZXingBarcode/HybridBinarizer.h"

#include <algorithm>
#include <array>
#include <vector>

namespace scandor {

namespace {

constexpr int BLOCK_POWER = 3;
constexpr int LUMINANCE_SHIFT = 3;
constexpr int BUCKET_COUNT = 32;

int cap(int value, int low, int high) {
    return value < low ? low : (value > high ? high : value);
}

// Threshold between the two strongest histogram peaks, or -1 when the image
// has only one (a flat image: nothing to read).
int estimateBlackPoint(const std::array<int, BUCKET_COUNT>& buckets) {
    // The first peak is the fullest bucket, the lowest one on ties; maxBucketCount ends up equal
    // to its size and scales the valley score below.
    int maxBucketCount = 0;
    int firstPeak = 0;
    int firstPeakSize = 0;
    for (int x = 0; x < BUCKET_COUNT; ++x) {
        if (buckets[x] > firstPeakSize) {
            firstPeak = x;
            firstPeakSize = buckets[x];
        }
        maxBucketCount = std::max(maxBucketCount, buckets[x]);
    }
    int secondPeak = 0;
    long long secondPeakScore = 0;
    for (int x = 0; x < BUCKET_COUNT; ++x) {
        long long distance = x - firstPeak;
        // Weighting by squared distance favours a second peak far from the first over a taller one
        // right next to it.
        long long score = buckets[x] * distance * distance;
        if (score > secondPeakScore) {
            secondPeak = x;
            secondPeakScore = score;
        }
    }
    if (firstPeak > secondPeak) std::swap(firstPeak, secondPeak);
    // Peaks two buckets apart or closer (16 luminance levels) mean there are no separate dark and
    // light populations.
    if (secondPeak - firstPeak <= BUCKET_COUNT / 16) return -1;

    int bestValley = secondPeak - 1;
    long long bestValleyScore = -1;
    for (int x = secondPeak - 1; x > firstPeak; --x) {
        long long fromFirst = x - firstPeak;
        // The score rewards empty buckets and leans toward the second peak; e.g. with peaks at 4
        // and 28 and the buckets between them equally filled, (x-4)^2 (28-x) is largest at x = 20,
        // giving a threshold of 160.
        long long score = fromFirst * fromFirst * (secondPeak - x) * (maxBucketCount - buckets[x]);
        if (score > bestValleyScore) {
            bestValley = x;
            bestValleyScore = score;
        }
    }
    return bestValley << LUMINANCE_SHIFT;
}

} // namespace

bool HybridBinarizer::blackMatrix(const uint8_t* pixels, int width, int height, int rowStride, BitMatrix& out) {
    // The matrix is reset first so that each false return leaves it empty.
    out = BitMatrix();
    if (!pixels || width <= 0 || height <= 0 || rowStride < width) return false;
    if (width >= MINIMUM_DIMENSION && height >= MINIMUM_DIMENSION) {
        localThresholds(pixels, width, height, rowStride, out);
        return true;
    }
    return globalThreshold(pixels, width, height, rowStride, out);
}

void HybridBinarizer::localThresholds(const uint8_t* pixels, int width, int height, int rowStride, BitMatrix& out) {
    // Block counts round up; e.g. a width of 45 gives 6 block columns.
    const int subWidth = (width + BLOCK_SIZE - 1) >> BLOCK_POWER;
    const int subHeight = (height + BLOCK_SIZE - 1) >> BLOCK_POWER;
    // The last block is moved back so it ends at the image edge; e.g. a width of 45 puts block 5
    // at x 37, overlapping block 4. Both offsets stay non-negative because each dimension is at
    // least 40.
    const int maxXOffset = width - BLOCK_SIZE;
    const int maxYOffset = height - BLOCK_SIZE;
    const size_t stride = static_cast<size_t>(rowStride);

    // Black point per block.
    std::vector<int> blackPoints(static_cast<size_t>(subWidth) * static_cast<size_t>(subHeight));
    auto blackPoint = [&](int x, int y) -> int& {
        return blackPoints[static_cast<size_t>(y) * static_cast<size_t>(subWidth) + static_cast<size_t>(x)];
    };
    for (int y = 0; y < subHeight; ++y) {
        const int yOffset = std::min(y << BLOCK_POWER, maxYOffset);
        for (int x = 0; x < subWidth; ++x) {
            const int xOffset = std::min(x << BLOCK_POWER, maxXOffset);
            int sum = 0;
            int low = 0xFF;
            int high = 0;
            const uint8_t* block = pixels + static_cast<size_t>(yOffset) * stride + static_cast<size_t>(xOffset);
            for (int yy = 0; yy < BLOCK_SIZE; ++yy) {
                const uint8_t* line = block + static_cast<size_t>(yy) * stride;
                for (int xx = 0; xx < BLOCK_SIZE; ++xx) {
                    int pixel = line[xx];
                    sum += pixel;
                    low = std::min(low, pixel);
                    high = std::max(high, pixel);
                }
                // Once the range exceeds MIN_DYNAMIC_RANGE, the minimum and maximum can no longer
                // change the result, so the remaining rows are only summed and yy leaves the outer
                // loop at BLOCK_SIZE.
                if (high - low > MIN_DYNAMIC_RANGE) {
                    // Contrast is settled: only the sum is still needed.
                    for (++yy; yy < BLOCK_SIZE; ++yy) {
                        line = block + static_cast<size_t>(yy) * stride;
                        for (int xx = 0; xx < BLOCK_SIZE; ++xx) sum += line[xx];
                    }
                }
            }
            int average = sum >> (BLOCK_POWER * 2);
            if (high - low <= MIN_DYNAMIC_RANGE) {
                // A flat block: assume it is light unless its neighbours say it
                // is darker than their black point.
                average = low / 2;
                // The blocks above, to the left and above-left are already final because blocks
                // are visited in row order; the left one counts twice. Blocks in the first row or
                // column keep low / 2.
                if (y > 0 && x > 0) {
                    int neighbours = (blackPoint(x, y - 1) + 2 * blackPoint(x - 1, y) + blackPoint(x - 1, y - 1)) / 4;
                    if (low < neighbours) average = neighbours;
                }
            }
            blackPoint(x, y) = average;
        }
    }

    // Threshold each block with the mean black point of the 5x5 blocks around it.
    out = BitMatrix(width, height);
    for (int y = 0; y < subHeight; ++y) {
        const int yOffset = std::min(y << BLOCK_POWER, maxYOffset);
        // Capping the centre to 2 .. count - 3 keeps the 5x5 window inside the grid; 40 pixels
        // give at least 5 blocks each way, so that range is never empty.
        const int top = cap(y, 2, subHeight - 3);
        for (int x = 0; x < subWidth; ++x) {
            const int xOffset = std::min(x << BLOCK_POWER, maxXOffset);
            const int left = cap(x, 2, subWidth - 3);
            int sum = 0;
            for (int z = -2; z <= 2; ++z)
                for (int k = -2; k <= 2; ++k) sum += blackPoint(left + k, top + z);
            const int threshold = sum / 25;
            for (int yy = 0; yy < BLOCK_SIZE; ++yy) {
                const uint8_t* line =
                    pixels + static_cast<size_t>(yOffset + yy) * stride + static_cast<size_t>(xOffset);
                uint8_t* bits = out.row(yOffset + yy) + xOffset;
                // A pixel at or below the threshold is dark; where the last block overlaps its
                // neighbour, it writes those pixels again and its own threshold wins.
                for (int xx = 0; xx < BLOCK_SIZE; ++xx) bits[xx] = line[xx] <= threshold ? 1 : 0;
            }
        }
    }
}

bool HybridBinarizer::globalThreshold(const uint8_t* pixels, int width, int height, int rowStride,
                                      BitMatrix& out) {
    std::array<int, BUCKET_COUNT> buckets{};
    // The sample covers only the rows at 1/5, 2/5, 3/5 and 4/5 of the height, across the middle
    // three fifths of each; e.g. a 30x20 image reads columns 6 .. 23 of rows 4, 8, 12 and 16.
    const int right = static_cast<int>(static_cast<long long>(width) * 4 / 5);
    for (int y = 1; y < 5; ++y) {
        const uint8_t* line = pixels + static_cast<size_t>(static_cast<long long>(height) * y / 5) * static_cast<size_t>(rowStride);
        for (int x = width / 5; x < right; ++x) ++buckets[line[x] >> LUMINANCE_SHIFT];
    }
    const int blackPoint = estimateBlackPoint(buckets);
    if (blackPoint < 0) return false;
    out = BitMatrix(width, height);
    for (int y = 0; y < height; ++y) {
        const uint8_t* line = pixels + static_cast<size_t>(y) * static_cast<size_t>(rowStride);
        uint8_t* bits = out.row(y);
        // This cut is strict, unlike the local one, so a pixel equal to the black point stays
        // light.
        for (int x = 0; x < width; ++x) bits[x] = line[x] < blackPoint ? 1 : 0;
    }
    return true;
}

} // namespace scandor
