package com.vorzent.recognizers.tavrix.usdl;

import com.vorzent.recognizers.settings.RecognizerSettings;

public final class USDLRecognizerSettings extends RecognizerSettings {
    public USDLRecognizerSettings() {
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

    public void setScan1DBarcodes(boolean enabled) {
        nativeSetScan1DBarcodes(nativeContext, enabled);
    }

    public boolean isScanning1DBarcodes() {
        return nativeIsScanning1DBarcodes(nativeContext);
    }

    private native long nativeConstruct();

    private native void nativeSetUncertainScanning(long nativeContext, boolean enabled);

    private native boolean nativeIsUncertainScanMode(long nativeContext);

    private native void nativeSetNullQuietZoneAllowed(long nativeContext, boolean allowed);

    private native boolean nativeIsNullQuietZoneAllowed(long nativeContext);

    private native void nativeSetScan1DBarcodes(long nativeContext, boolean enabled);

    private native boolean nativeIsScanning1DBarcodes(long nativeContext);
}
