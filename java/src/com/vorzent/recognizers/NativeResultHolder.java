package com.vorzent.recognizers;

/** Reads the values of one native recognition result by key. */
public final class NativeResultHolder implements AutoCloseable {
    private long nativeContext;

    public NativeResultHolder(long nativeContext) {
        this.nativeContext = nativeContext;
    }

    public String[] getAllKeys() {
        return nativeGetAllKeys(nativeContext);
    }

    /** Never null: a missing key gives an empty string. */
    public String getString(String key) {
        return nativeGetString(nativeContext, key);
    }

    public int getInt(String key, int defaultValue) {
        return nativeGetInt(nativeContext, key, defaultValue);
    }

    public boolean getBool(String key, boolean defaultValue) {
        return nativeGetBool(nativeContext, key, defaultValue);
    }

    public Object getObject(String key) {
        return nativeGetObject(nativeContext, key);
    }

    @Override
    public void close() {
        nativeDestruct(nativeContext);
        nativeContext = 0;
    }

    private native void nativeDestruct(long nativeContext);

    private native String[] nativeGetAllKeys(long nativeContext);

    private native String nativeGetString(long nativeContext, String key);

    private native int nativeGetInt(long nativeContext, String key, int defaultValue);

    private native boolean nativeGetBool(long nativeContext, String key, boolean defaultValue);

    private native Object nativeGetObject(long nativeContext, String key);
}
