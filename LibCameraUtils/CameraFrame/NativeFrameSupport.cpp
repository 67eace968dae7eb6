/*
 * Creates, updates and destroys the frame support of a camera view over JNI. A support takes one
 * worker-pool user and a quality estimator only when needsWorkerPool says so, at creation or at a
 * later update, and gives both back when it is destroyed. The estimator's presence marks that the
 * pool is held, so acquire and release pair at most once per support.
 */
#include "LibCameraUtils/CameraFrame/NativeFrameSupport.h"

#include "LibCameraUtils/CameraFrame/FrameClock.h"
#include "LibCameraUtils/JniUtils/JniArguments.h"
#include "LibRecognizer/Settings/SettingsList.h"
#include "com_vorzent_view_recognition_RecognizerView.h"
#include "core-utils/CoreUtils/ThreadPool.h"

namespace scandor {

namespace {

// Mode values as Java passes them: 2 turns the pool off, 0 decides by processors and settings.
constexpr int kModeWithoutPool = 2;
constexpr int kModeByProcessors = 0;

} // namespace

// lastFocusTime_ starts at creation, so the first frames measure focus time from then.
NativeFrameSupport::NativeFrameSupport(double qualityScale)
    : analyzer_(new GreyWorldContrastStretchAnalyzer(0.01f)),
      qualityScale_(qualityScale),
      lastFocusTime_(FrameClock::nowNanoseconds()) {}

NativeFrameSupport::~NativeFrameSupport() {
    // Only a support that acquired the pool releases it; the estimator is destroyed before the
    // pool user is given back.
    if (!qualityEstimator_) return;
    qualityEstimator_.reset();
    ThreadPool::release();
}

void NativeFrameSupport::startPoolUse(int processorCount) {
    // Repeated calls are no-ops, so the pool is counted once.
    if (qualityEstimator_) return;
    ThreadPool::acquire(processorCount);
    qualityEstimator_.reset(new BrennerQualityEstimator(true));
}

bool needsWorkerPool(JNIEnv* env, jlongArray settings, int mode, int processorCount) {
    if (mode == kModeWithoutPool) return false;
    if (mode != kModeByProcessors) return true;
    if (processorCount >= 2) return true;
    // Mode 0 on one processor with no settings needs no pool.
    if (!settings) return false;
    // Null entries are skipped; the first entry that requires frame quality decides.
    for (const RecognizerSettingsPtr& entry : buildSettingsList(env, settings)) {
        if (entry && entry->requiresFrameQuality_) return true;
    }
    return false;
}

} // namespace scandor

using scandor::fromHandle;
using scandor::NativeFrameSupport;

extern "C" JNIEXPORT jlong JNICALL Java_com_vorzent_view_recognition_RecognizerView_initializeNativeFrameSupport(
    JNIEnv* env, jobject, jlongArray settings, jint mode, jint processorCount, jdouble qualityScale) {
    auto* support = new NativeFrameSupport(qualityScale);
    if (scandor::needsWorkerPool(env, settings, mode, processorCount)) support->startPoolUse(processorCount);
    return scandor::toHandle(support);
}

extern "C" JNIEXPORT void JNICALL Java_com_vorzent_view_recognition_RecognizerView_updateNativeFrameSupport(
    JNIEnv* env, jobject, jlong handle, jlongArray settings, jint mode, jint processorCount) {
    NativeFrameSupport* support = fromHandle<NativeFrameSupport>(handle);
    // Once the estimator exists, updates do nothing, so the pool is kept until termination; a null
    // handle is ignored.
    if (!support || support->qualityEstimator_) return;
    if (scandor::needsWorkerPool(env, settings, mode, processorCount)) support->startPoolUse(processorCount);
}

extern "C" JNIEXPORT void JNICALL
Java_com_vorzent_view_recognition_RecognizerView_terminateNativeFrameSupport(JNIEnv*, jobject, jlong handle) {
    // Frames borrow the support, so they must all be gone before this.
    delete fromHandle<NativeFrameSupport>(handle);
}
