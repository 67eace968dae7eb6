package com.vorzent.settings;

/** Outcome of a native initialisation: whether it worked and, if not, why. */
public final class NativeLibraryInfo implements AutoCloseable {
    private long nativeContext;

    /** Stands for an initialisation that has not taken place. */
    public NativeLibraryInfo() {
        nativeContext = nativeConstruct();
    }

    /** Takes over a native object made by the recognizer wrapper. */
    public NativeLibraryInfo(long nativeContext) {
        this.nativeContext = nativeContext;
    }

    public boolean isLibrarySuccessfullyInitialized() {
        return nativeIsLibrarySuccessfullyInitialized(nativeContext);
    }

    public String getErrorList() {
        return nativeGetErrorList(nativeContext);
    }

    public String getBuildVersion() {
        return getNativeBuildVersion();
    }

    @Override
    public void close() {
        nativeDestruct(nativeContext);
        nativeContext = 0;
    }

    private native long nativeConstruct();

    private native void nativeDestruct(long nativeContext);

    private native boolean nativeIsLibrarySuccessfullyInitialized(long nativeContext);

    private native String nativeGetErrorList(long nativeContext);

    private native String getNativeBuildVersion();
}
