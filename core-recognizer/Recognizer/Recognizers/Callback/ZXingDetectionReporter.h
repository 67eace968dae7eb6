#pragma once
// Turns the points the barcode library reports into points detection results
// for a RecognitionCallback. Counted: the bridge's hints hold a reference
// while they decode, so it lives on the heap and the caller holds one too.

#include <cstdint>
#include <vector>

#include "core-recognizer/Recognizer/Recognizers/Callback/RecognitionCallback.h"
#include "core-recognizer/ZXingBarcode/DetectionPointCollector.h"

namespace scandor {

class ZXingDetectionReporter : public DetectionPointCollector {
public:
    // The size of the grey image handed to the bridge.
    ZXingDetectionReporter(RecognitionCallback& callback, int32_t imageWidth, int32_t imageHeight)
        : recognitionCallback_(&callback), imageWidth_(imageWidth), imageHeight_(imageHeight) {}
    ~ZXingDetectionReporter() override = default;

    // Forgets the points of an earlier decode, so that a second run (on the
    // inverted image) reports only its own.
    void onDetectionStarted() override;
    // A points result (four points too), coordinates rounded halves away from
    // zero; found when there is any point. The callback's answer is ignored:
    // the library cannot be stopped.
    void onPointsDetected(const std::vector<cv::Point2f>& points) override;

private:
    RecognitionCallback* recognitionCallback_;
    int32_t imageWidth_;
    int32_t imageHeight_;
};

// Rounds to the nearest integer, halves away from zero (-2.5 gives -3),
// clamped to the int range; NaN gives 0.
int32_t roundHalfAwayFromZero(float value);

} // namespace scandor
