#pragma once

#include <cstdint>
#include <string>

#include <opencv2/core.hpp>

#include "core-utils/CoreUtils/RefCounted.h"

namespace scandor {

// Kinds of detection results; Java answers each with its own class or message.
// 3 to 7 belong to detectors this library does not have.
enum DetectorResultType : int32_t {
    DETECTOR_RESULT_BASE = 0,
    DETECTOR_RESULT_POINTS = 1,
    DETECTOR_RESULT_QUAD = 2,
    DETECTOR_RESULT_DOCUMENT = 3,
    DETECTOR_RESULT_MRTD = 4,
    DETECTOR_RESULT_MULTI = 5,
    DETECTOR_RESULT_FACE = 6,
    DETECTOR_RESULT_MRZ = 7,
    DETECTOR_RESULT_COUNT = 8,
};

// detectionCode_ and detectionStatus_ of a located and of a missed symbol.
constexpr int32_t DETECTION_CODE_FOUND = 2;
constexpr int32_t DETECTION_CODE_NOT_FOUND = 0;
constexpr int32_t DETECTION_STATUS_FOUND = 1;
constexpr int32_t DETECTION_STATUS_NOT_FOUND = 2;

// Where the engine located (or looked for) a symbol in one image, and the
// 3x3 transform from that image's pixels to the application's coordinates.
class DetectorResult : public RefCounted<DetectorResult> {
public:
    virtual ~DetectorResult() = default;

    // A 3x3 single-channel matrix is copied (as doubles); anything else
    // leaves the transform as it is, since readers take nine doubles from it.
    virtual void setTransform(const cv::Mat& transform);
    virtual std::string toString() const;
    // A new result (count 0) of the same class with the same content.
    virtual Ref<DetectorResult> clone() const = 0;

    // Always 3x3 CV_64F.
    const cv::Mat& transform() const { return transform_; }

    DetectorResultType type_ = DETECTOR_RESULT_BASE;
    int32_t detectionCode_;
    int32_t detectionStatus_;
    int32_t imageWidth_;
    int32_t imageHeight_;

protected:
    DetectorResult(int32_t detectionCode, int32_t detectionStatus, int32_t imageWidth, int32_t imageHeight);
    // For clone: own count 0 and a transform of its own.
    DetectorResult(const DetectorResult& other);
    DetectorResult& operator=(const DetectorResult&) = delete;

private:
    cv::Mat transform_;
};

using DetectorResultPtr = Ref<DetectorResult>;

} // namespace scandor
