package com.vorzent.recognition;

import android.content.res.AssetManager;

/** Gives the native recognizers the application's assets. Must outlive the recognizers that use it. */
public final class ResourceProvider implements AutoCloseable {
    private long nativeContext;

    /** A null asset manager is accepted: every resource is then missing. */
    public ResourceProvider(AssetManager assets) {
        nativeContext = nativeConstruct(assets);
    }

    public long getNativeContext() {
        return nativeContext;
    }

    @Override
    public void close() {
        nativeDestruct(nativeContext);
        nativeContext = 0;
    }

    private native long nativeConstruct(AssetManager assets);

    private native void nativeDestruct(long nativeContext);
}
