#include "core-recognizer/ZXingBarcode/DetectionPointCollector.h"

namespace scandor {

namespace {

// More points than this are noise from a failed search, not a symbol.
constexpr size_t MAX_REPORTED_POINTS = 20;

} // namespace

DetectionPointCollector::~DetectionPointCollector() = default;

void DetectionPointCollector::addPoint(float x, float y) {
    points_.emplace_back(x, y);
}

void DetectionPointCollector::reportPoints() {
    if (points_.size() > MAX_REPORTED_POINTS) points_.clear();
    onPointsDetected(points_);
    points_.clear();
}

} // namespace scandor
