package com.vorzent.hardware.camera.camera1.frame;

/** An NV21 preview buffer of the older camera interface; pinned until the frame is closed. */
public final class Camera1PreviewFrame implements AutoCloseable {
    private long nativeContext;

    public Camera1PreviewFrame(long frameSupport, int width, int height, byte[] nv21, boolean cameraFocused,
                               boolean cameraFocusing, int orientation, float x, float y, float regionWidth,
                               float regionHeight) {
        nativeContext = initializeNativeCamera1Frame(frameSupport, width, height, nv21, cameraFocused,
                cameraFocusing, orientation, x, y, regionWidth, regionHeight);
    }

    /** 0 when the frame was refused (odd or non-positive size, short data, bad strides, region outside). */
    public long getNativeContext() {
        return nativeContext;
    }

    /** Negative when the frame has no quality estimate. */
    public double getFrameQuality() {
        return nativeGetCamera1FrameQuality(nativeContext);
    }

    @Override
    public void close() {
        terminateNativeCamera1Frame(nativeContext);
        nativeContext = 0;
    }

    private static native long initializeNativeCamera1Frame(long frameSupport, int width, int height, byte[] nv21,
                                                            boolean cameraFocused, boolean cameraFocusing,
                                                            int orientation, float x, float y, float regionWidth,
                                                            float regionHeight);

    private static native void terminateNativeCamera1Frame(long nativeContext);

    private static native double nativeGetCamera1FrameQuality(long nativeContext);
}
