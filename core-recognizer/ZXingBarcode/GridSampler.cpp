#include "core-recognizer/ZXingBarcode/GridSampler.h"

#include <cmath>

namespace scandor {

namespace {

// The pixel column or row nearest a coordinate, or false when the coordinate
// is not within one pixel of [0, size). The detector's points are pixel
// positions (pixel i at i, as its own line samples round them), so the nearest
// pixel is the one a module centre lies on; truncating would move every sample
// half a pixel up and left.
bool pixelIndex(float value, int size, int& index) {
    if (!std::isfinite(value) || value < -1.0f || value >= float(size) + 1.0f) return false;
    int i = static_cast<int>(std::floor(value + 0.5f));
    if (i < 0) i = 0;
    if (i >= size) i = size - 1;
    index = i;
    return true;
}

} // namespace

bool GridSampler::sampleGrid(const BitMatrix& image, int dimensionX, int dimensionY,
                             const PerspectiveTransform& transform, BitMatrix& out) {
    out = BitMatrix();
    if (dimensionX <= 0 || dimensionY <= 0 || image.empty()) return false;
    BitMatrix bits(dimensionX, dimensionY);
    for (int y = 0; y < dimensionY; ++y) {
        uint8_t* row = bits.row(y);
        for (int x = 0; x < dimensionX; ++x) {
            float px = float(x) + 0.5f;
            float py = float(y) + 0.5f;
            transform.transform(px, py);
            int ix = 0, iy = 0;
            if (!pixelIndex(px, image.width(), ix) || !pixelIndex(py, image.height(), iy)) return false;
            row[x] = image.get(ix, iy) ? 1 : 0;
        }
    }
    out = std::move(bits);
    return true;
}

bool GridSampler::sampleGrid(const BitMatrix& image, int dimensionX, int dimensionY,
                             const std::array<cv::Point2f, 4>& g, const std::array<cv::Point2f, 4>& p,
                             BitMatrix& out) {
    PerspectiveTransform transform = PerspectiveTransform::quadrilateralToQuadrilateral(
        g[0].x, g[0].y, g[1].x, g[1].y, g[2].x, g[2].y, g[3].x, g[3].y, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x,
        p[2].y, p[3].x, p[3].y);
    return sampleGrid(image, dimensionX, dimensionY, transform, out);
}

} // namespace scandor
