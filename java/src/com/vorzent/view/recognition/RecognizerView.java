package com.vorzent.view.recognition;

import com.vorzent.recognizers.settings.RecognizerSettings;

/**
 * The camera view's share of native state: white balance, frame quality and
 * focus timing common to all of its frames.
 */
public final class RecognizerView implements AutoCloseable {
    private long nativeFrameSupport;

    public RecognizerView(RecognizerSettings[] settings, int mode, int processorCount, double qualityScale) {
        nativeFrameSupport = initializeNativeFrameSupport(handles(settings), mode, processorCount, qualityScale);
    }

    public long getNativeFrameSupport() {
        return nativeFrameSupport;
    }

    public void update(RecognizerSettings[] settings, int mode, int processorCount) {
        updateNativeFrameSupport(nativeFrameSupport, handles(settings), mode, processorCount);
    }

    /** After the last frame of the view. */
    @Override
    public void close() {
        if (nativeFrameSupport != 0) {
            terminateNativeFrameSupport(nativeFrameSupport);
            nativeFrameSupport = 0;
        }
    }

    private static long[] handles(RecognizerSettings[] settings) {
        if (settings == null) {
            return null;
        }
        long[] handles = new long[settings.length];
        for (int i = 0; i < settings.length; ++i) {
            handles[i] = settings[i] == null ? 0 : settings[i].getNativeContext();
        }
        return handles;
    }

    private native long initializeNativeFrameSupport(long[] settings, int mode, int processorCount,
                                                     double qualityScale);

    private native void updateNativeFrameSupport(long frameSupport, long[] settings, int mode, int processorCount);

    private native void terminateNativeFrameSupport(long frameSupport);
}
