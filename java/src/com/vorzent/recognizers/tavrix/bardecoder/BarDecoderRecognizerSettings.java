package com.vorzent.recognizers.tavrix.bardecoder;

import com.vorzent.recognizers.settings.RecognizerSettings;

public final class BarDecoderRecognizerSettings extends RecognizerSettings {
    public BarDecoderRecognizerSettings() {
        nativeContext = nativeConstruct();
    }

    public void setScanCode128(boolean enabled) {
        nativeSetScanCode128(nativeContext, enabled);
    }

    public boolean shouldScanCode128() {
        return nativeShouldScanCode128(nativeContext);
    }

    public void setScanCode39(boolean enabled) {
        nativeSetScanCode39(nativeContext, enabled);
    }

    public boolean shouldScanCode39() {
        return nativeShouldScanCode39(nativeContext);
    }

    /** Also reads light symbols on dark, off by default. Read back with {@link #isInverseScanMode}. */
    public void setInverseScanning(boolean enabled) {
        nativeSetInverseScanning(nativeContext, enabled);
    }

    /** The value of {@link #setInverseScanning}. */
    public boolean isInverseScanMode() {
        return nativeIsInverseScanMode(nativeContext);
    }

    public void setAutoScaleDetection(boolean enabled) {
        nativeSetAutoScaleDetection(nativeContext, enabled);
    }

    public boolean isAutoScaleDetectionEnabled() {
        return nativeIsAutoScaleDetectionEnabled(nativeContext);
    }

    public void setTryHarder(boolean enabled) {
        nativeSetTryHarder(nativeContext, enabled);
    }

    public boolean isTryingHarder() {
        return nativeIsTryingHarder(nativeContext);
    }

    private native long nativeConstruct();

    private native void nativeSetScanCode128(long nativeContext, boolean enabled);

    private native boolean nativeShouldScanCode128(long nativeContext);

    private native void nativeSetScanCode39(long nativeContext, boolean enabled);

    private native boolean nativeShouldScanCode39(long nativeContext);

    private native void nativeSetInverseScanning(long nativeContext, boolean enabled);

    private native boolean nativeIsInverseScanMode(long nativeContext);

    private native void nativeSetAutoScaleDetection(long nativeContext, boolean enabled);

    private native boolean nativeIsAutoScaleDetectionEnabled(long nativeContext);

    private native void nativeSetTryHarder(long nativeContext, boolean enabled);

    private native boolean nativeIsTryingHarder(long nativeContext);
}
