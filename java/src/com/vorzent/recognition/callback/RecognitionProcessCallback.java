package com.vorzent.recognition.callback;

/**
 * The Java end of the native recognition delegate. Native code calls
 * {@link #onMetadataAvailable} and {@link #onDetectionFailed} on the thread
 * that runs recognition. Starts paused.
 */
public final class RecognitionProcessCallback implements AutoCloseable {
    public static final int MIRROR_NONE = 0;
    public static final int MIRROR_X = 1;
    public static final int MIRROR_Y = 2;
    public static final int MIRROR_BOTH = 3;

    private final MetadataListener listener;
    private long nativeContext;

    public RecognitionProcessCallback(MetadataListener listener, boolean sendDetectionMetadata,
                                      boolean collectTiming, boolean reserved3, boolean reserved4,
                                      boolean showOriginal, boolean showDewarped, boolean showSuccessfulScan,
                                      boolean showOcrInput, boolean showDetection, boolean showDewarpedDebug,
                                      boolean showMarkedDewarped, int mode) {
        this.listener = listener;
        nativeContext = nativeConstruct(sendDetectionMetadata, collectTiming, reserved3, reserved4, showOriginal,
                showDewarped, showSuccessfulScan, showOcrInput, showDetection, showDewarpedDebug,
                showMarkedDewarped, mode);
    }

    public long getNativeContext() {
        return nativeContext;
    }

    public void setScanningRegion(float x, float y, float width, float height) {
        nativeSetScanningRegion(nativeContext, x, y, width, height);
    }

    public void setMirrorType(int mirrorType) {
        nativeSetMirrorType(nativeContext, mirrorType);
    }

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
