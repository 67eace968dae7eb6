package com.vorzent.results.barcode;

/** One element of a barcode: bytes read in a text or in a byte mode. Borrowed from its BarcodeDetailedData. */
public final class BarcodeElement {
    public static final int TEXT_ELEMENT = 0;
    public static final int BYTE_ELEMENT = 1;

    private final long nativeContext;

    BarcodeElement(long nativeContext) {
        this.nativeContext = nativeContext;
    }

    public int getElementType() {
        return nativeGetElementType(nativeContext);
    }

    public byte[] getElementBytes() {
        return nativeGetElementBytes(nativeContext);
    }

    private native int nativeGetElementType(long nativeContext);

    private native byte[] nativeGetElementBytes(long nativeContext);
}
