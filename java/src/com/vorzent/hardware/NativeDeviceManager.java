package com.vorzent.hardware;

/** The device description handed to the native recognizers. */
public final class NativeDeviceManager implements AutoCloseable {
    private long nativeContext;

    /** Null texts are taken as empty ones. The processor count sizes the native worker pool (none below 2). */
    public NativeDeviceManager(String osVersion, String manufacturer, String model, String deviceName,
                               int processorCount, int maxCpuFrequencyMHz, boolean hardwareBufferAllowed,
                               boolean eglPbufferUnsupported) {
        nativeContext = nativeConstruct(osVersion, manufacturer, model, deviceName, processorCount,
                maxCpuFrequencyMHz, hardwareBufferAllowed, eglPbufferUnsupported);
    }

    public long getNativeContext() {
        return nativeContext;
    }

    @Override
    public void close() {
        nativeDestruct(nativeContext);
        nativeContext = 0;
    }

    private native long nativeConstruct(String osVersion, String manufacturer, String model, String deviceName,
                                        int processorCount, int maxCpuFrequencyMHz, boolean hardwareBufferAllowed,
                                        boolean eglPbufferUnsupported);

    private native void nativeDestruct(long nativeContext);
}
