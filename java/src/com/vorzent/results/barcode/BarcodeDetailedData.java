package com.vorzent.results.barcode;

/** The decoded elements of one barcode; owns a native copy of them. */
public final class BarcodeDetailedData implements AutoCloseable {
    private long nativeContext;

    BarcodeDetailedData(long nativeContext) {
        this.nativeContext = nativeContext;
    }

    /** Valid while this object is open. */
    public BarcodeElement[] getElements() {
        long[] handles = new long[nativeGetNumElements(nativeContext)];
        nativeGetElements(nativeContext, handles);
        BarcodeElement[] elements = new BarcodeElement[handles.length];
        for (int i = 0; i < handles.length; ++i) {
            elements[i] = new BarcodeElement(handles[i]);
        }
        return elements;
    }

    /** The bytes of all elements, in order. */
    public byte[] getAllData() {
        return nativeGetAllData(nativeContext);
    }

    @Override
    public void close() {
        nativeDestruct(nativeContext);
        nativeContext = 0;
    }

    private native void nativeDestruct(long nativeContext);

    private native int nativeGetNumElements(long nativeContext);

    private native void nativeGetElements(long nativeContext, long[] elements);

    private native byte[] nativeGetAllData(long nativeContext);
}
