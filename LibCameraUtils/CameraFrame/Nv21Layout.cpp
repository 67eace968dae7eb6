/*
 * Checks that an NV21 frame described by Java has a usable size and a scanning region inside its Y
 * plane.
 */
#include "LibCameraUtils/CameraFrame/Nv21Layout.h"

#include <climits>

#include "core-utils/CoreUtils/Log.h"
#include "core-utils/MVToolset/ImageProcessing.h"

namespace scandor {

bool checkNv21Size(int width, int height) {
    // nv21ByteCount works in 64 bits, so this comparison cannot itself overflow.
    if (width <= 0 || height <= 0 || (width & 1) != 0 || (height & 1) != 0 || nv21ByteCount(width, height) > INT_MAX) {
        SCANDOR_LOG(LOG_ERROR, "Frame size %dx%d cannot be held as NV21 (positive and even sizes needed)", width,
                    height);
        return false;
    }
    return true;
}

bool nv21Roi(int width, int height, const float region[4], cv::Rect& roi) {
    // The region is aligned over all NV21 rows, then intersected with the Y plane; any part
    // reaching into the chroma rows makes roi differ from aligned and is refused.
    const cv::Rect aligned = computeAlignedRoi(width, height + height / 2, region, true);
    roi = aligned & cv::Rect(0, 0, width, height);
    if (roi != aligned || roi.width <= 0 || roi.height <= 0) {
        SCANDOR_LOG(LOG_ERROR, "Scanning region (%d, %d, %d, %d) does not lie inside the %dx%d frame", aligned.x,
                    aligned.y, aligned.width, aligned.height, width, height);
        return false;
    }
    return true;
}

} // namespace scandor
