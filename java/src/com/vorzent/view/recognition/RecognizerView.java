package com.vorzent.view.recognition;

import com.vorzent.recognizers.settings.RecognizerSettings;

/**
 * The camera view's share of native state: white balance, frame quality and
 * focus timing common to all of its frames.
 */
public final class RecognizerView implements AutoCloseable {
    private long nativeFrameSupport;

    public RecognizerView(RecognizerSettings[] settings, int mode, int processorCount, double qualityScale) {
        nativeFrameSupport = initializeNativeFrameSupport(RecognizerSettings.nativeContexts(settings), mode,
                processorCount, qualityScale);
    }

    public long getNativeFrameSupport() {
        return nativeFrameSupport;
    }

    public void update(RecognizerSettings[] settings, int mode, int processorCount) {
        updateNativeFrameSupport(nativeFrameSupport, RecognizerSettings.nativeContexts(settings), mode,
                processorCount);
    }

    /** After the last frame of the view. */
    @Override
    public void close() {
        if (nativeFrameSupport != 0) {
            terminateNativeFrameSupport(nativeFrameSupport);
            nativeFrameSupport = 0;
        }
    }

    private native long initializeNativeFrameSupport(long[] settings, int mode, int processorCount,
                                                     double qualityScale);

    private native void updateNativeFrameSupport(long frameSupport, long[] settings, int mode, int processorCount);

    private native void terminateNativeFrameSupport(long frameSupport);
}
