package com.vorzent.recognizers.tavrix.pdf417;

import com.vorzent.recognizers.settings.RecognizerSettings;

public final class Pdf417RecognizerSettings extends RecognizerSettings {
    public Pdf417RecognizerSettings() {
        nativeContext = nativeConstruct();
    }

    public void setUncertainScanning(boolean enabled) {
        nativeSetUncertainScanning(nativeContext, enabled);
    }

    public boolean isUncertainScanMode() {
        return nativeIsUncertainScanMode(nativeContext);
    }

    /** Also makes the recognizer require autofocus and frame quality. */
    public void setNullQuietZoneAllowed(boolean allowed) {
        nativeSetNullQuietZoneAllowed(nativeContext, allowed);
    }

    public boolean isNullQuietZoneAllowed() {
        return nativeIsNullQuietZoneAllowed(nativeContext);
    }

    public void setInverseScanning(boolean enabled) {
        nativeSetInverseScanning(nativeContext, enabled);
    }

    public boolean isInverseScanMode() {
        return nativeIsInverseScanMode(nativeContext);
    }

    private native long nativeConstruct();

    private native void nativeSetUncertainScanning(long nativeContext, boolean enabled);

    private native boolean nativeIsUncertainScanMode(long nativeContext);

    private native void nativeSetNullQuietZoneAllowed(long nativeContext, boolean allowed);

    private native boolean nativeIsNullQuietZoneAllowed(long nativeContext);

    private native void nativeSetInverseScanning(long nativeContext, boolean enabled);

    private native boolean nativeIsInverseScanMode(long nativeContext);
}
