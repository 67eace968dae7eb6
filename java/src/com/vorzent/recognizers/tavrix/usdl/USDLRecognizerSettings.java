package com.vorzent.recognizers.tavrix.usdl;

import com.vorzent.recognizers.settings.RecognizerSettings;

/** Settings of the US driver's licence recognizer, whose results are {@code USDLScanResult}s. */
public final class USDLRecognizerSettings extends RecognizerSettings {
    public USDLRecognizerSettings() {
        nativeContext = nativeConstruct();
    }

    /**
     * Uncertain scanning of the licence's PDF417, on by default: as
     * {@code Pdf417RecognizerSettings.setUncertainScanning} describes, a
     * symbol the error correction cannot confirm is decoded from the codewords
     * as read, and a licence read from it holds "uncertain" = true; later
     * reads replace it until a confirmed one. Switch it off with false to get
     * only confirmed reads. Taken when the recognizer is made. Read back with
     * {@link #isUncertainScanMode}.
     */
    public void setUncertainScanning(boolean enabled) {
        nativeSetUncertainScanning(nativeContext, enabled);
    }

    /** Whether uncertain scanning is on: the value of {@link #setUncertainScanning}. */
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

    /**
     * Also reads the licence's Code 39 and Code 128 barcodes, off by default.
     * Read back with {@link #isScanning1DBarcodes}.
     */
    public void setScan1DBarcodes(boolean enabled) {
        nativeSetScan1DBarcodes(nativeContext, enabled);
    }

    /** The value of {@link #setScan1DBarcodes}. */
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
