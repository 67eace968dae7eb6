package com.vorzent.recognition;

import com.vorzent.hardware.NativeDeviceManager;
import com.vorzent.recognition.callback.RecognitionProcessCallback;
import com.vorzent.recognizers.BaseRecognitionResult;
import com.vorzent.recognizers.settings.RecognizerSettings;
import com.vorzent.settings.NativeLibraryInfo;

/** The native recognizers of one scanning session. Calls come one at a time. */
public final class NativeRecognizerWrapper implements AutoCloseable {
    private long nativeContext;

    public NativeRecognizerWrapper() {
        nativeContext = nativeConstruct();
    }

    public long getNativeContext() {
        return nativeContext;
    }

    /**
     * Makes the recognizers of the settings. A null array, null entries and
     * closed settings are skipped (no recognizer is made for them); two
     * settings of one class make initialisation fail. The caller closes the
     * returned outcome.
     *
     * @param allowMultipleResults false stops each frame at its first valid result
     * @throws NullPointerException when resources or device is null, before anything native is called
     */
    public NativeLibraryInfo initialize(RecognizerSettings[] settings, boolean allowMultipleResults,
                                        ResourceProvider resources, NativeDeviceManager device) {
        return new NativeLibraryInfo(initNativeRecognizers(nativeContext, RecognizerSettings.nativeContexts(settings),
                allowMultipleResults, resources.getNativeContext(), device.getNativeContext()));
    }

    /**
     * The frame's results, or null when there are none. Also null, with
     * nothing logged, while the callback is paused, as it is until its
     * {@code setPaused(false)}.
     *
     * @param frameContext the handle of an open frame ({@code getNativeContext()} of a frame class)
     * @throws NullPointerException when callback is null
     */
    public BaseRecognitionResult[] recognize(long frameContext, RecognitionProcessCallback callback) {
        return recognize(nativeContext, frameContext, callback.getNativeContext());
    }

    /** Null on success, else an error text. */
    public String update(RecognizerSettings[] settings, boolean allowMultipleResults) {
        return updateRecognizers(nativeContext, RecognizerSettings.nativeContexts(settings), allowMultipleResults);
    }

    public void reset(boolean hard) {
        resetRecognizers(nativeContext, hard);
    }

    public void terminate() {
        terminateNativeRecognizers(nativeContext);
        nativeContext = 0;
    }

    @Override
    public void close() {
        nativeDestruct(nativeContext);
        nativeContext = 0;
    }

    private native long nativeConstruct();

    private native long initNativeRecognizers(long nativeContext, long[] settings, boolean allowMultipleResults,
                                              long resourceProvider, long deviceManager);

    private native BaseRecognitionResult[] recognize(long nativeContext, long frame, long callback);

    private native String updateRecognizers(long nativeContext, long[] settings, boolean allowMultipleResults);

    private native void resetRecognizers(long nativeContext, boolean hard);

    private native void terminateNativeRecognizers(long nativeContext);

    private native void nativeDestruct(long nativeContext);
}
