#pragma once

#include <jni.h>

#include <cstdint>
#include <memory>

#include "core-utils/FrameQuality/BrennerQualityEstimator.h"
#include "core-utils/MVToolset/GreyWorldContrastStretchAnalyzer.h"

namespace scandor {

// What the frames of one camera view share: the white-balance analyser, the
// frame-quality estimator (present exactly while the support holds one user
// of the worker pool), the quality scale and the time of the last focused
// frame. Frames borrow it; it must outlive them. Used by one thread at a time.
class NativeFrameSupport {
public:
    explicit NativeFrameSupport(double qualityScale);
    ~NativeFrameSupport();
    NativeFrameSupport(const NativeFrameSupport&) = delete;
    NativeFrameSupport& operator=(const NativeFrameSupport&) = delete;

    // Counts one user of the worker pool and makes the estimator, unless the
    // support already holds both.
    void startPoolUse(int processorCount);

    std::unique_ptr<GreyWorldContrastStretchAnalyzer> analyzer_;
    std::unique_ptr<BrennerQualityEstimator> qualityEstimator_;
    double qualityScale_;
    // FrameClock nanoseconds; the creation time at first.
    int64_t lastFocusTime_;
};

// Whether a camera view in this mode, on this many processors, with these
// settings (Java handles) needs the worker pool: mode 2 never, any mode but 0
// always, mode 0 with two or more processors or when some settings require
// frame quality.
bool needsWorkerPool(JNIEnv* env, jlongArray settings, int mode, int processorCount);

} // namespace scandor
