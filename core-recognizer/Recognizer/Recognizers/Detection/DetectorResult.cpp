/*
 * Implements the base detection result: construction with an identity transform, the copy that
 * subclasses' clone relies on, and the guarded replacement of the transform. setTransform stores
 * only a 2-D 3x3 single-channel matrix, converted to doubles, so transform() keeps its 3x3 CV_64F
 * shape whatever callers pass.
 */
#include "core-recognizer/Recognizer/Recognizers/Detection/DetectorResult.h"

#include "core-utils/CoreUtils/Log.h"

namespace scandor {

DetectorResult::DetectorResult(int32_t detectionCode, int32_t detectionStatus, int32_t imageWidth,
                               int32_t imageHeight)
    : detectionCode_(detectionCode),
      detectionStatus_(detectionStatus),
      imageWidth_(imageWidth),
      imageHeight_(imageHeight),
      // From a Matx: cv::Mat::eye goes through a lazily made global of OpenCV.
      transform_(cv::Matx33d::eye(), true) {}

DetectorResult::DetectorResult(const DetectorResult& other)
    : RefCounted<DetectorResult>(other),
      type_(other.type_),
      detectionCode_(other.detectionCode_),
      detectionStatus_(other.detectionStatus_),
      imageWidth_(other.imageWidth_),
      imageHeight_(other.imageHeight_),
      // A clone must not change when the source's matrix is written to.
      transform_(other.transform_.clone()) {}

void DetectorResult::setTransform(const cv::Mat& transform) {
    // An empty matrix is ignored without a warning, and the current transform stays.
    if (transform.empty()) return;
    if (transform.dims != 2 || transform.rows != 3 || transform.cols != 3 || transform.channels() != 1) {
        SCANDOR_LOG(LOG_WARNING, "Coordinate transform of %dx%d with %d channels ignored", transform.rows,
                    transform.cols, transform.channels());
        return;
    }
    try {
        cv::Mat copy;
        // Converting into a local first means a throwing conversion leaves transform_ untouched.
        // Because the destination is freshly allocated, transform_ never shares the caller's
        // buffer, even when the input is already CV_64F.
        transform.convertTo(copy, CV_64F);
        transform_ = copy;
    } catch (const cv::Exception&) {
        SCANDOR_LOG(LOG_WARNING, "Coordinate transform could not be converted; ignored");
    }
}

std::string DetectorResult::toString() const {
    // Only the class name is returned; codes, image size and transform are not written.
    return "DetectorResult";
}

} // namespace scandor
