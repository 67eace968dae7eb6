package com.vorzent.recognition.callback;

import java.util.Objects;

/**
 * The Java end of the native recognition delegate: hands what recognition
 * reports to a {@link MetadataListener}, on the thread that calls
 * {@code NativeRecognizerWrapper.recognize}, and tells the recognizers whether
 * to run at all.
 *
 * <p>It starts paused: until {@code setPaused(false)} every
 * {@code recognize} with it returns null, no listener hears anything and
 * nothing is logged. One frame at a time may use it.
 */
public final class RecognitionProcessCallback implements AutoCloseable {
    public static final int MIRROR_NONE = 0;
    public static final int MIRROR_X = 1;
    public static final int MIRROR_Y = 2;
    public static final int MIRROR_BOTH = 3;

    private final MetadataListener listener;
    private long nativeContext;

    /**
     * A paused callback (see {@link #setPaused}). The flags choose what the
     * listener hears besides the results: detections and detection failures,
     * timing texts, and images of each kind. In mode 2 the PDF417 and 1D
     * readers stop after detection and decode nothing; 0 and 1 recognise
     * fully.
     *
     * @throws NullPointerException when listener is null, before anything native is made
     */
    public RecognitionProcessCallback(MetadataListener listener, boolean sendDetectionMetadata,
                                      boolean collectTiming, boolean reserved3, boolean reserved4,
                                      boolean showOriginal, boolean showDewarped, boolean showSuccessfulScan,
                                      boolean showOcrInput, boolean showDetection, boolean showDewarpedDebug,
                                      boolean showMarkedDewarped, int mode) {
        // Native code calls the listener and ends the process on the exception a null one would throw.
        this.listener = Objects.requireNonNull(listener, "listener");
        nativeContext = nativeConstruct(sendDetectionMetadata, collectTiming, reserved3, reserved4, showOriginal,
                showDewarped, showSuccessfulScan, showOcrInput, showDetection, showDewarpedDebug,
                showMarkedDewarped, mode);
    }

    public long getNativeContext() {
        return nativeContext;
    }

    /**
     * The scanning region the frames are made with (fractions of the frame):
     * detection locations are mapped through it to coordinates relative to
     * the whole frame. It is (0, 0, 0, 0) until set, which maps every
     * location onto one point.
     */
    public void setScanningRegion(float x, float y, float width, float height) {
        nativeSetScanningRegion(nativeContext, x, y, width, height);
    }

    public void setMirrorType(int mirrorType) {
        nativeSetMirrorType(nativeContext, mirrorType);
    }

    /**
     * While paused, recognize runs nothing and returns null. Paused during a
     * frame, the frame stops before its next recognizer and returns null too.
     * Starts paused.
     */
    public void setPaused(boolean paused) {
        nativeSetPaused(nativeContext, paused);
    }

    @Override
    public void close() {
        nativeDestruct(nativeContext);
        nativeContext = 0;
    }

    void onMetadataAvailable(int code, Object metadata) {
        listener.onMetadataAvailable(code, metadata);
    }

    void onDetectionFailed() {
        listener.onDetectionFailed();
    }

    private native long nativeConstruct(boolean sendDetectionMetadata, boolean collectTiming, boolean reserved3,
                                        boolean reserved4, boolean showOriginal, boolean showDewarped,
                                        boolean showSuccessfulScan, boolean showOcrInput, boolean showDetection,
                                        boolean showDewarpedDebug, boolean showMarkedDewarped, int mode);

    private native void nativeSetScanningRegion(long nativeContext, float x, float y, float width, float height);

    private native void nativeSetMirrorType(long nativeContext, int mirrorType);

    private native void nativeSetPaused(long nativeContext, boolean paused);

    private native void nativeDestruct(long nativeContext);
}
