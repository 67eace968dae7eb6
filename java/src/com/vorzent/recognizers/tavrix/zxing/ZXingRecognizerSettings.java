package com.vorzent.recognizers.tavrix.zxing;

import com.vorzent.recognizers.settings.RecognizerSettings;

/** The format switches and the thorough scan are taken over when the recognizer is made. */
public final class ZXingRecognizerSettings extends RecognizerSettings {
    public ZXingRecognizerSettings() {
        nativeContext = nativeConstruct();
    }

    public void setScanAztecCode(boolean enabled) {
        nativeSetScanAztecCode(nativeContext, enabled);
    }

    public boolean shouldScanAztecCode() {
        return nativeShouldScanAztecCode(nativeContext);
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

    public void setScanDataMatrixCode(boolean enabled) {
        nativeSetScanDataMatrixCode(nativeContext, enabled);
    }

    public boolean shouldScanDataMatrixCode() {
        return nativeShouldScanDataMatrixCode(nativeContext);
    }

    public void setScanEAN13Code(boolean enabled) {
        nativeSetScanEAN13Code(nativeContext, enabled);
    }

    public boolean shouldScanEAN13Code() {
        return nativeShouldScanEAN13Code(nativeContext);
    }

    public void setScanEAN8Code(boolean enabled) {
        nativeSetScanEAN8Code(nativeContext, enabled);
    }

    public boolean shouldScanEAN8Code() {
        return nativeShouldScanEAN8Code(nativeContext);
    }

    public void setScanITFCode(boolean enabled) {
        nativeSetScanITFCode(nativeContext, enabled);
    }

    public boolean shouldScanITFCode() {
        return nativeShouldScanITFCode(nativeContext);
    }

    public void setScanQRCode(boolean enabled) {
        nativeSetScanQRCode(nativeContext, enabled);
    }

    public boolean shouldScanQRCode() {
        return nativeShouldScanQRCode(nativeContext);
    }

    public void setScanUPCACode(boolean enabled) {
        nativeSetScanUPCACode(nativeContext, enabled);
    }

    public boolean shouldScanUPCACode() {
        return nativeShouldScanUPCACode(nativeContext);
    }

    public void setScanUPCECode(boolean enabled) {
        nativeSetScanUPCECode(nativeContext, enabled);
    }

    public boolean shouldScanUPCECode() {
        return nativeShouldScanUPCECode(nativeContext);
    }

    /** Also reads light symbols on dark, off by default. Read back with {@link #isInverseScanMode}. */
    public void setInverseScanning(boolean enabled) {
        nativeSetInverseScanning(nativeContext, enabled);
    }

    /** The value of {@link #setInverseScanning}. */
    public boolean isInverseScanMode() {
        return nativeIsInverseScanMode(nativeContext);
    }

    public void setSlowThoroughScan(boolean enabled) {
        nativeSetSlowThoroughScan(nativeContext, enabled);
    }

    public boolean isSlowThoroughScan() {
        return nativeIsSlowThoroughScan(nativeContext);
    }

    private native long nativeConstruct();

    private native void nativeSetScanAztecCode(long nativeContext, boolean enabled);

    private native boolean nativeShouldScanAztecCode(long nativeContext);

    private native void nativeSetScanCode128(long nativeContext, boolean enabled);

    private native boolean nativeShouldScanCode128(long nativeContext);

    private native void nativeSetScanCode39(long nativeContext, boolean enabled);

    private native boolean nativeShouldScanCode39(long nativeContext);

    private native void nativeSetScanDataMatrixCode(long nativeContext, boolean enabled);

    private native boolean nativeShouldScanDataMatrixCode(long nativeContext);

    private native void nativeSetScanEAN13Code(long nativeContext, boolean enabled);

    private native boolean nativeShouldScanEAN13Code(long nativeContext);

    private native void nativeSetScanEAN8Code(long nativeContext, boolean enabled);

    private native boolean nativeShouldScanEAN8Code(long nativeContext);

    private native void nativeSetScanITFCode(long nativeContext, boolean enabled);

    private native boolean nativeShouldScanITFCode(long nativeContext);

    private native void nativeSetScanQRCode(long nativeContext, boolean enabled);

    private native boolean nativeShouldScanQRCode(long nativeContext);

    private native void nativeSetScanUPCACode(long nativeContext, boolean enabled);

    private native boolean nativeShouldScanUPCACode(long nativeContext);

    private native void nativeSetScanUPCECode(long nativeContext, boolean enabled);

    private native boolean nativeShouldScanUPCECode(long nativeContext);

    private native void nativeSetInverseScanning(long nativeContext, boolean enabled);

    private native boolean nativeIsInverseScanMode(long nativeContext);

    private native void nativeSetSlowThoroughScan(long nativeContext, boolean enabled);

    private native boolean nativeIsSlowThoroughScan(long nativeContext);
}
