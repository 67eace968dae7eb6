package com.vorzent.recognizers.tavrix.pdf417;

import com.vorzent.recognizers.settings.RecognizerSettings;

/** Settings of the PDF417 recognizer, whose results are {@code Pdf417ScanResult}s. */
public final class Pdf417RecognizerSettings extends RecognizerSettings {
    public Pdf417RecognizerSettings() {
        nativeContext = nativeConstruct();
    }

    /**
     * Uncertain scanning, on by default. When the error correction cannot
     * confirm a symbol (too much of it unread or misread), it is decoded all
     * the same from the codewords as read: on camera frames each codeword's
     * most frequent reading over two or more frames, on a still image the
     * codewords up to the first one not read. Such a result holds
     * "uncertain" = true: its text may be cut short or hold misread
     * characters. Switch it off with false to get only confirmed reads; a
     * driver's licence recognizer in the same chain shares the symbol it
     * decodes, so switch it off there too. Read back with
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

    /** Also reads light symbols on dark, off by default. Read back with {@link #isInverseScanMode}. */
    public void setInverseScanning(boolean enabled) {
        nativeSetInverseScanning(nativeContext, enabled);
    }

    /** The value of {@link #setInverseScanning}. */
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
